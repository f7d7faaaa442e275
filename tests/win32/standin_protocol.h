#pragma once
// What the stand-in browser tells the tests: a log file with its zoom, the
// dpi it draws at, its page area's size, the game's state and the game's click log, written on
// exit and on request (kWriteLogMessage posted to its frame window).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "standin/game/game.h"

namespace trufflo::standin {

/// The window message (WM_APP + 1) that makes the stand-in write its log now.
inline constexpr unsigned kWriteLogMessage = 0x8000 + 1;

/// One click as the game recorded it.
struct LoggedClick {
  std::uint64_t timeMs = 0;
  int x = 0;
  int y = 0;
  int screen = 0;  ///< grunzel::Screen
  int target = 0;  ///< grunzel::Target
  int index = -1;
  bool acted = false;
};

/// The game's account when a spin's reels stopped.
struct SpinEnd {
  std::int64_t tokens = 0;
  std::int64_t lastResult = 0;
};

struct Log {
  int zoomPercent = 0;
  int dpi = 0;  ///< the system's dpi the page was drawn at
  int pageAreaWidth = 0;
  int pageAreaHeight = 0;
  int screen = 0;  ///< grunzel::Screen
  std::int64_t tokens = 0;
  int gameNumber = 0;
  std::int64_t startTokens = 0;
  std::vector<SpinEnd> spinEnds;
  std::vector<LoggedClick> clicks;
};

/// Writes the log of `game` to `f`, with the browser's zoom, dpi and
/// page-area size and the game's tokens at its start and at each spin's end.
void WriteLog(std::FILE* f, const grunzel::Game& game, int zoomPercent, int dpi, int pageAreaWidth, int pageAreaHeight,
              std::int64_t startTokens, const std::vector<SpinEnd>& spinEnds);

/// Reads a log file; false when it is missing or malformed.
bool ReadLog(const std::string& path, Log& out);

}  // namespace trufflo::standin
