#include "search/plain_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace tamrix::testing {
namespace {

// The same rule one byte at a time.
size_t ByteByByte(std::string_view bytes, int64_t maxLines, int64_t& lines) {
  lines = 0;
  size_t whole = 0;
  for (size_t i = 0; i < bytes.size() && lines < maxLines; ++i) {
    if (bytes[i] == '\n' || bytes[i] == '\x1A') break;
    if (bytes[i] != '\r') continue;
    if (i + 1 == bytes.size() || bytes[i + 1] != '\n') break;
    whole = ++i + 1;
    ++lines;
  }
  return whole;
}

std::string Repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Whole steps of the vector scan and the bytes after them, with each line
// end and each fault at every place in a step (a line of each length in
// front), find the lines that a look at each byte finds.
TEST(PlainLinesTest, FindsWhatALookAtEachByteFinds) {
  const std::string lines = Repeated("a line of text\r\n\r\nx\r\n", 12);
  const std::string cases[] = {
      lines,
      Repeated("\r\n", 150),
      lines + "lone LF\n" + lines,
      lines + "lone CR\r" + lines,
      lines + "CR CR LF\r\r\n" + lines,
      lines + "end mark\x1A\r\n" + lines,
      lines + "\n\r\n" + lines,
      lines + "CR last\r",
      lines + "no line end last",
  };
  for (const std::string& text : cases) {
    for (int lead = 0; lead <= 70; ++lead) {
      const std::string bytes = std::string(static_cast<size_t>(lead), 'L') + "\r\n" + text;
      for (const int64_t maxLines : {int64_t{1}, int64_t{7}, int64_t{40}, int64_t{1000000}}) {
        SCOPED_TRACE(::testing::Message() << "lead " << lead << ", at most " << maxLines
                                          << " lines, text " << ::testing::PrintToString(text));
        int64_t expectedLines = 0;
        const size_t expected = ByteByByte(bytes, maxLines, expectedLines);
        int64_t found = 0;
        ASSERT_EQ(PlainLines(bytes, maxLines, found), expected);
        ASSERT_EQ(found, expectedLines);
      }
    }
  }
}

}  // namespace
}  // namespace tamrix::testing
