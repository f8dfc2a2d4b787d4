/*
 * Reads an address from binary fields, writes it as text, and lets a message's kludges replace the
 * zones and points its header gave. A kludge without a usable number leaves the earlier value
 * alone, and of several that set the same part the last one wins.
 */
#include "input/stores/fido_address.h"

#include <charconv>

#include "input/stores/store_fields.h"

namespace tamrix {
namespace {

// The decimal number at the start of text (after blanks), if any.
bool LeadingNumber(std::string_view text, uint16_t& value) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  const char* first = text.data() + start;
  // Parsing stops at the first character that is no digit, so "12 x" gives 12. Without a digit, or
  // above 65535, from_chars fails and leaves value untouched, which is how the header's point
  // survives a bad kludge.
  return std::from_chars(first, text.data() + text.size(), value).ec == std::errc{};
}

// The zone of "zone:net/node" at the start of text (after blanks).
bool ZoneOf(std::string_view text, uint16_t& zone) {
  uint16_t value = 0;
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || !LeadingNumber(text.substr(0, colon), value)) return false;
  zone = value;
  return true;
}

void ApplyKludge(std::string_view line, FidoAddress& origin, FidoAddress& destination) {
  constexpr std::string_view kIntl = "INTL ";
  constexpr std::string_view kFmpt = "FMPT ";
  constexpr std::string_view kTopt = "TOPT ";
  if (line.substr(0, kIntl.size()) == kIntl) {
    const std::string_view addresses = line.substr(kIntl.size());
    const size_t start = addresses.find_first_not_of(' ');
    if (start == std::string_view::npos) return;
    const size_t gap = addresses.find(' ', start);
    // The destination comes first: "INTL 2:5020/1 1:234/5" sets destination.zone to 2 and
    // origin.zone to 1. With a single address gap is npos, substr takes all that remains, and the
    // origin keeps its zone.
    ZoneOf(addresses.substr(start, gap - start), destination.zone);
    if (gap != std::string_view::npos) ZoneOf(addresses.substr(gap + 1), origin.zone);
  } else if (line.substr(0, kFmpt.size()) == kFmpt) {
    LeadingNumber(line.substr(kFmpt.size()), origin.point);
  } else if (line.substr(0, kTopt.size()) == kTopt) {
    LeadingNumber(line.substr(kTopt.size()), destination.point);
  }
}

}  // namespace

std::string FidoAddress::Text() const {
  if (Empty()) return "";
  std::string text;
  const auto put = [&text](uint16_t part) {
    // A 16-bit part has at most five digits, so to_chars cannot run out of room.
    char digits[8];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, part).ptr);
  };
  if (zone != 0) {
    put(zone);
    text += ':';
  }
  put(net);
  text += '/';
  put(node);
  if (point != 0) {
    text += '.';
    put(point);
  }
  return text;
}

FidoAddress AddressAt(std::string_view bytes, size_t offset) {
  return {Le16(bytes, offset), Le16(bytes, offset + 2), Le16(bytes, offset + 4),
          Le16(bytes, offset + 6)};
}

void ApplyAddressKludges(std::string_view text, FidoAddress& origin, FidoAddress& destination) {
  size_t at = text.find('\x01');
  while (at != std::string_view::npos) {
    if (at == 0 || text[at - 1] == '\r' || text[at - 1] == '\n') {
      const std::string_view rest = text.substr(at + 1);
      ApplyKludge(rest.substr(0, rest.find_first_of("\r\n")), origin, destination);
    }
    at = text.find('\x01', at + 1);
  }
}

}  // namespace tamrix
