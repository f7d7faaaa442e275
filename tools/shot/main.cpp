// trufflo-shot: a PNG of the screen as the program itself captures it, through
// a platform backend ("x11" on a Linux desktop).
//
//   trufflo-shot OUT.png [--platform NAME] [--window TITLE | --area X,Y,W,H] [--margin PX]
//
// With --window, only the top-level window whose title is TITLE (frame
// included) and MARGIN pixels around it; with --area, that rectangle of the
// screen and MARGIN pixels around it (for windows that no window manager
// lists, such as Wine's own); the whole screen otherwise.
#include <cstdio>
#include <string>

#include "platform/command_line.h"
#include "platform/loader/loader.h"
#include "tools/png/png_writer.h"

namespace {

constexpr const char* kUsage =
    "usage: trufflo-shot OUT.png [--platform NAME] [--window TITLE | --area X,Y,W,H] [--margin PX]\n";

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  std::string platformName = "x11";
  std::string title;
  int margin = 0;
  bool hasArea = false;
  int ax = 0, ay = 0, aw = 0, ah = 0;
  trufflo::CommandLine line("trufflo-shot", kUsage);
  line.Positional("OUT.png", out, true)
      .Text("--platform", platformName)
      .Text("--window", title)
      .Value("--area",
             [&](const std::string& v) {
               int used = 0;
               if (std::sscanf(v.c_str(), "%d,%d,%d,%d%n", &ax, &ay, &aw, &ah, &used) != 4 ||
                   used != static_cast<int>(v.size()) || aw < 1 || ah < 1)
                 return "\"" + v + "\" is no X,Y,W,H with a width and height of 1 or more";
               hasArea = true;
               return std::string();
             })
      .Int("--margin", 0, 100000, margin);
  if (const auto exit = line.ParseOrExit(argc, argv)) return *exit;

  std::string error;
  const auto platform = trufflo::LoadPlatform(platformName, error);
  if (!platform) {
    std::fprintf(stderr, "trufflo-shot: %s\n", error.c_str());
    return 1;
  }
  const trufflo::ScreenSize screen = platform->GetInput().PrimaryScreenSize();
  trufflo::Rect area{0, 0, screen.width - 1, screen.height - 1};
  if (hasArea) area = trufflo::Rect{ax - margin, ay - margin, ax + aw - 1 + margin, ay + ah - 1 + margin};
  if (!title.empty()) {
    trufflo::WindowSystem& windows = platform->GetWindows();
    bool found = false;
    for (const trufflo::WindowId w : windows.TopLevelWindows()) {
      trufflo::Rect r;
      if (windows.Title(w) == title && windows.IsVisible(w) && windows.OuterRect(w, r)) {
        // Outer rectangles end one past the edge; captures take inclusive ones.
        area = trufflo::Rect{r.left - margin, r.top - margin, r.right - 1 + margin, r.bottom - 1 + margin};
        found = true;
        break;
      }
    }
    if (!found) {
      std::fprintf(stderr, "trufflo-shot: no window titled \"%s\"\n", title.c_str());
      return 1;
    }
  }
  const trufflo::BitmapPtr shot = platform->GetScreen().CaptureScreen(area);
  if (!shot) {
    std::fprintf(stderr, "trufflo-shot: the \"%s\" platform captured nothing\n", platformName.c_str());
    return 1;
  }
  if (!trufflo::WritePng(out, *shot, &error)) {
    std::fprintf(stderr, "trufflo-shot: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
