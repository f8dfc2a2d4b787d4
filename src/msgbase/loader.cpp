#include "msgbase/loader.h"

#include <algorithm>
#include <thread>

#include "msgbase/index_scanner.h"
#include "msgbase/parallel_load.h"

namespace tamrix {

bool LoadMessages(MessageFile& file, const Settings& settings, MessageList& messages,
                  const AbortPoll& poll) {
  const unsigned cores = std::thread::hardware_concurrency();
  if (file.Size() > kParallelLoadBytes && cores > 1) {
    return LoadInParts(file, settings, messages, poll, static_cast<int>(std::min(cores, 16u)));
  }
  IndexScanner scanner(file, settings);
  const bool aborted = scanner.Scan(messages, poll);
  if (scanner.ReadError() != 0) file.KeepReadError(scanner.ReadError());
  return aborted;
}

}  // namespace tamrix
