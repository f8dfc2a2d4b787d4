// Runs a kernel on the vector type of the chosen implementation. A kernel
// is a class whose static member template Run<V>(args...) is written once
// over the vector types of this folder (members in portable.h); Run builds
// it here once for each implementation, the AVX2 one for AVX2 and POPCNT
// alone.
#pragma once

#include <utility>

#include "platform/simd/avx2.h"
#include "platform/simd/implementation.h"
#include "platform/simd/portable.h"
#include "platform/simd/sse2.h"

// Marks Run and every function of a kernel that takes or returns a
// vector: each is built into the instance of its implementation, at every
// optimisation level, so that no vector passes between code built for
// different targets (which would not read it as it was passed).
#define TAMRIX_KERNEL [[gnu::always_inline]] inline

namespace tamrix::simd {
namespace detail {

template <typename Kernel, typename Vector, typename... Args>
decltype(auto) RunOn(Args&&... args) {
  return Kernel::template Run<Vector>(std::forward<Args>(args)...);
}

#if defined(__x86_64__)
template <typename Kernel, typename... Args>
[[gnu::target("avx2,popcnt")]] decltype(auto) RunOnAvx2(Args&&... args) {
  return Kernel::template Run<Avx2>(std::forward<Args>(args)...);
}
#endif

}  // namespace detail

template <typename Kernel, typename... Args>
decltype(auto) Run(Args&&... args) {
#if defined(__x86_64__)
  switch (Chosen()) {
    case Implementation::kAvx2:
      return detail::RunOnAvx2<Kernel>(std::forward<Args>(args)...);
    case Implementation::kSse2:
      return detail::RunOn<Kernel, Sse2>(std::forward<Args>(args)...);
    case Implementation::kPortable:
      break;
  }
#endif
  return detail::RunOn<Kernel, Portable>(std::forward<Args>(args)...);
}

}  // namespace tamrix::simd
