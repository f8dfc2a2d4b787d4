// The number of messages of a dump whose shown body holds a folded
// pattern, found in one read of the file without an index: the messages
// are told apart as the loader tells them (the lead lines, then each
// separator line after a message's header block begins the next), and
// each one's shown lines are searched as MessageSearch::Scan searches
// them, a message with a page of its own (CHRS) in that page. Whole
// messages are held in a buffer of a few pieces while they are searched,
// so that a message longer than the buffer cannot be searched this way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "msgbase/message_file.h"
#include "msgbase/settings.h"
#include "platform/abort_poll.h"
#include "search/message_search.h"

namespace tamrix {

struct OnePassHits {
  enum class Outcome {
    Counted,
    Aborted,         // the poll reported an abort
    MessageTooLong,  // a message (or the lead lines) outgrew the buffer
  };
  Outcome outcome = Outcome::Counted;
  int64_t hits = 0;  // once Counted
};

// The bytes read at a time, few enough to stay in the cache while they
// are searched; the buffer grows to hold as many as the longest message
// needs, up to kOnePassPieces of them (8 MB).
inline constexpr size_t kOnePassPiece = 256 * 1024;
inline constexpr size_t kOnePassPieces = 32;

// Counts the hits of pattern (folded, suiting BatchSearch) in file read
// from its start in pieces of pieceBytes, with the settings' layout;
// kludges as for MessageSearch. poll is asked after every piece read. The
// file's read position moves.
OnePassHits CountHitsInOnePass(MessageFile& file, const Settings& settings,
                               std::string_view pattern, KludgeLines kludges,
                               const AbortPoll& poll, size_t pieceBytes = kOnePassPiece);

}  // namespace tamrix
