#include "search/match_lines.h"

#include <algorithm>

namespace tamrix {

int32_t NextMatchLine(MessageFile& file, LineTable& table, const MessageSearch& search,
                      int32_t from, int32_t last) {
  from = std::max(from, 1);
  last = std::min(last, table.Count());
  if (from > last) return 0;
  table.SeekTo(file, from);
  const int32_t found = search.FindLine(file, last - from + 1);
  return found < 0 ? 0 : from + found;
}

int32_t PreviousMatchLine(MessageFile& file, LineTable& table, const MessageSearch& search,
                          int32_t before) {
  const int32_t spacing = table.Spacing();
  for (int32_t last = std::min(before - 1, table.Count()); last >= 1;) {
    const int32_t first = (last - 1) / spacing * spacing + 1;  // a marked line: no lines to skip
    int32_t latest = 0;
    for (int32_t line = NextMatchLine(file, table, search, first, last); line != 0;
         line = NextMatchLine(file, table, search, line + 1, last)) {
      latest = line;
    }
    if (latest != 0) return latest;
    last = first - 1;
  }
  return 0;
}

}  // namespace tamrix
