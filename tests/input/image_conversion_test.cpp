#include "input/image_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/image_to_dump.h"
#include "support/case_name.h"

namespace tamrix {
namespace {

// "Привет" in CP1251 and in CP866.
const std::string kHello1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
const std::string kHello866 = "\x8F\xE0\xA8\xA2\xA5\xE2";
const std::string kSeparator = "\x0C\xC4";

struct Case {
  const char* name;
  CodePage page;
  std::string separator;
  std::string dump;
  std::string image;
  std::vector<int64_t> kept;
  bool saved = true;  // saving gives the dump back
};

class DumpToImageTest : public ::testing::TestWithParam<Case> {};

struct Converted {
  std::string image;
  KeptSeparators kept;
};

// The dump converted in pieces of at most piece bytes.
Converted ToImage(const Case& c, size_t piece) {
  DumpToImage converter;
  EXPECT_TRUE(converter.Open(c.page, c.separator));
  Converted out;
  for (size_t i = 0; i < c.dump.size(); i += piece) {
    converter.Convert(std::string_view(c.dump).substr(i, piece), out.image);
  }
  converter.Convert({}, out.image, true);
  out.kept = converter.TakeKept();
  return out;
}

// The image saved line by line, each line in pieces of one byte.
std::string Saved(const Case& c, const Converted& converted) {
  ImageToDump toDump;
  EXPECT_TRUE(toDump.Open(c.page, converted.kept));
  std::string out;
  const std::string& image = converted.image;
  for (size_t i = 0; i < image.size(); ++i) {
    if (i == 0 || image[i - 1] == '\r' || image[i - 1] == '\n') toDump.StartLine(int64_t(i));
    toDump.Convert(image.substr(i, 1), out, true);
  }
  return out;
}

TEST_P(DumpToImageTest, KeepsTheSeparatorsBytesWhereALineBeginsWithThem) {
  const Case& c = GetParam();
  // Whole, and cut by the end of a piece at every place.
  for (size_t piece = c.dump.size() + 1; piece > 0; --piece) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    const Converted converted = ToImage(c, piece);
    EXPECT_EQ(converted.image, c.image);
    EXPECT_EQ(converted.kept.lines, c.kept);
    if (c.saved) {
      EXPECT_EQ(Saved(c, converted), c.dump);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DumpToImageTest,
    ::testing::Values(
        // At the start, after CR LF, a lone LF and a lone CR; the rest of
        // the line ('─' read as 'Д', the letters) is converted.
        Case{"at_line_starts", CodePage::Cp1251, kSeparator,
             kSeparator + "\xC4 " + kHello1251 + "\r\n" + kSeparator + "1\n" + kSeparator + "2\r" +
                 kSeparator + "\r\n",
             kSeparator + "\x84 " + kHello866 + "\r\n" + kSeparator + "1\n" + kSeparator + "2\r" +
                 kSeparator + "\r\n",
             {0, 12, 16, 20}},
        Case{"mid_line", CodePage::Cp1251, kSeparator, "x" + kSeparator + "\r\n \f\xC4\r\n",
             "x\f\x84\r\n \f\x84\r\n", {}},
        Case{"empty_separator", CodePage::Cp1251, "", kSeparator + kHello1251 + "\r\n",
             "\f\x84" + kHello866 + "\r\n", {}},
        // A longer separator that the line begins with only in part, and a
        // dump that ends inside the first bytes of one.
        Case{"begun_only", CodePage::Cp1251, "\f\xC4\xC4 M", "\f\xC4\xC4 m\r\n\f\xC4\xC4 M\r\n\f\xC4",
             "\f\x84\x84 m\r\n\f\xC4\xC4 M\r\n\f\x84", {7}},
        // KOI8-R has '─' (0x80): the separator in either form is the same in
        // the image, and only the raw one is kept.
        Case{"koi8r_both_forms", CodePage::Koi8r, kSeparator, "\f\x80 a\r\n\f\xC4 b\r\n",
             "\f\xC4 a\r\n\f\xC4 b\r\n", {6}},
        // Nothing is kept in UTF-8, where the raw byte is no character.
        Case{"utf8", CodePage::Utf8, kSeparator, kSeparator + "\r\n\f\xE2\x94\x80\r\n",
             "\f?\r\n\f\xC4\r\n", {}, false},
        // An ASCII separator reads the same in the page: nothing to keep.
        Case{"ascii_separator", CodePage::Cp1251, "\f=== ", "\f=== " + kHello1251 + "\r\n",
             "\f=== " + kHello866 + "\r\n", {}}),
    testing::CaseName());

}  // namespace
}  // namespace tamrix
