#include "msgbase/line_ends.h"

#include <immintrin.h>

#include <bit>
#include <cstddef>

#include "platform/byte_block.h"

namespace tamrix {
namespace {

// The bytes of one step, kLineStep of them, compared lane by lane: in four
// SSE2 registers (which every x86-64 processor has) or in two AVX2 ones.
// Each keeps byte counters of line ends, to which a step adds at most one
// per register lane, so that they are summed before they can overflow.
// The AVX2 one is used only from code built for AVX2, so its registers
// never pass between code built for different targets.
class NarrowStep {
 public:
  static constexpr int kRegisters = kLineStep / 16;

  explicit NarrowStep(char mark)
      : cr_(_mm_set1_epi8('\r')),
        lf_(_mm_set1_epi8('\n')),
        mark_(_mm_set1_epi8(mark)),
        end_(_mm_set1_epi8(kEndOfFileMark)),
        counters_(_mm_setzero_si128()) {}

  // True when the step at p holds the mark or a 0x1A.
  bool HasMarks(const char* p) const {
    __m128i any = _mm_setzero_si128();
    for (int k = 0; k < kRegisters; ++k) any = _mm_or_si128(any, Marks(Load(p, k)));
    return _mm_movemask_epi8(any) != 0;
  }
  // The bytes at p that hold the mark or a 0x1A, a CR, an LF, as bits.
  uint64_t MarkBits(const char* p) const {
    return Bits(p, [this](__m128i b) { return Marks(b); });
  }
  uint64_t CrBits(const char* p) const {
    return Bits(p, [this](__m128i b) { return Eq(b, cr_); });
  }
  uint64_t LfBits(const char* p) const {
    return Bits(p, [this](__m128i b) { return Eq(b, lf_); });
  }
  // Counts the line ends of the step at p: a CR, or an LF after a byte
  // that is no CR (the byte before p must be readable).
  void AddLineEnds(const char* p) {
    for (int k = 0; k < kRegisters; ++k) {
      const __m128i bytes = Load(p, k);
      const __m128i afterCr = Eq(Load(p - 1, k), cr_);
      const __m128i ends = _mm_or_si128(Eq(bytes, cr_), _mm_andnot_si128(afterCr, Eq(bytes, lf_)));
      counters_ = _mm_sub_epi8(counters_, ends);
    }
  }
  // The line ends counted since the last call.
  int64_t TakeCount() {
    const __m128i sums = _mm_sad_epu8(counters_, _mm_setzero_si128());
    counters_ = _mm_setzero_si128();
    return _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
  }

 private:
  static __m128i Load(const char* p, int k) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
  }
  static __m128i Eq(__m128i a, __m128i b) { return _mm_cmpeq_epi8(a, b); }
  __m128i Marks(__m128i bytes) const { return _mm_or_si128(Eq(bytes, mark_), Eq(bytes, end_)); }
  template <typename Lanes>
  static uint64_t Bits(const char* p, Lanes lanes) {
    uint64_t bits = 0;
    for (int k = 0; k < kRegisters; ++k) {
      bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(lanes(Load(p, k))))} << (16 * k);
    }
    return bits;
  }

  __m128i cr_;
  __m128i lf_;
  __m128i mark_;
  __m128i end_;
  __m128i counters_;
};

#define TAMRIX_AVX2 __attribute__((target("avx2")))

class WideStep {
 public:
  static constexpr int kRegisters = kLineStep / 32;

  TAMRIX_AVX2 explicit WideStep(char mark)
      : cr_(_mm256_set1_epi8('\r')),
        lf_(_mm256_set1_epi8('\n')),
        mark_(_mm256_set1_epi8(mark)),
        end_(_mm256_set1_epi8(kEndOfFileMark)),
        counters_(_mm256_setzero_si256()) {}

  TAMRIX_AVX2 bool HasMarks(const char* p) const {
    const __m256i any = _mm256_or_si256(Marks(Load(p, 0)), Marks(Load(p, 1)));
    return !_mm256_testz_si256(any, any);
  }
  TAMRIX_AVX2 uint64_t MarkBits(const char* p) const {
    return Bits(Marks(Load(p, 0)), Marks(Load(p, 1)));
  }
  TAMRIX_AVX2 uint64_t CrBits(const char* p) const {
    return Bits(Eq(Load(p, 0), cr_), Eq(Load(p, 1), cr_));
  }
  TAMRIX_AVX2 uint64_t LfBits(const char* p) const {
    return Bits(Eq(Load(p, 0), lf_), Eq(Load(p, 1), lf_));
  }
  TAMRIX_AVX2 void AddLineEnds(const char* p) {
    for (int k = 0; k < kRegisters; ++k) {
      const __m256i bytes = Load(p, k);
      const __m256i afterCr = Eq(Load(p - 1, k), cr_);
      const __m256i ends =
          _mm256_or_si256(Eq(bytes, cr_), _mm256_andnot_si256(afterCr, Eq(bytes, lf_)));
      counters_ = _mm256_sub_epi8(counters_, ends);
    }
  }
  TAMRIX_AVX2 int64_t TakeCount() {
    const __m256i sums = _mm256_sad_epu8(counters_, _mm256_setzero_si256());
    counters_ = _mm256_setzero_si256();
    const __m128i pairs =
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return _mm_cvtsi128_si64(pairs) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(pairs, pairs));
  }

 private:
  TAMRIX_AVX2 static __m256i Load(const char* p, int k) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
  }
  TAMRIX_AVX2 static __m256i Eq(__m256i a, __m256i b) { return _mm256_cmpeq_epi8(a, b); }
  TAMRIX_AVX2 __m256i Marks(__m256i bytes) const {
    return _mm256_or_si256(Eq(bytes, mark_), Eq(bytes, end_));
  }
  TAMRIX_AVX2 static uint64_t Bits(__m256i low, __m256i high) {
    return uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(low))} |
           uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(high))} << 32;
  }

  __m256i cr_;
  __m256i lf_;
  __m256i mark_;
  __m256i end_;
  __m256i counters_;
};

#undef TAMRIX_AVX2

// The first stop among the marks of the step at p (its bytes that hold the
// mark or a 0x1A): a 0x1A, or the mark where a line starts; kLineStep when
// none is. The line ends of the step before it are added to ends.
template <typename Step>
inline __attribute__((always_inline)) int FirstStop(const Step& step, const char* p,
                                                    int64_t& ends) {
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

// Both marks are rare, so a step is first only tested for them; only a step
// that holds one is looked at lane by lane.
template <typename Step>
inline __attribute__((always_inline)) int64_t CountSteps(const char*& from, const char* end,
                                                         char mark, bool& stopped) {
  constexpr int kStepsPerCount = 255 / Step::kRegisters;
  Step step(mark);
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

int64_t CountNarrow(const char*& p, const char* end, char mark, bool& stopped) {
  return CountSteps<NarrowStep>(p, end, mark, stopped);
}

__attribute__((target("avx2,popcnt"))) int64_t CountWide(const char*& p, const char* end, char mark,
                                                         bool& stopped) {
  return CountSteps<WideStep>(p, end, mark, stopped);
}

}  // namespace

// Sixteen bytes are tested at a time for exactly the three line-end bytes,
// so that no other byte (a NUL of a sparse file, say) slows the search.
const char* FindLineEnd(const char* begin, const char* end) {
  const char* p = begin;
  for (; end - p >= static_cast<ptrdiff_t>(kBlockBytes); p += kBlockBytes) {
    const Block bytes = LoadBlock(p);
    const Halves found =
        AsHalves((bytes == '\r') | (bytes == '\n') | (bytes == uint8_t{kEndOfFileMark}));
    if (found[0] != 0) return p + std::countr_zero(found[0]) / 8;
    if (found[1] != 0) return p + 8 + std::countr_zero(found[1]) / 8;
  }
  for (; p < end; ++p) {
    if (*p == '\r' || *p == '\n' || *p == kEndOfFileMark) return p;
  }
  return end;
}

int64_t CountLineEndsToStop(const char*& p, const char* end, char mark, bool& stopped, bool wide) {
  static const bool wideAvailable =
      __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return wide && wideAvailable ? CountWide(p, end, mark, stopped)
                               : CountNarrow(p, end, mark, stopped);
}

}  // namespace tamrix
