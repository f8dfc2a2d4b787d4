/*
 * Asks what to save and where, opens the output, writes the messages, closes it and puts any
 * failure on the status bar. Each question can end the command before the output is opened, so a
 * cancelled save leaves an existing file untouched.
 */
#include "app/commands/message_saver.h"

#include "app/commands/file_change_note.h"

#include "platform/locale_name.h"
#include "platform/system_services.h"
#include "search/message_writer.h"

namespace tamrix {

bool ReportWriteError(bool failed, const CommandContext& context) {
  if (!failed) return false;
  context.statusBar.ShowNotice("File write error :-( Press key...");
  context.ShowPosition();
  return true;
}

void SaveCommand(const CommandContext& context, std::string& outputName) {
  ViewState& view = context.view;
  StatusBar& bar = context.statusBar;
  if (view.Count() < 1) return;
  // Stays false when nothing is marked, so the current message is written without a question.
  bool marked = false;
  if (view.MarkedCount() > 0 && !bar.Ask("Write Marked/Current ? (M/c)", 'M', 'C', marked)) return;
  if (bar.PromptFileName(outputName)) return;
  // Typed in CP866: the system gets it in the locale's encoding.
  const std::string path = ExpandHome(Cp866NameToLocale(outputName));  // the name stays as typed
  bool append = false;
  if (FileExists(path) &&
      !bar.Ask("File exist. Append/Overwrite ? (A/o)", 'A', 'O', append)) {
    return;
  }
  OutputFile output;
  const OpenMode mode = append ? OpenMode::Append : OpenMode::Overwrite;
  // Open gets the identities of the message file so that it can refuse to write over it.
  const FileIdentity dump[] = {context.file.Identity(), context.file.Origin()};
  if (ReportWriteError(!output.Open(path, mode, dump), context)) {
    return;
  }
  context.file.DropBuffer();  // what is saved is what the file holds now
  if (marked) {
    WriteMarked(view, context.settings.headerLines, context.file, output);
  } else {
    WriteMessage(view.CurrentEntry(), context.settings.headerLines, context.file, output);
  }
  // Close can fail as well; the note on a shortened file comes only after a good write.
  if (!ReportWriteError(!output.Close(), context)) ReportFileChange(context);
}

}  // namespace tamrix
