// The message index built in one sequential read of the file. Line ends
// and the lines that may begin a separator are found many bytes at a
// time; while a message's header lines are in the buffer its subject is
// taken from them, so that linking needs no second read.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "msgbase/chunk_reader.h"
#include "msgbase/field_value.h"
#include "msgbase/message_file.h"
#include "msgbase/message_list.h"
#include "msgbase/message_page.h"
#include "msgbase/opening_kludges.h"
#include "msgbase/settings.h"
#include "msgbase/subject_numbers.h"
#include "platform/abort_poll.h"

namespace tamrix {

class IndexScanner {
 public:
  // The line ends of a stretch of a body, and where the count stopped.
  struct BodyCount {
    enum class Stop : uint8_t {
      Separator,  // at the next separator line
      DataEnd,    // at the end of the data
      Limit,      // at the limit the count was given, the body going on
    };
    int64_t ends = 0;
    Stop stop = Stop::DataEnd;
    int64_t at = 0;             // the offset where it stopped
    bool lastLineEnded = true;  // at the end of the data: a line end came last
    // The lines of a body counted whole: with the separator line, or the
    // last line that no line end closes.
    int64_t Lines() const;
    // Lines() as a message entry holds them (the index's count, saturated).
    int32_t BodyLines() const;
  };

  // A scan from offset from (0: the whole file); file must be open, and
  // both must outlive the scanner. Scans on several threads may read one
  // file at once.
  IndexScanner(const MessageFile& file, const Settings& settings, int64_t from = 0);

  // Skips the lead lines and appends one entry per message (at least one)
  // with the entries the line-by-line definition of the format gives, and
  // each message's subject number when its Subj line lies in its header
  // block, and the keys of its From and To values when both lines lie
  // there, and the keys of the MSGID and REPLY kludges that open its body.
  // Polls after each message and after each chunk read, so that a
  // message of any size can be aborted; returns whether a poll reported
  // an abort (the entries of the messages scanned whole stay).
  bool Scan(MessageList& messages, const AbortPoll& poll);

  // One part of the file, for a scan split over threads: the messages
  // from from (atStart: a message starts there) or else from the first
  // separator line at or after from, while they start before until (from
  // 0: the lead lines first, then at least one message, as Scan does); each
  // entry is the one the whole scan gives if that start is one of its
  // starts, except that the body of the last one is counted up to until at
  // most (see OpenEnds). Polls after each message and chunk. Returns where
  // the next message starts (at or after until), or -1 when the data ended
  // or a poll reported an abort.
  int64_t ScanPart(bool atStart, int64_t until, MessageList& messages, const AbortPoll& poll);
  // After ScanPart from the first separator: the line ends from the part's
  // start to that separator line, or to until, or to the end of the data
  // (with the separator left empty, only where it stopped).
  const BodyCount& Lead() const { return lead_; }
  // After ScanPart: when the count of the last message's body reached
  // until, the line ends up to it (its entry's count is to be made from
  // them and the Lead() of the parts after); -1 when it was counted whole.
  int64_t OpenEnds() const { return openEnds_; }
  bool Aborted() const { return aborted_; }
  // Frees the read buffer once the scan is over (no scan may follow).
  void ReleaseBuffer() { reader_.Release(); }
  // The subject values the messages' subject numbers stand for.
  const SubjectNumbers& Subjects() const { return subjects_; }

  // Bytes read so far.
  int64_t Tell() const { return reader_.Offset(p_); }

 private:
  // Appends the messages from the read position while they start before
  // until (at least one when atLeastOne); returns where the next one
  // starts, or -1 at the end of the data or after an abort.
  int64_t ScanMessages(MessageList& messages, int64_t until, bool atLeastOne);
  // A field line's first MessageFile::kMaxLine characters, copied when the
  // line does not lie whole in the chunk, with room after them for the
  // bytes that making its value reads.
  struct LineCopy {
    std::array<char, MessageFile::kMaxLine + kFieldLineSlack> bytes{};
    size_t size = 0;
  };
  // Passes over the separator line and the header block, entry's headerPos
  // set, and takes the field lines: from the chunk when they lie whole in
  // it, or else line by line.
  void ReadHeader(MessageEntry& entry);
  // The header read in the chunk without a read, when every line of it ends
  // there (far enough from its end that the bytes after a field line are
  // readable); false, and nothing moved, otherwise.
  bool HeaderInChunk(MessageEntry& entry);
  // Passes over the next line and its line end; when line is given it
  // receives the line's first MessageFile::kMaxLine characters.
  void SkipLine(LineCopy* line);
  // Header line k's field (0 for the line after the separator), or -1 for a
  // line no later pass needs.
  int FieldOfLine(int k) const { return fieldOfLine_[static_cast<size_t>(k)]; }
  // Reads into opening_ the keys and the page (none when it is the dump's)
  // of the kludge lines that open the body at the read position (the
  // position stays, the field lines stay readable).
  void ReadOpeningKludges();
  // Copies the field lines that lie in the chunk, before a read moves it.
  void KeepFieldTexts();
  // Turns the field lines into CP866 from the message's own page.
  void ConvertFieldTexts(CodePage page);
  // True at the end of the data: no next byte, or a 0x1A.
  bool AtEnd();
  // The line ends from the read position up to the next separator line
  // (the position left at its start), or up to the end of the data, or
  // up to offset limit, whichever comes first.
  BodyCount CountBody(int64_t limit);
  // True when the line that starts at p_ begins with the separator.
  bool SeparatorHere();
  // Reads the next chunk, keeping the byte before p_; false when no byte
  // was added or a poll after the read reported an abort.
  bool Refill();
  // Makes at least count bytes readable at p_ when the file has them.
  void Ensure(size_t count);

  const Settings& settings_;
  int64_t from_;
  ChunkReader reader_;
  const char* p_;         // the next byte to read
  bool ended_ = false;    // p_ is at the end of the data
  bool aborted_ = false;  // a poll reported an abort
  bool started_ = false;  // the first chunk was read (polls come after it)
  const AbortPoll* poll_ = nullptr;
  // A separator made only of bytes a line may hold, so that lines can match it.
  bool separatorCanMatch_;
  // Of each field (FieldKind - 1): its line's place in the header block, or
  // -1 when it lies beyond; the line of the message being read (a view of
  // the chunk or of the copy), when it lies in the block.
  std::array<int, 3> fieldLine_;
  std::array<int8_t, 256> fieldOfLine_;  // the reverse of fieldLine_
  std::array<std::string_view, 3> fieldText_;
  std::array<LineCopy, 3> copies_;
  SubjectNumbers subjects_;
  BodyCount lead_;
  int64_t openEnds_ = -1;
  CodePage dumpPage_;
  MessageText text_;
  std::string converted_;
  OpeningKludges opening_;  // of the message being read
};

}  // namespace tamrix
