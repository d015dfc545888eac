// The operations that the relations of the engine, the transport properties
// and the region parts take on their number type, for a double.
//
// Every relation is written once, as a template over the number type V: a
// double here, or several doubles side by side (engine/lane_type.hpp, which
// gives the same operations on lanes). Comparisons give a bool for a double
// and a mask for lanes; a relation combines them with And, Or and AndNot,
// picks with Select and asks Any or All where it may stop early, so that one
// piece of code serves both. For a double, Select(true, a, b) is a, and a
// test that All or Any answers for one value folds away.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace vapomatic::detail {

inline double Sqrt(double x) { return std::sqrt(x); }
inline double Abs(double x) { return std::fabs(x); }
inline bool IsFinite(double x) { return std::isfinite(x); }

inline double Select(bool m, double ifTrue, double ifFalse) { return m ? ifTrue : ifFalse; }
inline bool And(bool a, bool b) { return a && b; }
inline bool Or(bool a, bool b) { return a || b; }
// a and not b.
inline bool AndNot(bool a, bool b) { return a && !b; }
inline bool Any(bool m) { return m; }
inline bool All(bool m) { return m; }

// The pieces of the engine's own exp, log and pow (exponential.hpp,
// logarithm.hpp): integer operations on the bits of a double, exact, so that
// a double and the lanes (lane_type.hpp) agree whatever instructions do them.
// Beyond the range that the engine's functions serve, libm's, for a double
// and lane by lane alike.
inline double LibmExp(double x) { return std::exp(x); }
inline double LibmLog(double x) { return std::log(x); }
inline double LibmPow(double x, double y) { return std::pow(x, y); }
// table[(z's bits >> kShift) & mask].
template <int kShift>
inline double LookUp(const double* table, double z, std::uint64_t mask) {
  return table[(std::bit_cast<std::uint64_t>(z) >> kShift) & mask];
}
// The double whose bits are t's plus z's shifted up by kShift, modulo 2^64.
template <int kShift>
inline double AddShiftedBits(double t, double z) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(t) +
                               (std::bit_cast<std::uint64_t>(z) << kShift));
}
// The double whose bits are x's less (t's & mask), modulo 2^64.
inline double SubtractMaskedBits(double x, double t, std::uint64_t mask) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) -
                               (std::bit_cast<std::uint64_t>(t) & mask));
}
// The double whose bits are x's & mask.
inline double AndBits(double x, std::uint64_t mask) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) & mask);
}
// The double whose bits are x's less c, modulo 2^64.
inline double SubtractBits(double x, std::uint64_t c) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) - c);
}
// t's bits as a signed integer, shifted down by 52 (rounding down).
inline double HighBitsOf(double t) {
  return static_cast<double>(std::bit_cast<std::int64_t>(t) >> 52);
}

// Lanes keep the sums of one row in step (sums.hpp); a double needs nothing.
inline void KeepInStep(double& /*sum*/) {}

}  // namespace vapomatic::detail
