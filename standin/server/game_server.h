#pragma once
// The stand-in game served over HTTP to real browsers on this machine.
//
//   GET  /games/grunzel[?tab=ROOM]   the game page (any room: one game for all)
//   GET  /games/grunzel/frame.png    the picture now (header X-Grunzel-Version)
//   GET  /games/grunzel/version[?after=V&wait=MS]
//                                    {"version","timeMs"}; with `after`, waits up
//                                    to MS (0..10000) for another version
//   POST /games/grunzel/click        {"x":X,"y":Y} in page pixels -> the click's record
//   GET  /games/grunzel/state        the game state, its version and game time
//   GET  /games/grunzel/log[?since=N]  the click log from index N on (a JSON array)
//   GET  /games/grunzel/record       Spins, Best, Tokens by the program's rules
//
// Game time follows the wall clock (times HostOptions::speed). The record
// reads every picture the game settles on, except while a halo is held, with
// the program's settings of HostOptions::settings: a program that reads each
// such picture at least once, with the game window in front, counts the same
// Spins, Best and Tokens.
//
// Refused requests change nothing: 400 for a malformed query or body, 413 for
// a body over 4 KiB, 415 for a click that is not JSON, 404 for another path,
// 405 (with Allow) for another method, 403 for a Host header other than
// this server's own address.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "standin/server/game_host.h"
#include "standin/server/page.h"

namespace httplib {
class Server;
}

namespace grunzel::server {

struct ServerOptions {
  HostOptions game;
  /// The address to listen on; the server is meant for this machine only.
  std::string host = "127.0.0.1";
  /// 0: any free port (see Port()).
  int port = 0;
  /// Request threads: long polls and idle keep-alive connections each hold one.
  int threads = 16;
  /// How the page draws the game on its canvas.
  CanvasMode canvas = CanvasMode::kPage;
};

class GameServer {
 public:
  explicit GameServer(const ServerOptions& options);
  virtual ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  /// Binds and starts serving on a thread of its own; false when the address
  /// cannot be bound.
  bool Start();
  /// The port listened on (after Start).
  int Port() const { return port_; }
  /// Stops listening, ends long polls and waits for the requests under way.
  /// Safe to call more than once.
  void Stop();

  /// The hosted game (tests look at it directly).
  GameHost& Host() { return host_; }

 private:
  void AddRoutes();
  bool HostHeaderAllowed(const std::string& value) const;

  ServerOptions options_;
  GameHost host_;
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  std::atomic<bool> listenEnded_ = false;
  int port_ = 0;
};

}  // namespace grunzel::server
