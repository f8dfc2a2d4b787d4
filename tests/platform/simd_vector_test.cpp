/*
 * Compares the operations of the run's vector type with the same work done one byte at a time. The
 * test fills two arrays and hands MembersKernel to simd::Run, which supplies the vector type. The
 * kernel loads both arrays and stores what each operation gives into a Members, and the test then
 * checks the lanes that type has.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

#include "platform/simd/dispatch.h"

namespace tamrix::simd {
namespace {

// Room for the widest type; with 16 lanes the second half of each array goes unchecked.
constexpr int kMaxLanes = 32;
using Bytes = std::array<char, kMaxLanes>;

// What the members of one vector type give for two registers a and b.
struct Members {
  int lanes = 0;
  Bytes splat{}, laneNumbers{}, equal{}, either{}, both{}, andNot{}, sum{}, difference{}, less{};
  uint64_t equalBits = 0;
  bool anyEqual = false;
  int64_t laneSum = 0;
};

struct MembersKernel {
  template <typename V>
  TAMRIX_KERNEL static void Run(const Bytes& a, const Bytes& b, Members& m) {
    const V x = V::Load(a.data());
    const V y = V::Load(b.data());
    m.lanes = V::kLanes;
    V::Splat(0xC4).Store(m.splat.data());
    V::LaneNumbers().Store(m.laneNumbers.data());
    (x == y).Store(m.equal.data());
    (x | y).Store(m.either.data());
    (x & y).Store(m.both.data());
    // Keeps the bits of x that are clear in y. The x86 and-not instructions invert their first
    // operand instead, so the order matters here.
    AndNot(x, y).Store(m.andNot.data());
    (x + y).Store(m.sum.data());
    (x - y).Store(m.difference.data());
    SignedLess(x, y).Store(m.less.data());
    m.equalBits = (x == y).Bits();
    m.anyEqual = (x == y).Any();
    m.laneSum = x.Sum();
  }
};

uint8_t U(char c) { return static_cast<uint8_t>(c); }
char Mask(bool set) { return set ? '\xFF' : '\0'; }

// Each member of the run's vector type against the same done byte by byte
// (ctest runs it on each implementation), on random registers in which
// some lanes are equal, none or all.
TEST(SimdVectorTest, EveryMemberWorksLaneByLane) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    Bytes a;
    Bytes b;
    // One lane in this many is made equal: 1 makes them all equal, since any number modulo 1 is 0,
    // 3 about a third, and 1000 hardly any.
    const unsigned equalOneIn = round % 3 == 0 ? 1 : round % 3 == 1 ? 3 : 1000;
    for (int k = 0; k < kMaxLanes; ++k) {
      a[k] = static_cast<char>(random());
      b[k] = random() % equalOneIn == 0 ? a[k] : static_cast<char>(random());
    }
    Members m;
    simd::Run<MembersKernel>(a, b, m);
    ASSERT_EQ(m.lanes, Chosen() == Implementation::kAvx2 ? 32 : 16);
    uint64_t bits = 0;
    int64_t laneSum = 0;
    for (int k = 0; k < m.lanes; ++k) {
      SCOPED_TRACE(::testing::Message() << "round " << round << " lane " << k);
      ASSERT_EQ(U(m.splat[k]), 0xC4);
      ASSERT_EQ(m.laneNumbers[k], k);
      ASSERT_EQ(m.equal[k], Mask(a[k] == b[k]));
      // No cast is needed for the bitwise checks: both chars widen to int with their sign, and the
      // result still fits a char. Sums and differences can leave that range, so they are cut back
      // to a byte.
      ASSERT_EQ(m.either[k], a[k] | b[k]);
      ASSERT_EQ(m.both[k], a[k] & b[k]);
      ASSERT_EQ(m.andNot[k], a[k] & ~b[k]);
      ASSERT_EQ(U(m.sum[k]), static_cast<uint8_t>(U(a[k]) + U(b[k])));
      ASSERT_EQ(U(m.difference[k]), static_cast<uint8_t>(U(a[k]) - U(b[k])));
      // The order is signed: 0x80 is -128 and so less than 0x7F.
      ASSERT_EQ(m.less[k], Mask(static_cast<int8_t>(a[k]) < static_cast<int8_t>(b[k])));
      bits |= uint64_t{a[k] == b[k]} << k;
      // Lanes add up as unsigned bytes, to at most 32 * 255 = 8160, so the total must not wrap at
      // 256.
      laneSum += U(a[k]);
    }
    ASSERT_EQ(m.equalBits, bits) << "round " << round;
    ASSERT_EQ(m.anyEqual, bits != 0) << "round " << round;
    ASSERT_EQ(m.laneSum, laneSum) << "round " << round;
  }
}

}  // namespace
}  // namespace tamrix::simd
