#include "standin/server/json_views.h"

#include "standin/truth/game_names.h"

namespace grunzel::server {
namespace {

using nlohmann::json;

json SpotJson(const Spot& s) { return json{{"x", s.x}, {"y", s.y}}; }

}  // namespace

json LookJson(const Look& look) {
  const GameState& s = look.state;
  json cells = json::array();
  for (const CellTruth& c : s.cells) cells.push_back(json{{"value", c.value}, {"x", c.centre.x}, {"y", c.centre.y}});
  json picks = json::array();
  for (const PickTruth& p : s.picks) picks.push_back(json{{"x", p.centre.x}, {"y", p.centre.y}, {"form", p.form}});
  return json{{"version", look.version},
              {"timeMs", look.timeMs},
              {"clicks", look.clicks},
              {"screen", trufflo::truth::ScreenName(s.screen)},
              {"screenKind", s.screenKind},
              {"anchorId", s.anchorId},
              {"origin", SpotJson(s.origin)},
              {"controls", s.controls},
              {"cells", std::move(cells)},
              {"spinning", s.spinning},
              {"halos", s.halos},
              {"haloHeld", s.haloHeld},
              {"picks", std::move(picks)},
              {"tokens", s.tokens},
              {"lines", s.lines},
              {"bet", s.bet},
              {"lastResult", s.lastResult},
              {"award", s.award},
              {"freeSpinsLeft", s.freeSpinsLeft},
              {"gameNumber", s.gameNumber}};
}

json ClickJson(const LoggedClick& click) {
  const ClickRecord& r = click.record;
  return json{{"seq", click.seq},
              {"timeMs", r.timeMs},
              {"x", r.at.x},
              {"y", r.at.y},
              {"screen", trufflo::truth::ScreenName(r.screen)},
              {"target", trufflo::truth::TargetName(r.target)},
              {"index", r.index},
              {"acted", r.acted},
              {"effect", r.effect}};
}

json RecordJson(const RecordView& r) {
  return json{{"spins", r.spins},
              {"best", r.best},
              {"tokens", r.tokens},
              {"status", json::array({r.spinsText, r.bestText, r.tokensText})},
              {"spinsPressed", r.spinsPressed},
              {"clicks", r.clicks},
              {"clicksOnNothing", r.clicksOnNothing},
              {"timeMs", r.timeMs}};
}

}  // namespace grunzel::server
