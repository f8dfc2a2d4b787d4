#include "select/text_search.h"

#include <string>

#include "ui/progress_box.h"

namespace tamrix {

namespace {

constexpr uint8_t kYesKey = 'Y';
constexpr uint8_t kNoKey = 'N';

// One pass over every message; the number of hits, or 0 after Esc in the
// box (aborted then set).
int ScanAll(const CommandContext& context, bool& aborted) {
  ViewState& view = context.view;
  ProgressBox box(context.console, "Searching", context.settings.barColour);
  int hits = 0;
  for (int m = 0; m < view.messages.Count(); ++m) {
    const bool hit =
        ScanBody(view.messages.At(m), context.file, view.searchPattern, *view.skipTable);
    box.Poll(aborted);
    if (aborted) return 0;
    if (hit) ++hits;
  }
  return hits;
}

}  // namespace

bool ScanBody(MessageEntry& entry, MessageFile& file, std::string_view pattern,
              const SkipTable& skipTable) {
  entry.flags &= static_cast<uint16_t>(~kHitGroup);
  if (entry.bodyLines < 1) return false;
  file.Seek(entry.bodyPos);
  std::string line;
  // Past the end of the file every line is empty and holds no pattern.
  for (int32_t i = 0; i < entry.bodyLines && !file.AtEnd(); ++i) {
    file.ReadLine(line);
    if (FindFolded(line, skipTable, pattern) != -1) {
      entry.flags |= kHitFlag;
      return true;
    }
  }
  return false;
}

bool SearchCommand(const CommandContext& context) {
  ViewState& view = context.view;
  if (view.viewMode != ViewMode::All) return false;
  for (bool reopened = false;; reopened = true) {
    bool escaped = false;
    context.statusBar.PromptPattern(view.searchPattern, escaped);
    if (escaped) {
      // The first prompt restores the bar itself; a reopened one would put
      // back the previous prompt's text.
      if (reopened) context.ShowPosition();
      view.skipTable.reset();
      return false;
    }
    view.skipTable = BuildSkipTable(view.searchPattern);
    bool aborted = false;
    if (ScanAll(context, aborted) > 0) {
      view.EnterSelection(ViewMode::Searched, 0);
      return true;
    }
    const std::string question =
        std::string(aborted ? "Search aborted" : "Not found") + " :-( Once again ? (Y/n)";
    bool again = false;
    if (!context.statusBar.Ask(question, kYesKey, kNoKey, again) || !again) {
      view.skipTable.reset();
      context.ShowPosition();
      return false;
    }
  }
}

}  // namespace tamrix
