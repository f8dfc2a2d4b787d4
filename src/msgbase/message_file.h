// The message file, read by lines as DOS text: a line ends at CR (an LF
// right after it belongs to the line end) or at a lone LF, and a 0x1A byte
// ends the file. Reads go through a large buffer; offsets are 64-bit.
//
// A read that fails ends the data where it failed, as the end of the file
// does, and is kept as the read error. Neither the end nor a failure is
// remembered as the file's state: the next read that needs bytes from the
// source asks it again, so a file that grows back (or a fault that passes)
// is read again.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "msgbase/byte_source.h"
#include "platform/code_page.h"
#include "platform/file_identity.h"
#include "platform/kept_separators.h"
#include "platform/page_buffer.h"
#include "platform/prepared_dump.h"
#include "platform/result.h"

namespace tamrix {

class MessageFile {
 public:
  MessageFile() = default;
  ~MessageFile();
  MessageFile(const MessageFile&) = delete;
  MessageFile& operator=(const MessageFile&) = delete;

  // Opens a regular file read-only; an error for anything else (missing,
  // a directory, a FIFO, no access); never waits for a FIFO's writer.
  Result<void> Open(const std::string& path);
  // Reads a prepared dump's image, knowing what it is an image of: the
  // named file, the page the dump is written in, its kept separators.
  Result<void> Open(PreparedDump dump);
  // Reads from source instead, a file with no identity on disk.
  void Open(std::unique_ptr<ByteSource> source);
  void Close();
  bool IsOpen() const { return source_ != nullptr; }

  static constexpr size_t kMaxLine = 255;
  static constexpr size_t kBufferSize = 128 * 1024;

  // The next line, cut to kMaxLine characters (the rest of the line
  // skipped), its line end consumed; empty at the end of the file.
  std::string ReadLine();
  // The same into a caller's string (its capacity is reused).
  void ReadLine(std::string& line);
  // The next line whole, however long; its line end consumed.
  void ReadWholeLine(std::string& line);
  // How a piece of a line read by ReadLinePiece stops.
  enum class PieceEnd {
    More,     // maxBytes taken; the line goes on
    LineEnd,  // the line ended here, its line end consumed
    DataEnd,  // the data ended (the file's end, a 0x1A or a failed read)
  };
  // The next at most maxBytes bytes of the current line, however long it
  // is, so that a line of any length is copied in bounded memory; repeated
  // calls give the rest of it. Every byte comes as ReadWholeLine gives it.
  PieceEnd ReadLinePiece(std::string& piece, size_t maxBytes);
  // Passes over the next line and its line end.
  void SkipLine();
  // Passes over the next line and returns whether the line that ReadLine
  // would return begins with prefix (a shorter line does not).
  bool SkipLineStartingWith(std::string_view prefix);
  // The next lines that lie whole in the buffer, read without a copy: at
  // most maxLines of them from the read position, each with its line end,
  // as one view into the buffer (valid until the next read or Seek); lines
  // is set to their number. A 0x1A ends the run: a line it cuts short
  // counts (its end not consumed, as ReadLine leaves it). The lines are
  // whole, not cut to kMaxLine. None (an empty view) at the end of the file
  // or when the next line reaches the buffer's end: ReadLine reads that one.
  std::string_view ReadBufferedLines(int32_t maxLines, int32_t& lines);
  // Passes over the next count lines (fewer when the data ends first),
  // whole runs of buffered lines at a time; the number passed over.
  int64_t SkipLines(int64_t count);
  // Offset of the next byte ReadLine would read.
  int64_t Tell() const { return position_; }
  // Sets the read position to an offset obtained from Tell.
  void Seek(int64_t offset);
  // Forgets the buffered bytes, so that the next read takes the file's
  // bytes as they are now (after the file has changed).
  void DropBuffer() { bufferLength_ = 0; }
  // True when there is no next byte (a read of it failed, or the file
  // ends) or the next byte is 0x1A.
  bool AtEnd();
  // errno of the first read that failed since the file was opened or the
  // error cleared, whoever read: the file's own reads, and every ReadAt on
  // any thread; 0 when none did.
  int ReadError() const { return readError_.load(std::memory_order_relaxed); }
  void ClearReadError() { readError_.store(0, std::memory_order_relaxed); }

  // Reads up to size bytes at offset straight from the source, past the
  // read buffer, for a scan with a buffer of its own. Changes nothing of
  // the file's state but the read error a failure is kept as, so scans on
  // several threads may read at once.
  ReadResult ReadAt(int64_t offset, char* into, size_t size) const;
  // The source's size now; -1 when it cannot tell.
  int64_t Size() const { return source_ ? source_->Size() : -1; }
  // The descriptor ReadAt reads from, for a copy the kernel makes; -1 when
  // the bytes come from no open file.
  int Descriptor() const { return source_ ? source_->Descriptor() : -1; }
  // All the bytes, when the source holds them in memory, for a scan to read
  // in place instead of through ReadAt; empty otherwise.
  std::string_view Held() const { return source_ ? source_->Held() : std::string_view(); }

  // The file's identity, to recognise it under another name.
  FileIdentity Identity() const { return identity_; }
  // The file the user named, when what is read is a converted copy of it
  // (the file's own identity otherwise): no more to be written than the copy.
  FileIdentity Origin() const { return origin_ ? *origin_ : Identity(); }
  // The code page the dump is written in; what is read here is CP866
  // (converted from that page when it is another).
  CodePage codePage() const { return codePage_; }
  // The lines of the converted dump that hold its separator unconverted.
  const KeptSeparators& keptSeparators() const { return keptSeparators_; }
  // Number of reads made from the disk (for tests of the buffer).
  uint64_t DiskReads() const { return diskReads_; }

 private:
  // Reads from the file opened, with its identity; closed for an error.
  Result<void> OpenFile(Result<std::unique_ptr<FileSource>> file);
  // Keeps error (an errno, 0 for none) unless a read error is kept already.
  void KeepReadError(int error) const;
  // Reads the line at position_ into line (when given), keeping at most
  // limit characters, and consumes its line end.
  void Scan(std::string* line, size_t limit);
  // Consumes the line end byte at position_ (a CR with the LF after it;
  // a 0x1A stays). keepFrom as for Fill.
  void ConsumeLineEnd(int64_t keepFrom);
  // Makes position_ lie inside the buffer; false at the end of the file or
  // when the read failed (then kept in readError_). Bytes from keepFrom on
  // that are buffered already stay buffered, so a Seek back to the start of
  // a line that crossed a refill needs no read.
  bool Fill(int64_t keepFrom);
  // True when position_ lies inside the buffer.
  bool Buffered() const {
    return position_ >= bufferStart_ &&
           static_cast<uint64_t>(position_ - bufferStart_) < bufferLength_;
  }

  std::unique_ptr<ByteSource> source_;
  FileIdentity identity_;
  int64_t position_ = 0;
  int64_t bufferStart_ = 0;  // file offset of buffer_[0]
  PageBuffer buffer_;        // filled from offsets with the same place within a page
  size_t bufferLength_ = 0;
  uint64_t diskReads_ = 0;
  mutable std::atomic<int> readError_{0};
  std::optional<FileIdentity> origin_;
  CodePage codePage_ = CodePage::Cp866;
  KeptSeparators keptSeparators_;
  std::string prefix_;  // the start of the line SkipLineStartingWith read
};

}  // namespace tamrix
