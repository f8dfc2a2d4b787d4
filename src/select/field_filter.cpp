/*
 * Takes the shown message's field value as the pattern, flags the matching messages in one pass,
 * then has the view turn those flags into a selection.
 */
#include "select/field_filter.h"

#include <string>

#include "select/field_match.h"
#include "ui/pass_runner.h"

namespace tamrix {

bool FilterCommand(FieldKind kind, const CommandContext& context) {
  ViewState& view = context.view;
  MessageList& messages = view.Messages();
  if (!view.InFullView() || messages.Count() == 0) return false;
  const std::string pattern = FieldValue(kind, view.CurrentEntry(), context.file, context.settings);
  const SkipTable& skipTable = view.HoldSkipTable(pattern);
  int hits = 0;
  int newCurrent = 0;
  const bool aborted = RunPassOver(
      context.console, "Searching", context.settings.barColour, messages.Count(), [&](int i) {
        const bool hit =
            FieldMatches(kind, pattern, messages.At(i), context.file, context.settings, skipTable);
        // Read before hits grows, so it is the number of earlier hits, which is the current
        // message's index among the results: hits at 2, 5 and 9 with 5 current give 1.
        if (i == view.Current()) newCurrent = hits;
        if (hit) ++hits;
      });
  if (aborted) {
    view.ReleaseSkipTable();
    return false;
  }
  view.EnterSelection(ViewMode::Filtered, static_cast<int32_t>(newCurrent));
  return true;
}

}  // namespace tamrix
