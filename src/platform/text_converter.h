// Converts text from one character set to another with iconv, in pieces of
// any size (a character cut by the end of a piece is finished by the next).
// A character that the target set lacks, and a byte that is no character of
// the source set, each become one replacement character.
#pragma once

#include <string>
#include <string_view>

namespace tamrix {

class TextConverter {
 public:
  // The replacement for a character without a form in the target set; an
  // ASCII character, so that it has the same form in every set here.
  static constexpr char kReplacement = '?';

  TextConverter() = default;
  ~TextConverter();
  TextConverter(const TextConverter&) = delete;
  TextConverter& operator=(const TextConverter&) = delete;

  // Sets up a conversion between two iconv names ("UTF-8", "CP866", ...);
  // false when iconv has no such conversion.
  bool Open(const std::string& from, const std::string& to);
  bool IsOpen() const;

  // Appends the conversion of bytes to out. A character left incomplete at
  // the end of bytes is kept for the next call; with last set it counts as
  // one invalid byte sequence instead.
  void Convert(std::string_view bytes, std::string& out, bool last = false);

  // The conversion of a whole text (no state kept between calls).
  std::string ConvertWhole(std::string_view bytes);

 private:
  // Converts as much of input as iconv takes, appending to out; returns
  // false at a byte it cannot take (input then points at it).
  bool Step(std::string_view& input, std::string& out);

  void* handle_ = nullptr;  // the iconv_t, or null
  std::string carry_;       // the start of a character cut by the last piece
  bool sourceIsUtf8_ = false;  // an unconvertible character may span bytes
};

}  // namespace tamrix
