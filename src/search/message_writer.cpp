#include "search/message_writer.h"

#include <optional>
#include <string>

#include "search/checked_pieces.h"
#include "search/image_to_dump.h"

namespace tamrix {

namespace {

// A message of this many lines or more is copied from a mapping of the
// file as far as its lines need no change; a shorter one costs little
// either way.
constexpr int32_t kMappedCopyLines = 1024;

// Copies lines from offset on, of the lines left, for as long as they are
// written out as they stand (see plain_lines.h), a piece at a time: each
// mapped and checked ahead (see checked_pieces.h) and written from the
// mapping, so that its bytes are copied once, from the file's pages into
// the output's. Moves offset and lines on past them. Stops at the first
// line that needs more (or whose bytes cannot be read now) and leaves it
// to CopyLine, and at a failed write.
void CopyPlainLines(const MessageFile& file, int64_t& offset, int32_t& lines,
                    OutputFile& output) {
  CheckedPieces pieces(file, offset, lines);
  while (const std::optional<CheckedPiece> piece = pieces.Next()) {
    if (!output.Write(piece->Bytes())) return;
    offset += static_cast<int64_t>(piece->bytes);
    lines -= static_cast<int32_t>(piece->lines);
  }
}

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
  int64_t offset = entry.startPos;
  int32_t lines = entry.TotalLines(headerLines);
  if (!convert && file.Descriptor() >= 0 && lines >= kMappedCopyLines) {
    CopyPlainLines(file, offset, lines, output);
    if (output.Failed()) return false;
  }
  file.Seek(offset);
  std::string piece;
  std::string converted;
  for (int32_t i = 0; i < lines; ++i) {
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
