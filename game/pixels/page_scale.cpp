#include "game/pixels/page_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "game/pixels/cx_image.h"

namespace trufflo {

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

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

// The one phase at which every screen position in `edges` (a pixel that
// differs from the one before it) starts a run of the ratio, with most run
// starts of a period seen among them (so that the edges show the pattern,
// not just fail to contradict it). -1 when no phase or more than one fits.
int UniquePhase(const std::vector<int>& edges, int num, int den) {
  std::array<bool, 64> seen{};
  for (const int k : edges) seen[static_cast<std::size_t>((static_cast<std::int64_t>(k) * den) % num)] = true;
  int found = -1;
  for (int t = 0; t < num; ++t) {
    bool fits = true;
    int covered = 0;
    for (int r = 0; r < num && fits; ++r) {
      if (!seen[static_cast<std::size_t>(r)]) continue;
      if ((r + t) % num >= den) fits = false;
      ++covered;
    }
    if (!fits) continue;
    if (found != -1 || 4 * covered < 3 * den) return -1;
    found = t;
  }
  return found;
}

}  // namespace

int PageScale::PageIndex(int x, int phase) const {
  return static_cast<int>(FloorDiv(static_cast<std::int64_t>(x) * den + phase, num));
}

int PageScale::RunStart(int u, int phase) const {
  return static_cast<int>(CeilDiv(static_cast<std::int64_t>(u) * num - phase, den));
}

int PageScale::RunMiddle(int u, int phase) const {
  const std::int64_t first = RunStart(u, phase);
  const std::int64_t last = RunStart(u + 1, phase) - 1;
  return static_cast<int>(FloorDiv(first + last, 2));
}

int PageScale::ScreenLength(int length) const {
  return static_cast<int>(FloorDiv(2 * static_cast<std::int64_t>(length) * num + den, 2 * static_cast<std::int64_t>(den)));
}

std::span<const PageScale> CandidateScales() { return kCandidates; }

std::string ScaleText(const PageScale& scale) {
  const double percent = std::round(scale.Factor() * 1000.0) / 10.0;
  std::string text = std::to_string(percent);
  // "150.000000" -> "150", "176.500000" -> "176.5"
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text + " %";
}

BitmapPtr SampleToPage(const Bitmap& screen, const PageScale& scale) {
  if (!IsWellFormedBitmap(screen) || screen.BitsPerPixel() != 24) return nullptr;
  const int w = screen.Width();
  const int h = screen.Height();
  const int pw = scale.ToPageX(w - 1) + 1;
  const int ph = scale.ToPageY(h - 1) + 1;
  BitmapPtr out = Bitmap::Create(pw, ph, 24);
  if (!out) return nullptr;
  // The screen column and row each page pixel is taken from, kept inside
  // the capture where a run is cut by its edge.
  std::vector<int> columns(static_cast<std::size_t>(pw));
  for (int u = 0; u < pw; ++u) {
    columns[static_cast<std::size_t>(u)] =
        std::clamp(scale.ToScreenX(u), std::max(0, scale.RunStartX(u)), w - 1);
  }
  for (int v = 0; v < ph; ++v) {
    const int y = std::clamp(scale.ToScreenY(v), std::max(0, scale.RunStartY(v)), h - 1);
    const std::uint8_t* src = screen.TopRow(y);
    std::uint8_t* dst = out->TopRow(v);
    for (int u = 0; u < pw; ++u) {
      std::memcpy(dst + static_cast<std::size_t>(u) * 3, src + static_cast<std::size_t>(columns[static_cast<std::size_t>(u)]) * 3, 3);
    }
  }
  return out;
}

ScaleFit FitPageScale(const Bitmap& screen, const Rect& area) {
  if (!IsWellFormedBitmap(screen) || screen.BitsPerPixel() != 24) return ScaleFit{};
  Rect a = area;
  if (a.right < a.left || a.bottom < a.top || (a.left == 0 && a.right == 0 && a.top == 0 && a.bottom == 0)) {
    a = Rect{0, 0, screen.Width() - 1, screen.Height() - 1};
  }
  a.left = std::max(a.left, 0);
  a.top = std::max(a.top, 0);
  a.right = std::min(a.right, screen.Width() - 1);
  a.bottom = std::min(a.bottom, screen.Height() - 1);

  // Votes per (candidate, phase x, phase y).
  std::map<std::tuple<std::size_t, int, int>, int> votes;
  // Detailed tiles that no scale above 1:1 fits.
  int oneToOne = 0;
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
      bool fitsAny = false;
      for (std::size_t c = 0; c < kCandidates.size(); ++c) {
        const int tx = UniquePhase(columns, kCandidates[c].num, kCandidates[c].den);
        if (tx < 0) continue;
        const int ty = UniquePhase(rows, kCandidates[c].num, kCandidates[c].den);
        if (ty < 0) continue;
        ++votes[{c, tx, ty}];
        fitsAny = true;
      }
      if (!fitsAny) ++oneToOne;
    }
  }
  PageScale best = kUnitScale;
  int bestVotes = 0;
  std::size_t bestIndex = kCandidates.size();
  for (const auto& [key, count] : votes) {
    const auto& [c, tx, ty] = key;
    if (count > bestVotes || (count == bestVotes && c < bestIndex)) {
      bestVotes = count;
      bestIndex = c;
      best = PageScale{kCandidates[c].num, kCandidates[c].den, tx, ty};
    }
  }
  return ScaleFit{best, bestVotes, oneToOne};
}

}  // namespace trufflo
