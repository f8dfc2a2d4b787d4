/*
 * Converts a line piece by piece, after StartLine has set how many leading bytes bypass the
 * converter.
 */
#include "search/image_to_dump.h"

#include <algorithm>

namespace tamrix {

bool ImageToDump::Open(CodePage page, const KeptSeparators& kept) {
  kept_ = &kept;
  unconverted_ = 0;
  return page != CodePage::Cp866 && converter_.Open("CP866", std::string(CodePageName(page)));
}

void ImageToDump::StartLine(int64_t offset) {
  unconverted_ = kept_ != nullptr && kept_->At(offset) ? kept_->separator.size() : 0;
}

void ImageToDump::Convert(std::string_view piece, std::string& out, bool last) {
  // A separator may span pieces: with 5 bytes kept, a 3-byte piece leaves 2 for the next.
  const size_t kept = std::min(unconverted_, piece.size());
  out.append(piece.substr(0, kept));
  unconverted_ -= kept;
  converter_.Convert(piece.substr(kept), out, last);
}

}  // namespace tamrix
