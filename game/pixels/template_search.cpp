#include "game/pixels/template_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(_M_X64)
#define TRUFFLO_SEARCH_X86 1
#include <immintrin.h>
#endif

// The result of a search depends only on which candidates match, never on
// the order in which pixels are compared; the search uses that freedom.
//
// Exact search (no mismatch allowed). Candidates are screened a whole row at
// a time against a few template pixels chosen to be far apart in colour: in
// any patch of one colour at most one of them can pass, so flat areas, the
// bane of a row-by-row compare, are rejected at once. A screen tests 64
// bytes per step against the pixel's three windows repeated along the row
// and leaves one bit per byte; a candidate x survives while bits 3x, 3x + 1
// and 3x + 2 are all set in every screen. The few survivors are compared in
// full, starting with the pixel that rejected the previous one.
//
// Loose search. A candidate can only be rejected after more than maxBad bad
// pixels have been seen, so 64 neighbouring candidates are counted together,
// on the frame's rows split into blue, green and red planes, over the
// template's pixels in order of rarity: pixels of rare colours first, since
// in an area of one colour the pixels of every other colour are bad. The
// group stops once every candidate is out.

namespace trufflo {
namespace {

// ---- What the search knows about the template ----------------------------------

// One template pixel with its three acceptance windows.
struct PixelTest {
  int x = 0;
  int y = 0;
  std::array<std::uint8_t, 3> low{};
  std::array<std::uint8_t, 3> range{};
};

constexpr int kMaxScreens = 16;
constexpr std::size_t kWordBytes = 64;
constexpr int kGroup = 64;  // candidates the loose search counts together, one bit each
constexpr std::uint64_t kAll = ~std::uint64_t{0};

struct Plan {
  TrueColourRows img;
  TrueColourRows tpl;
  int lastX = 0;
  int lastY = 0;
  int maxBad = 0;
  std::size_t rowBytes = 0;
  // Windows of every template byte, rows top-down.
  std::vector<std::uint8_t> low;
  std::vector<std::uint8_t> range;
  // Exact search: the screening pixels and, per screen, its windows
  // repeated over a word in each of the three phases a word can start in.
  std::vector<PixelTest> screens;
  std::vector<std::uint8_t> screenLow;
  std::vector<std::uint8_t> screenRange;
  // Loose search: every pixel, rarest colour first.
  std::vector<PixelTest> order;

  const std::uint8_t* ScreenLow(std::size_t screen, std::size_t phase) const {
    return screenLow.data() + (screen * 3 + phase) * kWordBytes;
  }
  const std::uint8_t* ScreenRange(std::size_t screen, std::size_t phase) const {
    return screenRange.data() + (screen * 3 + phase) * kWordBytes;
  }
};

double Square(int v) { return static_cast<double>(v) * v; }

int Chebyshev(const std::uint8_t* a, const std::uint8_t* b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

PixelTest TestFor(const Plan& p, int index) {
  PixelTest t;
  t.x = index % p.tpl.width;
  t.y = index / p.tpl.width;
  const std::size_t at = static_cast<std::size_t>(t.y) * p.rowBytes + static_cast<std::size_t>(t.x) * 3;
  for (std::size_t c = 0; c < 3; ++c) {
    t.low[c] = p.low[at + c];
    t.range[c] = p.range[at + c];
  }
  return t;
}

Plan MakePlan(const TrueColourRows& img, const TrueColourRows& tpl, int tolerance, int maxBad) {
  Plan p;
  p.img = img;
  p.tpl = tpl;
  p.lastX = img.width - tpl.width;
  p.lastY = img.height - tpl.height;
  p.maxBad = maxBad;
  p.rowBytes = static_cast<std::size_t>(tpl.width) * 3;
  const int pixels = tpl.width * tpl.height;
  p.low.resize(p.rowBytes * static_cast<std::size_t>(tpl.height));
  p.range.resize(p.low.size());
  std::vector<std::uint8_t> colours(p.low.size());  // the template's bytes, rows top-down
  for (int ty = 0; ty < tpl.height; ++ty) {
    const std::uint8_t* src = tpl.Top(ty);
    for (std::size_t i = 0; i < p.rowBytes; ++i) {
      const std::size_t at = static_cast<std::size_t>(ty) * p.rowBytes + i;
      const ByteWindow w = WindowFor(src[i], tolerance);
      colours[at] = src[i];
      p.low[at] = w.low;
      p.range[at] = w.range;
    }
  }

  // Rarity: how many template pixels share a pixel's coarse colour (the top
  // three bits of each channel).
  std::vector<int> bin(static_cast<std::size_t>(pixels));
  std::vector<int> binCount(512, 0);
  for (int i = 0; i < pixels; ++i) {
    const std::uint8_t* c = colours.data() + static_cast<std::size_t>(i) * 3;
    bin[static_cast<std::size_t>(i)] = (c[0] >> 5) | ((c[1] >> 5) << 3) | ((c[2] >> 5) << 6);
    ++binCount[static_cast<std::size_t>(bin[static_cast<std::size_t>(i)])];
  }
  auto rarity = [&](int i) { return binCount[static_cast<std::size_t>(bin[static_cast<std::size_t>(i)])]; };

  if (maxBad == 0) {
    // Screens: the rarest pixel first, then each time the pixel farthest in
    // colour from those chosen (per channel, as the tolerance counts).
    const int screens = std::min(pixels, kMaxScreens);
    int first = 0;
    for (int i = 1; i < pixels; ++i) {
      if (rarity(i) < rarity(first)) first = i;
    }
    // Later screens come from a grid of at most about 24 x 24 pixels, which
    // keeps choosing them cheap next to searching a small region.
    const int stepX = std::max(1, tpl.width / 24);
    const int stepY = std::max(1, tpl.height / 24);
    std::vector<int> colourGap(static_cast<std::size_t>(pixels), 1 << 20);
    std::vector<int> placeGap(static_cast<std::size_t>(pixels), 1 << 30);
    std::vector<int> binScreens(binCount.size(), 0);
    int pick = first;
    for (int s = 0; s < screens; ++s) {
      p.screens.push_back(TestFor(p, pick));
      ++binScreens[static_cast<std::size_t>(bin[static_cast<std::size_t>(pick)])];
      const std::uint8_t* c = colours.data() + static_cast<std::size_t>(pick) * 3;
      const int px = pick % tpl.width, py = pick / tpl.width;
      int best = -1;
      int bestGap = -1;
      for (int ty = 0; ty < tpl.height; ty += stepY) {
        for (int tx = 0; tx < tpl.width; tx += stepX) {
          const int i = ty * tpl.width + tx;
          const std::size_t u = static_cast<std::size_t>(i);
          colourGap[u] = std::min(colourGap[u], Chebyshev(colours.data() + u * 3, c));
          placeGap[u] = std::min(placeGap[u], (tx - px) * (tx - px) + (ty - py) * (ty - py));
          if (placeGap[u] == 0) continue;  // chosen already
          // Colours within the tolerance of a chosen one screen nothing new.
          const int gap = colourGap[u] > tolerance ? colourGap[u] : 0;
          if (gap < bestGap) continue;
          if (gap > bestGap) {
            best = i;
            bestGap = gap;
            continue;
          }
          // Among equals, of the coarse colour with the fewest screens so far
          // (where the frame resembles the template, each colour passes often
          // somewhere), then far from the chosen ones in place and of a rare
          // colour (a common one passes more often).
          const std::size_t b = static_cast<std::size_t>(best);
          const int uses = binScreens[static_cast<std::size_t>(bin[u])];
          const int bestUses = binScreens[static_cast<std::size_t>(bin[b])];
          if (uses < bestUses ||
              (uses == bestUses && Square(placeGap[u]) * rarity(best) > Square(placeGap[b]) * rarity(i))) {
            best = i;
          }
        }
      }
      if (best < 0) break;
      pick = best;
    }
    const std::size_t count = p.screens.size();
    p.screenLow.resize(count * 3 * kWordBytes);
    p.screenRange.resize(p.screenLow.size());
    for (std::size_t s = 0; s < count; ++s) {
      for (std::size_t phase = 0; phase < 3; ++phase) {
        // A word that starts at byte 64 j of the row begins with channel
        // (64 j) % 3 = j % 3.
        for (std::size_t i = 0; i < kWordBytes; ++i) {
          const std::size_t channel = (phase + i) % 3;
          p.screenLow[(s * 3 + phase) * kWordBytes + i] = p.screens[s].low[channel];
          p.screenRange[(s * 3 + phase) * kWordBytes + i] = p.screens[s].range[channel];
        }
      }
    }
  } else {
    std::vector<int> order(static_cast<std::size_t>(pixels));
    for (int i = 0; i < pixels; ++i) order[static_cast<std::size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rarity(a) < rarity(b); });
    p.order.reserve(order.size());
    for (const int i : order) p.order.push_back(TestFor(p, i));
  }
  return p;
}

// ---- Vector units ---------------------------------------------------------------
//
// Each unit provides Good64, bit i set when byte i of p lies in its window
// (low[i], range[i]), for 64 bytes; and Good64Planes, bit i set when pixel i
// of three colour planes lies in a template pixel's windows. The search
// loops below are written once, inlined into one function per unit and
// compiled for it.

struct PlainUnit {
  static constexpr bool kLaneCounts = false;
  static std::uint64_t Good64(const std::uint8_t* p, const std::uint8_t* low, const std::uint8_t* range) {
    std::uint64_t m = 0;
    for (std::size_t i = 0; i < kWordBytes; ++i) m |= static_cast<std::uint64_t>(InWindow(p[i], low[i], range[i])) << i;
    return m;
  }
  static std::uint64_t Good64Planes(const std::uint8_t* b, const std::uint8_t* g, const std::uint8_t* r,
                                    const PixelTest& t) {
    std::uint64_t m = 0;
    for (std::size_t i = 0; i < kWordBytes; ++i) {
      const bool good = InWindow(b[i], t.low[0], t.range[0]) && InWindow(g[i], t.low[1], t.range[1]) &&
                        InWindow(r[i], t.low[2], t.range[2]);
      m |= static_cast<std::uint64_t>(good) << i;
    }
    return m;
  }
};

#ifdef TRUFFLO_SEARCH_X86
struct Sse2Unit {
  static constexpr bool kLaneCounts = false;
  static std::uint64_t Good64(const std::uint8_t* p, const std::uint8_t* low, const std::uint8_t* range) {
    std::uint64_t m = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k)),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(low + 16 * k)));
      const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(range + 16 * k));
      const int bits = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, r), v));
      m |= static_cast<std::uint64_t>(static_cast<unsigned>(bits)) << (16 * k);
    }
    return m;
  }
  static __m128i Good16(const std::uint8_t* p, std::uint8_t low, std::uint8_t range) {
    const __m128i v = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                   _mm_set1_epi8(static_cast<char>(low)));
    return _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(static_cast<char>(range))), v);
  }
  static std::uint64_t Good64Planes(const std::uint8_t* b, const std::uint8_t* g, const std::uint8_t* r,
                                    const PixelTest& t) {
    std::uint64_t m = 0;
    for (int k = 0; k < 4; ++k) {
      const __m128i good = _mm_and_si128(_mm_and_si128(Good16(b + 16 * k, t.low[0], t.range[0]),
                                                       Good16(g + 16 * k, t.low[1], t.range[1])),
                                         Good16(r + 16 * k, t.low[2], t.range[2]));
      m |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(good))) << (16 * k);
    }
    return m;
  }
};

struct Avx2Unit {
  static constexpr bool kLaneCounts = false;
  [[gnu::target("avx2")]] static std::uint64_t Good64(const std::uint8_t* p, const std::uint8_t* low,
                                                      const std::uint8_t* range) {
    std::uint64_t m = 0;
    for (int k = 0; k < 2; ++k) {
      const __m256i v = _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k)),
                                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(low + 32 * k)));
      const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(range + 32 * k));
      const int bits = _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(v, r), v));
      m |= static_cast<std::uint64_t>(static_cast<unsigned>(bits)) << (32 * k);
    }
    return m;
  }
  [[gnu::target("avx2")]] static __m256i Good32(const std::uint8_t* p, std::uint8_t low, std::uint8_t range) {
    const __m256i v = _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                                      _mm256_set1_epi8(static_cast<char>(low)));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(v, _mm256_set1_epi8(static_cast<char>(range))), v);
  }
  [[gnu::target("avx2")]] static std::uint64_t Good64Planes(const std::uint8_t* b, const std::uint8_t* g,
                                                            const std::uint8_t* r, const PixelTest& t) {
    std::uint64_t m = 0;
    for (int k = 0; k < 2; ++k) {
      const __m256i good = _mm256_and_si256(_mm256_and_si256(Good32(b + 32 * k, t.low[0], t.range[0]),
                                                             Good32(g + 32 * k, t.low[1], t.range[1])),
                                            Good32(r + 32 * k, t.low[2], t.range[2]));
      m |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(good))) << (32 * k);
    }
    return m;
  }
};

struct Avx512Unit {
  // Loose counts one byte or word per candidate in vector registers, with
  // masked saturating subtraction: cheaper than bit planes here.
  static constexpr bool kLaneCounts = true;
  [[gnu::target("avx512f,avx512bw")]] static std::uint64_t Good64(const std::uint8_t* p, const std::uint8_t* low,
                                                                  const std::uint8_t* range) {
    const __m512i v = _mm512_sub_epi8(_mm512_loadu_si512(p), _mm512_loadu_si512(low));
    return _mm512_cmple_epu8_mask(v, _mm512_loadu_si512(range));
  }
  [[gnu::target("avx512f,avx512bw")]] static __mmask64 Good64(const std::uint8_t* p, std::uint8_t low,
                                                              std::uint8_t range) {
    const __m512i v = _mm512_sub_epi8(_mm512_loadu_si512(p), _mm512_set1_epi8(static_cast<char>(low)));
    return _mm512_cmple_epu8_mask(v, _mm512_set1_epi8(static_cast<char>(range)));
  }
  [[gnu::target("avx512f,avx512bw")]] static std::uint64_t Good64Planes(const std::uint8_t* b, const std::uint8_t* g,
                                                                       const std::uint8_t* r, const PixelTest& t) {
    return Good64(b, t.low[0], t.range[0]) & Good64(g, t.low[1], t.range[1]) & Good64(r, t.low[2], t.range[2]);
  }

  // Each candidate's allowance of bad pixels left, in `Lane`s (bytes: one
  // register for the 64 candidates; words: two), 0 once out. A first pass
  // looks at one channel per pixel (in turn blue, green, red): a pixel with
  // a bad channel is bad, so a candidate out of allowance there is out, at a
  // third of the reads. Candidates still in after every pixel get the full
  // count.
  template <class Lane>
  struct LaneCounts {
    static constexpr bool kBytes = sizeof(Lane) == 1;
    [[gnu::target("avx512f,avx512bw")]] static std::uint64_t Run(const Plan& plan, const std::uint8_t* const* rowAt,
                                                                std::size_t pitch, int x0, std::uint64_t out) {
      std::uint64_t left = Count<true>(plan, rowAt, pitch, x0, out);
      if ((left & ~out) == 0) return kAll;
      left = Count<false>(plan, rowAt, pitch, x0, out);
      return out | ~left;
    }
    // The candidates with allowance left after counting (all of them may
    // be reported out as soon as every candidate not in `out` is).
    template <bool OneChannel>
    [[gnu::target("avx512f,avx512bw")]] static std::uint64_t Count(const Plan& plan, const std::uint8_t* const* rowAt,
                                                                  std::size_t pitch, int x0, std::uint64_t out) {
      const int allowance = plan.maxBad + 1;
      const __m512i one = kBytes ? _mm512_set1_epi8(1) : _mm512_set1_epi16(1);
      __m512i lo = kBytes ? _mm512_set1_epi8(static_cast<char>(allowance))
                          : _mm512_set1_epi16(static_cast<short>(allowance));
      __m512i hi = lo;  // candidates 32..63 when counting in words
      const PixelTest* const first = plan.order.data();
      const PixelTest* t = first;
      const PixelTest* const end = t + plan.order.size();
      while (t != end) {
        const PixelTest* const stop = t + std::min<std::ptrdiff_t>(8, end - t);
        for (; t != stop; ++t) {
          const std::uint8_t* b = rowAt[t->y] + x0 + t->x;
          std::uint64_t bad;
          if constexpr (OneChannel) {
            const std::size_t c = static_cast<std::size_t>(t - first) % 3;
            bad = ~Good64(b + c * pitch, t->low[c], t->range[c]);
          } else {
            bad = ~Good64Planes(b, b + pitch, b + 2 * pitch, *t);
          }
          if constexpr (kBytes) {
            lo = _mm512_mask_subs_epu8(lo, bad, lo, one);
          } else {
            lo = _mm512_mask_subs_epu16(lo, static_cast<__mmask32>(bad), lo, one);
            hi = _mm512_mask_subs_epu16(hi, static_cast<__mmask32>(bad >> 32), hi, one);
          }
        }
        if ((Remaining(lo, hi) & ~out) == 0) return 0;
      }
      return Remaining(lo, hi);
    }
    [[gnu::target("avx512f,avx512bw")]] static std::uint64_t Remaining(__m512i lo, __m512i hi) {
      return kBytes ? _mm512_test_epi8_mask(lo, lo)
                    : (_mm512_test_epi16_mask(lo, lo) | static_cast<std::uint64_t>(_mm512_test_epi16_mask(hi, hi)) << 32);
    }
  };
};
#endif

// ---- Exact search -------------------------------------------------------------------

// Bits i of a word at which a candidate starts (i + 64 j divisible by 3),
// for words j with j % 3 = 0, 1, 2.
constexpr std::uint64_t StartBits(std::size_t phase) {
  std::uint64_t m = 0;
  for (std::size_t i = 0; i < 64; ++i) {
    if ((phase + i) % 3 == 0) m |= std::uint64_t{1} << i;
  }
  return m;
}
constexpr std::uint64_t kStarts[3] = {StartBits(0), StartBits(1), StartBits(2)};

// The candidates starting in a word whose three bytes are all set, given the
// word and the next one.
inline std::uint64_t WholePixels(std::uint64_t word, std::uint64_t next) {
  return word & ((word >> 1) | (next << 63)) & ((word >> 2) | (next << 62));
}

// Whether every byte of `p` lies within its window; no early exit inside the
// row, so that it vectorises.
inline bool RowWithin(const std::uint8_t* p, const std::uint8_t* low, const std::uint8_t* range, std::size_t n) {
  std::uint8_t bad = 0;
  for (std::size_t i = 0; i < n; ++i) bad |= static_cast<std::uint8_t>(static_cast<std::uint8_t>(p[i] - low[i]) > range[i]);
  return bad == 0;
}

template <class Unit>
[[gnu::always_inline]] inline bool ExactSearch(const Plan& plan, Point& at) {
  const TrueColourRows& img = plan.img;
  const std::size_t span = static_cast<std::size_t>(plan.lastX + 1) * 3;  // bytes of every candidate's first pixel
  const std::size_t words = (span + kWordBytes - 1) / kWordBytes;
  const std::size_t fullWords = span / kWordBytes;
  const std::size_t tailBytes = span % kWordBytes;
  // One word more than the row needs, always 0, so that the last word has a next one.
  std::vector<std::uint64_t> alive(words + 1, 0);
  std::vector<std::uint64_t> starts(words, 0);
  const std::size_t screens = plan.screens.size();
  const int tplWidth = plan.tpl.width;

  // Screen `s` for the candidates of row y, word j.
  // Helpers inlined by force: only inside the unit's function are they compiled for it.
  auto screen = [&](std::size_t s, int y, std::size_t j) __attribute__((always_inline)) -> std::uint64_t {
    const PixelTest& t = plan.screens[s];
    const std::uint8_t* p = img.Top(y + t.y) + static_cast<std::size_t>(t.x) * 3 + j * kWordBytes;
    const std::uint8_t* low = plan.ScreenLow(s, j % 3);
    const std::uint8_t* range = plan.ScreenRange(s, j % 3);
    if (j < fullWords) return Unit::Good64(p, low, range);
    // The row's last bytes: a partial word, read through a copy.
    std::uint8_t tail[kWordBytes] = {};
    std::memcpy(tail, p, tailBytes);
    return Unit::Good64(tail, low, range) & ((std::uint64_t{1} << tailBytes) - 1);
  };

  int lastBad = -1;  // the pixel that rejected the previous survivor
  auto verify = [&](int x, int y) __attribute__((always_inline)) {
    if (lastBad >= 0) {
      const int tx = lastBad % tplWidth, ty = lastBad / tplWidth;
      const std::size_t t = static_cast<std::size_t>(ty) * plan.rowBytes + static_cast<std::size_t>(tx) * 3;
      if (!RowWithin(img.Top(y + ty) + static_cast<std::size_t>(x + tx) * 3, plan.low.data() + t,
                     plan.range.data() + t, 3)) {
        return false;
      }
    }
    for (int ty = 0; ty < plan.tpl.height; ++ty) {
      const std::uint8_t* row = img.Top(y + ty) + static_cast<std::size_t>(x) * 3;
      const std::size_t t = static_cast<std::size_t>(ty) * plan.rowBytes;
      if (RowWithin(row, plan.low.data() + t, plan.range.data() + t, plan.rowBytes)) continue;
      int tx = 0;
      while (RowWithin(row + static_cast<std::size_t>(tx) * 3, plan.low.data() + t + static_cast<std::size_t>(tx) * 3,
                       plan.range.data() + t + static_cast<std::size_t>(tx) * 3, 3)) {
        ++tx;
      }
      lastBad = ty * tplWidth + tx;
      return false;
    }
    return true;
  };

  std::vector<std::size_t> active;  // the words of the row that still hold candidates
  active.reserve(words);
  for (int y = 0; y <= plan.lastY; ++y) {
    for (std::size_t j = 0; j < words; ++j) alive[j] = screen(0, y, j);
    active.clear();
    for (std::size_t j = 0; j < words; ++j) {
      starts[j] = WholePixels(alive[j], alive[j + 1]) & kStarts[j % 3];
      if (starts[j] != 0) active.push_back(j);
    }
    for (std::size_t s = 1; s < screens && !active.empty(); ++s) {
      for (const std::size_t j : active) {
        alive[j] &= screen(s, y, j);
        // Candidates starting in the last two bytes reach into the next word.
        if ((starts[j] >> 62) != 0) alive[j + 1] &= screen(s, y, j + 1);
      }
      std::size_t kept = 0;
      for (const std::size_t j : active) {
        starts[j] &= WholePixels(alive[j], alive[j + 1]);
        if (starts[j] != 0) active[kept++] = j;
      }
      active.resize(kept);
    }
    for (const std::size_t j : active) {
      for (std::uint64_t m = starts[j]; m != 0; m &= m - 1) {
        const int x = static_cast<int>((j * 64 + static_cast<std::size_t>(std::countr_zero(m))) / 3);
        if (verify(x, y)) {
          at = Point{x, y};
          return true;
        }
      }
    }
  }
  return false;
}

// ---- Loose search ----------------------------------------------------------------------


// Counts 64 candidates' bad pixels as bit planes, one per binary digit,
// starting at 2^Digits - (maxBad + 1): a candidate is out exactly when its
// count carries out of the top digit. `Digits` is fixed at compile time so
// that the planes stay in registers.
template <class Unit, int Digits>
struct BitCounts {
  // Returns the candidates out (set bits of `out` stay set).
  [[gnu::always_inline]] static std::uint64_t Run(const Plan& plan, const std::uint8_t* const* rowAt,
                                                  std::size_t pitch, int x0, std::uint64_t out) {
    const std::uint64_t start = (std::uint64_t{1} << Digits) - (static_cast<std::uint64_t>(plan.maxBad) + 1);
    std::uint64_t count[Digits];
    for (int d = 0; d < Digits; ++d) count[d] = ((start >> d) & 1) != 0 ? kAll : 0;
    for (const PixelTest& t : plan.order) {
      const std::uint8_t* b = rowAt[t.y] + x0 + t.x;
      // Candidates already out go on counting (their counts wrap, but `out`
      // keeps them out), so that each pixel's additions do not wait for the
      // previous pixel's. All digits every time: a carry chain of varying
      // length makes an unpredictable branch.
      std::uint64_t carry = ~Unit::Good64Planes(b, b + pitch, b + 2 * pitch, t);
      for (int d = 0; d < Digits; ++d) {
        const std::uint64_t next = count[d] & carry;
        count[d] ^= carry;
        carry = next;
      }
      out |= carry;
      if (out == kAll) break;
    }
    return out;
  }
};

template <class Unit, class Counts>
[[gnu::always_inline]] inline bool LooseSearch(const Plan& plan, Point& at) {
  const TrueColourRows& img = plan.img;
  const int h = plan.tpl.height;
  // Planes of the h frame rows the candidates of one row cover, kept as a
  // ring (frame row r in slot r % h); each plane row has room for the last
  // group reaching past the frame's width.
  const std::size_t pitch = static_cast<std::size_t>(img.width) + kGroup;
  std::vector<std::uint8_t> planes(pitch * 3 * static_cast<std::size_t>(h), 0);
  auto split = [&](int r) __attribute__((always_inline)) {
    const std::uint8_t* src = img.Top(r);
    std::uint8_t* b = planes.data() + static_cast<std::size_t>(r % h) * 3 * pitch;
    std::uint8_t* g = b + pitch;
    std::uint8_t* red = g + pitch;
    for (int x = 0; x < img.width; ++x) {
      b[x] = src[3 * x];
      g[x] = src[3 * x + 1];
      red[x] = src[3 * x + 2];
    }
  };
  std::vector<const std::uint8_t*> rowAt(static_cast<std::size_t>(h));  // blue plane of template row ty

  for (int r = 0; r + 1 < h; ++r) split(r);
  for (int y = 0; y <= plan.lastY; ++y) {
    split(y + h - 1);
    for (int ty = 0; ty < h; ++ty) {
      rowAt[static_cast<std::size_t>(ty)] = planes.data() + static_cast<std::size_t>((y + ty) % h) * 3 * pitch;
    }
    for (int x0 = 0; x0 <= plan.lastX; x0 += kGroup) {
      const int lanes = std::min(kGroup, plan.lastX - x0 + 1);
      const std::uint64_t out = Counts::Run(plan, rowAt.data(), pitch, x0, lanes == kGroup ? 0 : kAll << lanes);
      if (out != kAll) {
        at = Point{x0 + std::countr_one(out), y};
        return true;
      }
    }
  }
  return false;
}

template <class Unit>
[[gnu::always_inline]] inline bool SearchWith(const Plan& plan, Point& at) {
  if (plan.maxBad == 0) return ExactSearch<Unit>(plan, at);
  if constexpr (Unit::kLaneCounts) {
    if (plan.maxBad < 0xFF) return LooseSearch<Unit, typename Unit::template LaneCounts<std::uint8_t>>(plan, at);
    if (plan.maxBad < 0xFFFF) return LooseSearch<Unit, typename Unit::template LaneCounts<std::uint16_t>>(plan, at);
  }
  const int digits = std::bit_width(static_cast<std::uint64_t>(plan.maxBad) + 1);
  if (digits <= 4) return LooseSearch<Unit, BitCounts<Unit, 4>>(plan, at);
  if (digits <= 8) return LooseSearch<Unit, BitCounts<Unit, 8>>(plan, at);
  if (digits <= 12) return LooseSearch<Unit, BitCounts<Unit, 12>>(plan, at);
  if (digits <= 16) return LooseSearch<Unit, BitCounts<Unit, 16>>(plan, at);
  return LooseSearch<Unit, BitCounts<Unit, 32>>(plan, at);  // maxBad is an int
}

bool SearchPlain(const Plan& plan, Point& at) { return SearchWith<PlainUnit>(plan, at); }
#ifdef TRUFFLO_SEARCH_X86
bool SearchSse2(const Plan& plan, Point& at) { return SearchWith<Sse2Unit>(plan, at); }
[[gnu::target("avx2")]] bool SearchAvx2(const Plan& plan, Point& at) { return SearchWith<Avx2Unit>(plan, at); }
[[gnu::target("avx512f,avx512bw")]] bool SearchAvx512(const Plan& plan, Point& at) {
  return SearchWith<Avx512Unit>(plan, at);
}
#endif

// ---- Choice of unit --------------------------------------------------------------------

SearchUnit WidestUnit() {
#ifdef TRUFFLO_SEARCH_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512bw")) return SearchUnit::kAvx512;
  if (__builtin_cpu_supports("avx2")) return SearchUnit::kAvx2;
  return SearchUnit::kSse2;
#else
  return SearchUnit::kPlain;
#endif
}

SearchUnit& Chosen() {
  static SearchUnit unit = WidestUnit();
  return unit;
}

// ---- Small searches -----------------------------------------------------------------
//
// A small region (the located state searches 51 x 51 pixels) costs less
// searched directly, candidate by candidate, than the set-up of the search
// above; and its worst case is small too.

std::int64_t& DirectLimit() {
  static std::int64_t limit = std::int64_t{1} << 18;  // candidates x template pixels
  return limit;
}

// At tolerance 0 rows compare as byte strings: the template's first byte is
// looked for with memchr, which skips most of a row at once; only
// pixel-aligned hits become candidates.
bool DirectExact(const TrueColourRows& img, const TrueColourRows& tpl, Point& at) {
  const std::size_t rowBytes = static_cast<std::size_t>(tpl.width) * 3;
  const int lastX = img.width - tpl.width;
  const std::uint8_t* first = tpl.Top(0);
  for (int y = 0; y + tpl.height <= img.height; ++y) {
    const std::uint8_t* row = img.Top(y);
    const std::uint8_t* p = row;
    const std::uint8_t* const end = row + static_cast<std::size_t>(lastX) * 3 + 1;
    while (p < end) {
      p = static_cast<const std::uint8_t*>(std::memchr(p, first[0], static_cast<std::size_t>(end - p)));
      if (p == nullptr) break;
      const std::size_t offset = static_cast<std::size_t>(p - row);
      if (offset % 3 != 0) {
        p += 3 - offset % 3;
        continue;
      }
      bool all = true;
      for (int ty = 0; ty < tpl.height && all; ++ty) {
        all = std::memcmp(img.Top(y + ty) + offset, tpl.Top(ty), rowBytes) == 0;
      }
      if (all) {
        at = Point{static_cast<int>(offset / 3), y};
        return true;
      }
      p += 3;
    }
  }
  return false;
}

bool DirectSearch(const TrueColourRows& img, const TrueColourRows& tpl, int tolerance, int maxBad, Point& at) {
  if (tolerance == 0 && maxBad == 0) return DirectExact(img, tpl, at);
  const std::size_t rowBytes = static_cast<std::size_t>(tpl.width) * 3;
  std::vector<std::uint8_t> low(rowBytes * static_cast<std::size_t>(tpl.height));
  std::vector<std::uint8_t> range(low.size());
  for (int ty = 0; ty < tpl.height; ++ty) {
    const std::uint8_t* src = tpl.Top(ty);
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const ByteWindow w = WindowFor(src[i], tolerance);
      low[static_cast<std::size_t>(ty) * rowBytes + i] = w.low;
      range[static_cast<std::size_t>(ty) * rowBytes + i] = w.range;
    }
  }
  for (int y = 0; y + tpl.height <= img.height; ++y) {
    for (int x = 0; x + tpl.width <= img.width; ++x) {
      int bad = 0;
      for (int ty = 0; ty < tpl.height && bad <= maxBad; ++ty) {
        const std::uint8_t* p = img.Top(y + ty) + static_cast<std::size_t>(x) * 3;
        const std::uint8_t* l = low.data() + static_cast<std::size_t>(ty) * rowBytes;
        const std::uint8_t* r = range.data() + static_cast<std::size_t>(ty) * rowBytes;
        for (std::size_t i = 0; i < rowBytes && bad <= maxBad; i += 3) {
          bad += static_cast<int>(!(InWindow(p[i], l[i], r[i]) && InWindow(p[i + 1], l[i + 1], r[i + 1]) &&
                                    InWindow(p[i + 2], l[i + 2], r[i + 2])));
        }
      }
      if (bad <= maxBad) {
        at = Point{x, y};
        return true;
      }
    }
  }
  return false;
}

}  // namespace

std::int64_t SearchDirectlyUpTo(std::int64_t work) {
  const std::int64_t before = DirectLimit();
  DirectLimit() = work;
  return before;
}

bool SearchUnitAvailable(SearchUnit unit) { return unit <= WidestUnit(); }

SearchUnit UseSearchUnit(SearchUnit unit) {
  const SearchUnit before = Chosen();
  if (SearchUnitAvailable(unit)) Chosen() = unit;
  return before;
}

bool FindTrueColour(const TrueColourRows& img, const TrueColourRows& tpl, int tolerance, int maxBad, Point& at) {
  const std::int64_t pixels = static_cast<std::int64_t>(tpl.width) * tpl.height;
  if (maxBad >= pixels) {
    // Every pixel may mismatch: the first position matches.
    at = Point{0, 0};
    return true;
  }
  const std::int64_t candidates = static_cast<std::int64_t>(img.width - tpl.width + 1) * (img.height - tpl.height + 1);
  if (candidates * pixels <= DirectLimit()) return DirectSearch(img, tpl, tolerance, maxBad, at);
  const Plan plan = MakePlan(img, tpl, tolerance, maxBad);
  switch (Chosen()) {
#ifdef TRUFFLO_SEARCH_X86
    case SearchUnit::kAvx512: return SearchAvx512(plan, at);
    case SearchUnit::kAvx2: return SearchAvx2(plan, at);
    case SearchUnit::kSse2: return SearchSse2(plan, at);
#endif
    default: return SearchPlain(plan, at);
  }
}

}  // namespace trufflo
