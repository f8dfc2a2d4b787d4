#include "select/message_writer.h"

#include <string>

namespace tamrix {

bool WriteMessage(const MessageEntry& entry, MessageFile& file, OutputFile& output) {
  file.Seek(entry.startPos);
  std::string line;
  for (int32_t i = 0; i < entry.totalLines; ++i) {
    file.ReadWholeLine(line);
    if (!output.Write(line) || !output.Write("\r\n")) return false;
  }
  return true;
}

bool WriteMarked(const ViewState& view, MessageFile& file, OutputFile& output) {
  for (int32_t p = 0; p < view.Count() && !output.Failed(); ++p) {
    const MessageEntry& entry = view.EntryAt(p);
    if (entry.IsMarked()) WriteMessage(entry, file, output);
  }
  return !output.Failed();
}

}  // namespace tamrix
