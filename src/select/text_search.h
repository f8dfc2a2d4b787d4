// The text search: every message body searched for a pattern, ignoring
// case, and the hits shown as the Searched selection.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "msgbase/message_entry.h"
#include "msgbase/message_file.h"
#include "select/command_context.h"
#include "select/find_folded.h"

namespace tamrix {

// A folded pattern made ready for scanning many bodies; the pattern and
// the skip table (BuildSkipTable of it) must outlive it.
class BodySearch {
 public:
  BodySearch(std::string_view pattern, const SkipTable& skipTable);

  // Clears the entry's hit group, then sets HitFlag when one of its body
  // lines (each cut to 255 characters) holds the pattern, compared as
  // FindFolded compares. Moves the file's read position. Returns whether
  // HitFlag is set.
  bool Scan(MessageEntry& entry, MessageFile& file) const;

 private:
  // The byte values that fold to one pattern byte, the first repeated to
  // fill the places left.
  using Preimage = std::array<uint8_t, 4>;

  bool RunHolds(std::string_view run) const;
  size_t FindFrom(std::string_view run, size_t from) const;

  std::string_view pattern_;
  const SkipTable& skipTable_;
  bool byRuns_ = false;    // no match can take in a line-end byte
  bool filtered_ = false;  // first_ and last_ hold the preimages
  Preimage first_{};
  Preimage last_{};
};

// BodySearch(pattern, skipTable).Scan(entry, file).
bool ScanBody(MessageEntry& entry, MessageFile& file, std::string_view pattern,
              const SkipTable& skipTable);

// The S command: prompts for a pattern and scans every message under a
// "Searching" box; with no hit (or after Esc in the box) asks whether to
// try again. Only in the full view (otherwise nothing happens). Returns
// true exactly when the Searched selection was entered: then current is its
// first hit and the view keeps searchPattern and skipTable for the
// highlighting. Otherwise the view is unchanged and the skip table released.
bool SearchCommand(const CommandContext& context);

}  // namespace tamrix
