/*
 * Compares the file's size with the start of the last indexed body and tells the user when it
 * falls short.
 */
#include "app/commands/file_change_note.h"

namespace tamrix {

bool FileShorterThanIndex(const MessageList& messages, const MessageFile& file) {
  if (messages.Count() == 0) return false;
  const int64_t size = file.Size();
  // A negative size counts as unchanged; 900 against a bodyPos of 1000 is shorter.
  return size >= 0 && size < int64_t{messages.At(messages.Count() - 1).bodyPos};
}

bool ReportFileChange(const CommandContext& context) {
  if (!FileShorterThanIndex(context.view.Messages(), context.file)) return false;
  context.statusBar.ShowNotice("The file has changed :-( Press key...");
  context.ShowPosition();
  return true;
}

}  // namespace tamrix
