// The byte fields message stores are made of: little-endian integers at an
// offset, strings that end at their first NUL, and the echo area named by
// the first line of an echomail text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tamrix {

// The unsigned little-endian integer at offset; 0 where the bytes end first.
inline uint16_t Le16(std::string_view bytes, size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

inline uint32_t Le32(std::string_view bytes, size_t offset) {
  return Le16(bytes, offset) | uint32_t{Le16(bytes, offset + 2)} << 16;
}

// The bytes before the first NUL; all of them when there is none.
inline std::string_view UpToNul(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\0'));
}

// The field of size bytes at offset, up to its first NUL; what of it exists.
inline std::string_view FixedString(std::string_view bytes, size_t offset, size_t size) {
  if (offset >= bytes.size()) return {};
  return UpToNul(bytes.substr(offset, size));
}

// NAME of a text whose first line is "AREA:NAME" (echomail as it travels
// in packets); empty for any other text.
inline std::string_view EchoArea(std::string_view text) {
  constexpr std::string_view kArea = "AREA:";
  if (text.substr(0, kArea.size()) != kArea) return {};
  const std::string_view rest = text.substr(kArea.size());
  return rest.substr(0, rest.find_first_of(std::string_view("\r\n\0", 3)));
}

}  // namespace tamrix
