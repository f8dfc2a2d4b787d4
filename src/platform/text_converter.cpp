#include "platform/text_converter.h"

#include <iconv.h>

#include <cerrno>

namespace tamrix {
namespace {

iconv_t Handle(void* handle) { return static_cast<iconv_t>(handle); }

// The length a UTF-8 character starting with this byte claims: 1 for an
// ASCII byte, a continuation byte or a lead no character may have.
size_t ClaimedUtf8Length(uint8_t lead) {
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
}

// The length of the well-formed UTF-8 character at the start of bytes, or 1
// when there is none (the first byte is then skipped alone).
size_t Utf8SequenceLength(std::string_view bytes) {
  const size_t length = ClaimedUtf8Length(static_cast<uint8_t>(bytes[0]));
  if (length == 1 || bytes.size() < length) return 1;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// The code point of a well-formed UTF-8 character (its length checked by
// the caller), or 0x110000 for anything else.
uint32_t DecodeUtf8(std::string_view bytes) {
  if (bytes.empty()) return 0x110000;
  const auto lead = static_cast<uint8_t>(bytes[0]);
  if (bytes.size() == 1) return lead < 0x80 ? lead : 0x110000;
  uint32_t c = lead & (0x7F >> bytes.size());
  for (size_t i = 1; i < bytes.size(); ++i) c = (c << 6) | (static_cast<uint8_t>(bytes[i]) & 0x3F);
  const uint32_t least = bytes.size() == 2 ? 0x80 : bytes.size() == 3 ? 0x800 : 0x10000;
  return c < least ? 0x110000 : c;  // an overlong form is no character
}

// The sets whose every character is one byte, among those the tables serve.
bool IsSingleByteSet(const std::string& name) {
  return name == "CP866" || name == "CP1251" || name == "KOI8-R" || name == "CP437" ||
         name == "CP850" || name == "ISO-8859-1";
}

}  // namespace

TextConverter::~TextConverter() {
  if (handle_ != nullptr) iconv_close(Handle(handle_));
}

bool TextConverter::Open(const std::string& from, const std::string& to, Method method) {
  if (handle_ != nullptr) iconv_close(Handle(handle_));
  handle_ = nullptr;
  carry_.clear();
  tables_ = Tables::None;
  table_.clear();
  sourceIsUtf8_ = from == "UTF-8";
  const iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  handle_ = cd;
  if (method == Method::Fastest) BuildTables(from, to);
  return true;
}

void TextConverter::BuildTables(const std::string& from, const std::string& to) {
  if (!IsSingleByteSet(to) || !(sourceIsUtf8_ || IsSingleByteSet(from))) return;
  TextConverter toUtf8;
  if (!toUtf8.Open(to, "UTF-8", Method::IconvOnly)) return;
  std::vector<int16_t> table(sourceIsUtf8_ ? 0x10000 : 256, -1);
  TextConverter direct;
  if (!sourceIsUtf8_ && !direct.Open(from, to, Method::IconvOnly)) return;
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    if (sourceIsUtf8_) {
      // Each target byte's character, as the code point it comes from.
      const std::string utf8 = toUtf8.ConvertWhole(byte);
      const uint32_t c = DecodeUtf8(utf8);
      if (c < table.size() && (utf8 != std::string(1, kReplacement) || b == kReplacement)) {
        if (table[c] < 0) table[c] = static_cast<int16_t>(b);
      }
    } else {
      const std::string converted = direct.ConvertWhole(byte);
      if (converted.size() == 1 && (converted[0] != kReplacement || b == kReplacement)) {
        table[b] = static_cast<uint8_t>(converted[0]);
      }
    }
  }
  table_ = std::move(table);
  tables_ = sourceIsUtf8_ ? Tables::Utf8 : Tables::SingleByte;
}

void TextConverter::ConvertSingleByte(std::string_view bytes, std::string& out) const {
  const size_t start = out.size();
  out.resize(start + bytes.size());
  char* target = out.data() + start;
  for (const char c : bytes) {
    const int16_t b = table_[static_cast<uint8_t>(c)];
    *target++ = b < 0 ? kReplacement : static_cast<char>(b);
  }
}

// As the iconv path does it: a well-formed character without a form, or a
// malformed sequence's first byte, becomes one replacement.
void TextConverter::ConvertUtf8(std::string_view bytes, std::string& out, bool last) {
  const size_t start = out.size();
  out.resize(start + bytes.size());
  char* target = out.data() + start;
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    if (lead < 0x80) {
      *target++ = static_cast<char>(lead);
      ++i;
      continue;
    }
    const size_t length = ClaimedUtf8Length(lead);
    if (length > 1 && n - i < length && !last) {
      bool cut = true;  // a character the next piece finishes
      for (size_t k = i + 1; k < n; ++k) cut = cut && (static_cast<uint8_t>(bytes[k]) & 0xC0) == 0x80;
      if (cut) {
        carry_.assign(bytes.substr(i));
        break;
      }
    }
    const size_t taken = Utf8SequenceLength(bytes.substr(i));
    if (taken == 1) {
      *target++ = kReplacement;
      ++i;
      continue;
    }
    const uint32_t c = DecodeUtf8(bytes.substr(i, taken));
    const int16_t b = c < table_.size() ? table_[c] : -1;
    *target++ = b < 0 ? kReplacement : static_cast<char>(b);
    i += taken;
  }
  out.resize(static_cast<size_t>(target - out.data()));
}

bool TextConverter::IsOpen() const { return handle_ != nullptr; }

bool TextConverter::Step(std::string_view& input, std::string& out) {
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  bool taken = true;
  // Through a fixed buffer, so that a call that stops at once (a bad byte
  // in every place) costs little.
  char buffer[16384];
  while (inLeft > 0) {
    char* target = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(Handle(handle_), &in, &inLeft, &target, &outLeft);
    out.append(buffer, static_cast<size_t>(target - buffer));
    if (result != static_cast<size_t>(-1) || errno == E2BIG) continue;
    taken = false;
    break;
  }
  input = std::string_view(in, inLeft);
  return taken;
}

void TextConverter::Convert(std::string_view bytes, std::string& out, bool last) {
  if (handle_ == nullptr) return;
  std::string joined;  // a character cut by the last piece, finished by this one
  if (!carry_.empty()) {
    joined = carry_;
    joined.append(bytes);
    carry_.clear();
    bytes = joined;
  }
  switch (tables_) {
    case Tables::SingleByte:
      ConvertSingleByte(bytes, out);
      return;
    case Tables::Utf8:
      ConvertUtf8(bytes, out, last);
      return;
    case Tables::None:
      break;
  }
  ConvertByIconv(bytes, out, last);
}

void TextConverter::ConvertByIconv(std::string_view bytes, std::string& out, bool last) {
  while (!bytes.empty() && !Step(bytes, out)) {
    if (errno == EINVAL && !last) {  // a character cut by the end of the piece
      carry_.assign(bytes);
      return;
    }
    // EILSEQ: a byte sequence that is no character, or a character the
    // target lacks; EINVAL in the last piece: a character never finished.
    out += kReplacement;
    bytes.remove_prefix(sourceIsUtf8_ ? Utf8SequenceLength(bytes) : 1);
  }
}

std::string TextConverter::ConvertWhole(std::string_view bytes) {
  std::string out;
  carry_.clear();
  Convert(bytes, out, true);
  iconv(Handle(handle_), nullptr, nullptr, nullptr, nullptr);
  return out;
}

}  // namespace tamrix
