// The one-row bar at the top: the file name, the banner and free memory.
#pragma once

#include <string>
#include <string_view>

#include "tamrix_version.h"
#include "ui/text_window.h"

namespace tamrix {

class TitleBar : public TextWindow {
 public:
  // Writes on row 1 from column 2 the file name without its directory (the
  // part after the last '\', ':' or '/', at most 64 characters), padded to
  // 16 characters (a longer name is not cut), then the banner.
  TitleBar(Console& console, int left, int top, int right, int bottom, uint8_t attr,
           std::string_view fileName);

  // Moves the bar and writes the name and the banner again.
  void Place(const ScreenRect& where) override;

  // The free-memory figure right-aligned in columns width-7 to width-2,
  // characters only; the cells left of it are blanked.
  void ShowFreeMemory();

 private:
  void ShowName();

  std::string name_;  // the file name padded to its field, then the banner
};

}  // namespace tamrix
