// The partial derivatives as outputs by their written names: the names the
// front ends take, and the values, which are the library's.
#include "app/derivative_outputs.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "app/state_outputs.hpp"
#include "vapomatic/state.hpp"

namespace vapomatic::app {
namespace {

TEST(DerivativeOutputs, AreFoundByTheirWrittenNames) {
  const WaterState state = *StateFromTP(500.0, 50.0);
  struct Case {
    std::string_view name;
    Variable of, wrt, held;
  };
  const Case cases[] = {
      {"d(rho)/d(h)@p", Variable::Density, Variable::Enthalpy, Variable::Pressure},
      {"d(p)/d(T)@v", Variable::Pressure, Variable::Temperature, Variable::Volume},
      {" d( Rho ) / d(S) @ U ", Variable::Density, Variable::Entropy, Variable::InternalEnergy},
      {"D(g)/D(f)@T", Variable::GibbsEnergy, Variable::HelmholtzEnergy, Variable::Temperature},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StateOutput* output = FindStateOutputByAnyName(c.name);
    ASSERT_NE(output, nullptr);
    const std::optional<double> value = output->read(state);
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, *Derivative(state, c.of, c.wrt, c.held));
  }
  // The written name of a flow derivative is the state output's symbol.
  EXPECT_EQ(FindStateOutputByAnyName("d(T)/d(p)@h"), FindStateOutput("joule_thomson"));
  EXPECT_EQ(FindStateOutputByAnyName("d(rho)/d(h)@p"), FindStateOutput("density_by_enthalpy"));
  EXPECT_EQ(FindStateOutputByAnyName("d(rho)/d(h)@p")->read(state), state.densityByEnthalpy);
  EXPECT_EQ(FindDerivativeOutput("d(u)/d(T)@v")->name, "d(u)/d(T)@v");
}

TEST(DerivativeOutputs, RejectNamesOfNoDerivative) {
  for (const std::string_view name : {"d(h)/d(p)@p", "d(h)/d(h)@p", "d(x)/d(p)@T", "d(h)/d(p)",
                                      "dh/dp@T", "d(h)@T/d(p)", "", "d()/d(p)@T", "d(h)/d(p)@"}) {
    EXPECT_EQ(FindDerivativeOutput(name), nullptr) << name;
  }
}

// Where the derivative has no value the output is empty, as any property
// the state lacks.
TEST(DerivativeOutputs, AreEmptyWhereNoDerivativeExists) {
  const WaterState mixture = *StateFromTX(400.0, 0.5);
  EXPECT_FALSE(FindDerivativeOutput("d(h)/d(T)@p")->read(mixture));
  EXPECT_TRUE(FindDerivativeOutput("d(p)/d(T)@v")->read(mixture));
}

}  // namespace
}  // namespace vapomatic::app
