/*
 * Counts the processors in the affinity mask, falling back to hardware threads.
 */
#include "platform/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace tamrix {

int UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
  // hardware_concurrency may return 0, hence the floor.
  return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

}  // namespace tamrix
