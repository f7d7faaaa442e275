#pragma once
// The game's state, clicks and record as JSON, for the server's answers.
#include <nlohmann/json.hpp>

#include "standin/server/game_host.h"

namespace grunzel::server {

/// The game state with its version and game time.
nlohmann::json LookJson(const Look& look);
/// One logged click: its index, game time, place, screen, target and effect.
nlohmann::json ClickJson(const LoggedClick& click);
/// The record: the statistics by the program's rules and the plain counts.
nlohmann::json RecordJson(const RecordView& record);

}  // namespace grunzel::server
