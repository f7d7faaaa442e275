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
#include <cstdlib>
#include <string>

#include "tools/png/png_writer.h"
#include "platform/loader/loader.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: trufflo-shot OUT.png [--platform NAME] [--window TITLE | --area X,Y,W,H] [--margin PX]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string out = argv[1];
  std::string platformName = "x11";
  std::string title;
  int margin = 0;
  bool hasArea = false;
  int ax = 0, ay = 0, aw = 0, ah = 0;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    if (opt == "--platform") {
      platformName = argv[i + 1];
    } else if (opt == "--window") {
      title = argv[i + 1];
    } else if (opt == "--area") {
      if (std::sscanf(argv[i + 1], "%d,%d,%d,%d", &ax, &ay, &aw, &ah) != 4 || aw < 1 || ah < 1) return Usage();
      hasArea = true;
    } else if (opt == "--margin") {
      margin = std::atoi(argv[i + 1]);
    } else {
      return Usage();
    }
  }
  if (argc % 2 != 0) return Usage();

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
  if (!shot || !trufflo::WritePng(out, *shot)) {
    std::fprintf(stderr, "trufflo-shot: cannot capture or write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
