/*
 * Runs the engine and the reference on the same inputs and stops the program when their results
 * differ. CheckAgreementOrAbort walks the scalar pairs, then the state pairs, and feeds the
 * results to one Checker, which counts comparisons and prints each disagreement as it occurs. The
 * abort waits until all pairs are done, so one run lists every disagreement.
 */
#include "agreement.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/outputs.hpp"
#include "pairs.hpp"
#include "reference.hpp"

namespace vapomatic::bench {
namespace {

bool Agree(double fast, double reference) {
  // NaN never agrees, not even with NaN. Two zeros do, because the test below is <=. Around 1000,
  // a difference of up to about 1e-10 passes.
  if (std::isnan(fast) || std::isnan(reference)) return false;
  const double scale = std::max(std::abs(fast), std::abs(reference));
  return std::abs(fast - reference) <= kAgreementTolerance * scale;
}

class Checker {
 public:
  void Compare(const std::string& what, const Arguments& at, double fast, double reference) {
    ++compared_;
    if (Agree(fast, reference)) return;
    ++failed_;
    std::fprintf(stderr, "disagreement: %s(%.17g, %.17g): engine %.17g, reference %.17g\n",
                 what.c_str(), at.first, at.second, fast, reference);
  }

  void CompareStates(const std::string& what, const Arguments& at, const StateProperties& fast,
                     const StateProperties& reference) {
    for (const app::Output& output : app::kOutputs) {
      Compare(what + "." + std::string(output.name), at, fast.*output.field,
              reference.*output.field);
    }
  }

  int compared() const { return compared_; }
  int failed() const { return failed_; }

 private:
  int compared_ = 0;
  int failed_ = 0;
};

}  // namespace

int CheckAgreementOrAbort() {
  Checker checker;
  for (const PairedScalar& pair : ScalarPairs()) {
    if (!pair.mustAgree) continue;
    for (const Arguments& at : *pair.inputs) {
      checker.Compare(pair.name, at, pair.fast(at.first, at.second),
                      pair.reference(at.first, at.second));
    }
  }
  for (const PairedState& pair : StatePairs()) {
    for (const Arguments& at : *pair.inputs) {
      // Evaluated once per input and compared twice: with the pair's own fast function and with
      // EvaluateState.
      const StateProperties reference = pair.reference(at.first, at.second);
      checker.CompareStates(pair.name, at, pair.fast(at.first, at.second), reference);
      checker.CompareStates("EvaluateState", at, EvaluateState(at.first, at.second), reference);
    }
  }
  if (checker.failed() > 0) {
    std::fprintf(stderr, "%d of %d engine results differ from the reference by more than %g\n",
                 checker.failed(), checker.compared(), kAgreementTolerance);
    std::abort();
  }
  return checker.compared();
}

}  // namespace vapomatic::bench
