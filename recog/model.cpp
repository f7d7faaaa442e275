#include "recog/model.h"

namespace trufflo {

GameModel& SharedGameModel() {
  static GameModel model;
  return model;
}

}  // namespace trufflo
