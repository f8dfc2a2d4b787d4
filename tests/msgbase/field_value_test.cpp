/*
 * Checks how a header line becomes the value that is compared and indexed: cut out at a column,
 * folded to upper case, freed of "RE:" if a subject, and blank-filled to the width of its field.
 * Three ways to that value are covered: FieldValue, which finds the line in a message file,
 * NormalisedField, which works on a line already at hand, and MadeField, which also gives the
 * hash. The Value and SubjValue helpers write a one-message file for the first; the other two are
 * called directly and compared with each other or with FoldCase.
 */
#include "msgbase/field_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgbase/join_lines.h"
#include "msgbase/subject_numbers.h"
#include "platform/cp866.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

using fixtures::JoinLines;
using testing::TempDir;

// The value of one field of a message whose header lines are given; the
// value is returned without its trailing blanks, after its width is checked.
std::string Value(FieldKind kind, const std::vector<std::string>& header,
                  const Settings& settings = Settings{}) {
  TempDir dir;
  MessageFile file;
  // A file that cannot be opened gives "?", which no test expects as a value, so the failure
  // shows.
  if (!file.Open(dir.Write("field.msg", JoinLines({"\x0C\xC4"}) + JoinLines(header)))) return "?";
  MessageEntry entry;
  // The header begins after the separator line: two bytes of separator and two of line end.
  entry.headerPos = 4;
  std::string value = FieldValue(kind, entry, file, settings);
  EXPECT_EQ(value.size(), static_cast<size_t>(FieldWidth(kind)));
  // For an all-blank value find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // string is erased.
  value.erase(value.find_last_not_of(' ') + 1);
  return value;
}

std::string SubjValue(const std::string& line) {
  // The subject is the third header line, so two others have to stand before it.
  return Value(FieldKind::Subj, {"From:   A", "To:     B", line});
}

// "RE:" goes in either case and as often as it is repeated, along with the blanks and control
// bytes after it, but forms such as "RE^2:" or "RE :" are text. The 50 characters of the field are
// counted from the column, before any prefix is dropped.
TEST(FieldValueTest, Subjects) {
  const std::string a60(60, 'a');
  const struct {
    std::string line;
    std::string value;
  } cases[] = {
      {"Subj:   Re: Re: Hello", "HELLO"},
      {"Subj:   hello", "HELLO"},
      {"Subj:   RE:RE:Test", "TEST"},
      {"Subj:   Re:", ""},
      {"Subj:   rE: x", "X"},
      {"Subj:   RE : x", "RE : X"},
      {"Subj:   RE^2: x", "RE^2: X"},
      {"Subj:   RE[2]: x", "RE[2]: X"},
      {"Subj:    Re: x", "RE: X"},  // a blank at fieldColumn keeps the prefix
      {"Subj:   Re:\t\x01Re: x", "X"},
      {"Subj:   \x01\x02"
       "abc  def",
       "ABC  DEF"},
      {"Subj:   \xFFx", "\xFFX"},
      {"Subj:   \xAD\xA5\xE2 \x8D\xF1", "\x48\x85\x92 \x48\xF1"},
      {"Subj:   " + a60, std::string(50, 'A')},
      {"Subj:   Re: " + a60, std::string(46, 'A')},  // cut to 50 before the prefix goes
      {"Subj:   x", "X"},
      {"Subj:   ", ""},
      {"Subj:", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SubjValue(c.line), c.value) << '"' << c.line << '"';
  }
}

TEST(FieldValueTest, SendersAndRecipients) {
  const std::vector<std::string> header = {"From:   Sysop " + std::string(30, 'n'),
                                           "To:     Re: All", "Subj:   s"};
  // The field is 25 characters wide: "SYSOP " takes 6, which leaves 19 for the rest.
  EXPECT_EQ(Value(FieldKind::From, header), "SYSOP " + std::string(19, 'N'));
  EXPECT_EQ(Value(FieldKind::To, header), "RE: ALL");  // only subjects lose "RE:"
  EXPECT_EQ(Value(FieldKind::From, {"From:   SYSOP"}), Value(FieldKind::From, {"From:   Sysop"}));
}

TEST(FieldValueTest, FieldOffsetAndColumn) {
  const std::vector<std::string> header = {"Area:   x", "From:   a", "To:     b", "Subj:   c"};
  Settings settings;
  // Skips the "Area:" line, so that the three fields are found one line further down.
  settings.fieldOffset = 1;
  EXPECT_EQ(Value(FieldKind::From, header, settings), "A");
  EXPECT_EQ(Value(FieldKind::To, header, settings), "B");
  EXPECT_EQ(Value(FieldKind::Subj, header, settings), "C");
  settings.fieldOffset = 0;
  // Columns count from 1, and 0 means the same as 1: both take the line from its first character.
  for (const uint8_t column : {0, 1}) {
    settings.fieldColumn = column;
    EXPECT_EQ(Value(FieldKind::From, header, settings), "AREA:   X") << int{column};
  }
  settings.fieldColumn = 3;
  // With no offset To reads the second line, "From:   a", and column 3 starts it at the 'o'.
  EXPECT_EQ(Value(FieldKind::To, header, settings), "OM:   A");
  settings.fieldColumn = 255;
  // Column 255 is the last that is read: the 'a' there makes the value and the 'b' behind it is
  // left out.
  EXPECT_EQ(Value(FieldKind::To, {"", std::string(254, 'y') + "ab"}, settings), "A");
}

TEST(FieldValueTest, HeaderPastTheEndOfTheFileIsBlank) {
  EXPECT_EQ(Value(FieldKind::Subj, {"From:   a"}), "");
  Settings settings;
  // Far more lines than the file has; the search for the line must end at the end of the file and
  // give a blank value.
  settings.fieldOffset = 200;
  EXPECT_EQ(Value(FieldKind::From, {"From:   a"}, settings), "");
}

TEST(FieldValueTest, EveryByteFoldsAsFoldCase) {
  // Every byte above 0x20, at each place of a value's first blocks.
  for (int byte = 0x21; byte < 0x100; ++byte) {
    const char c = static_cast<char>(byte);
    const std::string folded(1, static_cast<char>(FoldCase(static_cast<uint8_t>(byte))));
    // Places at the start, on both sides of a 16-byte boundary, at the end of the second 16 bytes
    // and beyond them, so that folding done in blocks and folding of single bytes would both be
    // caught out.
    for (const size_t at : {0u, 15u, 16u, 31u, 40u}) {
      const std::string line = "Subj:   " + std::string(at, 'x') + c + "y";
      FieldBuffer buffer;
      // "Subj:   " is 8 characters long, so column 9 is where the value starts.
      const std::string value(NormalisedField(FieldKind::Subj, 9, line, buffer));
      // The 'x' before and the 'y' after show that the neighbours of the byte are folded properly
      // too. At most 42 characters are compared, well within the 50 of a subject.
      ASSERT_EQ(value.substr(0, at + 2), std::string(at, 'X') + folded + "Y")
          << "byte " << byte << " at " << at;
    }
  }
}

// The indexer's value of a field line, made in one pass from the line in
// place, is NormalisedField's; its hash is that of the value without its
// trailing blanks.
TEST(FieldValueTest, MadeFieldIsTheNormalisedValue) {
  const std::string a60(60, 'a');
  const struct {
    FieldKind kind;
    uint8_t column;
    std::string line;
  } cases[] = {
      {FieldKind::Subj, 9, "Subj:   Re: Re: Hello  "},
      {FieldKind::Subj, 9, "Subj:   re:\t"},
      {FieldKind::Subj, 9, "Subj:   " + a60},
      {FieldKind::Subj, 9, "Subj:   a b\t "},
      {FieldKind::Subj, 9, "Subj:"},
      {FieldKind::Subj, 0, "\xAD\xE5  x"},
      {FieldKind::From, 9, "From:   Sysop " + a60},
      {FieldKind::From, 9, "From:   \x8F\xA5\xE2\xE0 \x88\xA2\xA0\xAD\xAE\xA2      "},
      {FieldKind::To, 255, std::string(254, 'y') + "ab"},
      {FieldKind::To, 9, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Bytes after the line that must not count.
    const std::string padded = c.line + std::string(kFieldLineSlack, 'Z');
    const std::string_view line(padded.data(), c.line.size());
    FieldBuffer normalised;
    const std::string value(NormalisedField(c.kind, c.column, line, normalised));
    FieldBuffer buffer;
    const FieldText made = MadeField(c.kind, c.column, line, buffer);
    EXPECT_EQ(made.value, value);
    // A value of blanks only gives an empty text here, by the same wrap of npos + 1 to 0, and its
    // hash must then be that of the empty string.
    const std::string text = value.substr(0, value.find_last_not_of(' ') + 1);
    EXPECT_EQ(made.Text(), text);
    EXPECT_EQ(made.Hash(), HashValue(text));
  }
}

}  // namespace
}  // namespace tamrix
