#pragma once
// The --autoplay rule of every frontend, apart from the core it runs in so
// that it can be tested alone.

namespace trufflo {

/// `--autoplay`: AutoPlay is pressed once, when the game is first located;
/// never before, and never again (a user who stops it keeps it stopped).
class AutoPlayOnceLocated {
 public:
  void Arm() { armed_ = true; }
  bool Armed() const { return armed_; }
  /// After a heartbeat: true when AutoPlay is to be pressed now. Once the
  /// game is located the rule is spent, pressed or not (AutoPlay may
  /// already run).
  bool Due(bool located, bool autoPlaying) {
    if (!armed_ || !located) return false;
    armed_ = false;
    return !autoPlaying;
  }

 private:
  bool armed_ = false;
};

}  // namespace trufflo
