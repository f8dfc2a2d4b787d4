// How many processors this process may run on.
#pragma once

namespace tamrix {

// The processors in the process's affinity mask (a process started under
// taskset or in a limited container may use fewer than the machine has);
// at least 1.
int UsableCores();

}  // namespace tamrix
