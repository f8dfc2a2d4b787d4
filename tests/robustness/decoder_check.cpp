/*
 * Decodes the same bytes in several groupings and compares the keys. Pieces cuts the input at its
 * marks, Decode runs a new decoder over the result, and the check sets the full cutting against
 * one without read cuts and against separate decoders between pauses.
 */
#include "robustness/decoder_check.h"

#include <utility>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/key_sequences.h"

namespace tamrix::robustness {
namespace {

constexpr char kCut = '\xfe';

// The keys of a terminal that has the common ones: the fallbacks.
std::vector<KeySequence> Sequences() {
  return TerminalKeySequences([](const char*) -> const char* { return nullptr; });
}

// The input's pieces as the decoder reads them; an empty one is a pause.
std::vector<std::string> Pieces(std::string_view input, bool cuts) {
  // For a FE 02 b FE 01 c the pieces are "a", "b", "" and "c" with cuts, but "ab", "" and "c"
  // without.
  std::vector<std::string> pieces;
  std::string piece;
  const auto flush = [&pieces, &piece] {
    if (!piece.empty()) pieces.push_back(std::move(piece));
    piece.clear();
  };
  for (size_t i = 0; i < input.size(); ++i) {
    // A mark that is the last byte has no byte after it to tell its kind, so it is kept as input.
    if (input[i] != kCut || i + 1 == input.size()) {
      piece += input[i];
      continue;
    }
    const bool pause = (input[++i] & 1) != 0;
    if (pause || cuts) flush();
    if (pause) pieces.emplace_back();
  }
  flush();
  return pieces;
}

std::vector<PcKey> Decode(const std::vector<std::string>& pieces) {
  return KeyDecoder(Sequences()).DecodeAll(pieces);
}

}  // namespace

std::string CheckKeyDecoderInput(std::string_view input) {
  const std::vector<std::string> pieces = Pieces(input, true);
  const std::vector<PcKey> keys = Decode(pieces);
  if (keys.size() > input.size()) return "more keys than bytes";
  for (const PcKey key : keys) {
    if (!IsPcKey(key)) return "key " + std::to_string(key) + " is no PC key";
  }
  // Between two pauses, one read of everything.
  const std::vector<std::string> uncut = Pieces(input, false);
  std::vector<PcKey> fresh;
  std::vector<std::string> part;
  // The loop goes one step past the end so that the part after the last pause is decoded too.
  for (size_t i = 0; i <= uncut.size(); ++i) {
    if (i < uncut.size() && !uncut[i].empty()) {
      part.push_back(uncut[i]);
      continue;
    }
    const std::vector<PcKey> partKeys = Decode(part);
    fresh.insert(fresh.end(), partKeys.begin(), partKeys.end());
    part.clear();
  }
  if (Decode(uncut) != keys) return "a cut between reads changes the keys";
  if (fresh != keys) return "a pause does not end the sequence before it";
  return {};
}

}  // namespace tamrix::robustness
