/*
 * Copies messages to an output file line by line, with a conversion step when the message file is
 * not in CP866; the walk over marked messages learns of a failed write from the output, not from
 * each call's result.
 */
#include "select/message_writer.h"

#include <string>

#include "platform/text_converter.h"

namespace tamrix {

bool WriteMessage(const MessageEntry& entry, MessageFile& file, OutputFile& output) {
  // Lines go out in the dump's own code page.
  TextConverter toDump;
  // Open is not called for a CP866 file. When it fails, convert is false and the lines go out just
  // as they were read.
  const bool convert = file.codePage() != CodePage::Cp866 &&
                       toDump.Open("CP866", std::string(CodePageName(file.codePage())));
  file.Seek(entry.startPos);
  std::string line;
  std::string converted;
  for (int32_t i = 0; i < entry.totalLines; ++i) {
    file.ReadWholeLine(line);
    if (convert) {
      converted.clear();
      toDump.Convert(line, converted, true);
    }
    if (!output.Write(convert ? converted : line) || !output.Write("\r\n")) return false;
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
