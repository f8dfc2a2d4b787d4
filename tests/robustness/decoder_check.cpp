/*
 * Turns arbitrary bytes into curses input events, decodes them and checks the keys. Events builds
 * the stream; CheckKeyDecoderInput decodes it whole, then again in pieces cut after each pause,
 * and compares the two.
 */
#include "robustness/decoder_check.h"

#include <span>
#include <vector>

#include "platform/key_decoder.h"

namespace tamrix::robustness {
namespace {

std::vector<InputEvent> Events(std::string_view input) {
  std::vector<InputEvent> events;
  size_t i = 0;
  // Gives 0 past the end, so an event cut short still forms: a lone last byte 1 becomes Char(0).
  const auto next = [&]() -> uint32_t {
    return i < input.size() ? static_cast<uint8_t>(input[i++]) : 0;
  };
  while (i < input.size()) {
    switch (next() % 4) {
      case 0:
        events.push_back(InputEvent::Char(next()));
        break;
      case 1: {
        // Read in a statement of its own, since two calls within one expression have no fixed
        // order.
        const uint32_t high = next();
        events.push_back(InputEvent::Char(high << 8 | next()));
        break;
      }
      case 2:
        events.push_back(InputEvent::Key(static_cast<int>(0400 + next())));
        break;
      default:
        events.push_back(InputEvent{});
        break;
    }
  }
  return events;
}

std::string KeyText(PcKey key) { return std::to_string(key); }

}  // namespace

std::string CheckKeyDecoderInput(std::string_view input) {
  const std::vector<InputEvent> events = Events(input);
  const std::vector<PcKey> keys = KeyDecoder().DecodeAll(events);
  if (keys.size() > events.size()) return "more keys than events";
  for (PcKey key : keys) {
    if (!IsPcKey(key)) return "key " + KeyText(key) + " is no PC key";
  }
  std::vector<PcKey> pieces;
  size_t from = 0;
  for (size_t k = 0; k <= events.size(); ++k) {
    // Goes on to the cut only at a pause or at the end; after a final pause the last piece is
    // empty.
    if (k < events.size() && events[k].kind != InputEvent::Kind::None) continue;
    const size_t to = std::min(k + 1, events.size());
    const auto piece = KeyDecoder().DecodeAll(std::span(events).subspan(from, to - from));
    pieces.insert(pieces.end(), piece.begin(), piece.end());
    from = to;
  }
  if (pieces != keys) return "a pause does not end the sequence before it";
  return {};
}

}  // namespace tamrix::robustness
