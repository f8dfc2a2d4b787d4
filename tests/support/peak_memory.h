// The peak memory of the running test, for tests that bound what an
// operation holds. ctest runs each test in a process of its own, so the
// figure belongs to that test.
#pragma once

#include <cstdint>

namespace tamrix::testing {

// The process's peak resident memory so far, in bytes.
uint64_t PeakMemory();

}  // namespace tamrix::testing
