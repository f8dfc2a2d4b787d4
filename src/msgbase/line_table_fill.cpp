#include "msgbase/line_table_fill.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <optional>

#include "msgbase/line_ends.h"
#include "msgbase/line_table_starts.h"
#include "platform/page_buffer.h"
#include "platform/simd/dispatch.h"
#include "platform/worker_group.h"

namespace tamrix {
namespace {

constexpr int64_t kPage = kPageBytes;
// Parts of one round: the per-part counts of a round stay small however
// long the run of lines is.
constexpr size_t kPartsPerRound = 4096;

int64_t PageStart(int64_t offset) { return offset / kPage * kPage; }

// The line starts among the positions [from, to) (the byte before from is
// read): per lane in byte counters over whole registers, summed before
// they can overflow, then one at a time.
template <typename V>
TAMRIX_KERNEL int64_t CountStartsIn(const char* from, const char* to) {
  const char* p = from;
  int64_t count = 0;
  while (to - p >= V::kLanes) {
    const char* stop = p + std::min<ptrdiff_t>((to - p) / V::kLanes, 255) * V::kLanes;
    V counters = V::Splat(0);
    // A set lane is all ones, so subtracting it adds one.
    for (; p < stop; p += V::kLanes) counters = counters - StartsAt<V>(p);
    count += counters.Sum();
  }
  for (; p < to; ++p) count += StartsLine(p[-1], *p) ? 1 : 0;
  return count;
}

// The positions a count of line starts covers at a time: a part keeps the
// count of each stretch, so that its marks are then looked for in their
// stretches only.
constexpr ptrdiff_t kStretch = 1024;

struct CountStretchesKernel {
  // counts gets the line starts of each stretch of [from, to) in turn.
  template <typename V>
  TAMRIX_KERNEL static int64_t Run(const char* from, const char* to, int32_t* counts) {
    int64_t total = 0;
    for (const char* p = from; p < to; p += std::min(kStretch, to - p)) {
      const auto count = static_cast<int32_t>(CountStartsIn<V>(p, p + std::min(kStretch, to - p)));
      *counts++ = count;
      total += count;
    }
    return total;
  }
};

struct FindStartKernel {
  template <typename V>
  TAMRIX_KERNEL static const char* Run(const char* from, const char* to, int64_t rank) {
    const char* p = from;
    for (; to - p >= V::kLanes; p += V::kLanes) {
      const V lanes = StartsAt<V>(p);
      const int64_t count = (lanes & V::Splat(1)).Sum();
      if (count < rank) {
        rank -= count;
        continue;
      }
      uint64_t starts = lanes.Bits();
      for (; rank > 1; --rank) starts &= starts - 1;
      return p + std::countr_zero(starts);
    }
    for (; p < to; ++p) {
      if (StartsLine(p[-1], *p) && --rank == 0) return p;
    }
    return to;
  }
};

// The line starts among the positions [from, to) (the byte before from is
// read), each stretch's into counts; their sum.
int64_t CountStretches(const char* from, const char* to, int32_t* counts) {
  return simd::Run<CountStretchesKernel>(from, to, counts);
}

// The rank-th (from 1) line start among the positions [from, to); there
// must be that many (a stretch's, say).
const char* FindStart(const char* from, const char* to, int64_t rank) {
  return simd::Run<FindStartKernel>(from, to, rank);
}

// One part's line starts: those at the positions (low, high], where high
// is the part's end, or where the data ends when that comes first.
struct PartScan {
  int64_t low = 0;
  int64_t high = 0;
  int64_t count = 0;
  bool highStarts = false;  // whether high itself is one of them
  bool ended = false;       // the data ends at high
};

// The bytes of a part, from the page that holds its first one to the
// byte after its last (which tells a CR LF from a lone CR there).
class Part {
 public:
  explicit Part(size_t partBytes)
      : buffer_(partBytes + 2 * static_cast<size_t>(kPage)),
        stretchStarts_(partBytes / kStretch + 1) {}

  PartScan Scan(const MessageFile& file, int64_t low, int64_t high) {
    PartScan scan;
    scan.low = low;
    start_ = PageStart(low);
    const auto size = static_cast<size_t>(high + 1 - start_);
    const int64_t dataEnd =
        start_ + static_cast<int64_t>(ReadFully(file, start_, buffer_.data(), size));
    const int64_t searched = std::min(high + 1, dataEnd);
    const void* mark =
        searched > low
            ? std::memchr(At(low), kEndOfFileMark, static_cast<size_t>(searched - low))
            : nullptr;
    scan.ended = mark != nullptr || dataEnd <= high;
    if (mark != nullptr) {
      scan.high = Offset(static_cast<const char*>(mark));
    } else {
      scan.high = scan.ended ? std::max(dataEnd, low) : high;
    }
    if (scan.high > low) {
      // Where the data ends, the line before counts even without a line end.
      scan.highStarts = scan.ended || StartsLine(*At(scan.high - 1), *At(scan.high));
      scan.count = CountStretches(At(low + 1), At(scan.high), stretchStarts_.data()) +
                   (scan.highStarts ? 1 : 0);
    }
    return scan;
  }

  // Puts the offsets of the line starts of ranks first, first + step, ...
  // up to last (from 1; last at most the count) of the part last scanned
  // into marks from *into on.
  void Place(const PartScan& scan, int64_t first, int64_t step, int64_t last, int64_t* into) const {
    const int64_t inside = scan.count - (scan.highStarts ? 1 : 0);
    size_t stretch = 0;
    int64_t passed = 0;  // the line starts of the stretches before it
    for (int64_t rank = first; rank <= last; rank += step) {
      if (rank > inside) {
        *into++ = scan.high;
        continue;
      }
      for (; passed + stretchStarts_[stretch] < rank; ++stretch) passed += stretchStarts_[stretch];
      const char* from = At(scan.low + 1) + static_cast<ptrdiff_t>(stretch) * kStretch;
      *into++ = Offset(FindStart(from, At(scan.high), rank - passed));
    }
  }

 private:
  const char* At(int64_t offset) const { return buffer_.data() + (offset - start_); }
  int64_t Offset(const char* p) const { return start_ + (p - buffer_.data()); }

  PageBuffer buffer_;
  int64_t start_ = 0;
  std::vector<int32_t> stretchStarts_;  // of the part last scanned, from its low + 1
};

// One round: the parts of [low, high) scanned on threads, the marks of
// the line starts they hold placed. Ranks count the line starts after the
// run's first line; the round begins after before of them. A worker hands
// over its part's count as soon as it is made; the counts before a part
// are summed once they are all known, so that a worker waits at most for
// the scans still running, never for a chain of others waiting.
class Round {
 public:
  Round(const MessageFile& file, int64_t low, int64_t high, int64_t before,
        const ParallelFill& fill)
      : file_(file), low_(low), partBytes_(std::max<size_t>(fill.partBytes, 1)),
        starter_(fill.starter) {
    const auto span = static_cast<size_t>(std::max<int64_t>(high - low, 0));
    parts_ = std::clamp<size_t>((span + partBytes_ - 1) / partBytes_, 1, kPartsPerRound);
    high_ = std::clamp<int64_t>(high, low, low + static_cast<int64_t>(parts_ * partBytes_));
    counts_.resize(parts_);
    ends_.resize(parts_);
    before_.resize(parts_ + 1);
    before_[0] = {before, false};
    threads_ = static_cast<int>(
        std::min<size_t>(static_cast<size_t>(std::max(fill.threads, 1)), parts_));
  }

  // Scans until the marks (marks[k] the line start of rank (k + 1) *
  // spacing) are placed, or the data ends, or the poll stops it: false
  // then.
  bool Run(int32_t spacing, std::vector<int64_t>& marks, const AbortPoll& poll) {
    spacing_ = spacing;
    marks_ = &marks;
    WorkerGroup workers(starter_);
    workers.Spread(threads_, [this, &workers](const AbortPoll& stopped) { Work(workers, stopped); },
                   poll);
    const bool completed = workers.Finish(poll);
    Advance();
    return completed;
  }

  // Whether a part is counted; then the line starts of the parts counted,
  // and whether the data ended in them (at End()).
  bool Counted() const { return counted_ > 0; }
  int64_t Through() const { return before_[counted_].starts; }
  bool Ended() const { return before_[counted_].ended; }
  int64_t End() const { return ends_[ending_]; }
  // Whether every part of the round is counted: the next round starts
  // at Covered() then.
  bool Whole() const { return counted_ == parts_; }
  int64_t Covered() const { return high_; }

 private:
  // The line starts of a part, or of the parts before one, and whether
  // the data ended in them.
  struct Count {
    int64_t starts = 0;
    bool ended = false;
  };

  int64_t PartLow(size_t k) const {
    return std::min(high_, low_ + static_cast<int64_t>(k * partBytes_));
  }

  // Sums the counts known in turn into before_ (under the workers' lock,
  // or once they are joined).
  void Advance() {
    for (; counted_ < parts_ && counts_[counted_]; ++counted_) {
      const Count& before = before_[counted_];
      if (!before.ended && counts_[counted_]->ended) ending_ = counted_;
      before_[counted_ + 1] =
          before.ended ? before : Count{before.starts + counts_[counted_]->starts, counts_[counted_]->ended};
    }
  }

  void Work(WorkerGroup& workers, const AbortPoll& stopped) {
    Part part(partBytes_);
    const int64_t wantedRank = static_cast<int64_t>(marks_->size()) * spacing_;
    while (!stopped() && !enough_) {
      const size_t k = next_.fetch_add(1);
      if (k >= parts_) break;
      const PartScan scan = part.Scan(file_, PartLow(k), PartLow(k + 1));
      ends_[k] = scan.high;
      workers.Publish([&] {
        counts_[k] = Count{scan.count, scan.ended};
        Advance();
      });
      // The count of the parts before this one, once their scans are done.
      if (!workers.WaitUntil([&] { return counted_ >= k; })) break;
      const Count before = before_[k];
      if (before.ended) continue;  // the data ended before the part
      if (scan.ended || before.starts + scan.count >= wantedRank) enough_ = true;
      Place(part, scan, before.starts);
    }
  }

  // The part's marks: those whose rank lies in (before, before + count].
  void Place(const Part& part, const PartScan& scan, int64_t before) {
    std::vector<int64_t>& marks = *marks_;
    const int64_t firstMark = before / spacing_;  // the first whose rank exceeds before
    const int64_t lastMark =
        std::min<int64_t>((before + scan.count) / spacing_, static_cast<int64_t>(marks.size())) - 1;
    if (lastMark < firstMark) return;
    part.Place(scan, (firstMark + 1) * spacing_ - before, spacing_,
               (lastMark + 1) * spacing_ - before, marks.data() + firstMark);
  }

  const MessageFile& file_;
  int64_t low_;
  int64_t high_ = 0;
  size_t partBytes_;
  ThreadStarter starter_;
  size_t parts_ = 1;
  int threads_ = 1;
  int32_t spacing_ = 1;
  std::vector<int64_t>* marks_ = nullptr;

  std::atomic<size_t> next_{0};  // the next part to take
  std::atomic<bool> enough_{false};
  std::vector<int64_t> ends_;  // each part's high, set before its count is handed over
  // Under the workers' lock: each part's count once made, and the counts
  // before each part summed so far.
  std::vector<std::optional<Count>> counts_;
  std::vector<Count> before_;  // before_[k]: the count of the parts before part k
  size_t counted_ = 0;         // parts whose count is in before_
  size_t ending_ = 0;          // the part where the data ends, once counted
};

}  // namespace

size_t ReadFully(const MessageFile& file, int64_t offset, char* into, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ReadResult read = file.ReadAt(offset + static_cast<int64_t>(got), into + got, size - got);
    if (read.bytes == 0) break;
    got += read.bytes;
  }
  return got;
}

bool FillMarks(MessageFile& file, int64_t from, int32_t spacing, int32_t wanted,
               std::vector<int64_t>& marks, const AbortPoll& poll, const ParallelFill& fill) {
  if (wanted < 1) return true;
  // A pass the poll would stop at once does not start its threads.
  if (poll && poll()) return false;
  constexpr int64_t kUnplaced = -1;
  std::vector<int64_t> found(static_cast<size_t>(wanted), kUnplaced);
  const int64_t wantedRank = int64_t{wanted} * spacing;
  // The parts reach the file's end as it is now: a file that grows later
  // is read on by the caller.
  const int64_t size = std::max(file.Size(), from);
  int64_t low = from;
  int64_t before = 0;
  bool stopped = false;
  for (;;) {
    Round round(file, low, size, before, fill);
    stopped = !round.Run(spacing, found, poll);
    if (!round.Counted()) break;
    before = round.Through();
    if (round.Ended()) {
      // Every mark past the data's end is where it ends.
      for (int64_t k = before / spacing; k < wanted; ++k) found[static_cast<size_t>(k)] = round.End();
      break;
    }
    if (stopped || before >= wantedRank || !round.Whole() || round.Covered() >= size) break;
    low = round.Covered();
  }
  const auto placed = std::find(found.begin(), found.end(), kUnplaced);
  marks.insert(marks.end(), found.begin(), placed);
  return !stopped || placed == found.end();
}

}  // namespace tamrix
