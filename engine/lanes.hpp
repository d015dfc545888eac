// Four doubles side by side, for evaluating four states at once with AVX2.
//
// A lane holds one state. Every operation works on each lane alone and is
// the same IEEE operation that the single-state code performs on a double:
// +, -, *, / and sqrt round correctly in the vector units just as in the
// scalar ones, so a formula written with the same operations in the same
// order gives the same double on every lane. Fused multiply-add would round
// once where the single-state code rounds twice, so the functions that use
// lanes are compiled for AVX2 without FMA (VAPOMATIC_LANES_TARGET), and the
// layers keep -ffp-contract=off. Logarithms, exponentials and powers have no
// correctly rounded vector form: they are taken lane by lane from the same
// libm functions as the single-state code.
//
// Only functions marked VAPOMATIC_LANES_TARGET may use lanes, and they may
// run only where the CPU has AVX2 (LanesSupported()); the rest of the library
// keeps the baseline instruction set.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VAPOMATIC_HAVE_LANES 1
#else
#define VAPOMATIC_HAVE_LANES 0
#endif

namespace vapomatic::detail {

// Whether this CPU (and its operating system) runs AVX2 code.
bool LanesSupported() noexcept;

}  // namespace vapomatic::detail

#if VAPOMATIC_HAVE_LANES

#include <immintrin.h>

#include <array>
#include <cmath>

#define VAPOMATIC_LANES_TARGET __attribute__((target("avx2,no-fma")))

namespace vapomatic::detail {

using Lanes = double __attribute__((vector_size(32)));

// The result of a comparison: all bits set in a lane where it holds, none
// where it does not (NaN compares false, as in the scalar code).
using LaneMask = Lanes;

inline constexpr int kLaneCount = 4;

VAPOMATIC_LANES_TARGET inline Lanes Splat(double x) { return _mm256_set1_pd(x); }

VAPOMATIC_LANES_TARGET inline Lanes LoadLanes(const std::array<double, kLaneCount>& x) {
  return _mm256_loadu_pd(x.data());
}

VAPOMATIC_LANES_TARGET inline Lanes LoadLanes(const double* x) { return _mm256_loadu_pd(x); }
VAPOMATIC_LANES_TARGET inline void StoreLanes(double* to, Lanes x) { _mm256_storeu_pd(to, x); }

VAPOMATIC_LANES_TARGET inline std::array<double, kLaneCount> StoreLanes(Lanes x) {
  std::array<double, kLaneCount> values;
  _mm256_storeu_pd(values.data(), x);
  return values;
}

VAPOMATIC_LANES_TARGET inline LaneMask Less(Lanes a, Lanes b) {
  return _mm256_cmp_pd(a, b, _CMP_LT_OQ);
}
VAPOMATIC_LANES_TARGET inline LaneMask LessEqual(Lanes a, Lanes b) {
  return _mm256_cmp_pd(a, b, _CMP_LE_OQ);
}
VAPOMATIC_LANES_TARGET inline LaneMask Greater(Lanes a, Lanes b) {
  return _mm256_cmp_pd(a, b, _CMP_GT_OQ);
}
VAPOMATIC_LANES_TARGET inline LaneMask GreaterEqual(Lanes a, Lanes b) {
  return _mm256_cmp_pd(a, b, _CMP_GE_OQ);
}
VAPOMATIC_LANES_TARGET inline LaneMask Equal(Lanes a, Lanes b) {
  return _mm256_cmp_pd(a, b, _CMP_EQ_OQ);
}
// !(a == b): also where either is NaN.
VAPOMATIC_LANES_TARGET inline LaneMask NotEqual(Lanes a, Lanes b) {
  return _mm256_cmp_pd(a, b, _CMP_NEQ_UQ);
}
VAPOMATIC_LANES_TARGET inline LaneMask And(LaneMask a, LaneMask b) { return _mm256_and_pd(a, b); }
VAPOMATIC_LANES_TARGET inline LaneMask Or(LaneMask a, LaneMask b) { return _mm256_or_pd(a, b); }
// a and not b.
VAPOMATIC_LANES_TARGET inline LaneMask AndNot(LaneMask a, LaneMask b) {
  return _mm256_andnot_pd(b, a);
}

// Bit k set where lane k of the mask is.
VAPOMATIC_LANES_TARGET inline int MaskBits(LaneMask m) { return _mm256_movemask_pd(m); }
inline bool LaneSet(int bits, int k) { return ((bits >> k) & 1) != 0; }
VAPOMATIC_LANES_TARGET inline bool AllLanes(LaneMask m) { return MaskBits(m) == 0xF; }
VAPOMATIC_LANES_TARGET inline bool AnyLane(LaneMask m) { return MaskBits(m) != 0; }

// ifTrue where the mask is set, ifFalse elsewhere.
VAPOMATIC_LANES_TARGET inline Lanes Select(LaneMask m, Lanes ifTrue, Lanes ifFalse) {
  return _mm256_blendv_pd(ifFalse, ifTrue, m);
}

// std::fabs: the sign bit cleared.
VAPOMATIC_LANES_TARGET inline Lanes Abs(Lanes x) { return _mm256_andnot_pd(Splat(-0.0), x); }

// std::sqrt, correctly rounded on each lane.
VAPOMATIC_LANES_TARGET inline Lanes Sqrt(Lanes x) { return _mm256_sqrt_pd(x); }

// std::isfinite: neither infinite nor NaN.
VAPOMATIC_LANES_TARGET inline LaneMask IsFinite(Lanes x) { return Less(Abs(x), Splat(HUGE_VAL)); }

// std::log lane by lane: the very call of the single-state code.
VAPOMATIC_LANES_TARGET inline Lanes LogOfLanes(Lanes x) {
  auto v = StoreLanes(x);
  for (double& e : v) e = std::log(e);
  return LoadLanes(v);
}

}  // namespace vapomatic::detail

#endif  // VAPOMATIC_HAVE_LANES
