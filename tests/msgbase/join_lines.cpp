/*
 * Appends each line and then its end to one string; no lines give an empty one.
 */
#include "msgbase/join_lines.h"

namespace tamrix::fixtures {

std::string JoinLines(const std::vector<std::string>& lines, std::string_view lineEnd) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += lineEnd;
  }
  return text;
}

}  // namespace tamrix::fixtures
