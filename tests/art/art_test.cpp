// The generated resources: the committed files in res/ are exactly what the
// generator makes, and each file has the format and size the program loads.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/art/art.h"
#include "tools/art/pictures.h"
#include "tools/art/stroke_font.h"

namespace fs = std::filesystem;
using trufflo::art::Bytes;

namespace {

Bytes readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::uint32_t le16(const Bytes& b, std::size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
std::uint32_t le32(const Bytes& b, std::size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }
std::int32_t les32(const Bytes& b, std::size_t at) { return static_cast<std::int32_t>(le32(b, at)); }

// A 24-bit BMP read back, with its header checked on the way.
struct Bmp {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // top-down
  const std::uint8_t* px(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
  int luma(int x, int y) const {
    const std::uint8_t* p = px(x, y);
    return (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
  }
};

std::optional<Bmp> parseBmp24(const Bytes& b, std::string* why) {
  auto fail = [why](const std::string& s) {
    *why = s;
    return std::optional<Bmp>{};
  };
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return fail("no BM header");
  if (le32(b, 2) != b.size()) return fail("file size field " + std::to_string(le32(b, 2)));
  const std::uint32_t offset = le32(b, 10);
  if (le32(b, 14) != 40) return fail("info header size");
  Bmp out;
  out.width = les32(b, 18);
  const std::int32_t h = les32(b, 22);
  if (out.width <= 0 || h <= 0) return fail("not a bottom-up picture");
  out.height = h;
  if (le16(b, 26) != 1) return fail("planes");
  if (le16(b, 28) != 24) return fail("depth " + std::to_string(le16(b, 28)));
  if (le32(b, 30) != 0) return fail("compressed");
  const std::size_t stride = (static_cast<std::size_t>(out.width) * 3 + 3) & ~std::size_t{3};
  if (offset + stride * out.height != b.size()) return fail("pixel data size");
  out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const std::size_t src = offset + stride * (out.height - 1 - y) + 3 * static_cast<std::size_t>(x);
      std::uint8_t* d = &out.rgb[(static_cast<std::size_t>(y) * out.width + x) * 3];
      d[0] = b[src + 2];
      d[1] = b[src + 1];
      d[2] = b[src];
    }
  return out;
}

class GeneratedResources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() /
           ("trufflo_art_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    trufflo::art::writeResources(dir_);
    for (const auto& e : fs::directory_iterator(dir_)) files_[e.path().filename().string()] = readFile(e.path());
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  static Bmp bmp(const std::string& name) {
    std::string why;
    const auto it = files_.find(name);
    if (it == files_.end()) {
      ADD_FAILURE() << name << " was not generated";
      return {};
    }
    auto b = parseBmp24(it->second, &why);
    if (!b) {
      ADD_FAILURE() << name << ": " << why;
      return {};
    }
    return *b;
  }

  static fs::path dir_;
  static std::map<std::string, Bytes> files_;
};

fs::path GeneratedResources::dir_;
std::map<std::string, Bytes> GeneratedResources::files_;

TEST_F(GeneratedResources, CommittedFilesAreExactlyWhatTheGeneratorWrites) {
  std::set<std::string> expected = {"156.bmp", "158.bmp", "128.bmp", "133.bmp", "134.bmp",
                                    "128.ico", "133.ico", "134.ico", "Zembrik.wav"};
  for (int id = 138; id <= 164; ++id)
    if (id != 156 && id != 157 && id != 158) expected.insert(std::to_string(id) + ".bmp");
  std::set<std::string> written;
  for (const auto& [name, bytes] : files_) written.insert(name);
  EXPECT_EQ(written, expected);

  for (const auto& [name, bytes] : files_) {
    const fs::path committed = fs::path(TRUFFLO_RES_DIR) / name;
    ASSERT_TRUE(fs::exists(committed)) << committed << " is not in res/; run trufflo_art res";
    EXPECT_TRUE(readFile(committed) == bytes) << name << " differs from the generator's output; run trufflo_art res";
  }
}

TEST_F(GeneratedResources, PicturesHaveTheSizesTheWindowUses) {
  struct Want {
    std::string name;
    int w, h;
  };
  std::vector<Want> wants = {{"156.bmp", 227, 328}, {"158.bmp", 23, 23}, {"128.bmp", 32, 32},
                             {"133.bmp", 16, 16},   {"134.bmp", 16, 16}};
  for (const auto& set : trufflo::art::buttonSets())
    for (int id : set.ids) wants.push_back({std::to_string(id) + ".bmp", 111, 34});
  for (const Want& w : wants) {
    SCOPED_TRACE(w.name);
    const Bmp b = bmp(w.name);
    EXPECT_EQ(b.width, w.w);
    EXPECT_EQ(b.height, w.h);
  }
}

TEST_F(GeneratedResources, StatusTextsSitOnDarkGround) {
  // The window draws its status texts in white into these rectangles.
  const int W = 227;
  const int H = 328;
  struct R {
    int l, t, r, b;
  };
  const R rects[] = {{9, H - 19, W - 75, H - 2},
                     {W - 59, H - 19, W, H - 4},
                     {W - 218, H - 135, W - 116, H - 120},
                     {W - 115, H - 135, W - 5, H - 122},
                     {W - 218, H - 119, W - 5, H - 104}};
  const Bmp skin = bmp("156.bmp");
  ASSERT_EQ(skin.width, W);
  for (const R& r : rects) {
    int bright = 0;
    long sum = 0;
    for (int y = r.t; y < r.b; ++y)
      for (int x = r.l; x < r.r; ++x) {
        sum += skin.luma(x, y);
        if (skin.luma(x, y) > 80) ++bright;
      }
    const int n = (r.r - r.l) * (r.b - r.t);
    EXPECT_LT(sum / n, 40) << "rectangle at " << r.l << "," << r.t;
    EXPECT_LT(bright * 20, n) << "rectangle at " << r.l << "," << r.t;
  }
}

TEST_F(GeneratedResources, ButtonEdgesMatchTheSkinBehindThem) {
  const Bmp skin = bmp("156.bmp");
  for (const auto& set : trufflo::art::buttonSets()) {
    for (int id : set.ids) {
      SCOPED_TRACE(id);
      const Bmp b = bmp(std::to_string(id) + ".bmp");
      ASSERT_EQ(b.width, 111);
      for (auto [x, y] : {std::pair{0, 0}, {110, 0}, {0, 33}, {110, 33}}) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(b.px(x, y)[c], skin.px(set.x + x, set.y + y)[c]) << x << "," << y;
      }
    }
  }
}

TEST_F(GeneratedResources, ButtonLooksDifferAsTheyShould) {
  // Normal green, disabled grey, pressed darker than normal.
  const Bmp normal = bmp("150.bmp");
  const Bmp pressed = bmp("152.bmp");
  const Bmp disabled = bmp("164.bmp");
  long n = 0, p = 0;
  for (int y = 3; y < 31; ++y)
    for (int x = 3; x < 108; ++x) {
      n += normal.luma(x, y);
      p += pressed.luma(x, y);
    }
  EXPECT_LT(p, n);
  const std::uint8_t* g = normal.px(10, 20);
  EXPECT_GT(g[1], g[0] + 40);
  const std::uint8_t* d = disabled.px(10, 20);
  EXPECT_LT(std::abs(d[0] - d[1]) + std::abs(d[1] - d[2]), 16);
}

TEST_F(GeneratedResources, MarkerIsARedGemWithoutHolesOrLightFringe) {
  // White is transparent when the panel draws the marker.
  const Bmp m = bmp("158.bmp");
  ASSERT_EQ(m.width, 23);
  ASSERT_EQ(m.height, 23);
  auto white = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= 23 || y >= 23) return true;
    const std::uint8_t* p = m.px(x, y);
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
  };
  // Every white pixel is background reachable from the border: no
  // see-through holes inside the gem.
  std::vector<int> seen(23 * 23, 0);
  std::vector<std::pair<int, int>> todo;
  for (int i = 0; i < 23; ++i)
    for (auto [x, y] : {std::pair{i, 0}, {i, 22}, {0, i}, {22, i}}) todo.emplace_back(x, y);
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if (x < 0 || y < 0 || x >= 23 || y >= 23 || seen[y * 23 + x] || !white(x, y)) continue;
    seen[y * 23 + x] = 1;
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  int gem = 0;
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 23; ++x) {
      if (white(x, y)) {
        EXPECT_TRUE(seen[y * 23 + x]) << "hole at " << x << "," << y;
        continue;
      }
      ++gem;
      // Edge pixels must be clearly off-white, or they show as a pale halo
      // on the dark display.
      if (white(x - 1, y) || white(x + 1, y) || white(x, y - 1) || white(x, y + 1)) {
        const std::uint8_t* p = m.px(x, y);
        EXPECT_LT(std::max({p[0], p[1], p[2]}), 160) << "edge pixel " << x << "," << y;
      }
    }
  EXPECT_TRUE(white(0, 0));
  EXPECT_GT(gem, 250);
  const std::uint8_t* c = m.px(14, 14);
  EXPECT_GT(c[0], c[1] + 80);
}

TEST_F(GeneratedResources, IconsHoldTwoSizesWithMasks) {
  for (const char* name : {"128.ico", "133.ico", "134.ico"}) {
    SCOPED_TRACE(name);
    const Bytes& b = files_.at(name);
    ASSERT_GE(b.size(), 6u + 32u);
    EXPECT_EQ(le16(b, 0), 0u);
    EXPECT_EQ(le16(b, 2), 1u);
    ASSERT_EQ(le16(b, 4), 2u);
    for (int e = 0; e < 2; ++e) {
      const std::size_t d = 6 + 16 * static_cast<std::size_t>(e);
      const int n = b[d] == 0 ? 256 : b[d];
      EXPECT_EQ(n, e == 0 ? 16 : 32);
      EXPECT_EQ(b[d + 1], b[d]);
      EXPECT_EQ(le16(b, d + 6), 32u);
      const std::uint32_t size = le32(b, d + 8);
      const std::uint32_t at = le32(b, d + 12);
      ASSERT_LE(static_cast<std::size_t>(at) + size, b.size());
      EXPECT_EQ(le32(b, at), 40u);
      EXPECT_EQ(les32(b, at + 4), n);
      EXPECT_EQ(les32(b, at + 8), 2 * n);
      EXPECT_EQ(le16(b, at + 14), 32u);
      const std::uint32_t maskStride = ((static_cast<std::uint32_t>(n) + 31) / 32) * 4;
      EXPECT_EQ(size, 40u + static_cast<std::uint32_t>(n * n * 4) + maskStride * static_cast<std::uint32_t>(n));
      // Mask bit and alpha agree: transparent corner (bottom-left, first
      // stored row) and opaque centre.
      const std::size_t pixels = at + 40;
      const std::size_t mask = pixels + static_cast<std::size_t>(n * n * 4);
      const std::size_t centre = static_cast<std::size_t>(n / 2) * n + static_cast<std::size_t>(n / 2);
      EXPECT_EQ(b[pixels + 3], 0) << "corner alpha";
      EXPECT_TRUE(b[mask] & 0x80) << "corner mask bit";
      EXPECT_EQ(b[pixels + centre * 4 + 3], 255) << "centre alpha";
      EXPECT_FALSE(b[mask + maskStride * static_cast<std::size_t>(n / 2) + static_cast<std::size_t>(n / 2) / 8] &
                   (0x80 >> ((n / 2) % 8)))
          << "centre mask bit";
    }
  }
}

TEST_F(GeneratedResources, ChimeIsShortCleanMonoPcm) {
  const Bytes& w = files_.at("Zembrik.wav");
  ASSERT_EQ(w.size() % 2, 0u);
  ASSERT_GE(w.size(), 44u);
  EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
  EXPECT_EQ(le32(w, 4), w.size() - 8);
  EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(le32(w, 16), 16u);
  EXPECT_EQ(le16(w, 20), 1u);  // PCM
  EXPECT_EQ(le16(w, 22), 1u);  // mono
  EXPECT_EQ(le32(w, 24), 22050u);
  EXPECT_EQ(le32(w, 28), 44100u);
  EXPECT_EQ(le16(w, 32), 2u);
  EXPECT_EQ(le16(w, 34), 16u);
  EXPECT_EQ(std::string(w.begin() + 36, w.begin() + 40), "data");
  const std::uint32_t n = le32(w, 40) / 2;
  ASSERT_EQ(le32(w, 40), w.size() - 44);
  const double seconds = n / 22050.0;
  EXPECT_GT(seconds, 0.5);
  EXPECT_LT(seconds, 1.0);
  int peak = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const int s = static_cast<std::int16_t>(le16(w, 44 + 2 * static_cast<std::size_t>(i)));
    peak = std::max(peak, std::abs(s));
  }
  EXPECT_GT(peak, 10000);
  EXPECT_LT(peak, 32767);  // never clipped
  // Starts and ends in silence: no click.
  EXPECT_LT(std::abs(static_cast<std::int16_t>(le16(w, 44))), 100);
  EXPECT_LT(std::abs(static_cast<std::int16_t>(le16(w, 44 + 2 * static_cast<std::size_t>(n - 1)))), 100);
}

TEST(StrokeFont, CaptionsFitTheirButtons) {
  const trufflo::art::TextStyle caption{11, 2.2, 1.1};
  for (const auto& set : trufflo::art::buttonSets()) {
    for (char c : set.caption) EXPECT_TRUE(trufflo::art::hasGlyph(c)) << set.caption;
    EXPECT_LT(trufflo::art::textWidth(set.caption, caption), 111 - 2 * 10) << set.caption;
  }
}

}  // namespace
