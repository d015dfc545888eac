// Several doubles side by side: the number type of the relations for many
// states at once, with the operations of numbers.hpp.
//
// A lane holds one state. Every operation works on each lane alone and is
// the same IEEE operation that the code for a double performs: +, -, *, /
// and sqrt round correctly in the vector units just as in the scalar ones,
// so a relation written once over the number type gives on every lane the
// double it gives alone, bit for bit. Fused multiply-add would round once
// where a double rounds twice: the units that include this header are
// compiled without FMA and with -ffp-contract=off. exp, log and pow have no
// correctly rounded vector form in any library: they are the engine's own
// (exponential.hpp, logarithm.hpp), written once for a double and for lanes
// (a gather where a double loads from a table), and libm's lane by lane only
// for arguments beyond their range, as for a double.
//
// Only a translation unit compiled for one instruction set includes this
// header (four lanes with AVX2, eight with AVX-512F/DQ), and its functions
// run only where the CPU has that set (lanes.hpp). Everything here is in an
// anonymous namespace, and with it every template instantiated on Lanes:
// the vector code is the unit's own and is never merged with an inline
// function of the same name from a unit of another instruction set.
#pragma once

// The unit says how many lanes it is compiled for: 4 (AVX2) or 8
// (AVX-512F/DQ).
#if !defined(VAPOMATIC_LANE_WIDTH) || (VAPOMATIC_LANE_WIDTH != 4 && VAPOMATIC_LANE_WIDTH != 8)
#error "engine/lane_type.hpp is for the units compiled for AVX2 or AVX-512"
#endif

#include <immintrin.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/exponential.hpp"
#include "engine/logarithm.hpp"
#include "engine/numbers.hpp"
#include "engine/sums.hpp"

namespace vapomatic::detail {
namespace {

#if VAPOMATIC_LANE_WIDTH == 8

inline constexpr int kLaneCount = 8;
using RawLanes = __m512d;
using RawMask = __mmask8;

inline RawLanes Splat(double x) { return _mm512_set1_pd(x); }
inline RawMask Compare(RawLanes a, RawLanes b, auto predicate) {
  return _mm512_cmp_pd_mask(a, b, decltype(predicate)::value);
}
inline RawMask MaskAnd(RawMask a, RawMask b) { return static_cast<RawMask>(a & b); }
inline RawMask MaskOr(RawMask a, RawMask b) { return static_cast<RawMask>(a | b); }
inline RawMask MaskAndNot(RawMask a, RawMask b) { return static_cast<RawMask>(a & ~b); }
inline int MaskBits(RawMask m) { return m; }
inline RawLanes Blend(RawMask m, RawLanes ifTrue, RawLanes ifFalse) {
  return _mm512_mask_blend_pd(m, ifFalse, ifTrue);
}
// (Here and below the masked forms with every lane set: GCC 12 warns of an
// uninitialized operand inside the plain ones.)
inline RawLanes RawSqrt(RawLanes x) { return _mm512_mask_sqrt_pd(x, 0xFF, x); }
inline RawLanes RawAbs(RawLanes x) { return _mm512_abs_pd(x); }
inline RawLanes RawLoad(const double* from) { return _mm512_loadu_pd(from); }
inline void RawStore(double* to, RawLanes x) { _mm512_storeu_pd(to, x); }
inline __m512i RawBits(RawLanes x) { return _mm512_castpd_si512(x); }
inline RawLanes RawDouble(__m512i bits) { return _mm512_castsi512_pd(bits); }
inline __m512i RawSplatBits(std::uint64_t c) {
  return _mm512_set1_epi64(static_cast<long long>(c));
}
template <int kShift>
inline RawLanes RawLookUp(const double* table, RawLanes z, std::uint64_t mask) {
  const __m512i bits = RawBits(z);
  const __m512i index =
      _mm512_and_si512(_mm512_mask_srli_epi64(bits, 0xFF, bits, kShift), RawSplatBits(mask));
  return _mm512_mask_i64gather_pd(_mm512_setzero_pd(), 0xFF, index, table, 8);
}
template <int kShift>
inline RawLanes RawAddShiftedBits(RawLanes t, RawLanes z) {
  const __m512i bits = RawBits(z);
  return RawDouble(_mm512_add_epi64(RawBits(t), _mm512_mask_slli_epi64(bits, 0xFF, bits, kShift)));
}
inline RawLanes RawSubtractMaskedBits(RawLanes x, RawLanes t, std::uint64_t mask) {
  return RawDouble(_mm512_sub_epi64(RawBits(x), _mm512_and_si512(RawBits(t), RawSplatBits(mask))));
}
inline __m512i RawAndBits(__m512i a, __m512i b) { return _mm512_and_si512(a, b); }
inline RawLanes RawSubtractBits(RawLanes x, std::uint64_t c) {
  return RawDouble(_mm512_sub_epi64(RawBits(x), RawSplatBits(c)));
}
inline RawLanes RawHighBitsOf(RawLanes t) {
  const __m512i bits = RawBits(t);
  return _mm512_mask_cvtepi64_pd(t, 0xFF, _mm512_mask_srai_epi64(bits, 0xFF, bits, 52));
}
// The lanes 0-3 and 4-7 of x, each as four lanes of AVX2.
inline __m256d RawQuarterPair(RawLanes x, int half) {
  return half == 0 ? _mm512_mask_extractf64x4_pd(_mm256_setzero_pd(), 0xF, x, 0)
                   : _mm512_mask_extractf64x4_pd(_mm256_setzero_pd(), 0xF, x, 1);
}
inline constexpr int kQuarters = 2;
// The empty statement of KeepInStep names a register of any of the 32.
#define VAPOMATIC_LANE_REGISTER "+v"

#else

inline constexpr int kLaneCount = 4;
using RawLanes = __m256d;
using RawMask = __m256d;

inline RawLanes Splat(double x) { return _mm256_set1_pd(x); }
inline RawMask Compare(RawLanes a, RawLanes b, auto predicate) {
  return _mm256_cmp_pd(a, b, decltype(predicate)::value);
}
inline RawMask MaskAnd(RawMask a, RawMask b) { return _mm256_and_pd(a, b); }
inline RawMask MaskOr(RawMask a, RawMask b) { return _mm256_or_pd(a, b); }
inline RawMask MaskAndNot(RawMask a, RawMask b) { return _mm256_andnot_pd(b, a); }
inline int MaskBits(RawMask m) { return _mm256_movemask_pd(m); }
inline RawLanes Blend(RawMask m, RawLanes ifTrue, RawLanes ifFalse) {
  return _mm256_blendv_pd(ifFalse, ifTrue, m);
}
inline RawLanes RawSqrt(RawLanes x) { return _mm256_sqrt_pd(x); }
inline RawLanes RawAbs(RawLanes x) { return _mm256_andnot_pd(Splat(-0.0), x); }
inline RawLanes RawLoad(const double* from) { return _mm256_loadu_pd(from); }
inline void RawStore(double* to, RawLanes x) { _mm256_storeu_pd(to, x); }
inline __m256i RawBits(RawLanes x) { return _mm256_castpd_si256(x); }
inline RawLanes RawDouble(__m256i bits) { return _mm256_castsi256_pd(bits); }
inline __m256i RawSplatBits(std::uint64_t c) {
  return _mm256_set1_epi64x(static_cast<long long>(c));
}
template <int kShift>
inline RawLanes RawLookUp(const double* table, RawLanes z, std::uint64_t mask) {
  const __m256i index = _mm256_and_si256(_mm256_srli_epi64(RawBits(z), kShift), RawSplatBits(mask));
  return _mm256_i64gather_pd(table, index, 8);
}
template <int kShift>
inline RawLanes RawAddShiftedBits(RawLanes t, RawLanes z) {
  return RawDouble(_mm256_add_epi64(RawBits(t), _mm256_slli_epi64(RawBits(z), kShift)));
}
inline RawLanes RawSubtractMaskedBits(RawLanes x, RawLanes t, std::uint64_t mask) {
  return RawDouble(_mm256_sub_epi64(RawBits(x), _mm256_and_si256(RawBits(t), RawSplatBits(mask))));
}
inline __m256i RawAndBits(__m256i a, __m256i b) { return _mm256_and_si256(a, b); }
inline RawLanes RawSubtractBits(RawLanes x, std::uint64_t c) {
  return RawDouble(_mm256_sub_epi64(RawBits(x), RawSplatBits(c)));
}
// AVX2 has no arithmetic shift of 64 bits, nor a conversion from 64-bit
// integers: biased by 2^10 the high 12 bits are a small non-negative integer,
// which the mantissa of 2^52 takes exactly.
inline RawLanes RawHighBitsOf(RawLanes t) {
  const __m256i biased =
      _mm256_srli_epi64(_mm256_add_epi64(RawBits(t), RawSplatBits(std::uint64_t{1024} << 52)), 52);
  const RawLanes asDouble = RawDouble(_mm256_or_si256(biased, RawSplatBits(0x4330000000000000)));
  return asDouble - Splat(0x1p52 + 1024.0);
}
inline __m256d RawQuarterPair(RawLanes x, int /*half*/) { return x; }
inline constexpr int kQuarters = 1;
#define VAPOMATIC_LANE_REGISTER "+x"

#endif

template <int P>
struct Predicate {
  static constexpr int value = P;
};

inline constexpr int kAllLanes = (1 << kLaneCount) - 1;

// The result of a comparison: set in a lane where it holds (NaN compares
// false, as for a double; != holds where either side is NaN, as for a double).
struct LaneMask {
  RawMask m;
};

struct Lanes {
  RawLanes v;
  Lanes() = default;
  // A constant of a relation stands for itself on every lane.
  Lanes(double x) : v(Splat(x)) {}  // NOLINT(google-explicit-constructor)
  explicit Lanes(RawLanes raw) : v(raw) {}

  friend Lanes operator+(Lanes a, Lanes b) { return Lanes(a.v + b.v); }
  friend Lanes operator-(Lanes a, Lanes b) { return Lanes(a.v - b.v); }
  friend Lanes operator*(Lanes a, Lanes b) { return Lanes(a.v * b.v); }
  friend Lanes operator/(Lanes a, Lanes b) { return Lanes(a.v / b.v); }
  friend Lanes operator-(Lanes a) { return Lanes(-a.v); }
  Lanes& operator+=(Lanes b) {
    v = v + b.v;
    return *this;
  }

  friend LaneMask operator<(Lanes a, Lanes b) {
    return {Compare(a.v, b.v, Predicate<_CMP_LT_OQ>{})};
  }
  friend LaneMask operator<=(Lanes a, Lanes b) {
    return {Compare(a.v, b.v, Predicate<_CMP_LE_OQ>{})};
  }
  friend LaneMask operator>(Lanes a, Lanes b) {
    return {Compare(a.v, b.v, Predicate<_CMP_GT_OQ>{})};
  }
  friend LaneMask operator>=(Lanes a, Lanes b) {
    return {Compare(a.v, b.v, Predicate<_CMP_GE_OQ>{})};
  }
  friend LaneMask operator==(Lanes a, Lanes b) {
    return {Compare(a.v, b.v, Predicate<_CMP_EQ_OQ>{})};
  }
  friend LaneMask operator!=(Lanes a, Lanes b) {
    return {Compare(a.v, b.v, Predicate<_CMP_NEQ_UQ>{})};
  }
};

inline LaneMask And(LaneMask a, LaneMask b) { return {MaskAnd(a.m, b.m)}; }
inline LaneMask Or(LaneMask a, LaneMask b) { return {MaskOr(a.m, b.m)}; }
// a and not b.
inline LaneMask AndNot(LaneMask a, LaneMask b) { return {MaskAndNot(a.m, b.m)}; }
// Bit k set where lane k of the mask is.
inline int Bits(LaneMask m) { return MaskBits(m.m); }
inline bool LaneSet(int bits, int k) { return ((bits >> k) & 1) != 0; }
inline bool Any(LaneMask m) { return Bits(m) != 0; }
inline bool All(LaneMask m) { return Bits(m) == kAllLanes; }
inline LaneMask NoLanes() { return Lanes(0.0) != Lanes(0.0); }

inline Lanes Select(LaneMask m, Lanes ifTrue, Lanes ifFalse) {
  return Lanes(Blend(m.m, ifTrue.v, ifFalse.v));
}

inline Lanes Sqrt(Lanes x) { return Lanes(RawSqrt(x.v)); }
inline Lanes Abs(Lanes x) { return Lanes(RawAbs(x.v)); }
inline LaneMask IsFinite(Lanes x) { return Abs(x) < Lanes(HUGE_VAL); }

inline Lanes LoadLanes(const double* from) { return Lanes(RawLoad(from)); }
inline void StoreLanes(double* to, Lanes x) { RawStore(to, x.v); }

// The doubles of the lanes, one by one.
struct LaneValues {
  alignas(64) double x[kLaneCount];
  double& operator[](int k) { return x[k]; }
  double operator[](int k) const { return x[k]; }
};
inline LaneValues ValuesOf(Lanes a) {
  LaneValues values;
  StoreLanes(values.x, a);
  return values;
}
inline Lanes LanesOf(const LaneValues& values) { return LoadLanes(values.x); }

// Lanes as rows: for every lane k, the doubles of lane k of columns[0],
// columns[1], ... stored one after another at rows[k], four columns at a
// time by a 4x4 transposition, and a last two by pairs (N % 4 is 0 or 2).
// The store of a batch's results, a state's fields side by side.
template <std::size_t N>
inline void StoreAsRows(const Lanes (&columns)[N], double* const (&rows)[kLaneCount]) {
  static_assert(N % 4 == 0 || N % 4 == 2);
  for (int half = 0; half < kQuarters; ++half) {
    double* const* row = &rows[4 * half];
    std::size_t c = 0;
    for (; c + 4 <= N; c += 4) {
      const __m256d a = RawQuarterPair(columns[c].v, half);
      const __m256d b = RawQuarterPair(columns[c + 1].v, half);
      const __m256d d = RawQuarterPair(columns[c + 2].v, half);
      const __m256d e = RawQuarterPair(columns[c + 3].v, half);
      const __m256d ab0 = _mm256_unpacklo_pd(a, b);  // a0 b0 a2 b2
      const __m256d ab1 = _mm256_unpackhi_pd(a, b);  // a1 b1 a3 b3
      const __m256d de0 = _mm256_unpacklo_pd(d, e);
      const __m256d de1 = _mm256_unpackhi_pd(d, e);
      _mm256_storeu_pd(row[0] + c, _mm256_permute2f128_pd(ab0, de0, 0x20));
      _mm256_storeu_pd(row[1] + c, _mm256_permute2f128_pd(ab1, de1, 0x20));
      _mm256_storeu_pd(row[2] + c, _mm256_permute2f128_pd(ab0, de0, 0x31));
      _mm256_storeu_pd(row[3] + c, _mm256_permute2f128_pd(ab1, de1, 0x31));
    }
    if constexpr (N % 4 == 2) {
      const __m256d a = RawQuarterPair(columns[c].v, half);
      const __m256d b = RawQuarterPair(columns[c + 1].v, half);
      const __m256d ab0 = _mm256_unpacklo_pd(a, b);
      const __m256d ab1 = _mm256_unpackhi_pd(a, b);
      _mm_storeu_pd(row[0] + c, _mm256_castpd256_pd128(ab0));
      _mm_storeu_pd(row[1] + c, _mm256_castpd256_pd128(ab1));
      _mm_storeu_pd(row[2] + c, _mm256_extractf128_pd(ab0, 1));
      _mm_storeu_pd(row[3] + c, _mm256_extractf128_pd(ab1, 1));
    }
  }
}

// The pieces of the engine's own exp, log and pow (exponential.hpp,
// logarithm.hpp), each lane as a double (numbers.hpp): the table's entry at
// bits of each lane (a gather), and integer operations on the bits.
template <int kShift>
inline Lanes LookUp(const double* table, Lanes z, std::uint64_t mask) {
  return Lanes(RawLookUp<kShift>(table, z.v, mask));
}
template <int kShift>
inline Lanes AddShiftedBits(Lanes t, Lanes z) {
  return Lanes(RawAddShiftedBits<kShift>(t.v, z.v));
}
inline Lanes SubtractMaskedBits(Lanes x, Lanes t, std::uint64_t mask) {
  return Lanes(RawSubtractMaskedBits(x.v, t.v, mask));
}
inline Lanes AndBits(Lanes x, std::uint64_t mask) {
  return Lanes(RawDouble(RawAndBits(RawBits(x.v), RawSplatBits(mask))));
}
inline Lanes SubtractBits(Lanes x, std::uint64_t c) { return Lanes(RawSubtractBits(x.v, c)); }
inline Lanes HighBitsOf(Lanes t) { return Lanes(RawHighBitsOf(t.v)); }

// The libm functions of a double, lane by lane, where the engine's own leave
// them the arguments beyond their range: the very calls of numbers.hpp.
inline Lanes LibmExp(Lanes a) {
  LaneValues values = ValuesOf(a);
  for (double& e : values.x) e = std::exp(e);
  return LanesOf(values);
}
inline Lanes LibmLog(Lanes a) {
  LaneValues values = ValuesOf(a);
  for (double& e : values.x) e = std::log(e);
  return LanesOf(values);
}
inline Lanes LibmPow(Lanes a, double y) {
  LaneValues values = ValuesOf(a);
  for (double& e : values.x) e = std::pow(e, y);
  return LanesOf(values);
}

// exp, log and pow of every lane at once: the functions of a double.
inline Lanes Exp(Lanes a) { return ExponentialOf(a); }
inline Lanes Log(Lanes a) { return LogarithmOf(a); }
inline Lanes Pow(Lanes a, double y) { return PowerOf(a, y); }

// A coefficient of a derivative sum (sums.hpp) on every lane. AVX-512 takes
// a constant as a broadcast operand of the product itself. AVX2 would
// broadcast it into a register first, an instruction more for each term:
// there the lanes of the coefficient are loaded from memory, as an operand of
// the product; the value is the same.
#if VAPOMATIC_LANE_WIDTH == 8
template <const auto& Table, std::size_t K, Derivative D>
inline Lanes TermCoefficient(Lanes /*sum*/) {
  return Lanes(kTermCoefficient<Table, K, D>);
}
#else
}  // namespace
// Outside the unit's own namespace and not const: a copy that only this unit
// could see would be known never to change, and folded back into a
// constant. Hidden, so that a position-independent build reaches it
// directly, not through the table of global addresses.
template <const auto& Table, std::size_t K, Derivative D>
[[gnu::visibility("hidden")]] alignas(32) inline double kTermCoefficientLanes[4] = {  // NOLINT
    kTermCoefficient<Table, K, D>, kTermCoefficient<Table, K, D>, kTermCoefficient<Table, K, D>,
    kTermCoefficient<Table, K, D>};
namespace {

template <const auto& Table, std::size_t K, Derivative D>
inline Lanes TermCoefficient(Lanes /*sum*/) {
  return Lanes(_mm256_load_pd(kTermCoefficientLanes<Table, K, D>));
}
#endif

// An empty statement that claims to read and write the sum: it keeps the
// additions of one row of several sums in step (sums.hpp) and emits nothing.
inline void KeepInStep(Lanes& sum) { asm volatile("" : VAPOMATIC_LANE_REGISTER(sum.v)); }

// Two groups of lanes taken as one number: every operation is the one of
// Lanes on each group, so each lane takes the steps it would take alone. An
// iteration whose steps each wait on the last (a sum adds its terms in table
// order, one after another) keeps the vector units only partly busy; the
// other group's work, independent of it, fills them.
struct LanePairMask {
  LaneMask a;
  LaneMask b;
};

struct LanePair {
  Lanes a;
  Lanes b;
  LanePair() = default;
  LanePair(double x) : a(x), b(x) {}  // NOLINT(google-explicit-constructor)
  LanePair(Lanes first, Lanes second) : a(first), b(second) {}

  friend LanePair operator+(LanePair x, LanePair y) { return {x.a + y.a, x.b + y.b}; }
  friend LanePair operator-(LanePair x, LanePair y) { return {x.a - y.a, x.b - y.b}; }
  friend LanePair operator*(LanePair x, LanePair y) { return {x.a * y.a, x.b * y.b}; }
  friend LanePair operator/(LanePair x, LanePair y) { return {x.a / y.a, x.b / y.b}; }
  friend LanePair operator-(LanePair x) { return {-x.a, -x.b}; }
  friend LanePairMask operator<(LanePair x, LanePair y) { return {x.a < y.a, x.b < y.b}; }
  friend LanePairMask operator<=(LanePair x, LanePair y) { return {x.a <= y.a, x.b <= y.b}; }
  friend LanePairMask operator>(LanePair x, LanePair y) { return {x.a > y.a, x.b > y.b}; }
  friend LanePairMask operator>=(LanePair x, LanePair y) { return {x.a >= y.a, x.b >= y.b}; }
  friend LanePairMask operator==(LanePair x, LanePair y) { return {x.a == y.a, x.b == y.b}; }
  friend LanePairMask operator!=(LanePair x, LanePair y) { return {x.a != y.a, x.b != y.b}; }
};

inline LanePairMask And(LanePairMask x, LanePairMask y) { return {And(x.a, y.a), And(x.b, y.b)}; }
inline LanePairMask Or(LanePairMask x, LanePairMask y) { return {Or(x.a, y.a), Or(x.b, y.b)}; }
inline LanePairMask AndNot(LanePairMask x, LanePairMask y) {
  return {AndNot(x.a, y.a), AndNot(x.b, y.b)};
}
inline bool Any(LanePairMask m) { return Any(m.a) || Any(m.b); }
inline bool All(LanePairMask m) { return (Bits(m.a) & Bits(m.b)) == kAllLanes; }
inline LanePair Select(LanePairMask m, LanePair ifTrue, LanePair ifFalse) {
  return {Select(m.a, ifTrue.a, ifFalse.a), Select(m.b, ifTrue.b, ifFalse.b)};
}
inline LanePair Abs(LanePair x) { return {Abs(x.a), Abs(x.b)}; }
inline LanePair Sqrt(LanePair x) { return {Sqrt(x.a), Sqrt(x.b)}; }

}  // namespace
}  // namespace vapomatic::detail
