#include "app/screen_fit.h"

#include <algorithm>

#include "app/contents_view.h"
#include "app/help_window.h"

namespace tamrix {

int MinColumns() { return ContentsView::kSecondBarColumn + 1; }

int MinRows(const Settings& settings) {
  // The title bar, the header lines, the rule line, a body row, the status bar.
  const int bands = 1 + settings.headerLines + 1 + 1 + 1;
  return std::max(HelpWindow::Height(), bands);
}

std::string ScreenTooSmall(int columns, int rows, const Settings& settings) {
  const int needColumns = MinColumns();
  const int needRows = MinRows(settings);
  if (columns >= needColumns && rows >= needRows) return {};
  return "screen too small: " + std::to_string(columns) + "x" + std::to_string(rows) +
         ", needs " + std::to_string(needColumns) + "x" + std::to_string(needRows);
}

}  // namespace tamrix
