#include "select/candidate_filter.h"

#include <cstring>

#include "platform/byte_block.h"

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

// 32 places a loop step, as two blocks of sixteen lanes (the width every
// x86-64 machine has), or as one AVX2 register where the processor has it.
constexpr size_t kStep = 2 * kBlockBytes;
constexpr uint64_t kLaneBits = 0x8080808080808080ull;  // one bit of each lane

#if defined(__x86_64__)
using Wide = uint8_t __attribute__((vector_size(kStep)));
using WideQuarters = uint64_t __attribute__((vector_size(kStep)));

// The loop of CandidateFilter::Next in AVX2 registers: from p, 32 places a
// step while 32 are left before to, the places whose byte at offset a
// (and at offset b) is one of the four values of as (and of bs). Returns
// the first such place, or the first place not tested (found false).
// Vectors never pass in or out, so no calling convention between this and
// code built without AVX2 carries one.
__attribute__((target("avx2"))) const char* WideScan(const char* p, const char* to, size_t a,
                                                     const uint8_t* as, size_t b,
                                                     const uint8_t* bs, bool& found) {
  const Wide a0 = Wide{} + as[0], a1 = Wide{} + as[1], a2 = Wide{} + as[2], a3 = Wide{} + as[3];
  const Wide b0 = Wide{} + bs[0], b1 = Wide{} + bs[1], b2 = Wide{} + bs[2], b3 = Wide{} + bs[3];
  for (; to - p >= static_cast<ptrdiff_t>(kStep); p += kStep) {
    Wide x;
    Wide y;
    std::memcpy(&x, p + a, sizeof x);
    std::memcpy(&y, p + b, sizeof y);
    const auto kept = ((x == a0) | (x == a1) | (x == a2) | (x == a3)) &
                      ((y == b0) | (y == b1) | (y == b2) | (y == b3));
    const WideQuarters quarters = reinterpret_cast<WideQuarters>(kept);
    if ((quarters[0] | quarters[1] | quarters[2] | quarters[3]) == 0) continue;
    for (size_t q = 0; q < 4; ++q) {
      const uint64_t bits = quarters[q] & kLaneBits;
      if (bits != 0) {
        found = true;
        return p + 8 * q + static_cast<size_t>(__builtin_ctzll(bits)) / 8;
      }
    }
  }
  found = false;
  return p;
}

#endif

}  // namespace

bool CandidateFilter::Probe::Holds(uint8_t byte) const {
  return byte == values[0] || byte == values[1] || byte == values[2] || byte == values[3];
}

CandidateFilter::Probe CandidateFilter::ProbeAt(std::string_view pattern, size_t offset,
                                                bool& possible) {
  Probe probe;
  probe.offset = offset;
  const uint8_t folded = static_cast<uint8_t>(pattern[offset]);
  size_t count = 0;
  for (int byte = 0; byte < 256 && count < probe.values.size(); ++byte) {
    if (FoldCase(static_cast<uint8_t>(byte)) == folded) {
      probe.values[count++] = static_cast<uint8_t>(byte);
    }
  }
  if (count == 0) possible = false;
  for (size_t k = count; k < probe.values.size(); ++k) probe.values[k] = probe.values[0];
  return probe;
}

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
  first_ = ProbeAt(pattern, rarest, possible_);
  second_ = ProbeAt(pattern, pattern.size() > 1 ? RarestOffset(pattern, rarest) : rarest,
                    possible_);
}

// The lanes of the block at p whose byte is one of the probe's values.
Lanes CandidateFilter::Probe::Among(const char* p, const Block values[4]) {
  const Block block = LoadBlock(p);
  return (block == values[0]) | (block == values[1]) | (block == values[2]) |
         (block == values[3]);
}

const char* CandidateFilter::Next(const char* from, const char* to) const {
  if (!possible_) return to;
  const char* p = from;
#if defined(__x86_64__)
  if (wide_) {
    bool found = false;
    p = WideScan(p, to, first_.offset, first_.values.data(), second_.offset,
                 second_.values.data(), found);
    if (found) return p;
  }
#endif
  // Each value in every lane (a scalar operand is spread over the lanes).
  const Block a[4] = {Block{} + first_.values[0], Block{} + first_.values[1],
                      Block{} + first_.values[2], Block{} + first_.values[3]};
  const Block b[4] = {Block{} + second_.values[0], Block{} + second_.values[1],
                      Block{} + second_.values[2], Block{} + second_.values[3]};
  for (; to - p >= static_cast<ptrdiff_t>(kStep); p += kStep) {
    const Lanes low = Probe::Among(p + first_.offset, a) & Probe::Among(p + second_.offset, b);
    const Lanes high = Probe::Among(p + kBlockBytes + first_.offset, a) &
                       Probe::Among(p + kBlockBytes + second_.offset, b);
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
    if (first_.Holds(static_cast<uint8_t>(p[first_.offset])) &&
        second_.Holds(static_cast<uint8_t>(p[second_.offset]))) {
      return p;
    }
  }
  return to;
}

}  // namespace tamrix
