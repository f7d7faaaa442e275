#include "game/pixels/page_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>

#include "game/pixels/cx_image.h"

namespace trufflo {

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }
// length x n / d rounded to the nearest (halves up).
int RoundedLength(int length, int n, int d) {
  return static_cast<int>(FloorDiv(2 * static_cast<std::int64_t>(length) * n + d, 2 * static_cast<std::int64_t>(d)));
}

constexpr PageScale Ratio(int num, int den) { return PageScale{num, den, 0, 0}; }

// Largest first, so that a tie of votes goes to the larger scale (a larger
// scale's repetition is the stricter test).
constexpr std::array<PageScale, 11> kCandidates = {Ratio(3, 1),  Ratio(5, 2),   Ratio(11, 5), Ratio(2, 1),
                                                   Ratio(7, 4),  Ratio(30, 17), Ratio(33, 20), Ratio(3, 2),
                                                   Ratio(11, 8), Ratio(5, 4),   Ratio(11, 10)};

// Tiles the fit looks at, and the least detail a tile must show per axis.
constexpr int kTile = 128;
constexpr int kMinEdges = 8;

bool SamePixel(const std::uint8_t* a, const std::uint8_t* b) { return std::memcmp(a, b, 3) == 0; }

// A browser that finds each screen pixel's page pixel at the pixel's centre
// through an inexact inverse of the scale (Chromium) rounds the exact ties,
// screen pixels whose centre falls on an edge between two page pixels, one
// way or the other from pixel to pixel. Only ratios with an odd numerator
// and an even denominator have such ties. Such a drawing starts its runs
// where phase t (ties to the later page pixel) or t - 1 (to the earlier)
// would: at den + 1 residues instead of den. It is read at phase t - 1,
// whose run middles lie in the runs of both. Where den + 1 residues are all
// of them, a drawing like that cannot be told from one not repeated at all.
bool HasCentreTies(int num, int den) { return num % 2 == 1 && den % 2 == 0 && den + 1 < num; }

// What a tile's edges (pixels that differ from the one before them) say of
// one ratio: kDenied when every phase puts an edge off a run start, kUnsure
// when more than one phase fits or the edges show too little of the pattern
// (most run starts of a period seen among them), else the one phase;
// `tied` says whether that phase holds only with ties read both ways.
constexpr int kDenied = -2;
constexpr int kUnsure = -1;
int UniquePhase(const std::vector<int>& edges, int num, int den, bool& tied) {
  std::array<bool, 64> seen{};
  int covered = 0;
  for (const int k : edges) {
    bool& s = seen[static_cast<std::size_t>((static_cast<std::int64_t>(k) * den) % num)];
    covered += s ? 0 : 1;
    s = true;
  }
  // The one phase whose run starts (a window of `starts` residues) hold
  // every edge, where they show at least `least` residues.
  const auto unique = [&](int starts, int least) {
    int found = kDenied;
    for (int t = 0; t < num; ++t) {
      bool fits = true;
      for (int r = 0; r < num && fits; ++r) {
        if (seen[static_cast<std::size_t>(r)] && (r + t) % num >= starts) fits = false;
      }
      if (!fits) continue;
      if (found != kDenied || covered < least) return kUnsure;
      found = t;
    }
    return found;
  };
  tied = false;
  const int found = unique(den, (3 * den + 3) / 4);
  if (found != kDenied || !HasCentreTies(num, den)) return found;
  // Ties rounded both ways (HasCentreTies) only where the tile shows every
  // start of both ways: a few edges of another scale could fit the wider
  // window by chance.
  const int loose = unique(den + 1, den + 1);
  tied = loose >= 0;
  return tied ? (loose + num - 1) % num : loose;
}

}  // namespace

int PageScale::PageIndex(int x, int n, int d, int phase) {
  return static_cast<int>(FloorDiv(static_cast<std::int64_t>(x) * d + phase, n));
}

int PageScale::RunStart(int u, int n, int d, int phase) {
  return static_cast<int>(CeilDiv(static_cast<std::int64_t>(u) * n - phase, d));
}

int PageScale::RunMiddle(int u, int n, int d, int phase) {
  const std::int64_t first = RunStart(u, n, d, phase);
  const std::int64_t last = RunStart(u + 1, n, d, phase) - 1;
  return static_cast<int>(FloorDiv(first + last, 2));
}

int PageScale::Length(int length, int n, int d) { return RoundedLength(length, n, d); }

std::span<const PageScale> CandidateScales() { return kCandidates; }

std::string ScaleText(const PageScale& scale) {
  const double percent = std::round(scale.Factor() * 1000.0) / 10.0;
  std::string text = std::to_string(percent);
  // "150.000000" -> "150", "176.500000" -> "176.5"
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text + " %";
}

BitmapPtr SampleToPage(const Bitmap& screen, const PageScale& scale, BitmapPtr reuse) {
  if (!IsWellFormedBitmap(screen) || screen.BitsPerPixel() != 24) return nullptr;
  const int w = screen.Width();
  const int h = screen.Height();
  const int pw = scale.ToPageX(w - 1) + 1;
  const int ph = scale.ToPageY(h - 1) + 1;
  const bool fits = reuse && reuse->Width() == pw && reuse->Height() == ph && reuse->BitsPerPixel() == 24;
  BitmapPtr out = fits ? std::move(reuse) : Bitmap::Create(pw, ph, 24);
  if (!out) return nullptr;
  // The screen column and row each page pixel is taken from, kept inside
  // the capture where a run is cut by its edge.
  // (As byte offsets into a row: this loop runs once per page pixel of
  // every capture while the game is located.)
  std::vector<std::size_t> columns(static_cast<std::size_t>(pw));
  for (int u = 0; u < pw; ++u) {
    columns[static_cast<std::size_t>(u)] =
        static_cast<std::size_t>(std::clamp(scale.ToScreenX(u), std::max(0, scale.RunStartX(u)), w - 1)) * 3;
  }
  // Pixels are moved four bytes at a time (the fourth is overwritten by the
  // next pixel), except where a read would pass the end of a screen row or a
  // write the end of the page row: columns only grow, so those are the last.
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 3;
  std::size_t wide = 0;
  while (wide + 1 < columns.size() && columns[wide] + 4 <= rowBytes) ++wide;
  for (int v = 0; v < ph; ++v) {
    const int y = std::clamp(scale.ToScreenY(v), std::max(0, scale.RunStartY(v)), h - 1);
    const std::uint8_t* __restrict src = screen.TopRow(y);
    std::uint8_t* __restrict dst = out->TopRow(v);
    for (std::size_t i = 0; i < wide; ++i) {
      std::uint32_t pixel;
      std::memcpy(&pixel, src + columns[i], 4);
      std::memcpy(dst + i * 3, &pixel, 4);
    }
    for (std::size_t i = wide; i < columns.size(); ++i) std::memcpy(dst + i * 3, src + columns[i], 3);
  }
  return out;
}

namespace {


// One axis's ratio and phase, and how many edges it leaves off run starts.
struct AxisFit {
  int num = 1;
  int den = 1;
  int phase = 0;
  std::int64_t misses = 0;
};

// The phase of ratio num/den (any size) that puts most of `edges` on run
// starts: an edge k starts a run at phase t when (k * den + t) mod num < den,
// so the starts of a phase are a window of den residues, summed by prefix.
// With tiesEitherWay, also a drawing whose ties go both ways (HasCentreTies).
AxisFit BestPhase(const std::vector<int>& edges, int num, int den, bool tiesEitherWay) {
  const int g = std::gcd(num, den);
  num /= g;
  den /= g;
  std::vector<std::int64_t> prefix(2 * static_cast<std::size_t>(num) + 1, 0);
  {
    std::vector<std::int64_t> count(static_cast<std::size_t>(num), 0);
    for (const int k : edges) ++count[static_cast<std::size_t>((static_cast<std::int64_t>(k) * den) % num)];
    for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(num); ++i)
      prefix[i + 1] = prefix[i] + count[i % static_cast<std::size_t>(num)];
  }
  const auto total = static_cast<std::int64_t>(edges.size());
  // The phase whose run starts (a window of `starts` residues) hold most edges.
  const auto best = [&](int starts) {
    AxisFit fit{num, den, 0, total + 1};
    for (int t = 0; t < num; ++t) {
      // Residues r with (r + t) mod num < starts: r in [num - t, num - t + starts), cyclic.
      const std::size_t from = static_cast<std::size_t>((num - t) % num);
      const std::int64_t on = prefix[from + static_cast<std::size_t>(starts)] - prefix[from];
      if (total - on < fit.misses) fit = AxisFit{num, den, t, total - on};
    }
    return fit;
  };
  const AxisFit exact = best(den);
  if (exact.misses == 0 || !tiesEitherWay || !HasCentreTies(num, den)) return exact;
  // Ties rounded both ways (see HasCentreTies): read at the earlier phase.
  AxisFit tied = best(den + 1);
  if (tied.misses >= exact.misses) return exact;
  tied.phase = (tied.phase + num - 1) % num;
  return tied;
}

// The exact ratio of one axis near `ratio`: the ratio itself, or the page's
// length drawn to whole screen pixels (a browser that sizes the page so
// repeats at length' / length), whichever leaves fewer edges off run starts.
AxisFit RefineAxis(const std::vector<int>& edges, const PageScale& ratio, int pageLength) {
  AxisFit best = BestPhase(edges, ratio.num, ratio.den, true);
  if (pageLength <= 0 || best.misses == 0) return best;
  const int drawn = RoundedLength(pageLength, ratio.num, ratio.den);
  // (Firefox sizes the page to whole pixels and repeats from the left: no ties.)
  for (int d = drawn - 1; d <= drawn + 1; ++d) {
    if (d <= pageLength) continue;
    const AxisFit f = BestPhase(edges, d, pageLength, false);
    if (f.misses < best.misses) best = f;
  }
  return best;
}

}  // namespace

ScaleFit FitPageScale(const Bitmap& screen, const Rect& area, int pageWidth, int pageHeight) {
  if (!IsWellFormedBitmap(screen) || screen.BitsPerPixel() != 24) return ScaleFit{};
  Rect a = area;
  if (a.right < a.left || a.bottom < a.top || (a.left == 0 && a.right == 0 && a.top == 0 && a.bottom == 0)) {
    a = Rect{0, 0, screen.Width() - 1, screen.Height() - 1};
  }
  a.left = std::max(a.left, 0);
  a.top = std::max(a.top, 0);
  a.right = std::min(a.right, screen.Width() - 1);
  a.bottom = std::min(a.bottom, screen.Height() - 1);

  // Per candidate, the tiles it fits (each at a phase of its own: a ratio
  // slightly off a candidate drifts from tile to tile) and their edges.
  std::array<int, kCandidates.size()> votes{};
  // Of those, the tiles it fits only with ties read both ways.
  std::array<int, kCandidates.size()> tiedVotes{};
  std::array<std::vector<int>, kCandidates.size()> columnEdges;
  std::array<std::vector<int>, kCandidates.size()> rowEdges;
  // Per candidate, the detailed tiles that deny it (no phase fits).
  std::array<int, kCandidates.size()> denied{};
  std::vector<int> columns;
  std::vector<int> rows;
  for (int y0 = a.top; y0 + kTile / 2 <= a.bottom; y0 += kTile) {
    const int y1 = std::min(y0 + kTile - 1, a.bottom);
    for (int x0 = a.left; x0 + kTile / 2 <= a.right; x0 += kTile) {
      const int x1 = std::min(x0 + kTile - 1, a.right);
      // Positions where a column (a row) differs from the one before it.
      columns.clear();
      rows.clear();
      for (int x = x0 + 1; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y) {
          const std::uint8_t* p = screen.TopRow(y) + static_cast<std::size_t>(x) * 3;
          if (!SamePixel(p, p - 3)) {
            columns.push_back(x);
            break;
          }
        }
      }
      if (static_cast<int>(columns.size()) < kMinEdges) continue;
      for (int y = y0 + 1; y <= y1; ++y) {
        const std::uint8_t* row = screen.TopRow(y) + static_cast<std::size_t>(x0) * 3;
        const std::uint8_t* above = screen.TopRow(y - 1) + static_cast<std::size_t>(x0) * 3;
        if (std::memcmp(row, above, static_cast<std::size_t>(x1 - x0 + 1) * 3) != 0) rows.push_back(y);
      }
      if (static_cast<int>(rows.size()) < kMinEdges) continue;
      for (std::size_t c = 0; c < kCandidates.size(); ++c) {
        bool tiedX = false;
        bool tiedY = false;
        const int tx = UniquePhase(columns, kCandidates[c].num, kCandidates[c].den, tiedX);
        const int ty = tx == kDenied ? kDenied : UniquePhase(rows, kCandidates[c].num, kCandidates[c].den, tiedY);
        if (tx == kDenied || ty == kDenied) {
          ++denied[c];
          continue;
        }
        if (tx < 0 || ty < 0) continue;
        ++votes[c];
        tiedVotes[c] += tiedX || tiedY ? 1 : 0;
        columnEdges[c].insert(columnEdges[c].end(), columns.begin(), columns.end());
        rowEdges[c].insert(rowEdges[c].end(), rows.begin(), rows.end());
      }
    }
  }
  // Most tiles; of as many, the one fewer of them fit only with ties read
  // both ways (a wider pattern); then, largest first, the larger scale.
  std::size_t best = 0;
  for (std::size_t c = 1; c < kCandidates.size(); ++c)
    if (votes[c] > votes[best] || (votes[c] == votes[best] && tiedVotes[c] < tiedVotes[best])) best = c;
  if (votes[best] == 0) return ScaleFit{kUnitScale, 0, denied[best]};
  // The phases (and, where the page was sized to whole pixels, the exact
  // ratios) that hold across all those tiles at once.
  const AxisFit x = RefineAxis(columnEdges[best], kCandidates[best], pageWidth);
  const AxisFit y = RefineAxis(rowEdges[best], kCandidates[best], pageHeight);
  PageScale scale{x.num, x.den, x.phase, y.phase};
  if (y.num != x.num || y.den != x.den) {
    scale.numY = y.num;
    scale.denY = y.den;
  }
  return ScaleFit{scale, votes[best], denied[best]};
}

}  // namespace trufflo
