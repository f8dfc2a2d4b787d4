#include "app/commands/typed_filter.h"

#include <string>
#include <string_view>

#include "msgbase/field_value.h"
#include "search/field_text_selector.h"
#include "search/parallel_search.h"
#include "ui/pass_runner.h"

namespace tamrix {
namespace {

constexpr uint8_t kYesKey = 'Y';
constexpr uint8_t kNoKey = 'N';

std::string_view PromptOf(FieldKind kind) {
  switch (kind) {
    case FieldKind::From:
      return "From:";
    case FieldKind::To:
      return "To:";
    case FieldKind::Subj:
      return "Subj:";
  }
  return "";
}

void TrimRight(std::string& text) { text.erase(text.find_last_not_of(' ') + 1); }

// The typed text as a field value holds it: folded, leading blanks (and for
// Subj "Re:" prefixes) removed; without the blanks a value is filled with.
std::string PatternOf(FieldKind kind, std::string typed) {
  NormaliseField(kind, 1, typed);
  TrimRight(typed);
  return typed;
}

// One pass over every message, the values it must read read first on
// several threads in a large file; false after Esc in the box. Counts the
// hits and the position of the first at or after the message shown.
bool MarkHits(FieldKind kind, const CommandContext& context, const std::string& pattern,
              int& hits, int& newCurrent) {
  ViewState& view = context.view;
  MessageList& messages = view.Messages();
  FieldTextSelector selector(kind, pattern, view.HoldSkipTable(pattern), messages, context.file,
                             context.settings);
  hits = 0;
  newCurrent = -1;
  const bool aborted = RunPass(
      context.console, "Searching", context.settings.barColour, [&](const AbortPoll& poll) {
        const int threads = SearchThreads(messages);
        if (threads > 1 && !selector.ReadAhead(threads, poll)) return;
        for (int i = 0; i < messages.Count(); ++i) {
          MessageEntry& entry = messages.At(i);
          const bool hit = selector.Matches(i);
          entry.flags = static_cast<uint16_t>((entry.flags & ~kHitGroup) | (hit ? kHitFlag : 0));
          if (hit && newCurrent < 0 && i >= view.Current()) newCurrent = hits;
          if (hit) ++hits;
          if (poll()) return;
        }
      });
  if (newCurrent < 0) newCurrent = hits - 1;
  return !aborted;
}

}  // namespace

bool TypedFilterCommand(FieldKind kind, const CommandContext& context) {
  ViewState& view = context.view;
  if (!view.InFullView() || view.Messages().Count() == 0) return false;
  MessageText text;
  std::string typed = FieldValue(kind, view.CurrentEntry(), context.file, context.settings,
                                 text.For(view.Messages().Pages(), view.CurrentEntry()));
  TrimRight(typed);
  for (;;) {
    if (context.statusBar.PromptText(PromptOf(kind), FieldWidth(kind), typed)) return false;
    const std::string pattern = PatternOf(kind, typed);
    if (pattern.empty()) return false;
    int hits = 0;
    int newCurrent = 0;
    const bool finished = MarkHits(kind, context, pattern, hits, newCurrent);
    if (finished && hits > 0) {
      view.EnterSelection(ViewMode::Filtered, newCurrent);
      return true;
    }
    view.ReleaseSkipTable();
    if (!finished) return false;
    bool again = false;
    if (!context.statusBar.Ask("Not found :-( Once again ? (Y/n)", kYesKey, kNoKey, again) ||
        !again) {
      return false;
    }
  }
}

}  // namespace tamrix
