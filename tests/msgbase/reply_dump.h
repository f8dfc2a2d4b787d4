// Dumps of messages that open their bodies with kludge lines, for the
// tests of following replies.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgbase/join_lines.h"
#include "msgbase/message_file.h"
#include "support/temp_dir.h"

namespace tamrix::fixtures {

inline const std::string kReplySep = "\x0C\xC4";

// A message whose body opens with the kludge lines given (each without
// its 0x01).
inline std::vector<std::string> KludgedMessage(const std::string& subject,
                                               const std::vector<std::string>& kludges) {
  std::vector<std::string> lines = {kReplySep + " msg", "From:   A", "To:     B",
                                    "Subj:   " + subject, "date"};
  for (const std::string& kludge : kludges) lines.push_back("\x01" + kludge);
  lines.push_back("text");
  lines.push_back("");
  return lines;
}

// The messages after a lead line, written and opened.
struct ReplyDump {
  explicit ReplyDump(const std::vector<std::vector<std::string>>& messageLines) {
    std::vector<std::string> lines = {"lead"};
    for (const auto& message : messageLines) lines.insert(lines.end(), message.begin(), message.end());
    EXPECT_TRUE(file.Open(dir.Write("replies.msg", JoinLines(lines))));
  }
  testing::TempDir dir;
  MessageFile file;
};

}  // namespace tamrix::fixtures
