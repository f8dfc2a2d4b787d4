/*
 * Fills the header band with consecutive file lines from a given position.
 */
#include "app/header_view.h"

namespace tamrix {

void HeaderView::LoadHeader(MessageFile& file, int64_t position) {
  file.Seek(position);
  for (int i = 0; i < height; ++i) AddLine(file.ReadLine(), attr);
  Reset();
}

}  // namespace tamrix
