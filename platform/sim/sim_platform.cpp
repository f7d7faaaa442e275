#include "platform/sim/sim_platform.h"

namespace trufflo::sim {

SimPlatform::SimPlatform(int width, int height)
    : desktop_(width, height), windows_(desktop_), screen_(desktop_), input_(desktop_) {}

}  // namespace trufflo::sim
