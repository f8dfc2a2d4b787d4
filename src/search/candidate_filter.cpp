#include "search/candidate_filter.h"

#include <bit>
#include <cstddef>

#include "platform/cp866.h"
#include "platform/simd/dispatch.h"

namespace tamrix {
namespace {

// Folded bytes from the most to the least common in mixed Russian and
// English mail; a byte not listed counts as rarer than all of them. Latin
// H stands high, for both Cyrillic EN fold to it.
constexpr std::string_view kByFrequency =
    " HOE\x8E\x85" "AT\x80\x88INSR\x92\x91\x90\x82LD\x8B\x8A" "CUM\x8C\x84\x8F.,\x93" "FPGWY"
    "\x9F\x9B\x9C\x83\x87" "BV\x81\x97K\x89\x95\x86\r\n\x98\x9E\x96XJ\x99\x9D\x94QZ\x9A";

size_t Rarity(uint8_t folded) {
  const size_t rank = kByFrequency.find(static_cast<char>(folded));
  return rank == std::string_view::npos ? kByFrequency.size() : rank;
}

// The offset of the rarest byte of pattern other than the one at skip
// (none skipped when skip is npos); the later one of equals.
size_t RarestOffset(std::string_view pattern, size_t skip) {
  size_t best = skip == 0 && pattern.size() > 1 ? 1 : 0;
  for (size_t k = 0; k < pattern.size(); ++k) {
    if (k != skip && Rarity(static_cast<uint8_t>(pattern[k])) >=
                         Rarity(static_cast<uint8_t>(pattern[best]))) {
      best = k;
    }
  }
  return best;
}

// The bytes that fold to folded, with the one bit (if any) in which they
// pair up set, each value once.
constexpr CandidateFilter::ByteTest MakeTest(uint8_t folded) {
  std::array<uint8_t, 256> folding{};
  int count = 0;
  for (int byte = 0; byte < 256; ++byte) {
    if (detail::kFoldTable[static_cast<size_t>(byte)] == folded) {
      folding[static_cast<size_t>(count++)] = static_cast<uint8_t>(byte);
    }
  }
  CandidateFilter::ByteTest test;
  for (int bit = 1; bit < 256 && count > 1 && test.orBits == 0; bit <<= 1) {
    bool paired = true;
    for (int k = 0; k < count; ++k) {
      const int partner = folding[static_cast<size_t>(k)] ^ bit;
      bool found = false;
      for (int j = 0; j < count; ++j) found = found || folding[static_cast<size_t>(j)] == partner;
      paired = paired && found;
    }
    if (paired) test.orBits = static_cast<uint8_t>(bit);
  }
  for (int k = 0; k < count; ++k) {
    const auto value = static_cast<uint8_t>(folding[static_cast<size_t>(k)] | test.orBits);
    bool seen = false;
    for (int j = 0; j < test.count && j < 2; ++j) seen = seen || test.values[static_cast<size_t>(j)] == value;
    if (seen) continue;
    if (test.count < 2) test.values[static_cast<size_t>(test.count)] = value;
    ++test.count;
  }
  if (test.count == 1) test.values[1] = test.values[0];
  return test;
}

constexpr bool EveryTestFitsTwoValues() {
  for (int folded = 0; folded < 256; ++folded) {
    if (MakeTest(static_cast<uint8_t>(folded)).count > 2) return false;
  }
  return true;
}
static_assert(EveryTestFitsTwoValues(), "a group of bytes that fold together needs more tests");

}  // namespace

CandidateFilter::ByteTest CandidateFilter::TestFor(uint8_t folded) { return MakeTest(folded); }

CandidateFilter::CandidateFilter(std::string_view pattern) {
  if (pattern.empty()) {  // matches nowhere
    possible_ = false;
    return;
  }
  const size_t rarest = RarestOffset(pattern, std::string_view::npos);
  first_.offset = rarest;
  second_.offset = pattern.size() > 1 ? RarestOffset(pattern, rarest) : rarest;
  for (Probe* probe : {&first_, &second_}) {
    probe->test = TestFor(static_cast<uint8_t>(pattern[probe->offset]));
    if (probe->test.count == 0) possible_ = false;
  }
}

// The places of a step, two registers of V wide, whose byte at the
// probe's offset passes its test: the test's orBits and values spread over
// the lanes.
template <typename V>
class ProbeLanes {
 public:
  TAMRIX_KERNEL explicit ProbeLanes(const CandidateFilter::ByteTest& test, size_t offset)
      : orBits_(V::Splat(test.orBits)),
        value0_(V::Splat(test.values[0])),
        value1_(V::Splat(test.values[1])),
        offset_(offset) {}

  TAMRIX_KERNEL V At(const char* p) const {
    const V set = V::Load(p + offset_) | orBits_;
    return (set == value0_) | (set == value1_);
  }

 private:
  V orBits_;
  V value0_;
  V value1_;
  size_t offset_;
};

struct CandidateFilter::ScanKernel {
  // From p, a step of two registers at a time while one is left before
  // to, then one place at a time.
  template <typename V>
  TAMRIX_KERNEL static const char* Run(const char* p, const char* to, const Probe& first, const Probe& second) {
    constexpr ptrdiff_t kStep = 2 * V::kLanes;
    const ProbeLanes<V> as(first.test, first.offset);
    const ProbeLanes<V> bs(second.test, second.offset);
    for (; to - p >= kStep; p += kStep) {
      const V low = as.At(p) & bs.At(p);
      const V high = as.At(p + V::kLanes) & bs.At(p + V::kLanes);
      if (!(low | high).Any()) continue;
      return p + std::countr_zero(low.Bits() | high.Bits() << V::kLanes);
    }
    for (; p < to; ++p) {
      if (first.test.Holds(static_cast<uint8_t>(p[first.offset])) &&
          second.test.Holds(static_cast<uint8_t>(p[second.offset]))) {
        return p;
      }
    }
    return to;
  }
};

const char* CandidateFilter::Next(const char* from, const char* to) const {
  if (!possible_) return to;
  return simd::Run<ScanKernel>(from, to, first_, second_);
}

}  // namespace tamrix
