/*
 * Shows the file name, the banner and the free memory on a one-row bar. The name and banner are
 * joined once at construction, so a move only writes them again; the memory figure is written only
 * when ShowFreeMemory is called.
 */
#include "ui/title_bar.h"

#include <string>

#include "platform/system_services.h"

namespace tamrix {
namespace {

constexpr size_t kNameLimit = 64;
constexpr size_t kNameField = 16;
constexpr int kMemoryField = 6;

// The name without drive and directory, cut to kNameLimit.
std::string_view BareName(std::string_view path) {
  const size_t slash = path.find_last_of("\\:/");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  return path.substr(0, kNameLimit);
}

}  // namespace

TitleBar::TitleBar(Console& host, int left, int top, int right, int bottom, uint8_t barAttr,
                   std::string_view fileName)
    : TextWindow(host, left, top, right, bottom, barAttr), name_(BareName(fileName)) {
  // A name of 5 characters gets 11 blanks, so the banner starts at column 18; a name over 16
  // pushes it right.
  if (name_.size() < kNameField) name_.resize(kNameField, ' ');
  name_ += kBanner;
  ShowName();
}

void TitleBar::Place(const ScreenRect& where) {
  TextWindow::Place(where);
  ShowName();
}

void TitleBar::ShowName() {
  const ActiveWindow active(*this);
  WriteCharsInside(name_, 1, 2);
}

void TitleBar::ShowFreeMemory() {
  // A hook set on the console takes the place of the system's own figure.
  const uint64_t bytes = console.freeMemory ? console.freeMemory() : FreeMemory();
  std::string figure = FormatFreeMemory(bytes);
  // The padding wipes a longer earlier figure. In a bar 80 wide, six characters take columns 73 to
  // 78.
  if (figure.size() < kMemoryField) figure.insert(0, kMemoryField - figure.size(), ' ');
  const ActiveWindow active(*this);
  WriteCharsInside(figure, 1, width - 1 - static_cast<int>(figure.size()));
}

}  // namespace tamrix
