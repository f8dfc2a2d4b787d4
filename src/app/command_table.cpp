#include "app/command_table.h"

#include <algorithm>
#include <vector>

#include "app/commands/field_filter.h"
#include "app/commands/text_search.h"
#include "app/contents_view.h"
#include "app/viewer.h"
#include "platform/cp866.h"
#include "platform/keyboard_layout.h"

namespace tamrix {
namespace {

After RedrawWhen(bool moved) { return moved ? After::Redraw : After::Nothing; }

After Filter(Viewer& viewer, FieldKind kind) {
  return RedrawWhen(FilterCommand(kind, viewer.Context()));
}

After MoveBy(Viewer& viewer, int step) {
  return RedrawWhen(viewer.view().MoveTo(viewer.view().Current() + step));
}

// Alt-X and the like: the browse loop ends in the full view.
After Quit(ViewState& view) {
  if (!view.InFullView()) view.LeaveSelection();
  return After::Quit;
}

After LeaveSelectionOrQuit(ViewState& view) {
  if (view.InFullView()) return After::Quit;
  view.LeaveSelection();
  return After::Redraw;
}

constexpr std::array<PcKey, 2> kNoKeys{};

constexpr Command kCommands[] = {
    {"  Up, Down, PgUp, PgDn, Home, End - scroll current message", 0,
     {}, false, nullptr, nullptr},
    {"  Left, Right, Ctrl-Home, Ctrl-End - scroll messages", 0, {pc::kLeft}, false,
     [](Viewer& v) { return MoveBy(v, -1); }, nullptr},
    {"", 0, {pc::kRight}, false, [](Viewer& v) { return MoveBy(v, 1); }, nullptr},
    {"", 0, {pc::kCtrlHome}, false, [](Viewer& v) { return RedrawWhen(v.view().MoveTo(0)); },
     nullptr},
    {"", 0, {pc::kCtrlEnd}, false,
     [](Viewer& v) { return RedrawWhen(v.view().MoveTo(v.view().Count() - 1)); }, nullptr},
    {"  Ctrl-Left, Ctrl-Right - \"Subj:\" links walking (\"Re:\" ignored)", 0, {pc::kCtrlLeft},
     true,
     [](Viewer& v) { return RedrawWhen(v.view().MoveTo(v.view().CurrentEntry().prevInThread)); },
     nullptr},
    {"", 0, {pc::kCtrlRight}, true,
     [](Viewer& v) { return RedrawWhen(v.view().MoveTo(v.view().CurrentEntry().nextInThread)); },
     nullptr},
    {"  <S>, <F6> - enter search mode (input search pattern)", 'S', {pc::kF6}, true,
     [](Viewer& v) { return RedrawWhen(SearchCommand(v.Context())); }, nullptr},
    {"  <F> - all messages with the same \"From:\"", 'F', kNoKeys, true,
     [](Viewer& v) { return Filter(v, FieldKind::From); }, nullptr},
    {"  <T> - all messages with the same \"To:\"", 'T', kNoKeys, true,
     [](Viewer& v) { return Filter(v, FieldKind::To); }, nullptr},
    {"  <J> - all messages with the same \"Subj:\" (\"Re:\" ignored)", 'J', kNoKeys, true,
     [](Viewer& v) { return Filter(v, FieldKind::Subj); }, nullptr},
    {"  <Space> - mark/unmark message", 0, {pc::kSpace}, false,
     [](Viewer& v) {
       v.view().ToggleMark();
       v.ShowMarkIndicators();
       return After::Nothing;
     },
     [](ContentsList& l) {
       l.ToggleMark();
       return false;
     }},
    {"  <Tab> - set bookmark", 0, {pc::kTab}, false,
     [](Viewer& v) {
       v.view().ToggleBookmark();
       v.ShowMarkIndicators();
       return After::Nothing;
     },
     [](ContentsList& l) {
       l.ToggleBookmark();
       return false;
     }},
    {"  <Shift-Tab>, <BackSp> - goto bookmark", 0, {pc::kShiftTab, pc::kBackspace}, false,
     [](Viewer& v) { return RedrawWhen(v.view().GotoBookmark()); },
     [](ContentsList& l) {
       l.GoToBookmark();
       return false;
     }},
    {"  <W>, <F7> - save message(s) to file", 'W', {pc::kF7}, false,
     [](Viewer& v) {
       v.SaveMessages();
       return After::Nothing;
     },
     nullptr},
    {"  <L> - view contents", 'L', kNoKeys, false,
     [](Viewer& v) { return ShowContents(v.ListContext()) ? Quit(v.view()) : After::Redraw; },
     nullptr},
    {"  <Enter> - leave search mode and view current message", 0, {pc::kEnter}, false,
     [](Viewer& v) { return RedrawWhen(v.view().LeaveSelectionHere()); },
     [](ContentsList&) { return true; }},
    {"  <Esc> - leave search mode (in search mode) or Exit", 0, {pc::kEsc}, false,
     [](Viewer& v) { return LeaveSelectionOrQuit(v.view()); },
     [](ContentsList& l) {
       l.ReturnToStart();
       return true;
     }},
    {"  <Alt-X> - Exit", 0, {pc::kAltX}, false,
     [](Viewer& v) { return Quit(v.view()); }, nullptr},
    // Ctrl-C quits from the contents list too.
    {"", 0, {pc::kCtrlC}, false, [](Viewer& v) { return Quit(v.view()); },
     [](ContentsList& l) {
       l.Quit();
       return true;
     }},
    {"", 0, {pc::kF1}, false,
     [](Viewer& v) {
       v.ShowHelp();
       return After::Nothing;
     },
     [](ContentsList& l) {
       l.ShowHelp();
       return false;
     }},
    // Not a key: the terminal changed its size.
    {"", 0, {pc::kResize}, false,
     [](Viewer& v) {
       return v.Relayout() ? After::Redraw : Quit(v.view());
     },
     nullptr},
};

}  // namespace

bool Command::Takes(KeyCode key) const {
  if (key == 0) return false;
  if (letter != 0 && (key == FoldCase(static_cast<uint8_t>(letter)) ||
                      key == FoldCase(CyrillicOnKey(letter)))) {
    return true;
  }
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::span<const Command> Commands() { return kCommands; }

const Command* CommandFor(KeyCode key) {
  for (const Command& command : kCommands) {
    if (command.Takes(key)) return &command;
  }
  return nullptr;
}

std::span<const std::string_view> HelpLines() {
  static const std::vector<std::string_view> lines = [] {
    std::vector<std::string_view> help;
    for (const Command& command : kCommands) {
      if (!command.help.empty()) help.push_back(command.help);
    }
    return help;
  }();
  return lines;
}

}  // namespace tamrix
