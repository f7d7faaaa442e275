// trufflo_art: writes the program's generated resource files into a folder.
//   trufflo_art OUTPUT_DIR [--preview PREVIEW_DIR] [--icons THEME_DIR]
// --icons writes the program icon at the icon theme's sizes (the packages'
// hicolor icons) into THEME_DIR/NxN/apps/trufflo.png.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/command_line.h"
#include "tools/art/art.h"

int main(int argc, char** argv) {
  std::string out;
  std::string preview;
  std::string icons;
  trufflo::CommandLine line("trufflo_art",
                            "usage: trufflo_art OUTPUT_DIR [--preview PREVIEW_DIR] [--icons THEME_DIR]\n");
  line.Positional("OUTPUT_DIR", out, true).Text("--preview", preview).Text("--icons", icons);
  if (const auto exit = line.ParseOrExit(argc, argv)) return *exit;
  try {
    trufflo::art::writeResources(out);
    if (!preview.empty()) trufflo::art::writePreviews(preview);
    if (!icons.empty()) trufflo::art::writeThemeIcons(icons);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "trufflo_art: %s\n", e.what());
    return 1;
  }
  return 0;
}
