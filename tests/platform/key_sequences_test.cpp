/*
 * Builds the key list from a made-up terminal entry and checks which key each sequence gives. The
 * entry is asked by capability name, and its sequences come before the common ones, which only
 * fill the gaps.
 */
#include "platform/key_sequences.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tamrix {
namespace {

// Gives the first match, or 0, which is no key, for an unknown sequence.
PcKey KeyOf(const std::vector<KeySequence>& sequences, const std::string& bytes) {
  for (const KeySequence& sequence : sequences) {
    if (sequence.bytes == bytes) return sequence.key;
  }
  return 0;
}

TEST(TerminalKeySequences, TheEntrysKeysThenTheCommonOnesItLacks) {
  const std::map<std::string, std::string> entry = {
      {"kcuf1", "\033OC"},   {"khome", "\033[7~"}, {"kLFT5", "\033[5D"}, {"kf7", "\033[17~"},
      {"kcbt2", "\033[Z"},   {"kfnd", "\033[7~"},  {"kbs", "\177"},     {"kf15", "\033[1;2R"}};
  const auto sequences = TerminalKeySequences([&entry](const char* name) -> const char* {
    const auto found = entry.find(name);
    // The pointer stays valid because the map outlives the call; nullptr marks a capability that
    // the entry lacks.
    return found == entry.end() ? nullptr : found->second.c_str();
  });
  EXPECT_EQ(KeyOf(sequences, "\033OC"), pc::kRight);
  EXPECT_EQ(KeyOf(sequences, "\033[7~"), pc::kHome);
  EXPECT_EQ(KeyOf(sequences, "\033[5D"), pc::kCtrlLeft);
  EXPECT_EQ(KeyOf(sequences, "\033[Z"), pc::kShiftTab);
  EXPECT_EQ(KeyOf(sequences, "\033[17~"), pc::kF7);  // xterm's F6 elsewhere: the entry wins
  EXPECT_EQ(KeyOf(sequences, "\033[1;5D"), pc::kCtrlLeft);  // the common ones it lacks
  EXPECT_EQ(KeyOf(sequences, "\033[A"), pc::kUp);
  EXPECT_EQ(KeyOf(sequences, "\033[[A"), pc::kF1);
  // F7 now has two sequences: a key may have several, but a sequence only one key.
  EXPECT_EQ(KeyOf(sequences, "\033[18~"), pc::kF7);
  EXPECT_EQ(KeyOf(sequences, "\033[1;2R"), pc::kShiftF3);
  EXPECT_EQ(KeyOf(sequences, "\033OR"), pc::kF3);
  EXPECT_EQ(KeyOf(sequences, "\033[25~"), pc::kShiftF3);
  for (size_t i = 0; i < sequences.size(); ++i) {
    for (size_t j = i + 1; j < sequences.size(); ++j) {
      // The Esc is left out of the message so that it cannot act on the terminal that prints it.
      EXPECT_NE(sequences[i].bytes, sequences[j].bytes) << "twice: " << sequences[i].bytes.substr(1);
    }
  }
}

}  // namespace
}  // namespace tamrix
