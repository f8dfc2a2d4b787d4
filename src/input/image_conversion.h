// From a dump in another code page to the CP866 image it is viewed
// through (search/image_to_dump.h turns the image's lines back when they
// are saved).
//
// A line of a single-byte dump (CP1251, KOI8-R) that begins with the
// separator's own bytes, as the settings give them, keeps those bytes
// unconverted: tools that convert a CP866 dump's letters into CP1251 leave
// the separator's box-drawing character as it was, since CP1251 has none.
// The rest of such a line is converted as any text, and so is a separator
// written in the dump's page (KOI8-R and UTF-8 have the box-drawing
// characters); the image then holds both as the same separator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "input/separator_finder.h"
#include "platform/code_page.h"
#include "platform/kept_separators.h"
#include "platform/text_converter.h"

namespace tamrix {

class DumpToImage {
 public:
  // From page into CP866, keeping separator (empty: none) at the starts of
  // lines where the page is single-byte. False when iconv has no such
  // conversion.
  bool Open(CodePage page, std::string_view separator);

  // Appends the conversion of the dump's next bytes to out; last for the
  // end of the dump.
  void Convert(std::string_view bytes, std::string& out, bool last = false);

  // The lines whose separator was kept, once the dump's end is converted.
  KeptSeparators TakeKept() { return std::move(kept_); }

 private:
  TextConverter converter_;
  SeparatorFinder finder_;
  KeptSeparators kept_;
  int64_t written_ = 0;  // the bytes of the image so far
};

}  // namespace tamrix
