/*
 * Asks getrusage for the process's own high-water mark, which Linux reports in kilobytes, and
 * scales it to bytes.
 */
#include "support/peak_memory.h"

#include <sys/resource.h>

namespace tamrix::testing {

uint64_t PeakMemory() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<uint64_t>(usage.ru_maxrss) * 1024;
}

}  // namespace tamrix::testing
