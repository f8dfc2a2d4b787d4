// The vector instruction sets that the byte scans are built for, and the
// one they run on: the best that this processor has, unless the
// environment's TAMRIX_SIMD names another one it has (to run a test or a
// benchmark on each).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tamrix::simd {

// From the plainest to the best. Portable builds on every target; the
// others only for x86-64.
enum class Implementation : uint8_t { kPortable, kSse2, kAvx2 };

// "portable", "sse2", "avx2": the names TAMRIX_SIMD takes.
std::string_view NameOf(Implementation implementation);

// The implementations that this processor runs, from the plainest to the
// best; its features are read on the first call.
std::span<const Implementation> Available();

// The implementation that request names when it is among available (which
// must not be empty); the best of available for any other request: empty,
// an unknown name, or one that is not available.
Implementation Choose(std::string_view request, std::span<const Implementation> available);

// Choose(TAMRIX_SIMD, Available()), made on the first call and kept for
// the rest of the run.
Implementation Chosen();

}  // namespace tamrix::simd
