// The message index built in one sequential read of the file. Line ends
// and the lines that may begin a separator are found sixteen bytes at a
// time; while a message's header lines are in the buffer its subject is
// taken from them, so that linking needs no second read.
#pragma once

#include <cstdint>
#include <string>

#include "msgbase/chunk_reader.h"
#include "msgbase/message_file.h"
#include "msgbase/message_list.h"
#include "msgbase/settings.h"
#include "msgbase/subject_numbers.h"
#include "ui/abort_poll.h"

namespace tamrix {

class IndexScanner {
 public:
  // file must be open; both must outlive the scanner.
  IndexScanner(MessageFile& file, const Settings& settings);

  // Skips the lead lines and appends one entry per message (at least one)
  // with the entries the line-by-line definition of the format gives, and
  // each message's subject number when its Subj line lies in its header
  // block, and the keys of its From and To values when both lines lie
  // there. Polls after each message and after each chunk read, so that a
  // message of any size can be aborted; returns whether a poll reported
  // an abort (the entries of the messages scanned whole stay).
  bool Scan(MessageList& messages, const AbortPoll& poll);

  // Bytes read so far.
  int64_t Tell() const { return reader_.Offset(p_); }

 private:
  // Passes over the next line and its line end; when line is given it
  // receives the line's first MessageFile::kMaxLine characters.
  void SkipLine(std::string* line);
  // Where header line k of a message (0 for the line after the separator)
  // is kept while it is read; nullptr for a line no later pass needs.
  std::string* HeaderLineText(int k);
  // True at the end of the data: no next byte, or a 0x1A.
  bool AtEnd();
  // The lines from the read position (a body's first line) up to and
  // including the next separator line, the position left at its start; or
  // up to the end of the data.
  int64_t CountBodyLines();
  // True when the line that starts at p_ begins with the separator.
  bool SeparatorHere();
  // Reads the next chunk, keeping the byte before p_; false when no byte
  // was added or a poll after the read reported an abort.
  bool Refill();
  // Makes at least count bytes readable at p_ when the file has them.
  void Ensure(size_t count);

  const Settings& settings_;
  ChunkReader reader_;
  const char* p_;         // the next byte to read
  bool ended_ = false;    // p_ is at the end of the data
  bool aborted_ = false;  // a poll reported an abort
  bool started_ = false;  // the first chunk was read (polls come after it)
  const AbortPoll* poll_ = nullptr;
  // A separator made only of bytes a line may hold, so that lines can match it.
  bool separatorCanMatch_;
  // The Subj line's place in the header block, or -1 when it lies beyond.
  int subjectLine_;
  // The From and To lines' places, or -1 when one lies beyond the block.
  int fromLine_;
  int toLine_;
  std::string line_;
  std::string fromText_;
  std::string toText_;
  SubjectNumbers subjects_;
};

}  // namespace tamrix
