/*
 * Compares every message with the one shown, rewrites the hit flags as it goes and turns the hits
 * into the Filtered selection, unless Esc stopped the pass.
 */
#include "app/commands/field_filter.h"

#include "app/commands/file_change_note.h"

#include <string>

#include "search/field_selector.h"
#include "ui/pass_runner.h"

namespace tamrix {

bool FilterCommand(FieldKind kind, const CommandContext& context) {
  ViewState& view = context.view;
  MessageList& messages = view.Messages();
  if (!view.InFullView() || messages.Count() == 0) return false;
  FieldSelector selector(kind, messages, view.Current(), context.file, context.settings);
  view.HoldSkipTable(selector.Value());
  int hits = 0;
  int newCurrent = 0;
  const bool aborted = RunPassOver(
      context.console, "Searching", context.settings.barColour, messages.Count(), [&](int i) {
        MessageEntry& entry = messages.At(i);
        const bool hit = selector.Matches(i);
        // The whole hit group is cleared first, so no hit of an earlier pass remains.
        entry.flags = static_cast<uint16_t>((entry.flags & ~kHitGroup) | (hit ? kHitFlag : 0));
        // Taken before hits is raised: with hits at 2, 5 and 9 and message 5 shown, it becomes 1,
        // that message's position in the selection.
        if (i == view.Current()) newCurrent = hits;
        if (hit) ++hits;
      });
  ReportFileChange(context);
  if (aborted) {
    view.ReleaseSkipTable();
    return false;
  }
  view.EnterSelection(ViewMode::Filtered, static_cast<int32_t>(newCurrent));
  return true;
}

}  // namespace tamrix
