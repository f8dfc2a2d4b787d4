#include "search/match_lines.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "msgbase/shared_source.h"
#include "platform/worker_group.h"

namespace tamrix {
namespace {

// Lines of one part of a parallel scan, in marks: whole stretches between
// marks, so that a part starts without lines to skip.
constexpr int32_t kPartMarks = 64;
// A scan of fewer parts runs on the calling thread alone.
constexpr int32_t kParallelParts = 4;

void LowerTo(std::atomic<int32_t>& value, int32_t lower) {
  int32_t seen = value;
  while (lower < seen && !value.compare_exchange_weak(seen, lower)) {
  }
}

// The first line from `from` to `last` holding a match, read by file.
int32_t ScanLines(MessageFile& file, LineTable& table, const MessageSearch& search,
                  int32_t from, int32_t last, MessageText* text = nullptr) {
  table.SeekTo(file, from);
  const int32_t found = search.FindLine(file, last - from + 1, text);
  return found < 0 ? 0 : from + found;
}

// The same over parts taken in order by several threads, each with a file
// of its own; once a part holds a match, the parts after it are not read.
int32_t ScanLinesInParts(MessageFile& file, LineTable& table, const MessageSearch& search,
                         int32_t from, int32_t last, int32_t partLines, int threads) {
  table.Reach(file, last);  // every mark, so that the threads only read them
  const int32_t firstPart = (from - 1) / partLines;
  const int32_t parts = (last - 1) / partLines - firstPart + 1;
  std::vector<int32_t> found(static_cast<size_t>(parts), 0);
  std::atomic<int32_t> next{0};
  std::atomic<int32_t> earliest{parts};
  WorkerGroup group;
  group.Spread(
      threads,
      [&](const AbortPoll& stopped) {
        MessageFile own;
        own.Open(std::make_unique<SharedSource>(file));
        for (int32_t k = next++; k < earliest && !stopped(); k = next++) {
          const int32_t start = std::max(from, (firstPart + k) * partLines + 1);
          const int32_t end = std::min(last, (firstPart + k + 1) * partLines);
          found[static_cast<size_t>(k)] = ScanLines(own, table, search, start, end);
          if (found[static_cast<size_t>(k)] != 0) LowerTo(earliest, k);
        }
      },
      nullptr);
  group.Finish(nullptr);
  return earliest < parts ? found[static_cast<size_t>(earliest.load())] : 0;
}

}  // namespace

int32_t NextMatchLine(MessageFile& file, LineTable& table, const MessageSearch& search,
                      int32_t from, int32_t last, MessageText* text) {
  from = std::max(from, 1);
  last = std::min(last, table.Count());
  if (from > last) return 0;
  const int32_t partLines = kPartMarks * table.Spacing();
  const int threads = LineTable::DefaultFill().threads;
  if (text != nullptr || threads <= 1 || last - from + 1 < kParallelParts * partLines) {
    return ScanLines(file, table, search, from, last, text);
  }
  return ScanLinesInParts(file, table, search, from, last, partLines, threads);
}

int32_t PreviousMatchLine(MessageFile& file, LineTable& table, const MessageSearch& search,
                          int32_t before, MessageText* text) {
  const int32_t spacing = table.Spacing();
  for (int32_t last = std::min(before - 1, table.Count()); last >= 1;) {
    const int32_t first = (last - 1) / spacing * spacing + 1;  // a marked line: no lines to skip
    int32_t latest = 0;
    for (int32_t line = NextMatchLine(file, table, search, first, last, text); line != 0;
         line = NextMatchLine(file, table, search, line + 1, last, text)) {
      latest = line;
    }
    if (latest != 0) return latest;
    last = first - 1;
  }
  return 0;
}

}  // namespace tamrix
