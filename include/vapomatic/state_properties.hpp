// The ten outputs of the calculator at one state, computed together.
//
//   #include <vapomatic/state_properties.hpp>
//
//   const vapomatic::StateProperties s = vapomatic::EvaluateState(373.15, 1.0);
//   const double h = s.enthalpy;                            // 2675.8 kJ/kg
//   const double tsat = s.saturationTemperature;            // 372.756 K
//
// Units and ranges as in <vapomatic/functions.hpp>: a field whose function
// gives -1 at the state is -1.
#pragma once

namespace vapomatic {

// All ten outputs of one state, in the window's order. Each field equals, bit
// for bit, the function of the same name called on its own.
struct StateProperties {
  double isobaricHeatCapacity;   // kJ/(kg K)
  double isochoricHeatCapacity;  // kJ/(kg K)
  double density;                // kg/m^3
  double internalEnergy;         // kJ/kg
  double enthalpy;               // kJ/kg
  double entropy;                // kJ/(kg K)
  double saturationPressure;     // bar, at T
  double thermalConductivity;    // W/(m K)
  double saturationTemperature;  // K, at p
  double dynamicViscosity;       // Pa s
};

// One region test, one region 3 density and each derivative sum once.
StateProperties EvaluateState(double T, double p);

}  // namespace vapomatic
