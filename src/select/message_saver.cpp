/*
 * Asks what to save and where, opens the output, then copies messages line by line. The questions
 * come before the open, so an existing file is untouched until append or overwrite has been
 * chosen. A failed open or close ends in a notice that waits for a key.
 */
#include "select/message_saver.h"

#include "platform/system_services.h"

namespace tamrix {

namespace {

void WriteChosen(const CommandContext& context, bool marked, OutputFile& output) {
  ViewState& view = context.view;
  if (!marked) {
    WriteMessage(view.CurrentEntry(), context.file, output);
    return;
  }
  for (int16_t p = 0; p < view.Count() && !output.Failed(); ++p) {
    const MessageEntry& entry = view.EntryAt(p);
    // The result is not looked at here: the loop condition asks the output itself whether a write
    // has failed.
    if (entry.IsMarked()) WriteMessage(entry, context.file, output);
  }
}

}  // namespace

bool WriteMessage(const MessageEntry& entry, MessageFile& file, OutputFile& output) {
  file.Seek(entry.startPos);
  std::string line;
  for (int32_t i = 0; i < entry.totalLines; ++i) {
    file.ReadWholeLine(line);
    if (!output.Write(line) || !output.Write("\r\n")) return false;
  }
  return true;
}

bool ReportWriteError(bool failed, const CommandContext& context) {
  if (!failed) return false;
  context.statusBar.ShowPosition("File write error :-( Press key...", 0, 0);
  context.console.keyboard.WaitKey();
  context.ShowPosition();
  return true;
}

void SaveCommand(const CommandContext& context, std::string& outputName) {
  ViewState& view = context.view;
  StatusBar& bar = context.statusBar;
  if (view.Count() < 1) return;
  bool marked = false;
  // With nothing marked the question is skipped and marked stays false, which selects the current
  // message.
  if (view.MarkedCount() > 0 && !bar.Ask("Write Marked/Current ? (M/c)", 'M', 'C', marked)) return;
  if (bar.PromptFileName(outputName)) return;
  bool append = false;
  if (FileExists(outputName) &&
      !bar.Ask("File exist. Append/Overwrite ? (A/o)", 'A', 'O', append)) {
    return;
  }
  OutputFile output;
  const OpenMode mode = append ? OpenMode::Append : OpenMode::Overwrite;
  // Device and inode identify the message file whatever path is typed, so Open can refuse it as
  // the output.
  if (ReportWriteError(!output.Open(outputName, mode, context.file.Device(), context.file.Inode()),
                       context)) {
    return;
  }
  WriteChosen(context, marked, output);
  ReportWriteError(!output.Close(), context);
}

}  // namespace tamrix
