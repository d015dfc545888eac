// The batch kernel for AVX2, four lanes. The build compiles this unit with
// -mavx2 -mno-fma; a build that compiles every source alike (the
// Python package's) gets the same instruction set from the pragma below,
// which GCC applies to every function of the unit. Elsewhere the unit has no
// kernel.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#if defined(__AVX2__)
#define VAPOMATIC_LANE_WIDTH 4
#elif !defined(__clang__)
#pragma GCC target("avx2,no-fma")
#define VAPOMATIC_LANE_WIDTH 4
#endif
#endif

#define VAPOMATIC_KERNEL_GETTER Avx2Kernel
#include "state/region_batch_kernel.hpp"
