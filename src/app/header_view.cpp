/*
 * Reads height lines from the message file into the list, through the converter For returns, or
 * raw when it returns null.
 */
#include "app/header_view.h"

namespace tamrix {

void HeaderView::LoadHeader(MessageFile& file, int64_t position, std::optional<CodePage> page) {
  MessageText* text = text_.For(file.codePage(), page);
  file.Seek(position);
  for (int i = 0; i < height; ++i) {
    if (text != nullptr) {
      text->ReadLine(file, line_);
    } else {
      file.ReadLine(line_);
    }
    AddLine(line_, attr);
  }
  Reset();
}

}  // namespace tamrix
