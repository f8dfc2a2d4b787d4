#include "msgbase/loader.h"

#include "msgbase/index_scanner.h"

namespace tamrix {

bool LoadMessages(MessageFile& file, const Settings& settings, MessageList& messages,
                  const AbortPoll& poll) {
  return IndexScanner(file, settings).Scan(messages, poll);
}

}  // namespace tamrix
