/*
 * Counts, for a list of areas, the messages of each that hold a pattern, with the areas shared out
 * among worker threads. SearchAreas orders the area indexes by size, and the workers draw from
 * that order through one atomic counter. Each draw runs CountAreaHits, which opens, prepares and
 * searches one area with input and file objects of its own. The abort poll reaches down into
 * preparing, loading and searching, and an abort comes back as an empty optional. An area that
 * fails keeps -1 in its slot, and the worker goes on to the next.
 */
#include "app/areas/area_search.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <numeric>

#include "input/dump_input.h"
#include "msgbase/loader.h"
#include "msgbase/message_file.h"
#include "msgbase/message_page.h"
#include "search/batch_search.h"
#include "search/find_folded.h"
#include "search/message_search.h"
#include "search/one_pass_hits.h"
#include "search/parallel_search.h"

namespace tamrix {

Result<std::optional<int64_t>> CountAreaHits(const std::string& path, const Settings& settings,
                                             std::optional<CodePage> charset,
                                             const std::string& pattern, const AbortPoll& stopped) {
  DumpInput input{CopyLimit(settings.maxCopy)};
  if (Result<void> opened = input.Open(path, charset, settings.separator); !opened) {
    return opened.error();
  }
  // For a rendered store the default layout replaces the caller's, so the calls below must be
  // given layout and not settings.
  const Settings layout = input.RendersStore() ? WithDefaultLayout(settings) : settings;
  const Result<DumpInput::Outcome> prepared = input.Prepare(stopped);
  if (!prepared) return prepared.error();
  if (*prepared == DumpInput::Outcome::Aborted) return std::optional<int64_t>();
  MessageFile file;
  if (Result<void> opened = file.Open(input.TakePrepared()); !opened) return opened.error();
  const KludgeLines kludges = layout.kludgesHidden ? KludgeLines::Skipped : KludgeLines::Searched;
  // One read finds the messages and their hits together; a pattern that
  // may take in a line end, or a message too long to hold, is searched in
  // the index.
  if (BatchSearch::Suits(pattern)) {
    const OnePassHits counted = CountHitsInOnePass(file, layout, pattern, kludges, stopped);
    if (counted.outcome == OnePassHits::Outcome::Aborted) return std::optional<int64_t>();
    // Any other outcome falls through with counted.hits unused, so that the index search starts
    // again from 0 and counts no message twice.
    if (counted.outcome == OnePassHits::Outcome::Counted) return std::optional<int64_t>(counted.hits);
  }
  MessageList messages;
  if (LoadMessages(file, layout, messages, stopped)) return std::optional<int64_t>();
  const SkipTable skipTable = BuildSkipTable(pattern);
  int64_t hits = 0;
  if (BatchSearch::Suits(pattern)) {
    // One thread is enough here: SearchAreas already runs several areas at once, and more would
    // multiply with its workers.
    hits = SearchMessages(messages, file, pattern, skipTable, stopped, stopped, 1, StartThread,
                          kludges);
  } else {
    const MessageSearch search(pattern, skipTable, kludges);
    MessageText text;
    for (int m = 0; m < messages.Count() && !stopped(); ++m) {
      MessageEntry& entry = messages.At(m);
      if (search.Scan(entry, file, text.For(messages.Pages(), entry))) ++hits;
    }
  }
  // After a stop the count may be partial, so it is dropped rather than returned as a result.
  if (stopped()) return std::optional<int64_t>();
  return std::optional<int64_t>(hits);
}

std::optional<std::vector<int64_t>> SearchAreas(const std::vector<AreaName>& areas,
                                                const Settings& settings,
                                                std::optional<CodePage> charset,
                                                const std::string& pattern, int threads,
                                                const AbortPoll& poll,
                                                const ThreadStarter& starter) {
  std::vector<int64_t> hits(areas.size(), -1);
  // The largest areas first, so that no large one is left to end alone.
  std::vector<size_t> order(areas.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Only the indexes move, so hits stays in line with areas. Sizes 10, 500 and 500 give the order
  // 1, 2, 0: equal sizes keep their list order.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return areas[a].bytes > areas[b].bytes; });
  std::atomic<size_t> next{0};
  WorkerGroup group(starter);
  // Each worker takes the next area; each area's hits are its own slot.
  const WorkerGroup::Work work = [&](const AbortPoll& stopped) {
    // The atomic step gives each k to one worker only. With 3 areas the fourth draw gets 3 and
    // ends that worker's loop.
    for (size_t k = next++; k < order.size() && !stopped(); k = next++) {
      const size_t i = order[k];
      const AreaName& area = areas[i];
      if (!area.refusal.empty() || area.path == "-") continue;
      try {
        const Result<std::optional<int64_t>> found =
            CountAreaHits(area.path, settings, charset, pattern, stopped);
        // Two tests before the count: found is false on an error, *found is empty on an abort.
        if (found && *found) hits[i] = **found;
      } catch (const std::bad_alloc&) {
        // An area too large to index now stays unsearched.
      }
    }
  };
  if (group.Start(threads, work) == 0) {
    group.RunHere(work, poll);
    if (group.Aborted()) return std::nullopt;
  } else if (!group.Finish(poll)) {
    return std::nullopt;
  }
  return hits;
}

}  // namespace tamrix
