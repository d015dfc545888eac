// The batch kernel for AVX-512F/DQ, eight lanes. The build compiles this unit
// with -mavx512f -mavx512dq (and -mno-fma with GCC); a build that compiles
// every source alike (the Python package's) gets the same instruction set
// from the pragma below, which GCC applies to every function of the unit.
// Elsewhere the unit has no kernel.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#if defined(__AVX512F__) && defined(__AVX512DQ__)
#define VAPOMATIC_LANE_WIDTH 8
#elif !defined(__clang__)
#pragma GCC target("avx512f,avx512dq,no-fma")
#define VAPOMATIC_LANE_WIDTH 8
#endif
#endif

#define VAPOMATIC_KERNEL_GETTER Avx512Kernel
#include "state/region_batch_kernel.hpp"
