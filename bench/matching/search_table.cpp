// Template search on full-screen frames: our exact search (tolerances 0 and
// 25) and loose search (15 %, tolerance 25) against a plain nested-loop
// search, OpenCV's matchTemplate + minMaxLoc (squared difference, colour and
// grey; only where OpenCV was found at build time) and one pass that reads
// every byte of the frame. Prints a table of medians and ratios.
//
// Usage: bench_matching_table [--quick] [--no-plain] [--no-cv] [--save DIR]
//   --quick     fewer repetitions (a rough look)
//   --no-plain  skip the plain nested-loop search (slow on the flat frames)
//   --no-cv     skip OpenCV
//   --save DIR  also write each frame and template as a BMP file into DIR
#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game/pixels/bmp.h"
#include "game/pixels/matching.h"
#include "game/pixels/templates.h"
#include "standin/bridge/bitmap_adapter.h"
#include "standin/game/game.h"
#include "platform/sim/sim_desktop.h"

#ifdef TRUFFLO_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace trufflo {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kLoosePercent = 15;
constexpr int kLooseTolerance = 25;

// ---- Frames --------------------------------------------------------------------

BitmapPtr Flat(int w, int h, Colour c) {
  BitmapPtr b = Bitmap::Create(w, h, 24);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, c);
  }
  return b;
}

BitmapPtr Noise(int w, int h, std::uint32_t seed) {
  std::mt19937 rng(seed);
  BitmapPtr b = Bitmap::Create(w, h, 24);
  for (auto& byte : b->Bits()) byte = static_cast<std::uint8_t>(rng());
  return b;
}

BitmapPtr Gradient(int w, int h) {
  BitmapPtr b = Bitmap::Create(w, h, 24);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      b->SetPixel(x, y, MakeColour(x * 255 / (w - 1), y * 255 / (h - 1), (x + y) * 255 / (w + h - 2)));
    }
  }
  return b;
}

// A photograph-like picture: a few smooth waves and a little grain.
BitmapPtr Photo(int w, int h, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> phase(0, 6.28);
  const double p1 = phase(rng), p2 = phase(rng), p3 = phase(rng);
  BitmapPtr b = Bitmap::Create(w, h, 24);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int grain = static_cast<int>(rng() % 7) - 3;
      auto wave = [&](double fx, double fy, double p) {
        return std::clamp(static_cast<int>(128 + 100 * std::sin(fx * x + fy * y + p)) + grain, 0, 255);
      };
      b->SetPixel(x, y, MakeColour(wave(0.011, 0.007, p1), wave(0.006, 0.013, p2), wave(0.017, 0.003, p3)));
    }
  }
  return b;
}

// A text document: rows of dark word-like strokes on white.
BitmapPtr Document(int w, int h, std::uint32_t seed) {
  std::mt19937 rng(seed);
  BitmapPtr b = Flat(w, h, MakeColour(255, 255, 255));
  for (int line = 12; line + 10 < h; line += 18) {
    int x = 10;
    while (x < w - 20) {
      const int word = 10 + static_cast<int>(rng() % 60);
      for (int dx = 0; dx < word && x + dx < w - 10; ++dx) {
        for (int dy = 0; dy < 10; ++dy) {
          if (rng() % 3 != 0) b->SetPixel(x + dx, line + dy, MakeColour(30, 30, 40));
        }
      }
      x += word + 8;
    }
  }
  return b;
}

// A spreadsheet: grey grid lines and a few coloured cells.
BitmapPtr Sheet(int w, int h) {
  BitmapPtr b = Flat(w, h, MakeColour(255, 255, 255));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (x % 80 == 0 || y % 22 == 0) b->SetPixel(x, y, MakeColour(208, 215, 229));
      else if ((x / 80 + y / 22) % 7 == 0) b->SetPixel(x, y, MakeColour(198, 239, 206));
    }
  }
  return b;
}

// The stand-in game's slot screen, as the browser shows it.
BitmapPtr GamePage() {
  grunzel::Scene scene = grunzel::RandomScene(grunzel::Screen::Slot, 11);
  scene.spinning = false;  // symbols, not turning reels
  scene.freeSpinsLeft = 0;  // the normal machine, whose anchor is picture 157
  return grunzel::ToBitmap(grunzel::Game::FromScene(scene, 7).Render());
}

// A busy desktop: a photo viewer, a document, a spreadsheet and a browser
// showing the game page at the bottom right.
BitmapPtr Desktop(const Bitmap& page) {
  sim::SimDesktop d(kWidth, kHeight);
  auto add = [&d](const char* cls, Rect r, const Bitmap& content) {
    const WindowId w = d.AddWindow(sim::WindowSpec::TopLevel(cls, cls, r));
    d.SetContent(w, content);
  };
  add("Photos", Rect{30, 20, 930, 640}, *Photo(900, 620, 3));
  add("Editor", Rect{520, 90, 1400, 760}, *Document(880, 670, 4));
  add("Sheet", Rect{60, 560, 1000, 1040}, *Sheet(940, 480));
  const sim::Insets in = sim::SimDesktop::BrowserPageInsets();
  const int ow = page.Width() + in.left + in.right;
  const int oh = page.Height() + in.top + in.bottom;
  const Rect outer{kWidth - ow - 12, kHeight - oh - 8, kWidth - 12, kHeight - 8};
  const sim::BrowserWindow browser = d.CreateBrowserWindow("Grunzel", outer);
  d.SetContent(browser.page, page);
  return d.CaptureScreen(Rect{0, 0, kWidth - 1, kHeight - 1});
}

void FillRect(Bitmap& b, int x, int y, int w, int h, Colour c) {
  for (int dy = 0; dy < h; ++dy) {
    for (int dx = 0; dx < w; ++dx) b.SetPixel(x + dx, y + dy, c);
  }
}

// `frame` with every place any of our searches finds `templ` at painted
// over with the colour left of it.
BitmapPtr Without(const Bitmap& frame, const Bitmap& templ) {
  BitmapPtr b = frame.Clone();
  for (int round = 0; round < 1000; ++round) {
    Point c;
    bool found = false;
    {
      ScopedMatchTolerance t(kLooseTolerance);
      found = FindTemplateLoose(b.get(), &templ, c, kLoosePercent);
    }
    if (!found) break;
    const int x = c.x - templ.Width() / 2;
    const int y = c.y - templ.Height() / 2;
    FillRect(*b, x, y, templ.Width(), templ.Height(), b->GetPixel(std::max(x - 1, 0), y));
  }
  return b;
}

// Colour of the template's pixel `i` in scan order.
Colour PixelAt(const Bitmap& t, int i) { return t.GetPixel(i % t.Width(), i / t.Width()); }

// The frame covered with copies of `templ`, each moved one pixel right and
// down inside its own w x h cell; the cell's first column and row, left
// empty by the move, hold a colour far from the template's first pixel.
BitmapPtr Tiled(const Bitmap& templ) {
  const int w = templ.Width(), h = templ.Height();
  const Colour first = PixelAt(templ, 0);
  const Colour filler = MakeColour(255 - RedOf(first), 255 - GreenOf(first), 255 - BlueOf(first));
  BitmapPtr b = Bitmap::Create(kWidth, kHeight, 24);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int cx = x % w, cy = y % h;
      b->SetPixel(x, y, cx == 0 || cy == 0 ? filler : templ.GetPixel(cx - 1, cy - 1));
    }
  }
  return b;
}

// The loose search's allowance for a template of `pixels` pixels.
int LooseAllowance(int pixels) {
  return static_cast<int>(static_cast<float>(kLoosePercent / 100.0 * pixels));
}

// ---- Searches ------------------------------------------------------------------

// The plain search: every candidate in scan order, pixels row by row, the
// first bad one ends the candidate.
bool PlainFind(const Bitmap& img, const Bitmap& tpl, int tolerance, Point& out) {
  const int tw = tpl.Width(), th = tpl.Height();
  for (int y = 0; y + th <= img.Height(); ++y) {
    for (int x = 0; x + tw <= img.Width(); ++x) {
      bool ok = true;
      for (int ty = 0; ty < th && ok; ++ty) {
        const std::uint8_t* a = img.TopRow(y + ty) + static_cast<std::size_t>(x) * 3;
        const std::uint8_t* b = tpl.TopRow(ty);
        for (int i = 0; i < tw * 3; ++i) {
          if (std::abs(a[i] - b[i]) > tolerance) {
            ok = false;
            break;
          }
        }
      }
      if (ok) {
        out = Point{x + tw / 2, y + th / 2};
        return true;
      }
    }
  }
  return false;
}

// Reads every byte of the frame once.
std::uint64_t ReadAll(const Bitmap& b) {
  const std::vector<std::uint8_t>& bits = b.Bits();
  const std::size_t words = bits.size() / 8;
  std::uint64_t acc = 0;
  const std::uint8_t* p = bits.data();
  for (std::size_t i = 0; i < words; ++i) {
    std::uint64_t v;
    std::memcpy(&v, p + i * 8, 8);
    acc ^= v;
  }
  for (std::size_t i = words * 8; i < bits.size(); ++i) acc += bits[i];
  return acc;
}

#ifdef TRUFFLO_BENCH_OPENCV
cv::Mat Wrap(const Bitmap& b) {
  return cv::Mat(b.Height(), b.Width(), CV_8UC3, const_cast<std::uint8_t*>(b.Bits().data()), b.Stride());
}
#endif

// ---- Timing --------------------------------------------------------------------

volatile std::uint64_t gSink = 0;

struct Options {
  bool quick = false;
  bool plain = true;
  bool cv = true;
  std::string saveDir;
};

// Median milliseconds of `run` over repetitions that take about `budget`
// seconds (at least 3, at most `cap`).
double MedianMs(const std::function<void()>& run, const Options& o, double budget = 0.4, int cap = 15) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> ms;
  const int limit = o.quick ? 3 : cap;
  double total = 0;
  {
    // The first run warms the caches; a slow one counts as a sample.
    const auto t0 = Clock::now();
    run();
    const double d = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (d > budget * 250) {
      ms.push_back(d);
      total += d;
    }
  }
  while (static_cast<int>(ms.size()) < limit && (ms.size() < 3 || total < (o.quick ? budget / 4 : budget) * 1000)) {
    const auto t0 = Clock::now();
    run();
    const double d = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    ms.push_back(d);
    total += d;
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// Median of a fast operation: each repetition runs it `inner` times.
double FastMedianMs(const std::function<void()>& run, const Options& o, int inner) {
  return MedianMs(
             [&] {
               for (int i = 0; i < inner; ++i) run();
             },
             o, 0.2, 41) /
         inner;
}

struct Cell {
  double ms = NAN;
  bool found = false;
  Point at{};
};

enum Method { kFloor, kExact0, kExact25, kLoose, kCvColour, kCvGrey, kPlain, kMethods };
const char* const kMethodNames[kMethods] = {"floor", "tol 0", "tol 25", "loose", "cv colour", "cv grey", "plain"};

struct Row {
  std::string frame;
  bool typical = false;
  int side = 0;
  Cell cell[kMethods];
};

Row Measure(const std::string& name, bool typical, const Bitmap& frame, const Bitmap& templ, const Options& o) {
  Row r;
  r.frame = name;
  r.typical = typical;
  r.side = templ.Width();
  r.cell[kFloor].ms = FastMedianMs([&] { gSink = gSink + ReadAll(frame); }, o, 20);
  auto ours = [&](Method m, int tolerance, int percent) {
    Cell& c = r.cell[m];
    auto once = [&] {
      ScopedMatchTolerance t(tolerance);
      c.found = percent == 0 ? FindTemplate(&frame, &templ, c.at) : FindTemplateLoose(&frame, &templ, c.at, percent);
    };
    c.ms = MedianMs(once, o);
  };
  ours(kExact0, 0, 0);
  ours(kExact25, 25, 0);
  ours(kLoose, kLooseTolerance, kLoosePercent);
#ifdef TRUFFLO_BENCH_OPENCV
  if (o.cv) {
    auto time = [&o](Cell& c, const cv::Mat& img, const cv::Mat& tpl) {
      cv::Mat result;
      c.ms = MedianMs(
          [&] {
            cv::matchTemplate(img, tpl, result, cv::TM_SQDIFF);
            double lo = 0;
            cv::minMaxLoc(result, &lo);
            c.found = lo == 0;
          },
          o, 0.4, 5);
    };
    const cv::Mat img = Wrap(frame), tpl = Wrap(templ);
    time(r.cell[kCvColour], img, tpl);
    cv::Mat greyImg, greyTpl;
    cv::cvtColor(img, greyImg, cv::COLOR_BGR2GRAY);
    cv::cvtColor(tpl, greyTpl, cv::COLOR_BGR2GRAY);
    time(r.cell[kCvGrey], greyImg, greyTpl);
  }
#endif
  if (o.plain) {
    Cell& c = r.cell[kPlain];
    c.ms = MedianMs([&] { c.found = PlainFind(frame, templ, 0, c.at); }, o, 0.4, 5);
  }
  return r;
}

std::string Ms(double ms) {
  if (std::isnan(ms)) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, ms < 1 ? "%.3f" : ms < 100 ? "%.2f" : "%.0f", ms);
  return buf;
}

std::string Ratio(double a, double b) {
  if (std::isnan(a) || std::isnan(b) || b <= 0) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, a / b < 10 ? "%.1f" : "%.0f", a / b);
  return buf;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? NAN : v[v.size() / 2];
}

void Print(const std::vector<Row>& rows) {
  std::printf("\nMedian milliseconds per search on a %d x %d frame (found: *).\n", kWidth, kHeight);
  std::printf("%-26s %5s %7s %8s %8s %8s %9s %8s %8s | %6s %6s | %7s %7s %7s | %5s %5s %5s\n", "frame", "side",
              "floor", "tol 0", "tol 25", "loose", "cv col", "cv grey", "plain", "0/fl", "25/fl", "cv/0", "cv/25",
              "cv/lse", "0/typ", "25/typ", "l/typ");
  // Per side and method, the median of the typical frames.
  auto typicalOf = [&rows](int side, Method m) {
    std::vector<double> v;
    for (const Row& r : rows) {
      if (r.side == side && r.typical) v.push_back(r.cell[m].ms);
    }
    return Median(v);
  };
  for (const Row& r : rows) {
    auto cell = [&r](Method m) { return Ms(r.cell[m].ms) + (r.cell[m].found ? "*" : " "); };
    std::printf("%-26s %5d %7s %8s %8s %8s %9s %8s %8s | %6s %6s | %7s %7s %7s | %5s %5s %5s\n", r.frame.c_str(),
                r.side, Ms(r.cell[kFloor].ms).c_str(), cell(kExact0).c_str(), cell(kExact25).c_str(),
                cell(kLoose).c_str(), cell(kCvColour).c_str(), cell(kCvGrey).c_str(), cell(kPlain).c_str(),
                Ratio(r.cell[kExact0].ms, r.cell[kFloor].ms).c_str(), Ratio(r.cell[kExact25].ms, r.cell[kFloor].ms).c_str(),
                Ratio(r.cell[kCvColour].ms, r.cell[kExact0].ms).c_str(),
                Ratio(r.cell[kCvColour].ms, r.cell[kExact25].ms).c_str(),
                Ratio(r.cell[kCvColour].ms, r.cell[kLoose].ms).c_str(),
                Ratio(r.cell[kExact0].ms, typicalOf(r.side, kExact0)).c_str(),
                Ratio(r.cell[kExact25].ms, typicalOf(r.side, kExact25)).c_str(),
                Ratio(r.cell[kLoose].ms, typicalOf(r.side, kLoose)).c_str());
  }

  // The goals, cell by cell.
  std::vector<std::string> misses;
  auto miss = [&misses](const Row& r, const char* what, double value, double goal) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s, %dx%d: %s %.1f (goal %.0f)", r.frame.c_str(), r.side, r.side, what, value, goal);
    misses.emplace_back(buf);
  };
  for (const Row& r : rows) {
    for (const Method m : {kExact0, kExact25, kLoose}) {
      const double vsTypical = r.cell[m].ms / typicalOf(r.side, m);
      if (vsTypical > 10) miss(r, (std::string(kMethodNames[m]) + " x typical").c_str(), vsTypical, 10);
      const double vsCv = r.cell[kCvColour].ms / r.cell[m].ms;
      const double cvGoal = m == kLoose ? 10 : 200;
      if (!std::isnan(vsCv) && vsCv < cvGoal) miss(r, (std::string("cv colour / ") + kMethodNames[m]).c_str(), vsCv, cvGoal);
      if (r.typical && m != kLoose && r.cell[m].ms / r.cell[kFloor].ms > 4) {
        miss(r, (std::string(kMethodNames[m]) + " / floor").c_str(), r.cell[m].ms / r.cell[kFloor].ms, 4);
      }
    }
    if (r.cell[kPlain].ms == r.cell[kPlain].ms &&
        (r.cell[kPlain].found != r.cell[kExact0].found || (r.cell[kPlain].found && !(r.cell[kPlain].at == r.cell[kExact0].at)))) {
      misses.push_back(r.frame + ": tolerance-0 result differs from the plain search");
    }
  }
  std::printf("\nGoals: exact within 4 x floor on typical frames; every frame within 10 x the typical median;\n"
              "OpenCV colour at least 200 x (exact) and 10 x (loose) slower.\n");
  if (misses.empty()) std::printf("All goals met.\n");
  for (const std::string& m : misses) std::printf("MISS %s\n", m.c_str());
}

int Main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) o.quick = true;
    else if (std::strcmp(argv[i], "--no-plain") == 0) o.plain = false;
    else if (std::strcmp(argv[i], "--no-cv") == 0) o.cv = false;
    else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc) o.saveDir = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--quick] [--no-plain] [--no-cv] [--save DIR]\n", argv[0]);
      return 2;
    }
  }
#ifdef TRUFFLO_BENCH_OPENCV
  std::printf("OpenCV %s, %d thread(s)\n", CV_VERSION, cv::getNumThreads());
#else
  std::printf("OpenCV not found at build time: no comparison\n");
#endif
  const BitmapPtr page = GamePage();
  const BitmapPtr desktop = Desktop(*page);
  const BitmapPtr noise = Noise(kWidth, kHeight, 21);
  const BitmapPtr gradient = Gradient(kWidth, kHeight);

  // The real anchors: the slot machine's stud (9 x 9) and the home icon
  // (23 x 23); 51 x 51 cut from the page around a reel symbol.
  std::vector<BitmapPtr> templates;
  templates.push_back(LoadTemplate(157));
  templates.push_back(LoadTemplate(988));
  templates.push_back(CropBitmap(page.get(), 340, 154, 390, 204));
  const Colour grey = MakeColour(90, 90, 90);
  const Colour odd = MakeColour(200, 0, 0);
  const BitmapPtr flat = Flat(kWidth, kHeight, grey);

  std::vector<Row> rows;
  for (const BitmapPtr& t : templates) {
    if (!t) {
      std::fprintf(stderr, "a template is missing\n");
      return 1;
    }
    const int side = t->Width();
    const int pixels = side * t->Height();
    BitmapPtr lastDiffers = Flat(side, side, grey);
    lastDiffers->SetPixel(side - 1, side - 1, odd);
    // More differing pixels than the loose search allows, spread evenly.
    BitmapPtr spread = Flat(side, side, grey);
    const int differing = LooseAllowance(pixels) + 1;
    for (int i = 0; i < differing; ++i) {
      const int at = static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * pixels / (2 * differing));
      spread->SetPixel(at % side, at / side, odd);
    }
    const BitmapPtr without = Without(*desktop, *t);
    const BitmapPtr tiled = Tiled(*t);
    struct Case {
      const char* name;
      bool typical;
      const Bitmap* frame;
      const Bitmap* templ;
    } cases[] = {
        {"page in desktop", true, desktop.get(), t.get()},
        {"desktop without template", true, without.get(), t.get()},
        {"noise", true, noise.get(), t.get()},
        {"gradient", true, gradient.get(), t.get()},
        {"flat, last pixel differs", false, flat.get(), lastDiffers.get()},
        {"flat, spread pixels differ", false, flat.get(), spread.get()},
        {"tiled, shifted by one", false, tiled.get(), t.get()},
    };
    for (const Case& c : cases) {
      if (!o.saveDir.empty()) {
        std::string name = std::to_string(side) + " " + c.name;
        for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        WriteBmp24File(o.saveDir + "/" + name + ".bmp", *c.frame);
        WriteBmp24File(o.saveDir + "/" + name + "_template.bmp", *c.templ);
      }
      rows.push_back(Measure(c.name, c.typical, *c.frame, *c.templ, o));
      std::fprintf(stderr, ".");
    }
  }
  Print(rows);
  return 0;
}

}  // namespace
}  // namespace trufflo

int main(int argc, char** argv) { return trufflo::Main(argc, argv); }
