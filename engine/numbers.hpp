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

#include <cmath>

namespace vapomatic::detail {

inline double Sqrt(double x) { return std::sqrt(x); }
inline double Abs(double x) { return std::fabs(x); }
inline double Log(double x) { return std::log(x); }
inline double Exp(double x) { return std::exp(x); }
inline double Pow(double x, double y) { return std::pow(x, y); }
inline bool IsFinite(double x) { return std::isfinite(x); }

inline double Select(bool m, double ifTrue, double ifFalse) { return m ? ifTrue : ifFalse; }
inline bool And(bool a, bool b) { return a && b; }
inline bool Or(bool a, bool b) { return a || b; }
// a and not b.
inline bool AndNot(bool a, bool b) { return a && !b; }
inline bool Any(bool m) { return m; }
inline bool All(bool m) { return m; }

// Lanes keep the sums of one row in step (sums.hpp); a double needs nothing.
inline void KeepInStep(double& /*sum*/) {}

}  // namespace vapomatic::detail
