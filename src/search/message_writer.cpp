#include "search/message_writer.h"

#include <string>

#include "search/image_to_dump.h"

namespace tamrix {

namespace {

// Copies the next line to output, piece by piece, through toDump when it is
// given; false when it could not be read whole or a write failed.
bool CopyLine(MessageFile& file, OutputFile& output, bool mustEnd, ImageToDump* toDump,
              std::string& piece, std::string& converted) {
  if (toDump != nullptr) toDump->StartLine(file.Tell());
  for (;;) {
    const MessageFile::PieceEnd end = file.ReadLinePiece(piece, kPieceBytes);
    if (toDump != nullptr) {
      converted.clear();
      toDump->Convert(piece, converted, end != MessageFile::PieceEnd::More);
    }
    if (!output.Write(toDump != nullptr ? converted : piece)) return false;
    if (end == MessageFile::PieceEnd::More) continue;
    if (end == MessageFile::PieceEnd::DataEnd && mustEnd) {
      output.Fail();
      return false;
    }
    return output.Write("\r\n");
  }
}

}  // namespace

bool WriteMessage(const MessageEntry& entry, uint8_t headerLines, MessageFile& file,
                  OutputFile& output) {
  // Lines go out in the dump's own code page.
  ImageToDump toDump;
  const bool convert = toDump.Open(file.codePage(), file.keptSeparators());
  // Every line of a message is followed by another line (the next
  // separator, or the file's last line, which no message holds), so each
  // one ends with a line end; only a message that the file's end cut short
  // inside its header lines (no body line counted) runs past the data, and
  // its missing lines are written empty, as they were counted.
  const bool mustEnd = entry.bodyLines >= -1;
  file.Seek(entry.startPos);
  std::string piece;
  std::string converted;
  for (int32_t i = 0; i < entry.TotalLines(headerLines); ++i) {
    if (!CopyLine(file, output, mustEnd, convert ? &toDump : nullptr, piece, converted)) {
      return false;
    }
  }
  return true;
}

bool WriteMarked(const ViewState& view, uint8_t headerLines, MessageFile& file,
                 OutputFile& output) {
  for (int32_t p = 0; p < view.Count() && !output.Failed(); ++p) {
    const MessageEntry& entry = view.EntryAt(p);
    if (entry.IsMarked()) WriteMessage(entry, headerLines, file, output);
  }
  return !output.Failed();
}

}  // namespace tamrix
