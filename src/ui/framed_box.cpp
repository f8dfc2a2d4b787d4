#include "ui/framed_box.h"

#include <algorithm>
#include <utility>

namespace tamrix {
namespace {

// first := (total - size) / 2 + 1, last := first + size - 1, both kept on
// the screen (a box larger than the screen is cut at its edges).
void Centre(int total, int size, uint8_t& first, uint8_t& last) {
  const int from = std::max(1, (total - size) / 2 + 1);
  first = static_cast<uint8_t>(from);
  last = static_cast<uint8_t>(std::clamp(from + size - 1, from, std::max(total, from)));
}

ScreenRect CentredRect(const Console& console, uint8_t boxWidth, uint8_t boxHeight) {
  ScreenRect r;
  Centre(console.screenRect.right, boxWidth, r.left, r.right);
  Centre(console.screenRect.bottom, boxHeight, r.top, r.bottom);
  return r;
}

}  // namespace

FramedBox::FramedBox(Console& host, uint8_t boxWidth, uint8_t boxHeight, uint8_t boxAttr)
    : FramedBox(host, host.screen.SaveArea(CentredRect(host, boxWidth, boxHeight)), boxAttr) {}

FramedBox::FramedBox(Console& host, SavedArea saved, uint8_t boxAttr)
    : TextWindow(host, saved.rect.left, saved.rect.top, saved.rect.right, saved.rect.bottom,
                 boxAttr),
      savedArea(std::move(saved)) {
  const ActiveWindow active(*this);
  screen().DrawFrame(rect, attr, attr, "");
}

FramedBox::~FramedBox() { screen().RestoreArea(savedArea); }

void FramedBox::Widen(int boxWidth) {
  screen().RestoreArea(savedArea);
  savedArea = screen().SaveArea(CentredRect(console, boxWidth, height));
  rect = savedArea.rect;
  width = static_cast<decltype(width)>(rect.right - rect.left + 1);
  Clear();
  const ActiveWindow active(*this);
  screen().DrawFrame(rect, attr, attr, "");
}

}  // namespace tamrix
