// Which lanes may run on this CPU.
#include "engine/lanes.hpp"

namespace vapomatic::detail {

// The features are read once; libgcc's test also asks the operating system
// whether it saves the vector registers.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

bool LanesSupported() noexcept {
  static const bool supported = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return supported;
}

bool WideLanesSupported() noexcept {
  static const bool supported = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("avx512f") != 0 &&
           __builtin_cpu_supports("avx512dq") != 0;
  }();
  return supported;
}

#else

bool LanesSupported() noexcept { return false; }
bool WideLanesSupported() noexcept { return false; }

#endif

}  // namespace vapomatic::detail
