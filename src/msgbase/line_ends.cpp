#include "msgbase/line_ends.h"

#include <bit>
#include <cstddef>

#include "platform/simd/dispatch.h"

namespace tamrix {
namespace {

// The lanes of bytes that hold a CR, an LF or a 0x1A: LF (0x0A) and 0x1A
// differ in one bit only, and with it set both are 0x1A, which no other
// byte becomes.
template <typename V>
TAMRIX_KERNEL V LineEndLanes(V bytes) {
  return ((bytes | V::Splat(0x10)) == V::Splat(kEndOfFileMark)) | (bytes == V::Splat('\r'));
}

// The bytes of one step, kLineStep of them, compared lane by lane in
// registers of V. It keeps byte counters of line ends, to which a step
// adds at most one per register lane, so that they are summed before they
// can overflow.
template <typename V>
class LineStep {
 public:
  static constexpr int kRegisters = kLineStep / V::kLanes;

  TAMRIX_KERNEL explicit LineStep(char mark)
      : cr_(V::Splat('\r')),
        lf_(V::Splat('\n')),
        mark_(V::Splat(static_cast<uint8_t>(mark))),
        end_(V::Splat(kEndOfFileMark)),
        counters_(V::Splat(0)) {}

  // True when the step at p holds the mark or a 0x1A.
  TAMRIX_KERNEL bool HasMarks(const char* p) const {
    V any = Marks(Load(p, 0));
    for (int k = 1; k < kRegisters; ++k) any = any | Marks(Load(p, k));
    return any.Any();
  }
  // The bytes at p that hold the mark or a 0x1A, a CR, an LF, as bits.
  TAMRIX_KERNEL uint64_t MarkBits(const char* p) const {
    uint64_t bits = 0;
    for (int k = 0; k < kRegisters; ++k) bits |= Marks(Load(p, k)).Bits() << (V::kLanes * k);
    return bits;
  }
  TAMRIX_KERNEL uint64_t CrBits(const char* p) const { return BitsOf(p, cr_); }
  TAMRIX_KERNEL uint64_t LfBits(const char* p) const { return BitsOf(p, lf_); }
  // Counts the line ends of the step at p: a CR, or an LF after a byte
  // that is no CR (the byte before p must be readable).
  TAMRIX_KERNEL void AddLineEnds(const char* p) {
    for (int k = 0; k < kRegisters; ++k) {
      const V bytes = Load(p, k);
      const V afterCr = Load(p - 1, k) == cr_;
      // A set lane is all ones, so subtracting it adds one.
      counters_ = counters_ - ((bytes == cr_) | AndNot(bytes == lf_, afterCr));
    }
  }
  // The line ends counted since the last call.
  TAMRIX_KERNEL int64_t TakeCount() {
    const int64_t count = counters_.Sum();
    counters_ = V::Splat(0);
    return count;
  }

 private:
  TAMRIX_KERNEL static V Load(const char* p, int k) { return V::Load(p + V::kLanes * k); }
  TAMRIX_KERNEL V Marks(V bytes) const { return (bytes == mark_) | (bytes == end_); }
  // The bytes at p that equal byte, as bits.
  TAMRIX_KERNEL static uint64_t BitsOf(const char* p, V byte) {
    uint64_t bits = 0;
    for (int k = 0; k < kRegisters; ++k) bits |= (Load(p, k) == byte).Bits() << (V::kLanes * k);
    return bits;
  }

  V cr_;
  V lf_;
  V mark_;
  V end_;
  V counters_;
};

// The first stop among the marks of the step at p (its bytes that hold the
// mark or a 0x1A): a 0x1A, or the mark where a line starts; kLineStep when
// none is. The line ends of the step before it are added to ends.
template <typename Step>
TAMRIX_KERNEL int FirstStop(const Step& step, const char* p, int64_t& ends) {
  const uint64_t cr = step.CrBits(p);
  const uint64_t lf = step.LfBits(p);
  const uint64_t crBefore = p[-1] == '\r' ? 1 : 0;
  const uint64_t starts = (cr | lf) << 1 | crBefore | (p[-1] == '\n' ? 1 : 0);
  for (uint64_t marks = step.MarkBits(p); marks != 0; marks &= marks - 1) {
    const int lane = std::countr_zero(marks);
    if (p[lane] == kEndOfFileMark || ((starts >> lane) & 1) != 0) {
      const uint64_t lineEnds = cr | (lf & ~(cr << 1 | crBefore));
      ends += std::popcount(lineEnds & ((uint64_t{1} << lane) - 1));
      return lane;
    }
  }
  return kLineStep;
}

struct FindLineEndKernel {
  // V::kLanes bytes are tested at a time for exactly the three line-end
  // bytes, so that no other byte (a NUL of a sparse file, say) slows the
  // search.
  template <typename V>
  TAMRIX_KERNEL static const char* Run(const char* begin, const char* end) {
    const char* p = begin;
    for (; end - p >= V::kLanes; p += V::kLanes) {
      const uint64_t found = LineEndLanes(V::Load(p)).Bits();
      if (found != 0) return p + std::countr_zero(found);
    }
    for (; p < end; ++p) {
      if (*p == '\r' || *p == '\n' || *p == kEndOfFileMark) return p;
    }
    return end;
  }
};

struct LineEndBitsKernel {
  template <typename V>
  TAMRIX_KERNEL static uint64_t Run(const char* p) {
    uint64_t bits = 0;
    for (int k = 0; k < kLineStep / V::kLanes; ++k) {
      bits |= LineEndLanes(V::Load(p + V::kLanes * k)).Bits() << (V::kLanes * k);
    }
    return bits;
  }
};

struct LineEndBitsOfStepsKernel {
  template <typename V>
  TAMRIX_KERNEL static void Run(const char* p, int count, uint64_t* bits) {
    for (int step = 0; step < count; ++step) bits[step] = LineEndBitsKernel::Run<V>(p + kLineStep * step);
  }
};

struct CountLineEndsKernel {
  // Both marks are rare, so a step is first only tested for them; only a
  // step that holds one is looked at lane by lane.
  template <typename V>
  TAMRIX_KERNEL static int64_t Run(const char*& from, const char* end, char mark, bool& stopped) {
    constexpr int kStepsPerCount = 255 / LineStep<V>::kRegisters;
    LineStep<V> step(mark);
    const char* p = from;
    int64_t ends = 0;
    int steps = 0;
    stopped = false;
    for (; end - p >= kLineStep; p += kLineStep) {
      if (step.HasMarks(p)) {
        const int lane = FirstStop(step, p, ends);
        if (lane < kLineStep) {
          p += lane;
          stopped = true;
          break;
        }
      }
      step.AddLineEnds(p);
      if (++steps == kStepsPerCount) {
        ends += step.TakeCount();
        steps = 0;
      }
    }
    from = p;
    return ends + step.TakeCount();
  }
};

}  // namespace

const char* FindLineEnd(const char* begin, const char* end) {
  return simd::Run<FindLineEndKernel>(begin, end);
}

uint64_t LineEndBits(const char* p) { return simd::Run<LineEndBitsKernel>(p); }

void LineEndBitsOfSteps(const char* p, int count, uint64_t* bits) {
  simd::Run<LineEndBitsOfStepsKernel>(p, count, bits);
}

int64_t CountLineEndsToStop(const char*& p, const char* end, char mark, bool& stopped) {
  return simd::Run<CountLineEndsKernel>(p, end, mark, stopped);
}

}  // namespace tamrix
