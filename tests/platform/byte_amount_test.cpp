/*
 * Checks that byte amounts are read from text with a binary unit letter, and written back in the
 * largest fitting unit.
 */
#include "platform/byte_amount.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tamrix {
namespace {

TEST(ByteAmountTest, SizesAsWrittenWithBinaryMultiples) {
  EXPECT_EQ(ParseByteAmount("512"), 512u);
  EXPECT_EQ(ParseByteAmount("1k"), 1024u);
  EXPECT_EQ(ParseByteAmount("20G"), uint64_t{20} << 30);
  EXPECT_EQ(ParseByteAmount("3T"), uint64_t{3} << 40);
  EXPECT_EQ(ParseByteAmount("16777215T"), uint64_t{16777215} << 40);
  // 16777216T is 2^24 times 2^40, which is 2^64 and one too many for 64 bits, so 16777215T above
  // is the largest amount in T. The last text overflows by its digits alone.
  for (const char* bad : {"", "G", "12Q", "-1", "1.5G", " 1G", "16777216T", "99999999999999999999"}) {
    EXPECT_EQ(ParseByteAmount(bad), std::nullopt) << bad;
  }
}

TEST(ByteAmountTest, TheLargestUnitWithOneDecimalBelowTen) {
  struct Case {
    uint64_t bytes;
    const char* shown;
  };
  // 1024 * 10 - 1 bytes are 9.999 KB and show as 9.9 KB; from 10 KB the decimal is dropped.
  const Case cases[] = {
      {0, "0 B"},
      {1023, "1023 B"},
      {1024, "1.0 KB"},
      {1024 * 10 - 1, "9.9 KB"},
      {1024 * 10, "10 KB"},
      {(uint64_t{1} << 20) - 1, "1023 KB"},
      {uint64_t{1717986918}, "1.5 GB"},  // 1.6 GB less a byte: cut, not rounded up
      {uint64_t{1717986919}, "1.6 GB"},
      {uint64_t{330} << 20, "330 MB"},
      {uint64_t{20} << 40, "20 TB"},
      {UINT64_MAX, "16384 PB"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatByteAmount(c.bytes), c.shown) << c.bytes;
}

}  // namespace
}  // namespace tamrix
