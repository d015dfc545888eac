// Regions 1, 2 and 3 on four lanes: the derivatives of region1.hpp,
// region2.hpp and region3.hpp for four states at once, and the property
// relations of those headers on lanes. Each relation here is its namesake
// there, term for term and in the same order, so that every lane equals the
// single-state value bit for bit (see lanes.hpp).
#pragma once

#include "engine/lanes.hpp"
#include "engine/region1.hpp"
#include "engine/region2.hpp"
#include "engine/region3.hpp"

#if VAPOMATIC_HAVE_LANES

#include "vapomatic/constants.hpp"

namespace vapomatic::detail {

// SaturationPressure and SaturationTemperature on lanes (saturation.cpp); named
// apart from the public functions they mirror, as are the other lane
// functions of this kind below.
VAPOMATIC_LANES_TARGET Lanes LaneSaturationPressure(Lanes T);
VAPOMATIC_LANES_TARGET Lanes LaneSaturationTemperature(Lanes p);

// B23Pressure and B23Temperature on lanes (saturation.cpp).
VAPOMATIC_LANES_TARGET Lanes LaneB23Pressure(Lanes T);
VAPOMATIC_LANES_TARGET Lanes LaneB23Temperature(Lanes p);

// RegionOf(T, p, saturationPressure) on lanes (properties.cpp): each lane
// set in at most one of the masks, none for a state of no region.
struct LaneRegions {
  LaneMask one;
  LaneMask two;
  LaneMask three;
};
VAPOMATIC_LANES_TARGET LaneRegions LaneRegionOf(Lanes T, Lanes p, Lanes saturationPressure);

// Dimensionless Gibbs energy and its partial derivatives in reduced pressure pi and inverse
// reduced temperature tau. The members hold bare derivatives, so the relations below supply the
// factors of tau and pi themselves.
struct Region1LaneDerivatives {
  Lanes gamma;
  Lanes gammaPi;
  Lanes gammaPiPi;
  Lanes gammaTau;
  Lanes gammaTauTau;
  Lanes gammaPiTau;
};

// Region1AllDerivatives and Region1PressureDerivatives on lanes (region1.cpp).
VAPOMATIC_LANES_TARGET Region1LaneDerivatives Region1AllDerivatives(Lanes tau, Lanes pi);
VAPOMATIC_LANES_TARGET Region1LaneDerivatives Region1PressureDerivatives(Lanes tau, Lanes pi);

VAPOMATIC_LANES_TARGET inline Lanes Region1Tau(Lanes T) { return Splat(1386.0) / T; }
// Takes p in bar. At 165.3 bar the product is 16.53 and pi is 1. Folding 0.1 and 16.53 into one
// constant would round differently from the single-state value.
VAPOMATIC_LANES_TARGET inline Lanes Region1Pi(Lanes p) { return Splat(0.1) * p / Splat(16.53); }

// The pressure in pi cancels the one in the divisor mathematically, but not in the arithmetic: at
// p = 0 a lane becomes 0 / 0, a NaN.
VAPOMATIC_LANES_TARGET inline Lanes Region1VolumeOf(Lanes T, Lanes p, Lanes pi, Lanes gPi) {
  return Splat(kGasConstantJoule) * T * pi * gPi / (Splat(kPascalPerBar) * p);
}
VAPOMATIC_LANES_TARGET inline Lanes Region1InternalEnergyOf(Lanes T, Lanes tau, Lanes pi,
                                                            Lanes gTau, Lanes gPi) {
  // Enthalpy less the flow work: R T tau gTau is the enthalpy, and R T pi gPi is pressure times
  // volume.
  return Splat(kGasConstant) * T * (tau * gTau - pi * gPi);
}
VAPOMATIC_LANES_TARGET inline Lanes Region1EntropyOf(Lanes tau, Lanes gTau, Lanes g) {
  return Splat(kGasConstant) * (tau * gTau - g);
}
VAPOMATIC_LANES_TARGET inline Lanes Region1EnthalpyOf(Lanes T, Lanes tau, Lanes gTau) {
  // T * tau equals 1386 only up to rounding, so putting the constant in its place could change the
  // last bits.
  return Splat(kGasConstant) * T * tau * gTau;
}
VAPOMATIC_LANES_TARGET inline Lanes Region1CpOf(Lanes tau, Lanes gTauTau) {
  return Splat(-kGasConstant) * tau * tau * gTauTau;
}
VAPOMATIC_LANES_TARGET inline Lanes Region1CvOf(Lanes tau, Lanes gTauTau, Lanes gPi, Lanes gPiTau,
                                                Lanes gPiPi) {
  const Lanes x = gPi - tau * gPiTau;
  // The first term is cp / R. The second lowers it, since gPiPi is negative for a stable liquid,
  // which keeps cv at or below cp.
  return Splat(kGasConstant) * (-tau * tau * gTauTau + x * x / gPiPi);
}

// All parameters have the same type, so a swapped pair compiles silently. The order of the second
// derivatives here differs from that of Region1CvOf; match arguments by name at each call.
VAPOMATIC_LANES_TARGET inline Lanes Region1SpeedOfSoundOf(Lanes T, Lanes tau, Lanes gPi,
                                                          Lanes gPiPi, Lanes gTauTau,
                                                          Lanes gPiTau) {
  const Lanes x = gPi - tau * gPiTau;
  return Sqrt(Splat(461.526) * T * gPi * gPi / (x * x / (tau * tau * gTauTau) - gPiPi));
}
VAPOMATIC_LANES_TARGET inline Lanes Region1ExpansionOf(Lanes T, Lanes tau, Lanes gPi,
                                                       Lanes gPiTau) {
  // Volume varies as T * gPi, and d(tau)/dT is -tau / T. The logarithmic derivative of that
  // product is therefore 1 / T less tau gPiTau / (gPi T).
  return (Splat(1.0) - tau * gPiTau / gPi) / T;
}
VAPOMATIC_LANES_TARGET inline Lanes Region1CompressibilityOf(Lanes gPi, Lanes gPiPi) {
  // The 16.53 is d(p)/d(pi) in megapascals, so the result is per megapascal although pressures
  // enter in bar. The minus sign makes it positive where gPiPi is negative.
  return -gPiPi / (Splat(16.53) * gPi);
}

struct Region2LaneDerivatives {
  Lanes gamma;
  Lanes gammaTau;
  Lanes gammaTauTau;
  // The pi derivatives hold the residual part alone, without the ideal-gas terms 1 / pi and -1 /
  // pi^2. The relations below add these back as constants, whereas gamma and its tau derivatives
  // are used as complete values.
  Lanes residualPi;
  Lanes residualPiPi;
  Lanes residualPiTau;
};

// Region2AllDerivatives and Region2PressureDerivatives on lanes (region2.cpp).
VAPOMATIC_LANES_TARGET Region2LaneDerivatives Region2AllDerivatives(Lanes tau, Lanes pi,
                                                                    Lanes logPi);
// No logPi is needed here: the logarithm of pi is a term of gamma free of tau, so it drops out of
// the tau derivatives, and the pi derivatives are residuals.
VAPOMATIC_LANES_TARGET Region2LaneDerivatives Region2PressureDerivatives(Lanes tau, Lanes pi);

VAPOMATIC_LANES_TARGET inline Lanes Region2Tau(Lanes T) { return Splat(540.0) / T; }
// Multiply, do not divide by 10: for p = 3 the product is 0.30000000000000004 and the quotient
// 0.3.
VAPOMATIC_LANES_TARGET inline Lanes Region2Pi(Lanes p) { return Splat(0.1) * p; }

// Region2LogPi lane by lane: a logarithm, and a test that lanes need not share.
VAPOMATIC_LANES_TARGET inline Lanes Region2LogPi(Lanes p, Lanes pi) {
  const auto ps = StoreLanes(p);
  auto pis = StoreLanes(pi);
  // The elements are doubles, so this calls the single-state overload and not itself. Each pis[k]
  // is read as an argument before its result overwrites it, which lets one array serve as input
  // and output.
  for (int k = 0; k < kLaneCount; ++k) pis[k] = Region2LogPi(ps[k], pis[k]);
  return LoadLanes(pis);
}

VAPOMATIC_LANES_TARGET inline Lanes Region2PiGammaPi(Lanes pi, Lanes rPi) {
  // The ideal-gas part pi * (1 / pi) is written as 1, so nothing is divided by pi and the value at
  // pi = 0 is 1 for a finite rPi.
  return Splat(1.0) + pi * rPi;
}
VAPOMATIC_LANES_TARGET inline Lanes Region2DensityOf(Lanes T, Lanes p, Lanes pi, Lanes rPi) {
  // Written out instead of inverting Region2VolumeOf, which would round once more and pass through
  // a division by zero at p = 0. Here zero pressure gives zero density.
  return Splat(kPascalPerBar) * p / (Splat(kGasConstantJoule) * T * Region2PiGammaPi(pi, rPi));
}
VAPOMATIC_LANES_TARGET inline Lanes Region2InternalEnergyOf(Lanes T, Lanes tau, Lanes pi,
                                                            Lanes gTau, Lanes rPi) {
  return Splat(kGasConstant) * T * (tau * gTau - Region2PiGammaPi(pi, rPi));
}
VAPOMATIC_LANES_TARGET inline Lanes Region2EntropyOf(Lanes tau, Lanes gTau, Lanes g) {
  return Splat(kGasConstant) * (tau * gTau - g);
}
VAPOMATIC_LANES_TARGET inline Lanes Region2EnthalpyOf(Lanes T, Lanes tau, Lanes gTau) {
  return Splat(kGasConstant) * T * tau * gTau;
}
VAPOMATIC_LANES_TARGET inline Lanes Region2CpOf(Lanes tau, Lanes gTauTau) {
  return Splat(-kGasConstant) * tau * tau * gTauTau;
}
VAPOMATIC_LANES_TARGET inline Lanes Region2CvOf(Lanes tau, Lanes pi, Lanes gTauTau, Lanes rPi,
                                                Lanes rPiTau, Lanes rPiPi) {
  const Lanes x = Splat(1.0) + pi * rPi - tau * pi * rPiTau;
  // Here pi^2 gPiPi equals pi^2 rPiPi - 1, hence the minus sign where region 1 has a plus. With
  // all residuals zero, x and the divisor are both 1 and cv is cp - R, as for an ideal gas.
  return Splat(kGasConstant) * (-tau * tau * gTauTau - x * x / (Splat(1.0) - pi * pi * rPiPi));
}

VAPOMATIC_LANES_TARGET inline Lanes Region2VolumeOf(Lanes T, Lanes p, Lanes pi, Lanes rPi) {
  return Splat(kGasConstantJoule) * T * Region2PiGammaPi(pi, rPi) / (Splat(kPascalPerBar) * p);
}
VAPOMATIC_LANES_TARGET inline Lanes Region2SpeedOfSoundOf(Lanes T, Lanes tau, Lanes pi,
                                                          Lanes gTauTau, Lanes rPi, Lanes rPiTau,
                                                          Lanes rPiPi) {
  const Lanes one = Splat(1.0);
  const Lanes piRPi = pi * rPi;
  const Lanes x = one + piRPi - tau * pi * rPiTau;
  // The square of 1 + piRPi, kept expanded because the factored form rounds differently. For piRPi
  // = -0.1 it is 1 - 0.2 + 0.01 = 0.81.
  const Lanes numerator = one + Splat(2.0) * piRPi + piRPi * piRPi;
  // gTauTau is negative, so the last term reduces the denominator. With zero residuals and tau^2
  // gTauTau = -4 it is 1 - 1/4 = 3/4, and numerator / denominator is 4/3, the ratio cp / cv.
  const Lanes denominator = (one - pi * pi * rPiPi) + x * x / (tau * tau * gTauTau);
  return Sqrt(Splat(461.526) * T * numerator / denominator);
}
VAPOMATIC_LANES_TARGET inline Lanes Region2ExpansionOf(Lanes T, Lanes tau, Lanes pi, Lanes rPi,
                                                       Lanes rPiTau) {
  const Lanes piGammaPi = Region2PiGammaPi(pi, rPi);
  // With zero residuals this is 1 / T, the ideal-gas value: 0.002 at T = 500.
  return (piGammaPi - tau * pi * rPiTau) / (piGammaPi * T);
}
VAPOMATIC_LANES_TARGET inline Lanes Region2CompressibilityOf(Lanes pi, Lanes rPi, Lanes rPiPi) {
  // Per megapascal, because pi is the pressure in megapascals. With zero residuals it is 1 / pi,
  // so 0.5 at pi = 2; pi must not be zero.
  return (Splat(1.0) - pi * pi * rPiPi) / (Region2PiGammaPi(pi, rPi) * pi);
}

// Dimensionless Helmholtz energy and its derivatives in reduced density delta and tau. Density is
// the independent variable in this region, so a state given by pressure needs its density, as from
// LaneRegion3Density, before these can be evaluated.
struct Region3LaneDerivatives {
  Lanes phi;
  Lanes phiDelta;
  Lanes phiDeltaDelta;
  Lanes phiTau;
  Lanes phiTauTau;
  Lanes phiDeltaTau;
};

// Region3AllDerivatives, Region3DensityDerivatives and
// Region3PressureDerivatives on lanes (region3.cpp).
VAPOMATIC_LANES_TARGET Region3LaneDerivatives Region3AllDerivatives(Lanes tau, Lanes delta);
VAPOMATIC_LANES_TARGET Region3LaneDerivatives Region3DensityDerivatives(Lanes tau, Lanes delta);
VAPOMATIC_LANES_TARGET Region3LaneDerivatives Region3PressureDerivatives(Lanes tau, Lanes delta);

// The density of four region 3 states, each lane as the public Region3Density gives it
// (-2 where none is found) (region3_density.cpp).
VAPOMATIC_LANES_TARGET Lanes LaneRegion3Density(Lanes T, Lanes p);

VAPOMATIC_LANES_TARGET inline Lanes Region3Tau(Lanes T) { return Splat(kCriticalTemperature) / T; }
VAPOMATIC_LANES_TARGET inline Lanes Region3Delta(Lanes rho) {
  return rho / Splat(kCriticalDensity);
}

VAPOMATIC_LANES_TARGET inline Lanes Region3InternalEnergyOf(Lanes T, Lanes tau, Lanes phiTau) {
  return Splat(kGasConstant) * T * tau * phiTau;
}
VAPOMATIC_LANES_TARGET inline Lanes Region3EntropyOf(Lanes tau, Lanes phiTau, Lanes phi) {
  return Splat(kGasConstant) * (tau * phiTau - phi);
}
VAPOMATIC_LANES_TARGET inline Lanes Region3EnthalpyOf(Lanes T, Lanes tau, Lanes delta, Lanes phiTau,
                                                      Lanes phiDelta) {
  // delta * phiDelta is pressure times volume over R T, the term by which enthalpy exceeds
  // Region3InternalEnergyOf.
  return Splat(kGasConstant) * T * (tau * phiTau + delta * phiDelta);
}
VAPOMATIC_LANES_TARGET inline Lanes Region3CpOf(Lanes tau, Lanes delta, Lanes phiTauTau,
                                                Lanes phiDelta, Lanes phiDeltaTau,
                                                Lanes phiDeltaDelta) {
  const Lanes x = delta * phiDelta - delta * tau * phiDeltaTau;
  // The first term is cv / R. The divisor is proportional to the slope of pressure against density
  // at constant temperature, which falls to zero at the critical point, so cp grows without bound
  // on approach.
  return Splat(kGasConstant) *
         (-tau * tau * phiTauTau +
          x * x / (Splat(2.0) * delta * phiDelta + delta * delta * phiDeltaDelta));
}
VAPOMATIC_LANES_TARGET inline Lanes Region3CvOf(Lanes tau, Lanes phiTauTau) {
  return Splat(kGasConstant) * (-tau * tau * phiTauTau);
}

VAPOMATIC_LANES_TARGET inline Lanes Region3SpeedOfSoundOf(Lanes T, Lanes tau, Lanes delta,
                                                          Lanes phiDelta, Lanes phiDeltaDelta,
                                                          Lanes phiTauTau, Lanes phiDeltaTau) {
  const Lanes x = delta * phiDelta - delta * tau * phiDeltaTau;
  // phiTauTau is negative in a stable state, so subtracting the quotient raises the isothermal
  // slope to the isentropic one.
  return Sqrt(Splat(461.526) * T *
              (Splat(2.0) * delta * phiDelta + delta * delta * phiDeltaDelta -
               x * x / (tau * tau * phiTauTau)));
}
VAPOMATIC_LANES_TARGET inline Lanes Region3ExpansionOf(Lanes T, Lanes tau, Lanes delta,
                                                       Lanes phiDelta, Lanes phiDeltaDelta,
                                                       Lanes phiDeltaTau) {
  // One factor of delta is already cancelled from top and bottom. For an ideal gas phiDelta = 1 /
  // delta, phiDeltaDelta = -1 / delta^2 and phiDeltaTau = 0, which leaves 1 / T.
  return (phiDelta - tau * phiDeltaTau) / (T * (Splat(2.0) * phiDelta + delta * phiDeltaDelta));
}
VAPOMATIC_LANES_TARGET inline Lanes Region3CompressibilityOf(Lanes T, Lanes rho, Lanes delta,
                                                             Lanes phiDelta, Lanes phiDeltaDelta) {
  // The derivative of pressure in pascals with respect to density at constant temperature. rho and
  // delta must describe the same state, with delta = Region3Delta(rho).
  const Lanes slope =
      Splat(461.526) * T * (Splat(2.0) * delta * phiDelta + delta * delta * phiDeltaDelta);
  // 1 / (rho * slope) is per pascal; the factor 1e6 brings it to per megapascal, the unit of the
  // region 1 and region 2 relations.
  return Splat(1e6) / (rho * slope);
}

}  // namespace vapomatic::detail

#endif  // VAPOMATIC_HAVE_LANES
