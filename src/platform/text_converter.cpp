#include "platform/text_converter.h"

#include <iconv.h>

#include <cerrno>

namespace tamrix {
namespace {

iconv_t Handle(void* handle) { return static_cast<iconv_t>(handle); }

// The length of the well-formed UTF-8 character at the start of bytes, or 1
// when there is none (the first byte is then skipped alone).
size_t Utf8SequenceLength(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
  if (length == 1 || bytes.size() < length) return 1;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

}  // namespace

TextConverter::~TextConverter() {
  if (handle_ != nullptr) iconv_close(Handle(handle_));
}

bool TextConverter::Open(const std::string& from, const std::string& to) {
  if (handle_ != nullptr) iconv_close(Handle(handle_));
  handle_ = nullptr;
  carry_.clear();
  sourceIsUtf8_ = from == "UTF-8";
  const iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  handle_ = cd;
  return true;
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
  std::string joined;
  if (!carry_.empty()) {
    joined = carry_;
    joined.append(bytes);
    carry_.clear();
    bytes = joined;
  }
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
