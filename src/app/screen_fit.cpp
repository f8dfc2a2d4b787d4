#include "app/screen_fit.h"

#include <algorithm>

namespace tamrix {

std::string ScreenTooSmall(int columns, int rows, const Settings& settings) {
  const int needRows = std::max(kMinRows, settings.headerLines + 4);
  if (columns >= kMinColumns && rows >= needRows) return {};
  return "screen too small: " + std::to_string(columns) + "x" + std::to_string(rows) +
         ", needs " + std::to_string(kMinColumns) + "x" + std::to_string(needRows);
}

}  // namespace tamrix
