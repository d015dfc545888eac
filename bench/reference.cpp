// The baseline evaluation: each formula exactly as the IF97 release and the
// IAPS-85 industrial correlations write it, term by term, with std::pow for
// every power. No power is reused from one term to the next and no derivative
// shares work with another, so this is what a direct transcription costs.
//
// A term whose integer factor is zero is skipped rather than multiplied out:
// the release gives it no contribution, and skipping it keeps 0 from being
// raised to a negative power where a derivative lowers an exponent below zero.
#include "reference.hpp"

#include <cmath>

namespace vapomatic::reference {
namespace {

// One summand n * x^I * y^J, where x and y are the shifted or plain reduced variables of the
// region whose table holds it. The exponents are integers so that the tests for a vanishing
// factor, such as I * (I - 1) == 0, are exact.
struct GibbsTerm {
  int I;
  int J;
  double n;
};

// A summand in tau alone, for the ideal-gas part, whose pressure dependence is the separate
// ln(pi).
struct PowerTerm {
  int J;
  double n;
};

// Gas constant: kJ/(kg K) for the properties, J/(kg K) where a pressure in Pa
// is formed.
constexpr double kGasConstant = 0.461526;
// The same constant times 1000. Mixing the two up puts a volume or a pressure off by that factor.
constexpr double kGasConstantSi = 461.526;

// IF97 Table 34: saturation-line coefficients n1 ... n10.
constexpr double kSaturation[10] = {0.11670521452767e4,  -0.72421316703206e6, -0.17073846940092e2,
                                    0.12020824702470e5,  -0.32325550322333e7, 0.14915108613530e2,
                                    -0.48232657361591e4, 0.40511340542057e6,  -0.23855557567849,
                                    0.65017534844798e3};

// IF97 Table 1: region 2-3 boundary coefficients n1 ... n5.
constexpr double kB23[5] = {0.34805185628969e3, -0.11671859879975e1, 0.10192970039326e-2,
                            0.57254459862746e3, 0.13918839778870e2};

// IF97 Table 2: region 1, I (exponent of 7.1 - pi), J (of tau - 1.222), n.
constexpr GibbsTerm kRegion1[34] = {
    {0, -2, 0.14632971213167},        {0, -1, -0.84548187169114},
    {0, 0, -0.37563603672040e1},      {0, 1, 0.33855169168385e1},
    {0, 2, -0.95791963387872},        {0, 3, 0.15772038513228},
    {0, 4, -0.16616417199501e-1},     {0, 5, 0.81214629983568e-3},
    {1, -9, 0.28319080123804e-3},     {1, -7, -0.60706301565874e-3},
    {1, -1, -0.18990068218419e-1},    {1, 0, -0.32529748770505e-1},
    {1, 1, -0.21841717175414e-1},     {1, 3, -0.52838357969930e-4},
    {2, -3, -0.47184321073267e-3},    {2, 0, -0.30001780793026e-3},
    {2, 1, 0.47661393906987e-4},      {2, 3, -0.44141845330846e-5},
    {2, 17, -0.72694996297594e-15},   {3, -4, -0.31679644845054e-4},
    {3, 0, -0.28270797985312e-5},     {3, 6, -0.85205128120103e-9},
    {4, -5, -0.22425281908000e-5},    {4, -2, -0.65171222895601e-6},
    {4, 10, -0.14341729937924e-12},   {5, -8, -0.40516996860117e-6},
    {8, -11, -0.12734301741641e-8},   {8, -6, -0.17424871230634e-9},
    {21, -29, -0.68762131295531e-18}, {23, -31, 0.14478307828521e-19},
    {29, -38, 0.26335781662795e-22},  {30, -39, -0.11947622640071e-22},
    {31, -40, 0.18228094581404e-23},  {32, -41, -0.93537087292458e-25}};

// IF97 Table 10: region 2 ideal-gas part, J0 (exponent of tau), n0.
constexpr PowerTerm kRegion2Ideal[9] = {
    {0, -0.96927686500217e1},  {1, 0.10086655968018e2}, {-5, -0.56087911283020e-2},
    {-4, 0.71452738081455e-1}, {-3, -0.40710498223928}, {-2, 0.14240819171444e1},
    {-1, -0.43839511319450e1}, {2, -0.28408632460772},  {3, 0.21268463753307e-1}};

// IF97 Table 11: region 2 residual part, I (exponent of pi), J (of tau - 0.5), n.
constexpr GibbsTerm kRegion2Residual[43] = {
    {1, 0, -0.17731742473213e-2},   {1, 1, -0.17834862292358e-1},
    {1, 2, -0.45996013696365e-1},   {1, 3, -0.57581259083432e-1},
    {1, 6, -0.50325278727930e-1},   {2, 1, -0.33032641670203e-4},
    {2, 2, -0.18948987516315e-3},   {2, 4, -0.39392777243355e-2},
    {2, 7, -0.43797295650573e-1},   {2, 36, -0.26674547914087e-4},
    {3, 0, 0.20481737692309e-7},    {3, 1, 0.43870667284435e-6},
    {3, 3, -0.32277677238570e-4},   {3, 6, -0.15033924542148e-2},
    {3, 35, -0.40668253562649e-1},  {4, 1, -0.78847309559367e-9},
    {4, 2, 0.12790717852285e-7},    {4, 3, 0.48225372718507e-6},
    {5, 7, 0.22922076337661e-5},    {6, 3, -0.16714766451061e-10},
    {6, 16, -0.21171472321355e-2},  {6, 35, -0.23895741934104e2},
    {7, 0, -0.59059564324270e-17},  {7, 11, -0.12621808899101e-5},
    {7, 25, -0.38946842435739e-1},  {8, 8, 0.11256211360459e-10},
    {8, 36, -0.82311340897998e1},   {9, 13, 0.19809712802088e-7},
    {10, 4, 0.10406965210174e-18},  {10, 10, -0.10234747095929e-12},
    {10, 14, -0.10018179379511e-8}, {16, 29, -0.80882908646985e-10},
    {16, 50, 0.10693031879409},     {18, 57, -0.33662250574171},
    {20, 20, 0.89185845355421e-24}, {20, 35, 0.30629316876232e-12},
    {20, 48, -0.42002467698208e-5}, {21, 21, -0.59056029685639e-25},
    {22, 53, 0.37826947613457e-5},  {23, 39, -0.12768608934681e-14},
    {24, 26, 0.73087610595061e-28}, {24, 40, 0.55414715350778e-16},
    {24, 58, -0.94369707241210e-6}};

// IF97 Table 30: region 3, I (exponent of delta), J (of tau), n. The first
// entry is the coefficient of n1 ln(delta); its exponents are never read.
constexpr double kRegion3LogCoefficient = 0.10658070028513e1;
// ln(delta) is no product of powers, so its coefficient stays a scalar of its own, and the
// functions without a tau derivative start their sums from that term or its derivative. These are
// the other 39 terms; the first seven have I = 0 and drop out of the derivatives in delta.
constexpr GibbsTerm kRegion3[39] = {
    {0, 0, -0.15732845290239e2},   {0, 1, 0.20944396974307e2},    {0, 2, -0.76867707878716e1},
    {0, 7, 0.26185947787954e1},    {0, 10, -0.28080781148620e1},  {0, 12, 0.12053369696517e1},
    {0, 23, -0.84566812812502e-2}, {1, 2, -0.12654315477714e1},   {1, 6, -0.11524407806681e1},
    {1, 15, 0.88521043984318},     {1, 17, -0.64207765181607},    {2, 0, 0.38493460186671},
    {2, 2, -0.85214708824206},     {2, 6, 0.48972281541877e1},    {2, 7, -0.30502617256965e1},
    {2, 22, 0.39420536879154e-1},  {2, 26, 0.12558408424308},     {3, 0, -0.27999329698710},
    {3, 2, 0.13899799569460e1},    {3, 4, -0.20189915023570e1},   {3, 16, -0.82147637173963e-2},
    {3, 26, -0.47596035734923},    {4, 0, 0.43984074473500e-1},   {4, 2, -0.44476435428739},
    {4, 4, 0.90572070719733},      {4, 26, 0.70522450087967},     {5, 1, 0.10770512626332},
    {5, 3, -0.32913623258954},     {5, 26, -0.50871062041158},    {6, 0, -0.22175400873096e-1},
    {6, 2, 0.94260751665092e-1},   {6, 26, 0.16436278447961},     {7, 2, -0.13503372241348e-1},
    {8, 26, -0.14834345352472e-1}, {9, 2, 0.57922953628084e-3},   {9, 26, 0.32308904703711e-2},
    {10, 0, 0.80964802996215e-4},  {10, 1, -0.16557679795037e-3}, {11, 26, -0.44923899061815e-4}};

// IAPS-85 viscosity: dilute-gas H0 ... H3 and the residual rows (i of tau - 1,
// j of delta - 1, Hij).
constexpr double kViscosityDilute[4] = {1.0, 0.978197, 0.579829, -0.202354};

struct TransportTerm {
  int i;
  int j;
  double h;
};

constexpr TransportTerm kViscosityResidual[19] = {
    {0, 0, 0.5132047},  {1, 0, 0.3205656},   {4, 0, -0.7782567},  {5, 0, 0.1885447},
    {0, 1, 0.2151778},  {1, 1, 0.7317883},   {2, 1, 1.241044},    {3, 1, 1.476783},
    {0, 2, -0.2818107}, {1, 2, -1.070786},   {2, 2, -1.263184},   {0, 3, 0.1778064},
    {1, 3, 0.460504},   {2, 3, 0.2340379},   {3, 3, -0.4924179},  {0, 4, -0.0417661},
    {3, 4, 0.1600435},  {1, 5, -0.01578386}, {3, 6, -0.003629481}};

// IAPS-85 thermal conductivity: dilute-gas L0 ... L3 and the 5 x 6 residual
// table b[i][j] (i of tau - 1, j of delta - 1), zeros included.
constexpr double kConductivityDilute[4] = {1.0, 6.978267, 2.599096, -0.998254};
// Rows run over tau and columns over delta; swapping the indices would read past the five rows.
constexpr double kConductivityResidual[5][6] = {
    {1.3293046, -0.40452437, 0.2440949, 0.018660751, -0.12961068, 0.044809953},
    {1.7018363, -2.2156845, 1.6511057, -0.76736002, 0.37283344, -0.1120316},
    {5.2246158, -10.124111, 4.9874687, -0.27297694, -0.43083393, 0.13333849},
    {8.7127675, -9.5000611, 4.3786606, -0.91783782, 0, 0},
    {-1.8525999, 0.9340469, 0, 0, 0, 0}};

// ---------------------------------------------------------------- regions --

double Region1Tau(double T) { return 1386.0 / T; }
// Pressures arrive in bar while the reducing constant is in MPa, hence the factor 0.1: 30 bar
// gives 3 / 16.53 = 0.1815.
double Region1Pi(double p) { return 0.1 * p / 16.53; }
double Region2Tau(double T) { return 540.0 / T; }
double Region2Pi(double p) { return 0.1 * p; }
double Region3Tau(double T) { return 647.096 / T; }
double Region3Delta(double rho) { return rho / 322.0; }

enum class Region { One, Two, Three, None };

// Tests run in a fixed order, which settles the shared edges: a pressure exactly on the saturation
// line goes to region 1 and one exactly on the B23 line to region 2. At 700 K the B23 line lies at
// about 304.8 bar, so 300 bar is region 2 and 350 bar is region 3.
Region RegionOf(double T, double p) {
  // Both curves return -1.0 outside their temperature range. The temperature limits in the
  // conditions below keep that value from being taken for a real pressure.
  const double ps = SaturationPressure(T);
  const double pb = B23Pressure(T);
  if (T >= 273.15 && T <= 623.15 && p >= ps && p <= 1000.0) return Region::One;
  const bool belowSaturation = T >= 273.15 && T <= 623.15 && p > 0.0 && p <= ps;
  const bool belowB23 = T >= 623.15 && T <= 863.15 && p > 0.0 && p <= pb;
  const bool hotVapour = T >= 863.15 && T <= 1073.15 && p > 0.0 && p <= 1000.0;
  if (belowSaturation || belowB23 || hotVapour) return Region::Two;
  // Below 165.292 bar B23Temperature returns -1.0, so the comparison with T fails and region 3 is
  // ruled out.
  if (T >= 623.15 && T <= B23Temperature(p) && p >= pb && p <= 1000.0) return Region::Three;
  return Region::None;
}

// A function of state as the engine defines it: pick the region, then call
// that region's property function (region 3 through the density solver).
using GibbsProperty = double (*)(double, double);

// The three pointers share one type, but region1 and region2 take (T, p) while region3 takes (T,
// rho), so the compiler does not notice swapped arguments. Each call picks the region anew and, in
// region 3, solves for the density anew.
double OfState(double T, double p, GibbsProperty region1, GibbsProperty region2,
               GibbsProperty region3) {
  switch (RegionOf(T, p)) {
    case Region::One:
      return region1(T, p);
    case Region::Two:
      return region2(T, p);
    case Region::Three:
      return region3(T, Region3Density(T, p));
    case Region::None:
      break;
  }
  return -1.0;
}

// --------------------------------------------------- conductivity helpers --

struct ReducedDerivatives {
  double temperature;  // (T*/p*) (dp/dT) at constant density
  double density;      // (p*/rho*) (drho/dp) at constant temperature
};

// Both figures follow from v = R T gp / 165.3. Holding v fixed gives dp/dT = 165.3 (1386 gpt - T
// gp) / (T^2 gpp), where dtau/dT = -1386 / T^2 supplies the 1386.
ReducedDerivatives Region1Derivatives(double T, double p) {
  const double tau = 1386.0 / T;
  const double pi = p / 165.3;
  const double gp = Region1GammaPi(tau, pi);
  const double gpp = Region1GammaPiPi(tau, pi);
  const double gpt = Region1GammaPiTau(tau, pi);
  // 106986.4578 is 647.226 * 165.3, the reducing temperature times the pressure scale of pi. The
  // minus sign in the density derivative makes it positive, since gpp is negative in a stable
  // state.
  return {106986.4578 * (1386.0 * gpt - T * gp) / (221.15 * std::pow(T, 2) * gpp),
          -(22115000.0 * gpp) / (317.763 * 461.526 * T * std::pow(gp, 2))};
}

// The same derivation as for region 1 with 540 K and 10 bar as scales, so 6472.26 is 647.226 * 10.
// The ideal and residual parts are summed first because the formulas need the derivatives of the
// whole gamma.
ReducedDerivatives Region2Derivatives(double T, double p) {
  const double tau = 540.0 / T;
  const double pi = p / 10.0;
  const double gp = Region2Gamma0Pi(tau, pi) + Region2GammaRPi(tau, pi);
  const double gpp = Region2Gamma0PiPi(tau, pi) + Region2GammaRPiPi(tau, pi);
  const double gpt = Region2Gamma0PiTau(tau, pi) + Region2GammaRPiTau(tau, pi);
  return {6472.26 * (540.0 * gpt - T * gp) / (221.15 * std::pow(T, 2) * gpp),
          -(22115000.0 * gpp) / (317.763 * 461.526 * T * std::pow(gp, 2))};
}

// Takes delta as the transport formulas reduce it and turns it back into a density before forming
// region 3's own delta3. Passing delta straight on to the phi functions would shift the state by
// 317.763 / 322, about 1.3 percent.
ReducedDerivatives Region3Derivatives(double T, double delta) {
  const double rho = 317.763 * delta;
  const double tau3 = 647.096 / T;
  const double delta3 = rho / 322.0;
  const double fd = Region3PhiDelta(tau3, delta3);
  const double fdd = Region3PhiDeltaDelta(tau3, delta3);
  const double fdt = Region3PhiDeltaTau(tau3, delta3);
  // From p = rho^2 R T fd / 322: 298711.626876 is 647.226 * 461.526 and 7121030000 is 22115000 *
  // 322. The second figure is the reciprocal of dp/drho, so it grows without bound where the
  // isotherm becomes flat.
  return {298711.626876 * std::pow(rho, 2) * (fd - tau3 * fdt) / 7121030000.0,
          7121030000.0 / (rho * 317.763 * 461.526 * T * (2.0 * fd + delta3 * fdd))};
}

// Regions 1 and 2 work from the pressure, region 3 from the density that the caller already has,
// which spares a second run of the solver.
ReducedDerivatives ConductivityDerivatives(double T, double p, double delta) {
  switch (RegionOf(T, p)) {
    case Region::One:
      return Region1Derivatives(T, p);
    case Region::Two:
      return Region2Derivatives(T, p);
    case Region::Three:
      return Region3Derivatives(T, delta);
    case Region::None:
      break;
  }
  return {0.0, 0.0};
}

// The outer box of the three regions. The transport functions check it before they ask for a
// density, because the -1.0 that Density returns outside would otherwise be reduced like a real
// one.
bool InTransportRange(double T, double p) {
  return T >= 273.15 && T <= 1073.15 && p > 0.0 && p <= 1000.0;
}

}  // namespace

// ------------------------------------------------- saturation and B23 --

double SaturationPressure(double T) {
  // Keeps T at least 3 K below n[9], about 650.18 K, so the division in theta cannot meet a zero.
  if (T < 273.15 || T > 647.096) return -1.0;
  const double* n = kSaturation;
  // Indices are one below the release's numbers: n[8] is n9 and n[9] is n10. At 300 K the
  // correction adds only 0.00068 K.
  const double theta = T + n[8] / (T - n[9]);
  const double A = std::pow(theta, 2) + n[0] * theta + n[1];
  const double B = n[2] * std::pow(theta, 2) + n[3] * theta + n[4];
  const double C = n[5] * std::pow(theta, 2) + n[6] * theta + n[7];
  // The fourth power undoes the fourth root in which the saturation equation is written, and the
  // 10 turns MPa into bar. 300 K gives about 0.03537 bar.
  return 10.0 * std::pow(2.0 * C / (-B + std::pow(std::pow(B, 2) - 4.0 * A * C, 0.5)), 4);
}

// Solves the same equation the other way, first as a quadratic for theta (held in D) and then as
// one for T. 1 bar gives beta = 0.5623 and a temperature of about 372.76 K.
double SaturationTemperature(double p) {
  if (p < 0.00611213 || p > 220.64) return -1.0;
  const double* n = kSaturation;
  const double beta = std::pow(0.1 * p, 0.25);
  const double E = std::pow(beta, 2) + n[2] * beta + n[5];
  const double F = n[0] * std::pow(beta, 2) + n[3] * beta + n[6];
  const double G = n[1] * std::pow(beta, 2) + n[4] * beta + n[7];
  const double D = 2.0 * G / (-F - std::pow(std::pow(F, 2) - 4.0 * E * G, 0.5));
  // Inverts theta = T + n9 / (T - n10), which is T^2 - (n10 + D) T + n9 + n10 D = 0. The smaller
  // root is the temperature; the other lies just above n10, beyond the end of the saturation line.
  return (n[9] + D - std::pow(std::pow(n[9] + D, 2) - 4.0 * (n[8] + n[9] * D), 0.5)) * 0.5;
}

// A parabola in T that meets the saturation line at 623.15 K, at about 165.29 bar, and reaches
// 1000 bar at 863.15 K.
double B23Pressure(double T) {
  if (T < 623.15 || T > 863.15) return -1.0;
  return 10.0 * (kB23[0] + kB23[1] * T + kB23[2] * std::pow(T, 2));
}

double B23Temperature(double p) {
  if (p < 165.292 || p > 1000.0) return -1.0;
  // The parabola has its lowest point at kB23[3], about 572.5 K, and the boundary is its rising
  // branch, hence the positive root.
  return kB23[3] + std::pow((0.1 * p - kB23[4]) / kB23[2], 0.5);
}

// ------------------------------------------------------------- region 1 --

double Region1Gamma(double tau, double pi) {
  double sum = 0.0;
  for (const auto& t : kRegion1) {
    sum += t.n * std::pow(7.1 - pi, t.I) * std::pow(tau - 1.222, t.J);
  }
  return sum;
}

double Region1GammaPi(double tau, double pi) {
  double sum = 0.0;
  for (const auto& t : kRegion1) {
    if (t.I == 0) continue;
    // The minus sign comes from differentiating 7.1 - pi. It cancels in the second derivative in
    // pi and returns in the mixed one.
    sum += -t.n * t.I * std::pow(7.1 - pi, t.I - 1) * std::pow(tau - 1.222, t.J);
  }
  return sum;
}

double Region1GammaPiPi(double tau, double pi) {
  double sum = 0.0;
  for (const auto& t : kRegion1) {
    // The product is zero for I = 0 and for I = 1, which leaves 20 of the 34 terms.
    if (t.I * (t.I - 1) == 0) continue;
    sum += t.n * t.I * (t.I - 1) * std::pow(7.1 - pi, t.I - 2) * std::pow(tau - 1.222, t.J);
  }
  return sum;
}

double Region1GammaTau(double tau, double pi) {
  double sum = 0.0;
  for (const auto& t : kRegion1) {
    if (t.J == 0) continue;
    sum += t.n * std::pow(7.1 - pi, t.I) * t.J * std::pow(tau - 1.222, t.J - 1);
  }
  return sum;
}

double Region1GammaTauTau(double tau, double pi) {
  double sum = 0.0;
  for (const auto& t : kRegion1) {
    if (t.J * (t.J - 1) == 0) continue;
    // Negative exponents give a positive factor: J = -2 contributes (-2) * (-3) = 6.
    sum += t.n * std::pow(7.1 - pi, t.I) * t.J * (t.J - 1) * std::pow(tau - 1.222, t.J - 2);
  }
  return sum;
}

double Region1GammaPiTau(double tau, double pi) {
  double sum = 0.0;
  for (const auto& t : kRegion1) {
    if (t.I == 0 || t.J == 0) continue;
    sum += -t.n * t.I * std::pow(7.1 - pi, t.I - 1) * t.J * std::pow(tau - 1.222, t.J - 1);
  }
  return sum;
}

double Region1Volume(double T, double p) {
  const double tau = Region1Tau(T);
  const double pi = Region1Pi(p);
  // The 100000 turns bar into Pa, so the result is in m^3/kg. At 300 K and 30 bar, tau is 4.62, pi
  // is 0.1815 and the volume comes to about 0.001002.
  return kGasConstantSi * T * pi * Region1GammaPi(tau, pi) / (100000.0 * p);
}

double Region1InternalEnergy(double T, double p) {
  const double tau = Region1Tau(T);
  const double pi = Region1Pi(p);
  // This is h - p v: the first product is the enthalpy and R T pi gp equals p v, so the kJ gas
  // constant serves both.
  return kGasConstant * T * (tau * Region1GammaTau(tau, pi) - pi * Region1GammaPi(tau, pi));
}

double Region1Entropy(double T, double p) {
  const double tau = Region1Tau(T);
  const double pi = Region1Pi(p);
  return kGasConstant * (tau * Region1GammaTau(tau, pi) - Region1Gamma(tau, pi));
}

double Region1Enthalpy(double T, double p) {
  const double tau = Region1Tau(T);
  const double pi = Region1Pi(p);
  // T * tau is the constant 1386, so temperature acts on the enthalpy only through the derivative.
  return kGasConstant * T * tau * Region1GammaTau(tau, pi);
}

double Region1Cp(double T, double p) {
  const double tau = Region1Tau(T);
  const double pi = Region1Pi(p);
  return -kGasConstant * std::pow(tau, 2) * Region1GammaTauTau(tau, pi);
}

double Region1Cv(double T, double p) {
  const double tau = Region1Tau(T);
  const double pi = Region1Pi(p);
  const double compressibility =
      std::pow(Region1GammaPi(tau, pi) - tau * Region1GammaPiTau(tau, pi), 2) /
      Region1GammaPiPi(tau, pi);
  // gpp is negative in a stable liquid, so the added term is negative and takes cv below cp.
  return kGasConstant * (-std::pow(tau, 2) * Region1GammaTauTau(tau, pi) + compressibility);
}

// ------------------------------------------------------------- region 2 --

double Region2Gamma0(double tau, double pi) {
  // The only place where pressure enters the ideal-gas part; it needs pi > 0, which RegionOf
  // ensures for states that come through it.
  double sum = std::log(pi);
  for (const auto& t : kRegion2Ideal) sum += t.n * std::pow(tau, t.J);
  return sum;
}

double Region2Gamma0Pi(double, double pi) { return 1.0 / pi; }

double Region2Gamma0PiPi(double, double pi) { return -1.0 / std::pow(pi, 2); }

double Region2Gamma0Tau(double tau, double) {
  double sum = 0.0;
  for (const auto& t : kRegion2Ideal) {
    if (t.J == 0) continue;
    sum += t.n * t.J * std::pow(tau, t.J - 1);
  }
  return sum;
}

double Region2Gamma0TauTau(double tau, double) {
  double sum = 0.0;
  for (const auto& t : kRegion2Ideal) {
    if (t.J * (t.J - 1) == 0) continue;
    sum += t.n * t.J * (t.J - 1) * std::pow(tau, t.J - 2);
  }
  return sum;
}

// The ideal-gas part is ln(pi) plus a function of tau alone, so its mixed derivative vanishes. It
// is still called where the whole gamma is differentiated, to keep the formulas in their written
// form.
double Region2Gamma0PiTau(double, double) { return 0.0; }

double Region2GammaR(double tau, double pi) {
  double sum = 0.0;
  for (const auto& t : kRegion2Residual) {
    // Up to 1073.15 K tau stays above 0.5031, so the base tau - 0.5 is small but positive.
    sum += t.n * std::pow(pi, t.I) * std::pow(tau - 0.5, t.J);
  }
  return sum;
}

double Region2GammaRPi(double tau, double pi) {
  double sum = 0.0;
  for (const auto& t : kRegion2Residual) {
    sum += t.n * t.I * std::pow(pi, t.I - 1) * std::pow(tau - 0.5, t.J);
  }
  return sum;
}

double Region2GammaRPiPi(double tau, double pi) {
  double sum = 0.0;
  for (const auto& t : kRegion2Residual) {
    if (t.I * (t.I - 1) == 0) continue;
    sum += t.n * t.I * (t.I - 1) * std::pow(pi, t.I - 2) * std::pow(tau - 0.5, t.J);
  }
  return sum;
}

double Region2GammaRTau(double tau, double pi) {
  double sum = 0.0;
  for (const auto& t : kRegion2Residual) {
    if (t.J == 0) continue;
    sum += t.n * std::pow(pi, t.I) * t.J * std::pow(tau - 0.5, t.J - 1);
  }
  return sum;
}

double Region2GammaRTauTau(double tau, double pi) {
  double sum = 0.0;
  for (const auto& t : kRegion2Residual) {
    if (t.J * (t.J - 1) == 0) continue;
    sum += t.n * std::pow(pi, t.I) * t.J * (t.J - 1) * std::pow(tau - 0.5, t.J - 2);
  }
  return sum;
}

double Region2GammaRPiTau(double tau, double pi) {
  double sum = 0.0;
  for (const auto& t : kRegion2Residual) {
    if (t.J == 0) continue;
    sum += t.n * t.I * std::pow(pi, t.I - 1) * t.J * std::pow(tau - 0.5, t.J - 1);
  }
  return sum;
}

double Region2Volume(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const double gp = Region2Gamma0Pi(tau, pi) + Region2GammaRPi(tau, pi);
  // pi * gp is 1 plus pi times the residual derivative, so at vanishing pressure this becomes the
  // ideal-gas volume R T / p.
  return kGasConstantSi * T * pi * gp / (100000.0 * p);
}

double Region2InternalEnergy(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const double gt = Region2Gamma0Tau(tau, pi) + Region2GammaRTau(tau, pi);
  const double gp = Region2Gamma0Pi(tau, pi) + Region2GammaRPi(tau, pi);
  return kGasConstant * T * (tau * gt - pi * gp);
}

double Region2Entropy(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const double gt = Region2Gamma0Tau(tau, pi) + Region2GammaRTau(tau, pi);
  const double g = Region2Gamma0(tau, pi) + Region2GammaR(tau, pi);
  // The ln(pi) within g makes the entropy rise as the pressure falls, even where the residual part
  // has faded out.
  return kGasConstant * (tau * gt - g);
}

double Region2Enthalpy(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  return kGasConstant * T * tau * (Region2Gamma0Tau(tau, pi) + Region2GammaRTau(tau, pi));
}

double Region2Cp(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const double gtt = Region2Gamma0TauTau(tau, pi) + Region2GammaRTauTau(tau, pi);
  return -kGasConstant * std::pow(tau, 2) * gtt;
}

double Region2Cv(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const double gtt = Region2Gamma0TauTau(tau, pi) + Region2GammaRTauTau(tau, pi);
  // The general expression multiplied through by pi^2, which turns the ideal part's 1 / pi and -1
  // / pi^2 into plain ones. At vanishing pressure the quotient is 1 and cv is cp minus the gas
  // constant.
  const double numerator =
      std::pow(1.0 + pi * Region2GammaRPi(tau, pi) - tau * pi * Region2GammaRPiTau(tau, pi), 2);
  const double denominator = 1.0 - std::pow(pi, 2) * Region2GammaRPiPi(tau, pi);
  return kGasConstant * (-std::pow(tau, 2) * gtt - numerator / denominator);
}

// ------------------------------------------------------------- region 3 --

double Region3Phi(double tau, double delta) {
  // Region 3 is written in density: phi is a Helmholtz energy, and pressure is derived from it
  // instead of being an argument.
  double sum = kRegion3LogCoefficient * std::log(delta);
  for (const auto& t : kRegion3) sum += t.n * std::pow(delta, t.I) * std::pow(tau, t.J);
  return sum;
}

double Region3PhiDelta(double tau, double delta) {
  // The derivative of the logarithmic term, which the table loop does not cover. The second
  // derivative starts from its counterpart, while the tau derivatives start from zero because
  // ln(delta) does not depend on tau.
  double sum = kRegion3LogCoefficient / delta;
  for (const auto& t : kRegion3) {
    if (t.I == 0) continue;
    sum += t.n * t.I * std::pow(delta, t.I - 1) * std::pow(tau, t.J);
  }
  return sum;
}

double Region3PhiDeltaDelta(double tau, double delta) {
  double sum = -kRegion3LogCoefficient / std::pow(delta, 2);
  for (const auto& t : kRegion3) {
    if (t.I * (t.I - 1) == 0) continue;
    sum += t.n * t.I * (t.I - 1) * std::pow(delta, t.I - 2) * std::pow(tau, t.J);
  }
  return sum;
}

double Region3PhiTau(double tau, double delta) {
  double sum = 0.0;
  for (const auto& t : kRegion3) {
    if (t.J == 0) continue;
    sum += t.n * t.J * std::pow(delta, t.I) * std::pow(tau, t.J - 1);
  }
  return sum;
}

double Region3PhiTauTau(double tau, double delta) {
  double sum = 0.0;
  for (const auto& t : kRegion3) {
    if (t.J * (t.J - 1) == 0) continue;
    sum += t.n * t.J * (t.J - 1) * std::pow(delta, t.I) * std::pow(tau, t.J - 2);
  }
  return sum;
}

double Region3PhiDeltaTau(double tau, double delta) {
  double sum = 0.0;
  for (const auto& t : kRegion3) {
    if (t.I == 0 || t.J == 0) continue;
    sum += t.n * t.I * t.J * std::pow(delta, t.I - 1) * std::pow(tau, t.J - 1);
  }
  return sum;
}

double Region3InternalEnergy(double T, double rho) {
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  return kGasConstant * T * tau * Region3PhiTau(tau, delta);
}

double Region3Entropy(double T, double rho) {
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  return kGasConstant * (tau * Region3PhiTau(tau, delta) - Region3Phi(tau, delta));
}

double Region3Enthalpy(double T, double rho) {
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  // The internal energy plus p v, since delta * phi_delta equals p / (rho R T).
  return kGasConstant * T * (tau * Region3PhiTau(tau, delta) + delta * Region3PhiDelta(tau, delta));
}

double Region3Cp(double T, double rho) {
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  const double fd = Region3PhiDelta(tau, delta);
  const double numerator = std::pow(delta * fd - delta * tau * Region3PhiDeltaTau(tau, delta), 2);
  // Proportional to dp/drho at constant temperature. It approaches zero near the critical point,
  // so cp becomes very large there and rounding in the cancelling terms shows up in the result.
  const double denominator =
      2.0 * delta * fd + std::pow(delta, 2) * Region3PhiDeltaDelta(tau, delta);
  return kGasConstant *
         (-std::pow(tau, 2) * Region3PhiTauTau(tau, delta) + numerator / denominator);
}

double Region3Cv(double T, double rho) {
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  return kGasConstant * (-std::pow(tau, 2) * Region3PhiTauTau(tau, delta));
}

// Plain Newton iteration on p(rho) at fixed T, without bounds on the step. It returns the density
// in kg/m^3, or -2.0 if 1000 steps do not settle it, which tells that case apart from the -1.0 for
// a state outside the regions.
double Region3Density(double T, double p) {
  const double ps = SaturationPressure(T);
  // Starts on the vapour side only below the saturation pressure: 640 K and 200 bar lies under the
  // line at about 203 bar and begins at 100. At 650 K and 255.837 bar it begins at 600 and ends
  // near 500.
  double rho = (p < ps && T < 647.096) ? 100.0 : 600.0;
  const double tau = Region3Tau(T);
  const double scale = kGasConstantSi * T / 322.0;
  for (int step = 0; step < 1000; ++step) {
    const double delta = Region3Delta(rho);
    const double fd = Region3PhiDelta(tau, delta);
    const double fdd = Region3PhiDeltaDelta(tau, delta);
    const double pressure = fd * std::pow(rho, 2) * kGasConstantSi * T / 322.0;
    // The derivative of rho^2 * fd by the product rule; the inner 1 / 322 comes from delta = rho /
    // 322.
    const double slope = scale * (2.0 * rho * fd + std::pow(rho, 2) * fdd / 322.0);
    const double next = rho + (100000.0 * p - pressure) / slope;
    // The test is on the change in density, not on the pressure left over, so it stays equally
    // strict where the isotherm is steep or flat.
    if (std::abs(next - rho) < 5e-6) return next;
    rho = next;
  }
  return -2.0;
}

// ---------------------------------------------------- functions of state --

double Density(double T, double p) {
  switch (RegionOf(T, p)) {
    case Region::One:
      return 1.0 / Region1Volume(T, p);
    case Region::Two:
      return 1.0 / Region2Volume(T, p);
    case Region::Three:
      return Region3Density(T, p);
    case Region::None:
      break;
  }
  return -1.0;
}

double InternalEnergy(double T, double p) {
  return OfState(T, p, Region1InternalEnergy, Region2InternalEnergy, Region3InternalEnergy);
}

double Entropy(double T, double p) {
  return OfState(T, p, Region1Entropy, Region2Entropy, Region3Entropy);
}

double Enthalpy(double T, double p) {
  return OfState(T, p, Region1Enthalpy, Region2Enthalpy, Region3Enthalpy);
}

double IsobaricHeatCapacity(double T, double p) {
  return OfState(T, p, Region1Cp, Region2Cp, Region3Cp);
}

double IsochoricHeatCapacity(double T, double p) {
  return OfState(T, p, Region1Cv, Region2Cv, Region3Cv);
}

// ------------------------------------------------------------ transport --

double ViscosityRatio(double tau, double delta) {
  double dilute = 0.0;
  for (int i = 0; i < 4; ++i) dilute += kViscosityDilute[i] * std::pow(tau, i);
  // The dilute-gas factor depends on temperature only. At delta = 0 the exponential below is 1 and
  // this factor is the whole result.
  const double mu0 = 1.0 / (dilute * std::pow(tau, 0.5));
  double residual = 0.0;
  for (const auto& t : kViscosityResidual) {
    // At delta = 1 or tau = 1 the base is zero, and std::pow(0, 0) = 1 keeps the terms with
    // exponent 0 as the sum requires.
    residual += t.h * std::pow(delta - 1.0, t.j) * std::pow(tau - 1.0, t.i);
  }
  return mu0 * std::exp(delta * residual);
}

double DynamicViscosity(double T, double p) {
  if (!InTransportRange(T, p)) return -1.0;
  const double rho = Density(T, p);
  return ViscosityRatio(647.226 / T, rho / 317.763) * 0.000055071;
}

// Takes the state twice: (T, p) selects the region and its derivatives, while tau and delta,
// reduced by 647.226 K and 317.763 kg/m^3, feed the correlation. Both must describe the same
// state.
double ConductivityRatio(double T, double p, double tau, double delta) {
  double dilute = 0.0;
  for (int i = 0; i < 4; ++i) dilute += kConductivityDilute[i] * std::pow(tau, i);
  const double lambda0 = 1.0 / (dilute * std::pow(tau, 0.5));
  double residual = 0.0;
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 6; ++j) {
      residual += kConductivityResidual[i][j] * std::pow(tau - 1.0, i) * std::pow(delta - 1.0, j);
    }
  }
  const double lambda1 = std::exp(delta * residual);
  const ReducedDerivatives d = ConductivityDerivatives(T, p, delta);
  const double mu = ViscosityRatio(tau, delta);
  // The enhancement around the critical point, added to the product of the dilute and residual
  // factors. The exponential confines it: at 1073.15 K the temperature part alone is exp(-8.08),
  // about 0.0003.
  const double lambda2 = (0.0013848 / mu) * std::pow(tau * delta, -2) * std::pow(d.temperature, 2) *
                         std::pow(delta * d.density, 0.4678) * std::pow(delta, 0.5) *
                         std::exp(-18.66 * std::pow(1.0 / tau - 1.0, 2) - std::pow(delta - 1.0, 4));
  return lambda0 * lambda1 + lambda2;
}

double ThermalConductivity(double T, double p) {
  if (!InTransportRange(T, p)) return -1.0;
  const double rho = Density(T, p);
  return ConductivityRatio(T, p, 647.226 / T, rho / 317.763) * 0.4945;
}

// Ten independent calls that share nothing. At a region 3 state the density is solved eight times:
// once for each of the first six properties and once within each transport property. Reusing one
// density here would change the baseline that the engine is measured against.
StateProperties TenCallRequest(double T, double p) {
  StateProperties out{};
  out.isobaricHeatCapacity = IsobaricHeatCapacity(T, p);
  out.isochoricHeatCapacity = IsochoricHeatCapacity(T, p);
  out.density = Density(T, p);
  out.internalEnergy = InternalEnergy(T, p);
  out.enthalpy = Enthalpy(T, p);
  out.entropy = Entropy(T, p);
  out.saturationPressure = SaturationPressure(T);
  out.thermalConductivity = ThermalConductivity(T, p);
  out.saturationTemperature = SaturationTemperature(p);
  out.dynamicViscosity = DynamicViscosity(T, p);
  return out;
}

}  // namespace vapomatic::reference
