/*
 * Builds the key sources that feed a viewer run, one from given bytes and one from a seeded
 * generator. Each call of a source pushes one step into the keyboard, which is a single key, a
 * resize or a short group of keys, and returns true; a call that finds nothing left pushes nothing
 * and returns false. Both draw on the same tables of command keys and typed characters. Their
 * progress sits behind a shared pointer, so copies of a source continue one stream and do not
 * restart it.
 */
#include "robustness/viewer_keys.h"

#include <array>
#include <memory>
#include <random>

namespace tamrix::robustness {
namespace {

// The browse loop's commands in their Latin and Cyrillic letters, the
// scroll keys, the answers of the questions and the line editor's keys.
constexpr std::array<PcKey, 50> kCommandKeys = {pc::kEsc,
                                                pc::kEnter,
                                                pc::kTab,
                                                pc::kShiftTab,
                                                pc::kBackspace,
                                                pc::kLeft,
                                                pc::kRight,
                                                pc::kCtrlHome,
                                                pc::kCtrlEnd,
                                                pc::kCtrlLeft,
                                                pc::kCtrlRight,
                                                pc::kF1,
                                                pc::kAltX,
                                                pc::kSpace,
                                                'S',
                                                's',
                                                0x9B,
                                                0xEB,
                                                pc::kF6,
                                                'F',
                                                'f',
                                                0x80,
                                                'T',
                                                0x85,
                                                'J',
                                                0x8E,
                                                'W',
                                                'w',
                                                0x96,
                                                pc::kF7,
                                                'L',
                                                'l',
                                                0x84,
                                                'M',
                                                'C',
                                                'A',
                                                'O',
                                                pc::kHome,
                                                pc::kEnd,
                                                pc::kUp,
                                                pc::kDown,
                                                pc::kPgUp,
                                                pc::kPgDn,
                                                pc::kDelete,
                                                pc::kEsc,
                                                pc::kEnter,
                                                pc::kEnter,
                                                pc::kRight,
                                                pc::kLeft,
                                                pc::kDown};

// Typed characters: never a '/', so a name typed at the save prompt names a
// file in the current folder.
constexpr std::string_view kTyped =
    "abcehjmosxyzABCHMOSW0129 .-_*?~;\x01\x07\x1A\x7F"
    "\x80\x81\x82\x8D\x8E\x9B\x9F\xA0\xA1\xAD\xAE\xAF\xE0\xE1\xEB\xEF\xF0\xF1\xB3\xC4\xCD\xDB\xFE"
    "\xFF";

// Words that the generated dumps hold, so that searches find something.
constexpr std::array<std::string_view, 6> kWords = {"hello",        "e",    "text", "> ",
                                                    "\x8F\xE0\xA8", "HELLO"};

constexpr std::array<PcKey, 6> kScrollKeys = {pc::kUp,   pc::kDown, pc::kPgUp,
                                              pc::kPgDn, pc::kHome, pc::kEnd};

// The remainder makes every index valid: 0xC0 and 0xFC in a fuzz input both type 'a', as the table
// has 60 characters. The cast keeps characters from 0x80 up from turning negative where char is
// signed.
PcKey TypedKey(size_t index) { return static_cast<uint8_t>(kTyped[index % kTyped.size()]); }

}  // namespace

KeySource FuzzKeys(std::string_view bytes) {
  auto next = std::make_shared<size_t>(0);
  return [bytes, next](ScriptedKeyboard& keyboard) {
    size_t& i = *next;
    if (i >= bytes.size()) return false;
    const uint8_t b = static_cast<uint8_t>(bytes[i++]);
    if (b == 0xFF) {
      // A size byte missing at the end of the input is replaced before the formula below, so a
      // lone final 0xFF resizes to 1 + 80 = 81 columns and 1 + 25 = 26 rows.
      const uint8_t c = i < bytes.size() ? static_cast<uint8_t>(bytes[i++]) : 80;
      const uint8_t r = i < bytes.size() ? static_cast<uint8_t>(bytes[i++]) : 25;
      keyboard.PushResize(1 + c % 140, 1 + r % 70);
    } else if (b >= 0xC0) {
      keyboard.Push(TypedKey(b - 0xC0u));
    } else {
      // Bytes 0 to 191 share 50 entries, so several bytes give the same key: 1 and 51 are both
      // Enter.
      keyboard.Push(kCommandKeys[b % kCommandKeys.size()]);
    }
    return true;
  };
}

KeySource StormKeys(uint64_t seed, size_t count, int columns, int rows) {
  struct State {
    std::mt19937_64 random;
    size_t left;
    size_t homeIn = 0;  // keys until the resize back home; 0 for none due
  };
  auto state = std::make_shared<State>(State{std::mt19937_64(seed), count});
  return [state, columns, rows](ScriptedKeyboard& keyboard) {
    // A resize back that is still due when the count runs out is not sent.
    if (state->left == 0) return false;
    auto& random = state->random;
    // Takes the remainder of the raw output, which the standard fixes for a given seed, whereas
    // the distribution classes may differ between libraries. n must not be zero.
    const auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
    // Out of 100 draws, 0 is a resize, 1 to 9 a word, 10 to 29 typed text, 30 to 33 a search, 34
    // to 37 scrolling and the other 62 a command key. The draw is made even when the resize back
    // then takes its place, so moving it would change the stream of every seed.
    const size_t kind = pick(100);
    size_t keys = 1;
    // The countdown drops by one per call, so a whole word or burst counts once. With homeIn at 1
    // the very next call resizes back.
    if (state->homeIn > 0 && --state->homeIn == 0) {
      keyboard.PushResize(columns, rows);
    } else if (kind == 0) {
      // Another resize drawn while one back is still due starts the countdown afresh.
      state->homeIn = 1 + pick(8);
      // The sizes include 48 by 19, the smallest that CheckViewerInput picks, and 47 by 30, one
      // column narrower.
      constexpr std::array<std::pair<int, int>, 6> kSizes = {
          {{1, 1}, {10, 3}, {48, 19}, {80, 25}, {300, 100}, {47, 30}}};
      const auto size = pick(2) == 0 ? kSizes[pick(kSizes.size())]
                                     : std::pair<int, int>(1 + pick(160), 1 + pick(80));
      keyboard.PushResize(size.first, size.second);
    } else if (kind < 10) {  // a word
      const std::string_view word = kWords[pick(kWords.size())];
      keyboard.Type(word);
      keys = word.size();
    } else if (kind < 30) {  // typed text
      keys = 1 + pick(8);
      for (size_t k = 0; k < keys; ++k) keyboard.Push(TypedKey(pick(kTyped.size())));
    } else if (kind < 34) {  // a whole search: the key, a word, Enter
      constexpr std::array<PcKey, 4> kSearchKeys = {'S', 's', 0x9B, pc::kF6};
      const std::string_view word = kWords[pick(kWords.size())];
      // The order matters: the search key has to come first for the word to land in its prompt,
      // and Enter then submits it.
      keyboard.Push(kSearchKeys[pick(kSearchKeys.size())]);
      keyboard.Type(word);
      keyboard.Push(pc::kEnter);
      // The search key and Enter count too, so searching for "hello" uses up 7 keys.
      keys = word.size() + 2;
    } else if (kind < 38) {  // a burst of scrolling
      keys = 1 + pick(6);
      for (size_t k = 0; k < keys; ++k) keyboard.Push(kScrollKeys[pick(kScrollKeys.size())]);
    } else {
      keyboard.Push(kCommandKeys[pick(kCommandKeys.size())]);
    }
    // A group is pushed whole even when fewer keys are left. With 3 left, "hello" still sends
    // five, and the limit brings the unsigned count to 0 where a plain subtraction would wrap
    // round to a huge number.
    state->left -= std::min(keys, state->left);
    return true;
  };
}

}  // namespace tamrix::robustness
