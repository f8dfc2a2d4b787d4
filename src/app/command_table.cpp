/*
 * Maps the keys of the browse loop to handlers over Viewer, whose After tells the loop what
 * follows. CommandFor picks the row for a key, and HelpLines draws on the same rows, so a command
 * and its help text stay together. A handler answers Redraw when the screen must be drawn anew,
 * and Nothing when nothing moved or it has drawn the change itself. Quitting and changing the area
 * leave a selection first, so what follows starts from the full view.
 */
#include "app/command_table.h"

#include <vector>

#include "app/commands/field_filter.h"
#include "app/commands/go_to.h"
#include "app/commands/text_search.h"
#include "app/commands/typed_filter.h"
#include "app/contents_view.h"
#include "app/viewer.h"
#include "msgbase/reply_parent.h"

namespace tamrix {
namespace {

// The command functions and MoveTo report with a bool whether the view changed, so a refused or
// cancelled command costs no redraw.
After RedrawWhen(bool moved) { return moved ? After::Redraw : After::Nothing; }

After Filter(Viewer& viewer, FieldKind kind) {
  return RedrawWhen(FilterCommand(kind, viewer.Context()));
}

After TypedFilter(Viewer& viewer, FieldKind kind) {
  return RedrawWhen(TypedFilterCommand(kind, viewer.Context()));
}

// No range check here: Left on position 0 asks MoveTo for -1, and its answer alone decides whether
// the screen is redrawn.
After MoveBy(Viewer& viewer, int step) {
  return RedrawWhen(viewer.view().MoveTo(viewer.view().Current() + step));
}

// Alt-X and the like: the browse loop ends in the full view.
After Quit(ViewState& view) {
  if (!view.InFullView()) view.LeaveSelection();
  return After::Quit;
}

// Gives Quit the signature the table needs; Quit itself takes the ViewState because the contents
// and resize rows call it after work of their own.
After Exit(Viewer& viewer) { return Quit(viewer.view()); }

// Esc: out of a selection, and back to the area list from the full view
// or from a selection the area was opened in.
After LeaveSelectionOrBack(Viewer& viewer) {
  ViewState& view = viewer.view();
  if (view.InFullView()) return After::Back;
  view.LeaveSelection();
  // The selection is left before this is asked, so both outcomes find the full view.
  return viewer.TakeReturnFromSelection() ? After::Back : After::Redraw;
}

// Ctrl-PgDn and Ctrl-PgUp: to another area, when there are others.
After ToArea(Viewer& viewer, After where) {
  // Tested before LeaveSelection, so that with no other area the key leaves a selection as it is.
  if (!viewer.AmongAreas()) return After::Nothing;
  if (!viewer.view().InFullView()) viewer.view().LeaveSelection();
  return where;
}

After Search(Viewer& viewer) { return RedrawWhen(SearchCommand(viewer.Context())); }

// R: to the message the current one answers, when the file has it.
After FollowReply(Viewer& viewer) {
  ViewState& view = viewer.view();
  // The row is full view only: there a position equals the index in Messages(), so Current() can
  // go in and the answer straight on to MoveTo.
  const int32_t answered = RepliedMessage(view.Messages(), viewer.Context().file, view.Current());
  return RedrawWhen(view.MoveTo(answered));
}

// Only the indicators change, and they are drawn here, so the loop has nothing to redraw.
After Mark(Viewer& viewer) {
  viewer.view().ToggleMark();
  viewer.ShowMarkIndicators();
  return After::Nothing;
}

After Bookmark(Viewer& viewer) {
  viewer.view().ToggleBookmark();
  viewer.ShowMarkIndicators();
  return After::Nothing;
}

// The lambdas capture nothing, so each converts to the plain function pointer of run; what a
// handler needs to remember has to live in Viewer. A new key without a help line of its own gets
// an empty text, which HelpLines leaves out.
constexpr Command kCommands[] = {
    {"  Up, Down, PgUp, PgDn, Home, End - scroll current message", {}, false, nullptr},
    {"  Left, Right, Ctrl-Home, Ctrl-End - scroll messages", pc::kLeft, false,
     [](Viewer& v) { return MoveBy(v, -1); }},
    {"", pc::kRight, false, [](Viewer& v) { return MoveBy(v, 1); }},
    {"", pc::kCtrlHome, false, [](Viewer& v) { return RedrawWhen(v.view().MoveTo(0)); }},
    {"", pc::kCtrlEnd, false,
     [](Viewer& v) { return RedrawWhen(v.view().MoveTo(v.view().Count() - 1)); }},
    {"  Ctrl-Left, Ctrl-Right - \"Subj:\" links walking (\"Re:\" ignored)", pc::kCtrlLeft, true,
     [](Viewer& v) { return RedrawWhen(v.view().MoveTo(v.view().CurrentEntry().prevInThread)); }},
    {"", pc::kCtrlRight, true,
     [](Viewer& v) { return RedrawWhen(v.view().MoveTo(v.view().CurrentEntry().nextInThread)); }},
    {"  <S>, <F6> - enter search mode (input search pattern)", Keys::Letter('S', pc::kF6), true,
     Search},
    {"", PcKey{'/'}, true, Search},
    {"  <F> - all messages with the same \"From:\"", Keys::Letter('F'), true,
     [](Viewer& v) { return Filter(v, FieldKind::From); }},
    {"  <T> - all messages with the same \"To:\"", Keys::Letter('T'), true,
     [](Viewer& v) { return Filter(v, FieldKind::To); }},
    {"  <J> - all messages with the same \"Subj:\" (\"Re:\" ignored)", Keys::Letter('J'), true,
     [](Viewer& v) { return Filter(v, FieldKind::Subj); }},
    {"", pc::kAltF, true, [](Viewer& v) { return TypedFilter(v, FieldKind::From); }},
    {"", pc::kAltT, true, [](Viewer& v) { return TypedFilter(v, FieldKind::To); }},
    {"", pc::kAltJ, true, [](Viewer& v) { return TypedFilter(v, FieldKind::Subj); }},
    {"  <Space> - mark/unmark message", pc::kSpace, false, Mark},
    {"  <Tab> - set bookmark", pc::kTab, false, Bookmark},
    {"  <Shift-Tab>, <BackSp> - goto bookmark",
     {pc::kShiftTab, pc::kBackspace},
     false,
     [](Viewer& v) { return RedrawWhen(v.view().GotoBookmark()); }},
    {"  <W>, <F7> - save message(s) to file", Keys::Letter('W', pc::kF7), false,
     [](Viewer& v) {
       v.SaveMessages();
       return After::Nothing;
     }},
    {"  <L> - view contents", Keys::Letter('L'), false,
     [](Viewer& v) { return ShowContents(v.ListContext()) ? Quit(v.view()) : After::Redraw; }},
    {"  <Enter> - leave search mode and view current message", pc::kEnter, false,
     [](Viewer& v) { return RedrawWhen(v.view().LeaveSelectionHere()); }},
    {"  <Esc> - leave search mode (in search mode) or Exit", pc::kEsc, false,
     LeaveSelectionOrBack},
    {"  <Alt-X> - Exit", pc::kAltX, false, Exit},
    {"", pc::kCtrlC, false, Exit},
    {"", Keys::Letter('Q'), false, Exit},
    {"", Keys::Letter('K'), false,
     [](Viewer& v) {
       // The setting is flipped first; the body then follows it, is mapped and shows its own
       // indicator, so the loop redraws nothing.
       v.view().SetKludgesHidden(!v.view().KludgesHidden());
       BodyView& body = v.bodyView();
       body.ShowKludgesAsSet();
       // The rest of the map until a key waits; the percentage then counts it.
       body.MapLines();
       body.ShowIndicator();
       return After::Nothing;
     }},
    {"", pc::kCtrlPgDn, false,
     [](Viewer& v) { return ToArea(v, After::NextArea); }},
    {"", pc::kCtrlPgUp, false, [](Viewer& v) { return ToArea(v, After::PreviousArea); }},
    {"", Keys::Letter('R'), true, FollowReply},
    {"", Keys::Letter('G'), false, [](Viewer& v) { return RedrawWhen(GoToCommand(v.Context())); }},
    // The walk draws what it moves itself.
    {"", Keys::Letter('N', pc::kF3), false,
     [](Viewer& v) {
       v.matchWalk().Next(v);
       return After::Nothing;
     }},
    {"", Keys::Letter('P', pc::kShiftF3), false,
     [](Viewer& v) {
       v.matchWalk().Previous(v);
       return After::Nothing;
     }},
    {"", pc::kF1, false,
     [](Viewer& v) {
       v.ShowHelp();
       return After::Nothing;
     }},
    // Not a key: the terminal changed its size.
    {"", pc::kResize, false,
     [](Viewer& v) { return v.Relayout() ? After::Nothing : Quit(v.view()); }},
};

}  // namespace

std::span<const Command> Commands() { return kCommands; }

// The row comes back whether or not the command works in the current view: the caller has to test
// fullViewOnly before it calls run.
const Command* CommandFor(KeyCode key) { return RowFor(kCommands, key); }

std::span<const std::string_view> HelpLines() {
  // Built on the first call and not changed after, so the returned span stays valid; its views
  // point into string literals.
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
