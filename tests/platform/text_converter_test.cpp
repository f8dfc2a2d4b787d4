/*
 * Checks TextConverter between UTF-8 and single-byte code pages: what becomes of characters the
 * target lacks, whether pieces convert like the whole, and whether the default method agrees with
 * iconv. A converter is opened for one pair of sets first. ConvertWhole then takes a complete
 * text, while Convert appends to its output and takes true with the last piece.
 */
#include "platform/text_converter.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace tamrix {
namespace {

struct Case {
  const char* name;
  const char* from;
  const char* to;
  // A std::string and not a char pointer, since one case holds a NUL byte that would end a C
  // string early.
  std::string in;
  std::string out;
};

TEST(TextConverterTest, CharactersWithoutAFormBecomeOneReplacement) {
  // A character gives one '?' however many bytes it has, as the em dash's three show. Bytes that
  // form no character count singly, so 0xFF 0x80 gives two.
  const std::vector<Case> cases = {
      {"cyrillic", "UTF-8", "CP866", "Привет", "\x8F\xE0\xA8\xA2\xA5\xE2"},
      {"em dash, three bytes", "UTF-8", "CP866", "a\xE2\x80\x94z", "a?z"},
      {"euro and emoji", "UTF-8", "CP866", "\xE2\x82\xAC \xF0\x9F\x98\x80", "? ?"},
      {"stray bytes", "UTF-8", "CP866", "a\xFF\x80z", "a??z"},
      {"cut at the end", "UTF-8", "CP866", "ab\xD0", "ab?"},
      {"control bytes kept", "UTF-8", "CP866", std::string("\x0C\x1A\r\n\0x", 6),
       std::string("\x0C\x1A\r\n\0x", 6)},
      {"hole of cp1251", "CP1251", "CP866", "\xC0\x98\xE0", "\x80?\xA0"},
      {"box drawing into cp1251", "CP866", "CP1251", "\xC4\x80", "?\xC0"},
      {"box drawing into koi8-r", "CP866", "KOI8-R", "\xC4\x80", "\x80\xE1"},
      {"a replacement stays one", "CP866", "UTF-8", "?\xFE", "?\xE2\x96\xA0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextConverter converter;
    ASSERT_TRUE(converter.Open(c.from, c.to));
    EXPECT_EQ(converter.ConvertWhole(c.in), c.out);
  }
}

// A character cut by any piece boundary comes out as it does whole.
TEST(TextConverterTest, PiecesCutAnywhere) {
  const std::string text = "Ёж — ёлка: ъ\xF0\x9F\x98\x80!";
  TextConverter whole;
  ASSERT_TRUE(whole.Open("UTF-8", "CP866"));
  const std::string expected = whole.ConvertWhole(text);
  // Pinned to literal bytes, since the loop below would also pass if whole and pieces were wrong
  // in the same way.
  EXPECT_EQ(expected, "\xF0\xA6 ? \xF1\xAB\xAA\xA0: \xEA?!");
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    // The second cut starts at the first, so the middle piece can be empty.
    for (size_t cut2 = cut; cut2 <= text.size(); cut2 += 3) {
      TextConverter converter;
      ASSERT_TRUE(converter.Open("UTF-8", "CP866"));
      std::string out;
      converter.Convert(text.substr(0, cut), out);
      converter.Convert(text.substr(cut, cut2 - cut), out);
      converter.Convert(text.substr(cut2), out, true);
      EXPECT_EQ(out, expected) << cut << " " << cut2;
    }
  }
}

TEST(TextConverterTest, EveryCp866ByteHasAUtf8Form) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  TextConverter there;
  TextConverter back;
  ASSERT_TRUE(there.Open("CP866", "UTF-8"));
  ASSERT_TRUE(back.Open("UTF-8", "CP866"));
  // This holds only if all 256 bytes have distinct forms; one replaced by '?' would come back as
  // 0x3F.
  EXPECT_EQ(back.ConvertWhole(there.ConvertWhole(all)), all);
}

// The tables give what iconv gives, on text with damage of every kind.
TEST(TextConverterTest, TablesAgreeWithIconv) {
  // The fixed seed builds the same text in each run, so a mismatch can be repeated.
  std::mt19937 random(11);
  const std::string pieces[] = {"Привет", "—", "€", "\xF0\x9F\x98\x80", "\xE0\x80\x80", "\xED\xA0\x80",
                                "\xC0\x80", "\xFF", "\x80", "\xD0", "\xE2\x82", "a", "\r\n", "\x1A",
                                "\xC4\xB3", "Ёё", "\xF4\x90\x80\x80"};
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    if (random() % 4 == 0) {
      text += static_cast<char>(random());
    } else {
      text += pieces[random() % std::size(pieces)];
    }
  }
  const std::vector<std::pair<std::string, std::string>> conversions = {
      {"UTF-8", "CP866"}, {"CP1251", "CP866"}, {"KOI8-R", "CP866"},
      {"CP866", "CP1251"}, {"CP866", "KOI8-R"}, {"CP866", "UTF-8"}};
  for (const auto& [from, to] : conversions) {
    SCOPED_TRACE(from + " to " + to);
    TextConverter fast;
    TextConverter plain;
    ASSERT_TRUE(fast.Open(from, to));
    // IconvOnly bypasses the tables, which makes this converter the reference.
    ASSERT_TRUE(plain.Open(from, to, TextConverter::Method::IconvOnly));
    const std::string expected = plain.ConvertWhole(text);
    EXPECT_TRUE(fast.ConvertWhole(text) == expected);
    std::string out;
    for (size_t at = 0; at < text.size(); at += 4093) fast.Convert(text.substr(at, 4093), out);
    // No piece in the loop was marked as the last, so an empty one ends the input and brings out a
    // sequence cut at the end of the text.
    fast.Convert({}, out, true);
    EXPECT_TRUE(out == expected);
  }
}

TEST(TextConverterTest, UnknownSetIsRefused) {
  TextConverter converter;
  EXPECT_FALSE(converter.Open("NO-SUCH-SET", "CP866"));
  EXPECT_FALSE(converter.IsOpen());
}

}  // namespace
}  // namespace tamrix
