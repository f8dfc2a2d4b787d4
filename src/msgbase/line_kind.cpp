/*
 * Sorts one line at a time into a kind from its own text, testing the fixed prefixes first and the
 * quote rule last, with no state kept between lines.
 */
#include "msgbase/line_kind.h"

#include <algorithm>

namespace tamrix {
namespace {

// The first run of non-blanks after leading blanks; empty for none.
std::string_view FirstWord(std::string_view line) {
  const size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  const size_t end = line.find(' ', start);
  return line.substr(start, end == std::string_view::npos ? end : end - start);
}

}  // namespace

bool IsQuoted(std::string_view line) {
  // Catches ">text here", whose first word does not end with '>'.
  if (!line.empty() && line[0] == '>') return true;
  const std::string_view word = FirstWord(line);
  return !word.empty() && word.back() == '>';
}

LineKind KindOfLine(std::string_view line) {
  if (line.starts_with('\x01')) return LineKind::Kludge;
  if (line.starts_with("SEEN-BY:")) return LineKind::SeenBy;
  if (line.starts_with(" * Origin:")) return LineKind::Origin;
  if (line == "---" || line.starts_with("--- ")) return LineKind::Tearline;
  if (!IsQuoted(line)) return LineKind::Text;
  // Only the first word counts: "AB>> hi" is deep, but "> > hi" has the word ">" and stays a
  // Quote. Both calls return views of the same characters, so their iterators form a valid range.
  return std::count(FirstWord(line).begin(), FirstWord(line).end(), '>') >= 2 ? LineKind::DeepQuote
                                                                              : LineKind::Quote;
}

}  // namespace tamrix
