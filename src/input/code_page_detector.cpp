#include "input/code_page_detector.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tamrix {
namespace {

// Russian letters in alphabetical order (а to я, then ё), by their index.
constexpr int kLetters = 33;
constexpr int kYo = 32;

// How often each letter stands in Russian prose, per 10000 letters.
constexpr std::array<int, kLetters> kFrequency = {
    801, 159, 454, 170, 298, 845, 94,  165, 735, 121, 349, 440, 321, 670, 1097, 281, 473,
    547, 626, 262, 26,  97,  48,  144, 73,  36,  4,   190, 174, 32,  64,  201,  4};

// A letter's score: the log of its frequency against 1 in 33 letters.
const std::array<double, kLetters>& LetterScores() {
  static const std::array<double, kLetters> scores = [] {
    std::array<double, kLetters> s{};
    for (int i = 0; i < kLetters; ++i) s[i] = std::log(kFrequency[i] * kLetters / 10000.0);
    return s;
  }();
  return scores;
}

// What a byte above 0x7F is in a page: a letter index and its case, or none.
struct Glyph {
  int8_t letter = -1;
  bool upper = false;
};
using PageTable = std::array<Glyph, 128>;

PageTable Cp866Table() {
  PageTable t{};
  for (int i = 0; i < 32; ++i) t[i] = {static_cast<int8_t>(i), true};               // 0x80 А-Я
  for (int i = 0; i < 16; ++i) t[0x20 + i] = {static_cast<int8_t>(i), false};       // 0xA0 а-п
  for (int i = 0; i < 16; ++i) t[0x60 + i] = {static_cast<int8_t>(16 + i), false};  // 0xE0 р-я
  t[0x70] = {kYo, true};
  t[0x71] = {kYo, false};
  return t;
}

PageTable Cp1251Table() {
  PageTable t{};
  for (int i = 0; i < 32; ++i) {
    t[0x40 + i] = {static_cast<int8_t>(i), true};   // 0xC0 А-Я
    t[0x60 + i] = {static_cast<int8_t>(i), false};  // 0xE0 а-я
  }
  t[0x28] = {kYo, true};
  t[0x38] = {kYo, false};
  return t;
}

PageTable Koi8rTable() {
  // The letters of 0xC0 to 0xDF (lower case) and 0xE0 to 0xFF (upper case),
  // as alphabet indexes: ю а б ц д е ф г х и й к л м н о п я р с т у ж в ь ы з ш э щ ч ъ.
  constexpr std::array<int8_t, 32> kOrder = {30, 0,  1,  22, 4,  5,  20, 3,  21, 8,  9,
                                             10, 11, 12, 13, 14, 15, 31, 16, 17, 18, 19,
                                             6,  2,  28, 27, 7,  24, 29, 25, 23, 26};
  PageTable t{};
  for (int i = 0; i < 32; ++i) {
    t[0x40 + i] = {kOrder[i], false};
    t[0x60 + i] = {kOrder[i], true};
  }
  t[0x23] = {kYo, false};
  t[0x33] = {kYo, true};
  return t;
}

const std::array<PageTable, 3>& Tables() {
  static const std::array<PageTable, 3> tables = {Cp866Table(), Cp1251Table(), Koi8rTable()};
  return tables;
}

// Characters that text in these languages uses, by code point.
bool IsTextCharacter(uint32_t c) {
  return (c >= 0xA0 && c <= 0x24F) ||     // Latin-1 and Latin Extended
         (c >= 0x370 && c <= 0x52F) ||    // Greek and Cyrillic
         (c >= 0x2000 && c <= 0x22FF) ||  // punctuation, currency, arrows, mathematics
         (c >= 0x2500 && c <= 0x25FF) ||  // box drawing, blocks, shapes
         c == 0xFEFF;                     // a byte-order mark
}

// The top bits of the eight bytes at p: zero when all are ASCII.
uint64_t HighBits(const char* p) {
  uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  return word & 0x8080808080808080ull;
}

constexpr double kWrongWordPenalty = -1.0;  // per letter of an impossible word
// The lead a page other than CP866 needs, in score units (a Russian letter
// scores about 0.7 on average).
constexpr double kMinLead = 30.0;
// The lead past which more text cannot change the answer.
constexpr double kDecisiveLead = 1500.0;
// Well-formed UTF-8 text characters past which a broken one later on is
// damage, not a sign of another page.
constexpr uint64_t kDecisiveUtf8 = 20000;
// Malformed UTF-8 past which the bytes are taken for a single-byte page.
constexpr uint64_t kDecisiveInvalid = 64;

}  // namespace

void CodePageDetector::AddLetter(int page, int letter, bool upper) {
  Word& w = words_[page];
  w.run = letter == w.last ? w.run + 1 : 1;
  w.tripled = w.tripled || w.run >= 3;
  w.last = letter;
  if (w.length == 0) w.firstUpper = upper;
  w.uppers += upper ? 1 : 0;
  ++w.length;
  w.score += LetterScores()[letter];
}

void CodePageDetector::EndWord(int page) {
  Word& w = words_[page];
  if (w.length == 0) return;
  const bool lower = w.uppers == 0;
  const bool capitalised = w.firstUpper && w.uppers == 1;
  const bool capitals = w.uppers == w.length;
  const bool wellFormed = (lower || capitalised || capitals) && !w.tripled;
  scores_[page] += wellFormed ? w.score : kWrongWordPenalty * w.length;
  w = Word{};
}

void CodePageDetector::AddUtf8(uint8_t byte) {
  if (pending_ > 0 && (byte & 0xC0) == 0x80) {
    codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
    if (--pending_ == 0) {
      const uint32_t least = sequenceLength_ == 2 ? 0x80 : sequenceLength_ == 3 ? 0x800 : 0x10000;
      if (codePoint_ < least || codePoint_ > 0x10FFFF ||
          (codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF)) {
        ++invalid_;
      } else {
        ++multiByte_;
        plausible_ += IsTextCharacter(codePoint_) ? 1 : 0;
      }
    }
    return;
  }
  if (pending_ > 0) {  // a character cut short
    ++invalid_;
    pending_ = 0;
  }
  if (byte < 0x80) return;
  sequenceLength_ = byte >= 0xF8 ? 0 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
  if (sequenceLength_ == 0) {
    ++invalid_;
    return;
  }
  pending_ = sequenceLength_ - 1;
  codePoint_ = byte & (0x7F >> sequenceLength_);
}

void CodePageDetector::Add(std::string_view bytes) {
  separators_.Split(bytes, false, [this](std::string_view run, bool separator) {
    if (separator) {
      inSeparatorLine_ = true;
      return;
    }
    if (inSeparatorLine_) {
      const size_t end = run.find_first_of("\r\n");
      if (end == std::string_view::npos) return;
      inSeparatorLine_ = false;
      run.remove_prefix(end);
    }
    AddText(run);
  });
  seen_ += bytes.size();
}

// Text is mostly ASCII: runs of it are passed 32 bytes at a time, then eight.
void CodePageDetector::AddText(std::string_view bytes) {
  const auto& tables = Tables();
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    const auto byte = static_cast<uint8_t>(*p++);
    if (byte < 0x80) {
      if (pending_ > 0) AddUtf8(byte);
      for (int page = 0; page < kPages; ++page) EndWord(page);
      while (end - p >= 32 &&
             (HighBits(p) | HighBits(p + 8) | HighBits(p + 16) | HighBits(p + 24)) == 0) {
        p += 32;
      }
      while (end - p >= 8 && HighBits(p) == 0) p += 8;
      continue;
    }
    AddUtf8(byte);
    for (int page = 0; page < kPages; ++page) {
      const Glyph glyph = tables[page][byte - 0x80];
      if (glyph.letter < 0) {
        EndWord(page);
      } else {
        AddLetter(page, glyph.letter, glyph.upper);
      }
    }
  }
}

// A stray byte in a UTF-8 dump (one in ten characters at most) does not
// make it another page; CP866 text spells hardly any well-formed character
// of the kinds text uses, and many malformed ones.
bool CodePageDetector::LooksLikeUtf8() const {
  return plausible_ > 0 && invalid_ * 10 <= plausible_ && plausible_ * 10 >= multiByte_ * 9;
}

double CodePageDetector::Score(CodePage page) const {
  const int index = page == CodePage::Cp1251 ? 1 : page == CodePage::Koi8r ? 2 : 0;
  double score = scores_[index];
  const Word& w = words_[index];  // a word still open counts as it stands
  if (w.length != 0) score += w.score;
  return score;
}

bool CodePageDetector::Decided() const {
  if (seen_ >= kMaxSample) return true;
  if (LooksLikeUtf8() && plausible_ >= kDecisiveUtf8) return true;
  const bool notUtf8 = invalid_ > kDecisiveInvalid && !LooksLikeUtf8();
  const double cp866 = Score(CodePage::Cp866);
  const double other = std::max(Score(CodePage::Cp1251), Score(CodePage::Koi8r));
  return notUtf8 && std::abs(cp866 - other) >= kDecisiveLead;
}

CodePage CodePageDetector::Result() const {
  if (LooksLikeUtf8()) return CodePage::Utf8;
  const double cp866 = Score(CodePage::Cp866);
  CodePage best = CodePage::Cp866;
  double bestScore = cp866;
  for (const CodePage page : {CodePage::Cp1251, CodePage::Koi8r}) {
    if (Score(page) > bestScore) {
      best = page;
      bestScore = Score(page);
    }
  }
  const bool clearLead = bestScore >= kMinLead && bestScore >= std::max(cp866, 0.0) * 2 + kMinLead;
  return clearLead ? best : CodePage::Cp866;
}

CodePage DetectCodePage(std::string_view text, std::string_view separator) {
  CodePageDetector detector(separator);
  detector.Add(text);
  return detector.Result();
}

}  // namespace tamrix
