// The text search of a batch of messages: a run of consecutive ones in one
// sequential read of the file: each body is scanned from its first line to the next
// message's separator line (the last one to the end of the file) in large
// chunks, without counting lines. The candidate filter runs over whole
// chunks, across the messages in them, so that a message without a
// candidate costs next to nothing. Only a place where the whole pattern
// matches is looked at more closely: whether it starts within the first
// 255 characters of its line, and whether its line is one the message
// shows (not the line before the separator, nor the file's last two, nor
// with kludges hidden a kludge or SEEN-BY line).
// The hits are those MessageSearch finds reading the lines one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "msgbase/message_file.h"
#include "msgbase/message_list.h"
#include "search/candidate_filter.h"
#include "search/find_folded.h"
#include "search/message_search.h"

namespace tamrix {

class BatchSearch {
 public:
  // pattern is folded; it and skipTable (BuildSkipTable of it) must
  // outlive the search.
  BatchSearch(std::string_view pattern, const SkipTable& skipTable,
              KludgeLines kludges = KludgeLines::Searched);

  // False for a pattern that may match a line-end byte: such a one is
  // searched line by line (MessageSearch), since no line holds one.
  static bool Suits(std::string_view pattern);

  // For messages first to last - 1 (in the list's file order) clears the
  // hit group and sets HitFlag exactly as MessageSearch::Scan does, and
  // returns the number of hits. stop is asked after each message, and
  // chunkStop after each chunk read within a message that began in the
  // chunk before (never for a message that fits the chunk it starts in);
  // once either returns true the scan ends (later messages keep their
  // flags). Reads file through its own chunks, and moves file's read
  // position only for a body of more lines than a count holds.
  int Scan(MessageList& messages, int first, int last, MessageFile& file,
           const std::function<bool()>& stop, const std::function<bool()>& chunkStop) const;

 private:
  class Reader;
  class Candidates;
  // Whether message index of messages holds the pattern in a shown line.
  bool Holds(const MessageList& messages, int index, Reader& reader,
             Candidates& candidates) const;
  // Whether the whole pattern matches at p (the pattern's bytes readable).
  bool MatchesAt(const char* p) const;
  // Whether the line that starts at offset is hidden with the kludges.
  static bool HiddenLineAt(Reader& reader, int64_t offset);

  std::string_view pattern_;
  MessageSearch messageSearch_;  // for the bodies whose line count is saturated
  CandidateFilter filter_;
  bool skipsKludges_;
};

}  // namespace tamrix
