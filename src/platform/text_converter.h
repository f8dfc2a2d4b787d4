// Converts text from one character set to another with iconv, in pieces of
// any size (a character cut by the end of a piece is finished by the next).
// A character that the target set lacks, and a byte that is no character of
// the source set, each become one replacement character.
//
// Into a single-byte set (CP866, CP1251, KOI8-R, CP437, CP850, ISO-8859-1),
// from one of them or UTF-8, iconv is asked once, at Open, for the form of
// every character, and the text is then converted by table: the same
// result at many times iconv's speed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

  enum class Method { Fastest, IconvOnly };

  // Sets up a conversion between two iconv names ("UTF-8", "CP866", ...);
  // false when iconv has no such conversion. IconvOnly leaves out the
  // tables (to check them against iconv).
  bool Open(const std::string& from, const std::string& to, Method method = Method::Fastest);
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
  void ConvertByIconv(std::string_view bytes, std::string& out, bool last);
  // Builds the tables when both sets allow it.
  void BuildTables(const std::string& from, const std::string& to);
  void ConvertSingleByte(std::string_view bytes, std::string& out) const;
  void ConvertUtf8(std::string_view bytes, std::string& out, bool last);

  void* handle_ = nullptr;  // the iconv_t, or null
  std::string carry_;       // the start of a character cut by the last piece
  bool sourceIsUtf8_ = false;  // an unconvertible character may span bytes
  // By table: a single-byte source's bytes, or UTF-8 code points below
  // 0x10000, to target bytes (-1: none).
  enum class Tables { None, SingleByte, Utf8 } tables_ = Tables::None;
  std::vector<int16_t> table_;
};

}  // namespace tamrix
