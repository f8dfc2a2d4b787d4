/*
 * Finds which implementations the processor can run and settles on one of them. Both answers are
 * kept in function-local statics, so a change to TAMRIX_SIMD after the first call of Chosen has no
 * effect.
 */
#include "platform/simd/implementation.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace tamrix::simd {
namespace {

// Indexed by the enum's value, so the order must match it: kSse2 is 1 and gives "sse2".
constexpr std::array<std::string_view, 3> kNames = {"portable", "sse2", "avx2"};

// The order matters: Choose falls back to the last entry as the best one. Portable is added
// unconditionally, so the list is never empty.
std::vector<Implementation> ReadAvailable() {
  std::vector<Implementation> available = {Implementation::kPortable};
#if defined(__x86_64__)
  __builtin_cpu_init();
  available.push_back(Implementation::kSse2);  // every x86-64 processor has it
  // The AVX2 kernels count bits with POPCNT too.
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) {
    available.push_back(Implementation::kAvx2);
  }
#endif
  return available;
}

}  // namespace

std::string_view NameOf(Implementation implementation) {
  return kNames[static_cast<size_t>(implementation)];
}

std::span<const Implementation> Available() {
  static const std::vector<Implementation> available = ReadAvailable();
  return available;
}

Implementation Choose(std::string_view request, std::span<const Implementation> available) {
  const auto named = std::find_if(available.begin(), available.end(), [request](Implementation i) {
    return NameOf(i) == request;
  });
  return named != available.end() ? *named : available.back();
}

Implementation Chosen() {
  static const Implementation chosen = [] {
    const char* request = std::getenv("TAMRIX_SIMD");
    return Choose(request != nullptr ? request : "", Available());
  }();
  return chosen;
}

}  // namespace tamrix::simd
