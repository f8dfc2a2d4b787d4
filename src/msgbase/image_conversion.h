// Between a dump in another code page and the CP866 image it is viewed
// through: DumpToImage makes the image, ImageToDump turns the image's
// lines back into the dump's page when they are saved.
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

#include "msgbase/code_page.h"
#include "msgbase/kept_separators.h"
#include "msgbase/message_file.h"
#include "msgbase/separator_finder.h"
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

class ImageToDump {
 public:
  // Into the page of the dump that file is the image of, its kept
  // separators as they stand; false when that page is CP866 (nothing to
  // convert) or iconv has no such conversion. file must outlive this.
  bool Open(const MessageFile& file);

  // The next pieces converted begin the line at offset in the image.
  void StartLine(int64_t offset);
  // Appends the conversion of the line's next piece to out.
  void Convert(std::string_view piece, std::string& out, bool last);

 private:
  TextConverter converter_;
  const KeptSeparators* kept_ = nullptr;
  size_t unconverted_ = 0;  // bytes of the line still to be passed as they stand
};

}  // namespace tamrix
