#include "select/field_filter.h"

#include <string>

#include "ui/progress_box.h"

namespace tamrix {

bool FieldMatches(FieldKind kind, std::string_view pattern, MessageEntry& entry, MessageFile& file,
                  const Settings& settings, const SkipTable& skipTable) {
  entry.flags &= static_cast<uint16_t>(~kHitGroup);
  if (FindFolded(FieldValue(kind, entry, file, settings), skipTable, pattern) != -1) {
    entry.flags |= kHitFlag;
  }
  return entry.IsHit();
}

bool FilterCommand(FieldKind kind, const CommandContext& context) {
  ViewState& view = context.view;
  if (view.viewMode != ViewMode::All || view.messages.Count() == 0) return false;
  const std::string pattern = FieldValue(kind, view.CurrentEntry(), context.file, context.settings);
  view.skipTable = BuildSkipTable(pattern);
  bool aborted = false;
  int hits = 0;
  int newCurrent = 0;
  {
    ProgressBox box(context.console, "Searching", context.settings.barColour);
    for (int i = 0; i < view.messages.Count(); ++i) {
      const bool hit = FieldMatches(kind, pattern, view.messages.At(i), context.file,
                                    context.settings, *view.skipTable);
      box.Poll(aborted);
      if (aborted) break;
      if (i == view.current) newCurrent = hits;
      if (hit) ++hits;
    }
  }
  if (aborted) {
    view.skipTable.reset();
    return false;
  }
  view.EnterSelection(ViewMode::Filtered, static_cast<int16_t>(newCurrent));
  return true;
}

}  // namespace tamrix
