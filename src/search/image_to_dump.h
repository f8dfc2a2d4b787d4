// From the CP866 image a dump is viewed through back to the dump's own
// code page, for the lines of saved messages. A line that begins with a
// separator the conversion kept as the dump has it (see
// input/image_conversion.h) gets those bytes back as they stand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "platform/kept_separators.h"
#include "platform/text_converter.h"

namespace tamrix {

class ImageToDump {
 public:
  // Into page, the dump's, with the kept separators as they stand; false
  // when that page is CP866 (nothing to convert) or iconv has no such
  // conversion. kept must outlive this.
  bool Open(CodePage page, const KeptSeparators& kept);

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
