#include "msgbase/line_table_hidden.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <string_view>

#include "msgbase/line_ends.h"
#include "msgbase/line_table_starts.h"
#include "msgbase/shown_lines.h"
#include "platform/simd/dispatch.h"
#include "platform/worker_group.h"

namespace tamrix {
namespace {

// Whether the line starting at p, in data that ends at end, is hidden.
bool HiddenAt(const char* p, const char* end) {
  return HiddenWithKludges(
      std::string_view(p, static_cast<size_t>(std::min<ptrdiff_t>(kHidingBytes, end - p))));
}

struct CountHiddenKernel {
  // The hidden lines that start at the positions [from, to) (the byte
  // before from is read), looked at in data that ends at end; stops at a
  // 0x1A, where the data ends (ended is set then).
  template <typename V>
  TAMRIX_KERNEL static int32_t Run(const char* from, const char* to, const char* end, bool& ended) {
    int32_t hidden = 0;
    const char* p = from;
    for (; to - p >= V::kLanes; p += V::kLanes) {
      const V at = V::Load(p);
      const uint64_t stop = (at == V::Splat(kEndOfFileMark)).Bits();
      uint64_t maybe =
          (StartsAt<V>(p) & ((at == V::Splat('\x01')) | (at == V::Splat(kSeenByStart[0])))).Bits();
      if (stop != 0) maybe &= (uint64_t{1} << std::countr_zero(stop)) - 1;
      for (; maybe != 0; maybe &= maybe - 1) hidden += HiddenAt(p + std::countr_zero(maybe), end) ? 1 : 0;
      if (stop != 0) {
        ended = true;
        return hidden;
      }
    }
    for (; p < to; ++p) {
      if (*p == kEndOfFileMark) {
        ended = true;
        return hidden;
      }
      if (StartsLine(p[-1], *p) && HiddenAt(p, end)) ++hidden;
    }
    return hidden;
  }
};

// Counts the hidden lines of stretches, the bytes read a piece at a time
// into a buffer of its own: the byte before the piece, the piece, and the
// bytes after it that tell whether a line started in it is hidden.
class StretchCounter {
 public:
  StretchCounter(const MessageFile& file, const LineTable& table, size_t pieceBytes)
      : file_(file), table_(table), pieceBytes_(pieceBytes), buffer_(pieceBytes + 1 + kHidingBytes) {}

  // hidden[k - first] for the stretches k of [from, to).
  void Count(size_t from, size_t to, size_t first, std::vector<int32_t>& hidden) {
    const int64_t high = table_.MarkAt(to);
    size_t stretch = from;
    bool ended = false;
    for (int64_t low = table_.MarkAt(from); low < high && !ended; low += pieceBytes_) {
      const int64_t pieceEnd = std::min(high, low + static_cast<int64_t>(pieceBytes_));
      const char* end = Read(low, pieceEnd, low == table_.MarkAt(from));
      for (; stretch < to && table_.MarkAt(stretch) < pieceEnd && !ended; ++stretch) {
        const int64_t stretchLow = std::max(low, table_.MarkAt(stretch));
        const int64_t stretchHigh = std::min({pieceEnd, table_.MarkAt(stretch + 1), Offset(end)});
        if (stretchHigh > stretchLow) {
          hidden[stretch - first] += simd::Run<CountHiddenKernel>(At(stretchLow), At(stretchHigh), end, ended);
        }
        if (table_.MarkAt(stretch + 1) > pieceEnd) break;  // it goes on in the next piece
      }
      if (Offset(end) < pieceEnd) ended = true;  // the data ends in the piece
    }
  }

 private:
  // Reads [low - 1, high + kHidingBytes) as far as the data goes; the
  // end of what was read. A line starts at low when it is a mark.
  const char* Read(int64_t low, int64_t high, bool lineStartsAtLow) {
    start_ = low - 1;
    const int64_t from = std::max<int64_t>(start_, 0);
    const size_t wanted = static_cast<size_t>(high + static_cast<int64_t>(kHidingBytes) - from);
    const size_t got = ReadFully(file_, from, buffer_.data() + (from - start_), wanted);
    if (lineStartsAtLow) buffer_[0] = '\n';
    return buffer_.data() + (from - start_) + got;
  }
  const char* At(int64_t offset) const { return buffer_.data() + (offset - start_); }
  int64_t Offset(const char* p) const { return start_ + (p - buffer_.data()); }

  const MessageFile& file_;
  const LineTable& table_;
  size_t pieceBytes_;
  std::vector<char> buffer_;
  int64_t start_ = 0;  // the offset of buffer_[0]
};

}  // namespace

bool CountHiddenLines(const MessageFile& file, const LineTable& table, size_t first, size_t last,
                      std::vector<int32_t>& hidden, const AbortPoll& poll) {
  hidden.assign(last > first ? last - first : 0, 0);
  if (hidden.empty()) return true;
  if (poll && poll()) return false;
  const ParallelFill& fill = table.Fill();
  const size_t pieceBytes = std::max<size_t>(fill.partBytes, 1);
  // Runs of stretches of about a piece's bytes each.
  const auto bytes = static_cast<size_t>(std::max<int64_t>(table.MarkAt(last) - table.MarkAt(first), 1));
  const size_t run = std::max<size_t>(1, hidden.size() * pieceBytes / bytes);
  std::atomic<size_t> next{first};
  WorkerGroup workers(fill.starter);
  workers.Spread(
      std::max(fill.threads, 1),
      [&](const AbortPoll& stopped) {
        StretchCounter counter(file, table, pieceBytes);
        while (!stopped()) {
          const size_t from = next.fetch_add(run);
          if (from >= last) break;
          counter.Count(from, std::min(last, from + run), first, hidden);
        }
      },
      poll);
  return workers.Finish(poll);
}

}  // namespace tamrix
