// Sixteen bytes compared lane by lane in the compiler's own vector type
// (GCC and Clang), which every target builds: the vector of the portable
// implementation. A comparison sets the lanes where it holds to all ones.
//
// Every vector type of this folder (Portable, Sse2, Avx2) has the same
// members, so that a kernel is written once as a template over it:
//   kLanes, Load(p), Splat(byte), LaneNumbers(), Store(p),
//   a == b, a | b, a & b, AndNot(a, b) (a & ~b), a + b, a - b (lane by lane,
//   wrapping), SignedLess(a, b) (a < b as signed bytes),
//   Bits() (bit k set where lane k is set), Any() (a lane is set),
//   Sum() (the lanes added up as unsigned bytes).
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/simd/implementation.h"

namespace tamrix::simd {

class Portable {
 public:
  static constexpr int kLanes = 16;
  static constexpr Implementation kImplementation = Implementation::kPortable;

  static Portable Load(const char* p) {
    Raw raw;
    std::memcpy(&raw, p, sizeof raw);
    return Portable(raw);
  }
  static Portable Splat(uint8_t byte) { return Portable(Raw{} + byte); }
  static Portable LaneNumbers() {
    return Portable(Raw{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  }
  void Store(char* p) const { std::memcpy(p, &raw_, sizeof raw_); }

  friend Portable operator==(Portable a, Portable b) { return Portable(Raw(a.raw_ == b.raw_)); }
  friend Portable operator|(Portable a, Portable b) { return Portable(a.raw_ | b.raw_); }
  friend Portable operator&(Portable a, Portable b) { return Portable(a.raw_ & b.raw_); }
  friend Portable AndNot(Portable a, Portable b) { return Portable(a.raw_ & ~b.raw_); }
  friend Portable operator+(Portable a, Portable b) { return Portable(a.raw_ + b.raw_); }
  friend Portable operator-(Portable a, Portable b) { return Portable(a.raw_ - b.raw_); }
  friend Portable SignedLess(Portable a, Portable b) {
    return Portable(Raw(Signed(a.raw_) < Signed(b.raw_)));
  }

  // The top bit of each lane of a half gathered into its top byte, in lane
  // order, by one multiplication: lane k's bit moves up by 7 * (7 - k).
  uint64_t Bits() const {
    constexpr uint64_t kTopBits = 0x8080808080808080ull;
    constexpr uint64_t kGather = 0x0002040810204081ull;
    const Halves halves = AsHalves();
    return ((halves[0] & kTopBits) * kGather) >> 56 |
           (((halves[1] & kTopBits) * kGather) >> 56) << 8;
  }
  bool Any() const {
    const Halves halves = AsHalves();
    return (halves[0] | halves[1]) != 0;
  }
  // Bytes added in pairs, then the four pairs of a half by a
  // multiplication (at most 8 * 255, which its top 16 bits hold).
  int64_t Sum() const {
    constexpr uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;
    constexpr uint64_t kAddPairs = 0x0001000100010001ull;
    const Halves halves = AsHalves();
    uint64_t sum = 0;
    for (int k = 0; k < 2; ++k) {
      const uint64_t pairs = (halves[k] & kEvenBytes) + ((halves[k] >> 8) & kEvenBytes);
      sum += (pairs * kAddPairs) >> 48;
    }
    return static_cast<int64_t>(sum);
  }

 private:
  using Raw = uint8_t __attribute__((vector_size(16)));
  using SignedRaw = int8_t __attribute__((vector_size(16)));
  using Halves = uint64_t __attribute__((vector_size(16)));

  explicit Portable(Raw raw) : raw_(raw) {}
  static SignedRaw Signed(Raw raw) { return reinterpret_cast<SignedRaw>(raw); }
  Halves AsHalves() const { return reinterpret_cast<Halves>(raw_); }

  Raw raw_;
};

}  // namespace tamrix::simd
