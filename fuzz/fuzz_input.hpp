// Turning fuzz bytes into the doubles that the property functions take.
//
// Raw bit patterns alone reach NaN, infinities, subnormals and huge values,
// but almost never a state inside the served range or one a few ulps from a
// range limit. So each double is drawn in one of four ways, chosen by a tag
// byte: its raw 8 bytes; a notable value (a range limit, zero, an infinity,
// the smallest subnormal, ...) moved by a few ulps; a point spread evenly
// over a window that covers the served range; or a point spread evenly over
// the decades of a logarithmic scale (tiny pressures). Missing bytes read as
// zero, so every input decodes.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vapomatic::fuzz {

// The arguments of the call under test, printed when a check fails.
struct Arguments {
  double first = 0.0;
  double second = 0.0;
  bool given = false;
};

inline Arguments& CurrentArguments() {
  static Arguments arguments;
  return arguments;
}

// Names the failed check and the arguments, then stops the run with a trap,
// which libFuzzer reports as a crash and keeps the input of.
[[noreturn]] inline void Violation(const char* check) {
  const Arguments& a = CurrentArguments();
  if (a.given) {
    std::fprintf(stderr, "violated: %s, arguments %.17g, %.17g\n", check, a.first, a.second);
  } else {
    std::fprintf(stderr, "violated: %s\n", check);
  }
  __builtin_trap();
}

// The same for a check of one function's result.
[[noreturn]] inline void Violation(const char* function, const char* check, double result) {
  const Arguments& a = CurrentArguments();
  std::fprintf(stderr, "violated: %s: %s: %.17g at arguments %.17g, %.17g\n", function, check,
               result, a.first, a.second);
  __builtin_trap();
}

inline void Require(bool holds, const char* check) {
  if (!holds) Violation(check);
}

// Same bits: the comparison that tells -0 from 0 and compares NaNs.
inline bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Range limits of the engine in K and bar, and values that stress the
// arithmetic. Each is taken as is or moved by up to 4 ulps either way.
inline constexpr std::array<double, 28> kNotableValues = {
    0.0,
    -0.0,
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(),
    1e-300,
    1e-150,
    273.15,
    623.15,
    623.15035,
    647.096,
    863.15,
    1073.15,
    0.00611213,
    165.291643,
    165.292,
    220.64,
    1000.0,
    1.0,
    100.0,
    322.0,
    647.226,
    -1.0,
};

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }

  template <typename Unsigned>
  Unsigned Bits() {
    Unsigned value = 0;
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
      value = static_cast<Unsigned>(value << 8 | Byte());
    }
    return value;
  }

  // A double in [low, high] for the window draw; [lowDecade, highDecade]
  // bounds the logarithmic draw (powers of ten).
  double Double(double low, double high, double lowDecade, double highDecade) {
    switch (Byte() % 4) {
      case 0:
        return std::bit_cast<double>(Bits<std::uint64_t>());
      case 1:
        return Notable();
      case 2:
        return low + (high - low) * Fraction();
      default:
        return std::pow(10.0, lowDecade + (highDecade - lowDecade) * Fraction());
    }
  }

  // A value moved by a few ulps from base (the ties of the range tests).
  double Nudged(double base) {
    const int ulps = static_cast<int>(Byte() % 9) - 4;
    const double toward = ulps < 0 ? -std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::infinity();
    for (int i = 0; i < std::abs(ulps); ++i) base = std::nextafter(base, toward);
    return base;
  }

 private:
  double Notable() { return Nudged(kNotableValues[Byte() % kNotableValues.size()]); }

  // Uniform in [0, 1], both ends included.
  double Fraction() {
    return static_cast<double>(Bits<std::uint32_t>()) /
           static_cast<double>(std::numeric_limits<std::uint32_t>::max());
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace vapomatic::fuzz
