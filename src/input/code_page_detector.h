// Tells a dump's code page from its bytes, fed in pieces from the start.
//
// UTF-8: the bytes above 0x7F form well-formed UTF-8 characters (at most
// one malformed sequence to ten good ones: a stray byte in a UTF-8 dump),
// and nearly all of those characters are ones that text uses (Latin,
// Cyrillic, punctuation, box drawing), not ones that other bytes happen to
// spell (a CP866 letter and two box characters can make a CJK ideograph).
// Otherwise each single-byte page reads the bytes as words of Russian
// letters, and a word scores by how common its letters are in Russian text
// against letters drawn at random; a word in impossible case ("пРИ") or
// with one letter three times in a row (a rule drawn with box characters
// read in the wrong page) counts against the page. CP866 is the answer
// unless another page leads it clearly: a dump in CP866 is never taken for
// anything else on thin evidence.
//
// Lines that begin with the dump's separator as the settings give it (CP866
// bytes) are left out: they are rules drawn by the program that made the
// dump, and in a CP1251 dump whose letters alone were converted they keep
// their box-drawing bytes, which CP1251 reads as one letter many times over.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "input/separator_finder.h"
#include "platform/code_page.h"

namespace tamrix {

class CodePageDetector {
 public:
  // Pieces to feed before the answer is taken without evidence (a dump in
  // plain ASCII has none).
  static constexpr uint64_t kMaxSample = 4 * 1024 * 1024;

  // separator: the lines to leave out (none when empty).
  explicit CodePageDetector(std::string_view separator = {}) : separators_(separator) {}

  // Feeds the next bytes of the dump. The start of a line that may begin a
  // separator waits for the next bytes; at the end of what is fed it does
  // not count.
  void Add(std::string_view bytes);
  // True once more bytes cannot change the answer much: the evidence is
  // overwhelming, or kMaxSample bytes were seen.
  bool Decided() const;
  // The page, from the bytes fed so far (a UTF-8 character cut by the end
  // of the sample does not count against UTF-8).
  CodePage Result() const;

  // The score of a single-byte page (for tests of the margins).
  double Score(CodePage page) const;

 private:
  static constexpr int kPages = 3;  // Cp866, Cp1251, Koi8r: the single-byte pages
  struct Word {
    double score = 0;
    int length = 0;
    int uppers = 0;
    bool firstUpper = false;
    bool tripled = false;
    int last = -1;  // letter index of the previous letter
    int run = 0;    // how often it came in a row
  };
  void AddLetter(int page, int letter, bool upper);
  void EndWord(int page);
  void AddText(std::string_view bytes);
  void AddUtf8(uint8_t byte);
  bool LooksLikeUtf8() const;

  SeparatorFinder separators_;
  bool inSeparatorLine_ = false;  // the rest of a separator line is passed over
  std::array<Word, kPages> words_{};
  std::array<double, kPages> scores_{};
  uint64_t seen_ = 0;
  // UTF-8: continuation bytes still due, the character being read.
  int pending_ = 0;
  uint32_t codePoint_ = 0;
  int sequenceLength_ = 0;
  uint64_t invalid_ = 0;    // malformed sequences
  uint64_t multiByte_ = 0;  // well-formed characters above 0x7F
  uint64_t plausible_ = 0;  // of those, ones that text uses
};

// The page of a whole text (feeds it in one piece), its separator lines left out.
CodePage DetectCodePage(std::string_view text, std::string_view separator = {});

}  // namespace tamrix
