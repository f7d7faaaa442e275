#pragma once
// Elementary functions built from +, -, *, / and ldexp only. The generator's
// output is committed and compared byte for byte, so it must not depend on
// the last-bit behaviour of whichever maths library the build links.
#include <cmath>

namespace trufflo::art {

inline constexpr double kPi = 3.14159265358979323846;

/// Sine of x (radians), accurate to about 1e-15 for |x| below a few thousand.
inline double detSin(double x) {
  const double twoPi = 2.0 * kPi;
  x -= twoPi * std::floor(x / twoPi + 0.5);  // now in [-pi, pi]
  if (x > kPi / 2) x = kPi - x;
  if (x < -kPi / 2) x = -kPi - x;  // now in [-pi/2, pi/2]
  const double x2 = x * x;
  double term = x;
  double sum = x;
  for (int k = 1; k <= 11; ++k) {
    term *= -x2 / static_cast<double>((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}

/// Cosine of x (radians).
inline double detCos(double x) { return detSin(x + kPi / 2); }

/// e to the power x, for x in about [-700, 700].
inline double detExp(double x) {
  const double ln2 = 0.69314718055994530942;
  const double k = std::floor(x / ln2 + 0.5);
  const double r = x - k * ln2;  // |r| <= ln2 / 2
  double term = 1.0;
  double sum = 1.0;
  for (int n = 1; n <= 18; ++n) {
    term *= r / static_cast<double>(n);
    sum += term;
  }
  return std::ldexp(sum, static_cast<int>(k));
}

/// Angle in degrees to radians.
inline double deg(double degrees) { return degrees * kPi / 180.0; }

}  // namespace trufflo::art
