#include "msgbase/loader.h"

#include <algorithm>

#include "msgbase/index_scanner.h"
#include "msgbase/link_threads.h"
#include "msgbase/parallel_load.h"
#include "platform/usable_cores.h"

namespace tamrix {

bool LoadMessages(MessageFile& file, const Settings& settings, MessageList& messages,
                  const AbortPoll& poll) {
  const int cores = UsableCores();
  if (file.Size() > kParallelLoadBytes && cores > 1) {
    return LoadInParts(file, settings, messages, poll, std::min(cores, 16));
  }
  bool aborted = false;
  {  // the scanner's subject table goes before the links are made
    IndexScanner scanner(file, settings);
    aborted = scanner.Scan(messages, poll);
  }
  if (!aborted && messages.HasSubjectNumbers()) LinkBySubjectNumbers(messages);
  return aborted;
}

}  // namespace tamrix
