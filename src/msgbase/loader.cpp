#include "msgbase/loader.h"

#include <algorithm>
#include <limits>

namespace tamrix {
namespace {

// Counts are made in 64 bits and stored saturated, so that no file (not
// even one of billions of empty lines) overflows them.
int32_t Saturated(int64_t count) {
  return static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
}

}  // namespace

MessageEntry ScanMessage(MessageFile& file, const Settings& settings, bool& endReached) {
  MessageEntry entry;
  entry.startPos = file.Tell();
  file.SkipLine();
  int64_t totalLines = 1;
  entry.headerPos = file.Tell();
  for (int k = 0; k <= settings.headerLines; ++k) {
    file.SkipLine();
    ++totalLines;
  }
  entry.bodyPos = file.Tell();
  int64_t n = 0;
  for (;;) {
    const int64_t p = file.Tell();
    if (file.AtEnd()) break;
    const bool separator = file.SkipLineStartingWith(settings.separator);
    ++n;
    ++totalLines;
    if (separator) {
      file.Seek(p);  // read again as the next message's separator line
      break;
    }
  }
  entry.bodyLines = Saturated(n - 2);
  entry.totalLines = Saturated(totalLines - 1);
  if (file.AtEnd()) endReached = true;
  return entry;
}

bool LoadMessages(MessageFile& file, const Settings& settings, MessageList& messages,
                  const AbortPoll& poll) {
  for (int k = 0; k < settings.leadLines; ++k) file.SkipLine();
  bool endReached = false;
  bool aborted = false;
  // A file of more messages than the list takes is indexed up to its
  // capacity; the rest is not read.
  while (!endReached && !aborted && !messages.Full()) {
    messages.Append(ScanMessage(file, settings, endReached));
    aborted = poll && poll();
  }
  return aborted;
}

}  // namespace tamrix
