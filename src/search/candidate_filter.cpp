#include "search/candidate_filter.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/cp866.h"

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

// 64 places a loop step in AVX2 registers, 32 as two blocks of sixteen
// lanes (the width every x86-64 machine has).
constexpr size_t kWideStep = 64;
constexpr size_t kStep = 2 * kBlockBytes;
constexpr uint64_t kLaneBits = 0x8080808080808080ull;  // one bit of each lane

#if defined(__x86_64__)
// The lanes of the 32 bytes at p that pass a test (its orBits and values
// spread over the lanes).
__attribute__((target("avx2"))) inline __m256i WideAmong(const char* p, __m256i orBits,
                                                         __m256i value0, __m256i value1) {
  const __m256i set =
      _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), orBits);
  return _mm256_or_si256(_mm256_cmpeq_epi8(set, value0), _mm256_cmpeq_epi8(set, value1));
}

// The loop of CandidateFilter::Next in AVX2 registers: from p, 64 places a
// step while 64 are left before to, the places whose byte at offset a
// passes test as and whose byte at offset b passes bs. Returns the first
// such place, or the first place not tested (found false). Vectors never
// pass in or out, so no calling convention between this and code built
// without AVX2 carries one.
__attribute__((target("avx2"))) const char* WideScan(const char* p, const char* to, size_t a,
                                                     const CandidateFilter::ByteTest& as,
                                                     size_t b,
                                                     const CandidateFilter::ByteTest& bs,
                                                     bool& found) {
  const __m256i aOr = _mm256_set1_epi8(static_cast<char>(as.orBits));
  const __m256i a0 = _mm256_set1_epi8(static_cast<char>(as.values[0]));
  const __m256i a1 = _mm256_set1_epi8(static_cast<char>(as.values[1]));
  const __m256i bOr = _mm256_set1_epi8(static_cast<char>(bs.orBits));
  const __m256i b0 = _mm256_set1_epi8(static_cast<char>(bs.values[0]));
  const __m256i b1 = _mm256_set1_epi8(static_cast<char>(bs.values[1]));
  for (; to - p >= static_cast<ptrdiff_t>(kWideStep); p += kWideStep) {
    const __m256i low = _mm256_and_si256(WideAmong(p + a, aOr, a0, a1),
                                         WideAmong(p + b, bOr, b0, b1));
    const __m256i high = _mm256_and_si256(WideAmong(p + 32 + a, aOr, a0, a1),
                                          WideAmong(p + 32 + b, bOr, b0, b1));
    const __m256i either = _mm256_or_si256(low, high);
    if (_mm256_testz_si256(either, either)) continue;
    const uint64_t lanes = static_cast<uint32_t>(_mm256_movemask_epi8(low)) |
                           uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(high))} << 32;
    found = true;
    return p + __builtin_ctzll(lanes);
  }
  found = false;
  return p;
}

#endif

}  // namespace

CandidateFilter::ByteTest CandidateFilter::TestFor(uint8_t folded) { return MakeTest(folded); }

bool CandidateFilter::WideAvailable() {
#if defined(__x86_64__)
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
#else
  return false;
#endif
}

CandidateFilter::CandidateFilter(std::string_view pattern, bool wide)
    : wide_(wide && WideAvailable()) {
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

Lanes CandidateFilter::Probe::Among(const char* p, Block orBits, Block value0, Block value1) {
  const Block set = LoadBlock(p) | orBits;
  return (set == value0) | (set == value1);
}

const char* CandidateFilter::Next(const char* from, const char* to) const {
  if (!possible_) return to;
  const char* p = from;
#if defined(__x86_64__)
  if (wide_) {
    bool found = false;
    p = WideScan(p, to, first_.offset, first_.test, second_.offset, second_.test, found);
    if (found) return p;
  }
#endif
  // Each value in every lane (a scalar operand is spread over the lanes).
  const ByteTest& as = first_.test;
  const ByteTest& bs = second_.test;
  const Block aOr = Block{} + as.orBits, a0 = Block{} + as.values[0], a1 = Block{} + as.values[1];
  const Block bOr = Block{} + bs.orBits, b0 = Block{} + bs.values[0], b1 = Block{} + bs.values[1];
  const size_t a = first_.offset;
  const size_t b = second_.offset;
  for (; to - p >= static_cast<ptrdiff_t>(kStep); p += kStep) {
    const Lanes low = Probe::Among(p + a, aOr, a0, a1) & Probe::Among(p + b, bOr, b0, b1);
    const Lanes high = Probe::Among(p + kBlockBytes + a, aOr, a0, a1) &
                       Probe::Among(p + kBlockBytes + b, bOr, b0, b1);
    const Halves halves = AsHalves(low | high);
    if ((halves[0] | halves[1]) == 0) continue;
    const Halves lows = AsHalves(low);
    const Halves highs = AsHalves(high);
    const uint64_t quarters[4] = {lows[0], lows[1], highs[0], highs[1]};
    for (size_t q = 0; q < 4; ++q) {
      const uint64_t bits = quarters[q] & kLaneBits;
      if (bits != 0) return p + 8 * q + static_cast<size_t>(__builtin_ctzll(bits)) / 8;
    }
  }
  for (; p < to; ++p) {
    if (as.Holds(static_cast<uint8_t>(p[a])) && bs.Holds(static_cast<uint8_t>(p[b]))) return p;
  }
  return to;
}

}  // namespace tamrix
