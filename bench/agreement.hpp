// Before anything is timed: the engine and the plain evaluation must give the
// same results, so that no speed is bought with a wrong value.
#pragma once

namespace vapomatic::bench {

// Largest relative difference allowed between an engine result and the plain
// evaluation of the same formula.
inline constexpr double kAgreementTolerance = 1e-13;

// Compares every timed pair at each of its inputs (and EvaluateState with the
// plain ten-call request). Prints each disagreement to stderr and aborts the
// program if there is any; returns the number of values compared otherwise.
int CheckAgreementOrAbort();

}  // namespace vapomatic::bench
