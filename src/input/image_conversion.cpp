/*
 * Splits each piece of a dump into text, which is converted, and line-opening separators, which
 * are copied as they are; Open must come first, and a call with last before the kept lines are
 * taken.
 */
#include "input/image_conversion.h"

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
      // Only the growth of out counts: with written_ at 100 and 20 bytes appended since start, the
      // line is kept at 120.
      kept_.lines.push_back(written_ + static_cast<int64_t>(out.size() - start));
      out.append(run);
    } else {
      converter_.Convert(run, out);
    }
  });
  if (last) converter_.Convert({}, out, true);
  written_ += static_cast<int64_t>(out.size() - start);
}

}  // namespace tamrix
