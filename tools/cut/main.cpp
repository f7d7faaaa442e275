// grunzel_cut [folder]: cuts the program's numbered pictures and its digit
// glyph table out of the stand-in game and writes them into [folder]
// (res/ of the source tree by default): <id>.bmp, glyph_table.h,
// glyph_table.cpp. Cutting again gives the same bytes.
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/command_line.h"
#include "tools/cut/cuts.h"

#ifndef GRUNZEL_CUT_DEFAULT_DIR
#define GRUNZEL_CUT_DEFAULT_DIR "res"
#endif

int main(int argc, char** argv) {
  std::string dir = GRUNZEL_CUT_DEFAULT_DIR;
  trufflo::CommandLine line("grunzel_cut", "usage: grunzel_cut [folder]\n");
  line.Positional("folder", dir, false);
  if (const auto exit = line.ParseOrExit(argc, argv)) return *exit;
  std::string error;
  const auto files = grunzel::cut::AllOutputs(&error);
  if (files.empty()) {
    std::fprintf(stderr, "grunzel_cut: %s\n", error.c_str());
    return 1;
  }
  for (const auto& f : files) {
    const std::string path = dir + "/" + f.name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
    if (!out) {
      std::fprintf(stderr, "grunzel_cut: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  std::printf("grunzel_cut: %zu files written to %s\n", files.size(), dir.c_str());
  return 0;
}
