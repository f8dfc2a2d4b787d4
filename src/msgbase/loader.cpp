#include "msgbase/loader.h"

#include <algorithm>
#include <new>

#include "msgbase/index_scanner.h"
#include "msgbase/link_threads.h"
#include "msgbase/parallel_load.h"
#include "platform/usable_cores.h"

namespace tamrix {

bool LoadMessages(MessageFile& file, const Settings& settings, MessageList& messages,
                  const AbortPoll& poll) {
  const int cores = UsableCores();
  if (file.Size() > kParallelLoadBytes && cores > 1) {
    const int readError = file.ReadError();
    try {
      return LoadInParts(file, settings, messages, poll, std::min(cores, 16));
    } catch (const std::bad_alloc&) {
      // The parts took more memory than the system gives; one scan takes
      // less (what the parts held is gone by now).
      messages = MessageList();
      if (readError == 0) file.ClearReadError();
    }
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
