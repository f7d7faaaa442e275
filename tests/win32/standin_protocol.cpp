#include "tests/win32/standin_protocol.h"

#include <fstream>
#include <sstream>

namespace trufflo::standin {

void WriteLog(std::FILE* f, const grunzel::Game& game, int zoomPercent, int dpi, int pageAreaWidth, int pageAreaHeight,
              std::int64_t startTokens, const std::vector<SpinEnd>& spinEnds) {
  const grunzel::GameState s = game.State();
  std::fprintf(f, "zoom %d\ndpi %d\npagearea %d %d\n", zoomPercent, dpi, pageAreaWidth, pageAreaHeight);
  std::fprintf(f, "state %d %lld %d\n", static_cast<int>(s.screen), static_cast<long long>(s.tokens),
               game.Inner().gameNumber);
  std::fprintf(f, "start %lld\n", static_cast<long long>(startTokens));
  for (const SpinEnd& e : spinEnds)
    std::fprintf(f, "spinend %lld %lld\n", static_cast<long long>(e.tokens), static_cast<long long>(e.lastResult));
  for (const grunzel::ClickRecord& c : game.Clicks())
    std::fprintf(f, "click %llu %d %d %d %d %d %d\n", static_cast<unsigned long long>(c.timeMs), c.at.x, c.at.y,
                 static_cast<int>(c.screen), static_cast<int>(c.target), c.index, c.acted ? 1 : 0);
  std::fprintf(f, "end\n");
}

bool ReadLog(const std::string& path, Log& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  Log log;
  std::string line;
  bool ended = false;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "zoom") {
      words >> log.zoomPercent;
    } else if (kind == "dpi") {
      words >> log.dpi;
    } else if (kind == "pagearea") {
      words >> log.pageAreaWidth >> log.pageAreaHeight;
    } else if (kind == "state") {
      words >> log.screen >> log.tokens >> log.gameNumber;
    } else if (kind == "start") {
      words >> log.startTokens;
    } else if (kind == "spinend") {
      SpinEnd e;
      words >> e.tokens >> e.lastResult;
      log.spinEnds.push_back(e);
    } else if (kind == "click") {
      LoggedClick c;
      int acted = 0;
      words >> c.timeMs >> c.x >> c.y >> c.screen >> c.target >> c.index >> acted;
      c.acted = acted != 0;
      log.clicks.push_back(c);
    } else if (kind == "end") {
      ended = true;
    }
    if (words.fail()) return false;
  }
  if (!ended) return false;
  out = std::move(log);
  return true;
}

}  // namespace trufflo::standin
