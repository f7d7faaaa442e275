#pragma once
// The --autoplay rule of every frontend, apart from the core it runs in so
// that it can be tested alone.

namespace trufflo {

/// `--autoplay`: AutoPlay is pressed when the game is located, never before,
/// and again at later heartbeats until the press has started it (the game
/// can be lost between the heartbeat and the press: a browser that was just
/// resized is searched anew). Once AutoPlay runs the rule is spent: a user
/// who stops it keeps it stopped.
class AutoPlayOnceLocated {
 public:
  void Arm() { armed_ = true; }
  bool Armed() const { return armed_; }
  /// After a heartbeat: true when AutoPlay is to be pressed now; the caller
  /// then tells Pressed whether it runs.
  bool Due(bool located, bool autoPlaying) {
    if (!armed_ || !located) return false;
    if (autoPlaying) armed_ = false;
    return armed_;
  }
  /// After the press that Due asked for: spent once AutoPlay runs.
  void Pressed(bool autoPlaying) {
    if (autoPlaying) armed_ = false;
  }

 private:
  bool armed_ = false;
};

}  // namespace trufflo
