/*
 * Converts a dump to its CP866 image piece by piece, and lines of the image back again.
 * DumpToImage passes separators found in the dump's own bytes through unconverted and records
 * where they land in the image; ImageToDump uses those offsets to leave the same bytes alone.
 */
#include "msgbase/image_conversion.h"

#include <algorithm>

namespace tamrix {

bool DumpToImage::Open(CodePage page, std::string_view separator) {
  kept_ = KeptSeparators{};
  written_ = 0;
  if (!converter_.Open(std::string(CodePageName(page)), "CP866")) return false;
  // Where the page's reading of the separator's bytes is the separator
  // itself (plain ASCII), keeping them changes nothing.
  const bool keep = page != CodePage::Utf8 && !separator.empty() &&
                    converter_.ConvertWhole(separator) != separator;
  finder_ = SeparatorFinder(keep ? separator : std::string_view{});
  kept_.separator = finder_.separator();
  return true;
}

void DumpToImage::Convert(std::string_view bytes, std::string& out, bool last) {
  const size_t start = out.size();
  finder_.Split(bytes, last, [&](std::string_view run, bool separator) {
    if (separator) {
      // The offset is in the image, not the dump: with 1000 bytes written before this call and 40
      // appended by it so far, the line is recorded at 1040.
      kept_.lines.push_back(written_ + static_cast<int64_t>(out.size() - start));
      out.append(run);
    } else {
      converter_.Convert(run, out);
    }
  });
  if (last) converter_.Convert({}, out, true);
  written_ += static_cast<int64_t>(out.size() - start);
}

bool ImageToDump::Open(const MessageFile& file) {
  kept_ = &file.keptSeparators();
  unconverted_ = 0;
  return file.codePage() != CodePage::Cp866 &&
         converter_.Open("CP866", std::string(CodePageName(file.codePage())));
}

// Must be called before a line's first piece, with the offset at which DumpToImage recorded it.
void ImageToDump::StartLine(int64_t offset) {
  unconverted_ = kept_ != nullptr && kept_->At(offset) ? kept_->separator.size() : 0;
}

void ImageToDump::Convert(std::string_view piece, std::string& out, bool last) {
  // The separator may be split between pieces: of three kept bytes, a two-byte piece passes two,
  // and the next piece passes one before its rest is converted.
  const size_t kept = std::min(unconverted_, piece.size());
  out.append(piece.substr(0, kept));
  unconverted_ -= kept;
  converter_.Convert(piece.substr(kept), out, last);
}

}  // namespace tamrix
