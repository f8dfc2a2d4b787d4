#include "app/commands/text_search.h"

#include "app/commands/file_change_note.h"

#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "search/batch_search.h"
#include "search/message_search.h"
#include "search/parallel_search.h"
#include "ui/pass_runner.h"

namespace tamrix {

namespace {

constexpr uint8_t kYesKey = 'Y';
constexpr uint8_t kNoKey = 'N';

// One pass over every message; the number of hits, or 0 when the pass
// ended short, after Esc in the box or for want of memory (why then says
// which). A pattern that may match a line end is searched line by line,
// any other in whole buffers (on several threads for a large file).
int ScanAll(const CommandContext& context, std::string_view& why) try {
  ViewState& view = context.view;
  MessageList& messages = view.Messages();
  const std::string& pattern = view.SearchPattern();
  const SkipTable& skipTable = *view.HeldSkipTable();
  // The hits are those of the lines shown as the search runs.
  const KludgeLines kludges = view.KludgesHidden() ? KludgeLines::Skipped : KludgeLines::Searched;
  int hits = 0;
  bool aborted = false;
  if (BatchSearch::Suits(pattern)) {
    aborted = RunChunkedPass(context.console, "Searching", context.settings.barColour,
                             [&](const AbortPoll& poll, const AbortPoll& bytePoll) {
                               hits = SearchMessages(messages, context.file, pattern, skipTable,
                                                     poll, bytePoll, SearchThreads(messages),
                                                     StartThread, kludges);
                             });
  } else {
    const MessageSearch search(pattern, skipTable, kludges);
    MessageText text;
    aborted = RunPassOver(context.console, "Searching", context.settings.barColour,
                          messages.Count(), [&](int m) {
                            MessageEntry& entry = messages.At(m);
                            if (search.Scan(entry, context.file,
                                            text.For(messages.Pages(), entry))) {
                              ++hits;
                            }
                          });
  }
  if (aborted) why = "Search aborted";
  return aborted ? 0 : hits;
} catch (const std::bad_alloc&) {
  why = "Out of memory";
  return 0;
}

}  // namespace

bool SearchFor(const CommandContext& context, std::string pattern, std::string_view& why) {
  ViewState& view = context.view;
  if (!view.InFullView()) return false;
  view.SetSearchPattern(std::move(pattern));
  view.HoldSkipTable(view.SearchPattern());
  why = "Not found";
  const int hits = ScanAll(context, why);
  ReportFileChange(context);  // before the outcome, which lacks the messages cut off
  if (hits > 0) {
    view.EnterSelection(ViewMode::Searched, 0);
    return true;
  }
  view.ReleaseSkipTable();
  return false;
}

bool SearchCommand(const CommandContext& context) {
  ViewState& view = context.view;
  if (!view.InFullView()) return false;
  for (bool reopened = false;; reopened = true) {
    bool escaped = false;
    std::string pattern;
    context.statusBar.PromptPattern(pattern, escaped);
    if (escaped) {
      // The first prompt restores the bar itself; a reopened one would put
      // back the previous prompt's text.
      if (reopened) context.ShowPosition();
      view.ReleaseSkipTable();
      return false;
    }
    std::string_view why;
    if (SearchFor(context, std::move(pattern), why)) return true;
    const std::string question = std::string(why) + " :-( Once again ? (Y/n)";
    bool again = false;
    if (!context.statusBar.Ask(question, kYesKey, kNoKey, again) || !again) {
      view.ReleaseSkipTable();
      context.ShowPosition();
      return false;
    }
  }
}

}  // namespace tamrix
