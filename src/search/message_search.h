// The text search of one message: whether its shown body lines hold a
// folded pattern, ignoring case; what a hit is, for every search. With
// kludges hidden, a match in a kludge or SEEN-BY line is none. Reads the
// file a buffer at a time and compares only at the places CandidateFilter
// keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "msgbase/message_entry.h"
#include "msgbase/message_file.h"
#include "msgbase/message_page.h"
#include "search/candidate_filter.h"
#include "search/find_folded.h"

namespace tamrix {

// Whether a search looks into the lines hidden with the kludges.
enum class KludgeLines { Searched, Skipped };

// A folded pattern made ready for scanning many bodies; the pattern and
// the skip table (BuildSkipTable of it) must outlive it.
class MessageSearch {
 public:
  // A match counts in FindLine when it ends within a line's first columns
  // characters (at most 255), as the body shows them.
  MessageSearch(std::string_view pattern, const SkipTable& skipTable,
                KludgeLines kludges = KludgeLines::Searched,
                size_t columns = MessageFile::kMaxLine);

  // Clears the entry's hit group, then sets HitFlag when one of its body
  // lines (each cut to 255 characters) holds the pattern, compared as
  // FindFolded compares. Moves the file's read position. Returns whether
  // HitFlag is set. The lines are read through text when it is given
  // (MessageText::For the entry: a message in a page of its own).
  bool Scan(MessageEntry& entry, MessageFile& file, MessageText* text = nullptr) const;
  // Of the next lineCount lines from the file's read position, the number
  // (0-based) of the first that holds the pattern within its first columns
  // characters, as Scan compares; -1 when none does. Moves the read
  // position.
  int32_t FindLine(MessageFile& file, int32_t lineCount, MessageText* text = nullptr) const;
  // Whether a run of whole lines (each with its line end, as the image
  // holds them) holds a match as Scan counts one, for a pattern that suits
  // BatchSearch (no byte of it folds as a line end does).
  bool HoldsInLines(std::string_view run) const;

 private:
  size_t FirstShownMatch(std::string_view run) const;
  // Whether a line is looked into (read whole, or from its start).
  bool Searched(std::string_view line) const;
  size_t FindFrom(std::string_view run, size_t from) const;

  std::string_view pattern_;
  const SkipTable& skipTable_;
  bool byRuns_ = false;  // no match can take in a line-end byte
  bool skipsKludges_;
  size_t columns_;
  CandidateFilter filter_;
};

// MessageSearch(pattern, skipTable, kludges).Scan(entry, file).
bool ScanMessage(MessageEntry& entry, MessageFile& file, std::string_view pattern,
              const SkipTable& skipTable, KludgeLines kludges = KludgeLines::Searched);

}  // namespace tamrix
