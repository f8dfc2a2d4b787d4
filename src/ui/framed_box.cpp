/*
 * Opens a centred box over the screen and gives back what lay beneath it. The covered cells travel
 * in savedArea, which the destructor restores and Recentre replaces.
 */
#include "ui/framed_box.h"

#include <algorithm>
#include <utility>

namespace tamrix {
namespace {

// first := (total - size) / 2 + 1, last := first + size - 1, both kept on
// the screen (a box larger than the screen is cut at its edges).
void Centre(int total, int size, int& first, int& last) {
  // A box 31 wide on 80 columns gets 25 to 55; one 100 wide would start at -9 and is cut to 1 to
  // 80.
  first = std::max(1, (total - size) / 2 + 1);
  last = std::clamp(first + size - 1, first, std::max(total, first));
}

ScreenRect CentredRect(const Console& console, int boxWidth, int boxHeight) {
  ScreenRect r;
  Centre(console.screenRect.right, boxWidth, r.left, r.right);
  Centre(console.screenRect.bottom, boxHeight, r.top, r.bottom);
  return r;
}

}  // namespace

FramedBox::FramedBox(Console& host, int boxWidth, int boxHeight, uint8_t boxAttr)
    : FramedBox(host, host.screen.SaveArea(CentredRect(host, boxWidth, boxHeight)), boxAttr) {
  boxWidth_ = boxWidth;
  boxHeight_ = boxHeight;
}

FramedBox::FramedBox(Console& host, SavedArea saved, uint8_t boxAttr)
    : TextWindow(host, saved.rect.left, saved.rect.top, saved.rect.right, saved.rect.bottom,
                 boxAttr),
      savedArea(std::move(saved)) {
  // The base window was built from saved.rect before the move into savedArea, since bases are
  // initialised before members.
  const ActiveWindow active(*this);
  screen().DrawFrame(rect, attr, attr, "");
}

FramedBox::~FramedBox() { screen().RestoreArea(savedArea); }

void FramedBox::Widen(int boxWidth) {
  // Must come before Recentre, which would otherwise save the old box's own cells as background.
  screen().RestoreArea(savedArea);
  boxWidth_ = boxWidth;
  Recentre();
}

void FramedBox::Recentre() {
  savedArea = screen().SaveArea(CentredRect(console, boxWidth_, boxHeight_));
  Place(savedArea.rect);
  const ActiveWindow active(*this);
  screen().DrawFrame(rect, attr, attr, "");
}

}  // namespace tamrix
