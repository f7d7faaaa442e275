// trufflo_art: writes the program's generated resource files into a folder.
//   trufflo_art OUTPUT_DIR [--preview PREVIEW_DIR]
#include <cstdio>
#include <exception>
#include <string>

#include "tools/art/art.h"

int main(int argc, char** argv) {
  std::string out;
  std::string preview;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--preview" && i + 1 < argc) {
      preview = argv[++i];
    } else if (out.empty() && !a.empty() && a[0] != '-') {
      out = a;
    } else {
      out.clear();
      break;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: trufflo_art OUTPUT_DIR [--preview PREVIEW_DIR]\n");
    return 2;
  }
  try {
    trufflo::art::writeResources(out);
    if (!preview.empty()) trufflo::art::writePreviews(preview);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "trufflo_art: %s\n", e.what());
    return 1;
  }
  return 0;
}
