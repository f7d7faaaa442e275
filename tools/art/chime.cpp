// The start-up chime: two bell-like notes a fourth apart.
#include <algorithm>
#include <cmath>

#include "tools/art/detmath.h"
#include "tools/art/pictures.h"

namespace trufflo::art {

std::vector<std::int16_t> makeChime(std::uint32_t sampleRate) {
  struct Partial {
    double ratio;
    double amplitude;
    double decay;  // per second
  };
  struct Note {
    double start;  // seconds
    double freq;
    double gain;
  };
  // A near-harmonic bell: the fundamental rings longest, the slightly
  // stretched upper partials give the metallic shimmer and die away first.
  const Partial partials[] = {{1.0, 1.0, 4.8}, {2.0, 0.32, 8.0}, {2.76, 0.10, 11.0}, {4.07, 0.05, 16.0}};
  const Note notes[] = {{0.0, 783.99, 0.85}, {0.13, 1046.50, 1.0}};
  const double length = 0.7;
  const double attack = 0.006;
  const double release = 0.05;
  const std::size_t n = static_cast<std::size_t>(length * sampleRate);

  std::vector<double> wave(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    double v = 0.0;
    for (const Note& note : notes) {
      const double u = t - note.start;
      if (u < 0) continue;
      // Raised-cosine attack so no note starts with a click.
      const double env = u < attack ? 0.5 - 0.5 * detCos(kPi * u / attack) : 1.0;
      for (const Partial& p : partials)
        v += note.gain * env * p.amplitude * detExp(-p.decay * u) * detSin(2 * kPi * note.freq * p.ratio * u);
    }
    // Fade the tail to silence.
    const double left = length - t;
    if (left < release) v *= 0.5 - 0.5 * detCos(kPi * std::max(0.0, left) / release);
    wave[i] = v;
  }
  double peak = 0.0;
  for (double v : wave) peak = std::max(peak, std::fabs(v));
  const double scale = peak > 0 ? 0.7 * 32767.0 / peak : 0.0;
  std::vector<std::int16_t> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::int16_t>(std::floor(wave[i] * scale + 0.5));
  return out;
}

}  // namespace trufflo::art
