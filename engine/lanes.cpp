// Whether the four-lane code may run on this CPU.
#include "engine/lanes.hpp"

namespace vapomatic::detail {

bool LanesSupported() noexcept {
#if VAPOMATIC_HAVE_LANES
  // The features are read once; libgcc's test also asks the operating system
  // whether it saves the AVX registers.
  static const bool supported = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return supported;
#else
  return false;
#endif
}

}  // namespace vapomatic::detail
