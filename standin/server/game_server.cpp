#include "standin/server/game_server.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <csignal>
#include <limits>
#include <nlohmann/json.hpp>

#include "standin/game/layout.h"
#include "standin/server/json_views.h"
#include "standin/server/page.h"

namespace grunzel::server {
namespace {

using httplib::Request;
using httplib::Response;
using nlohmann::json;

constexpr const char* kPagePath = "/games/grunzel";
constexpr const char* kFramePath = "/games/grunzel/frame.png";
constexpr const char* kVersionPath = "/games/grunzel/version";
constexpr const char* kClickPath = "/games/grunzel/click";
constexpr const char* kStatePath = "/games/grunzel/state";
constexpr const char* kLogPath = "/games/grunzel/log";
constexpr const char* kRecordPath = "/games/grunzel/record";

/// Every path served, with the one method it answers (GET includes HEAD).
struct Route {
  const char* path;
  const char* method;
};
constexpr Route kRoutes[] = {{kPagePath, "GET"},  {kFramePath, "GET"}, {kVersionPath, "GET"}, {kClickPath, "POST"},
                             {kStatePath, "GET"}, {kLogPath, "GET"},   {kRecordPath, "GET"}};

/// A click's body is two small numbers; anything longer is refused.
constexpr std::size_t kMaxBody = 4096;
constexpr std::uint64_t kMaxWaitMs = 10000;

/// The regular expression matching exactly `path`.
std::string Exactly(const std::string& path) {
  std::string re;
  for (char c : path) {
    if (c == '.') re += '\\';
    re += c;
  }
  return re;
}

void SendJson(Response& res, const json& body, int status = 200) {
  res.status = status;
  res.set_header("Cache-Control", "no-store");
  res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void Refuse(Response& res, int status, const std::string& why) { SendJson(res, json{{"error", why}}, status); }

/// A whole decimal number, digits only, in 0..max.
bool ParseCount(const std::string& text, std::uint64_t max, std::uint64_t& out) {
  if (text.empty() || text.size() > 20) return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out <= max;
}

/// Query parameter `name` as a count: absent leaves `out` and `present`
/// false; given twice or malformed is an error (false).
bool QueryCount(const Request& req, const char* name, std::uint64_t max, std::uint64_t& out, bool& present) {
  const std::size_t n = req.get_param_value_count(name);
  present = n > 0;
  if (n == 0) return true;
  return n == 1 && ParseCount(req.get_param_value(name), max, out);
}

/// A coordinate of a click body: a JSON integer (not 3.0, not "3") in 0..limit-1.
bool PageCoordinate(const json& v, int limit, int& out) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u >= static_cast<std::uint64_t>(limit)) return false;
    out = static_cast<int>(u);
    return true;
  }
  if (!v.is_number_integer()) return false;
  const auto i = v.get<std::int64_t>();
  if (i < 0 || i >= limit) return false;
  out = static_cast<int>(i);
  return true;
}

/// Whether a Content-Type header names JSON (parameters such as charset allowed).
bool IsJsonType(std::string type) {
  type = type.substr(0, type.find(';'));
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto first = type.find_first_not_of(" \t");
  const auto last = type.find_last_not_of(" \t");
  return first != std::string::npos && type.substr(first, last - first + 1) == "application/json";
}

/// Methods whose bodies the library reads.
bool MayCarryBody(const std::string& method) {
  return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

/// Whether the request announces a body.
bool HasBody(const Request& req) {
  return req.has_header("Transfer-Encoding") ||
         (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0");
}

/// The answer to a request that no handler serves: 404 for a path not
/// served, 405 (with Allow) for a method the path does not answer.
void RefuseUnrouted(const Request& req, Response& res) {
  const auto route =
      std::find_if(std::begin(kRoutes), std::end(kRoutes), [&](const Route& r) { return req.path == r.path; });
  if (route == std::end(kRoutes)) return Refuse(res, 404, "no such page");
  res.set_header("Allow", std::string(route->method) == "GET" ? "GET, HEAD" : route->method);
  Refuse(res, 405, std::string("only ") + route->method + " here");
}

/// A click's body {"x":X,"y":Y} played on the game, or refused.
void AnswerClick(GameHost& host, const Request& req, const std::string& body, Response& res) {
  if (!IsJsonType(req.get_header_value("Content-Type")))
    return Refuse(res, 415, "a click is a JSON object {\"x\":X,\"y\":Y}");
  const json click = json::parse(body, nullptr, false);
  if (click.is_discarded() || !click.is_object()) return Refuse(res, 400, "the body is not a JSON object");
  if (click.size() != 2 || !click.contains("x") || !click.contains("y"))
    return Refuse(res, 400, "a click has exactly the fields x and y");
  int x = 0, y = 0;
  if (!PageCoordinate(click["x"], kPageWidth, x) || !PageCoordinate(click["y"], kPageHeight, y))
    return Refuse(res, 400, "x and y are whole page pixels, 0..847 and 0..599");
  const ClickAnswer a = host.Click(x, y);
  json answer = ClickJson(a.click);
  answer["version"] = a.version;
  SendJson(res, answer);
}

}  // namespace

GameServer::GameServer(const ServerOptions& options)
    : options_(options), host_(options.game), http_(std::make_unique<httplib::Server>()) {
  AddRoutes();
}

GameServer::~GameServer() { Stop(); }

bool GameServer::HostHeaderAllowed(const std::string& value) const {
  // Only this machine's own names for the server: a page of another site
  // that got its name to resolve to 127.0.0.1 must not drive the game.
  const std::string port = ":" + std::to_string(port_);
  return value == options_.host + port || value == "127.0.0.1" + port || value == "localhost" + port;
}

void GameServer::AddRoutes() {
  httplib::Server& http = *http_;
  http.set_payload_max_length(kMaxBody);
  http.set_keep_alive_max_count(1000);
  // An idle kept connection holds a request thread, and stop() waits for it.
  http.set_keep_alive_timeout(1);
  // Answers go out in two writes (head, body): no waiting for the client's ACK.
  http.set_tcp_nodelay(true);
  http.set_read_timeout(5);
  http.set_write_timeout(5);
  // SO_REUSEADDR only (a restart binds at once, past the old connections'
  // TIME_WAIT), not the library's default SO_REUSEPORT as well: with it a
  // second server would bind a port that is in use and share its clients.
  http.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  http.new_task_queue = [n = static_cast<std::size_t>(std::max(2, options_.threads))] {
    return new httplib::ThreadPool(n);
  };

  // Only this machine's own names for the server are answered, before
  // anything else is read. A GET (or HEAD, OPTIONS) with a body is refused
  // too: the library does not read such a body. In both cases what is left
  // unread would be taken for the next request, so the answer asks the
  // client to close the connection.
  http.set_pre_routing_handler([this](const Request& req, Response& res) {
    if (!HostHeaderAllowed(req.get_header_value("Host"))) {
      Refuse(res, 403, "this server answers only to its own address");
    } else if (!MayCarryBody(req.method) && HasBody(req)) {
      Refuse(res, 400, "no body with " + req.method);
    } else {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    res.set_header("Connection", "close");
    return httplib::Server::HandlerResponse::Handled;
  });

  // Refusals made by the library itself (a body over the limit, a request
  // it cannot parse) get the same kind of body as ours.
  http.set_error_handler([](const Request&, Response& res) {
    if (!res.body.empty()) return;
    Refuse(res, res.status, res.status == 413 ? "the body is too long" : "the request cannot be read");
  });
  http.set_exception_handler([](const Request&, Response& res, std::exception_ptr) {
    Refuse(res, 500, "the server failed");
  });
  http.set_logger([this](const Request& req, const Response& res) {
    if (res.status >= 400)
      host_.Log("refused " + req.method + " " + req.path + ": " + std::to_string(res.status));
  });

  // The room only picks a lobby on the real site; the stand-in has one game
  // for every room, and the program finds the game by its pixels, so any
  // `tab` (known, unknown, empty, repeated) gets the same page.
  http.Get(Exactly(kPagePath), [page = GamePageHtml(options_.canvas)](const Request&, Response& res) {
    res.set_header("Cache-Control", "no-store");
    res.set_content(page, "text/html; charset=utf-8");
  });

  http.Get(Exactly(kFramePath), [this](const Request&, Response& res) {
    const Frame f = host_.CurrentFrame();
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Grunzel-Version", std::to_string(f.version));
    res.set_content(*f.png, "image/png");
  });

  http.Get(Exactly(kVersionPath), [this](const Request& req, Response& res) {
    std::uint64_t after = 0, wait = 0;
    bool hasAfter = false, hasWait = false;
    if (!QueryCount(req, "after", std::numeric_limits<std::uint64_t>::max(), after, hasAfter) ||
        !QueryCount(req, "wait", kMaxWaitMs, wait, hasWait) || (hasWait && !hasAfter))
      return Refuse(res, 400, "after=VERSION and wait=0..10000 (milliseconds), digits only");
    VersionMark m;
    if (hasAfter) {
      m = host_.WaitForChange(after, std::chrono::milliseconds(wait));
    } else {
      const Look now = host_.Now();
      m = VersionMark{now.version, now.timeMs};
    }
    SendJson(res, json{{"version", m.version}, {"timeMs", m.timeMs}});
  });

  http.Get(Exactly(kStatePath), [this](const Request&, Response& res) { SendJson(res, LookJson(host_.Now())); });

  http.Get(Exactly(kLogPath), [this](const Request& req, Response& res) {
    std::uint64_t since = 0;
    bool hasSince = false;
    if (!QueryCount(req, "since", std::numeric_limits<std::uint64_t>::max(), since, hasSince))
      return Refuse(res, 400, "since=INDEX, digits only");
    std::size_t total = 0;
    const auto clicks = host_.ClicksSince(
        static_cast<std::size_t>(std::min<std::uint64_t>(since, std::numeric_limits<std::size_t>::max())), total);
    json list = json::array();
    for (const LoggedClick& c : clicks) list.push_back(ClickJson(c));
    res.set_header("X-Grunzel-Clicks", std::to_string(total));
    SendJson(res, list);
  });

  http.Get(Exactly(kRecordPath), [this](const Request&, Response& res) { SendJson(res, RecordJson(host_.Record())); });

  // Bodies are read whole (up to the limit) before any answer, so that the
  // next request on a kept connection starts where this one ends. A body
  // over the limit, sent in chunks too, is refused with the rest unread, and
  // the client asked to close the connection.
  const auto withBody = [this](const Request& req, Response& res, const httplib::ContentReader& reader) {
    std::string body;
    bool tooLong = false;
    const bool read = reader([&](const char* data, std::size_t length) {
      tooLong = length > kMaxBody - body.size();
      if (tooLong) return false;
      body.append(data, length);
      return true;
    });
    if (!read) {
      // A declared length over the limit is refused before any byte is read.
      std::uint64_t declared = 0;
      tooLong = tooLong || (req.has_header("Content-Length") &&
                            !ParseCount(req.get_header_value("Content-Length"), kMaxBody, declared));
      res.set_header("Connection", "close");
      return Refuse(res, tooLong ? 413 : 400, tooLong ? "the body is too long" : "the body cannot be read");
    }
    if (req.method == "POST" && req.path == kClickPath) return AnswerClick(host_, req, body, res);
    RefuseUnrouted(req, res);
  };
  http.Post(".*", withBody);
  http.Put(".*", withBody);
  http.Patch(".*", withBody);
  http.Delete(".*", withBody);
  http.Get(".*", RefuseUnrouted);
  http.Options(".*", RefuseUnrouted);
}

bool GameServer::Start() {
  if (thread_.joinable()) return false;
  // A client that goes away while its answer is written must not end the
  // process with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  if (options_.port == 0) {
    port_ = http_->bind_to_any_port(options_.host);
    if (port_ <= 0) return false;
  } else {
    if (!http_->bind_to_port(options_.host, options_.port)) return false;
    port_ = options_.port;
  }
  listenEnded_ = false;
  thread_ = std::thread([this] {
    http_->listen_after_bind();
    listenEnded_ = true;
  });
  // stop() only takes effect once the accept loop runs.
  while (!http_->is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  host_.Log("listening on " + options_.host + ":" + std::to_string(port_));
  return true;
}

void GameServer::Stop() {
  host_.Close();
  if (http_) http_->stop();
  if (thread_.joinable()) {
    thread_.join();
    host_.Log("stopped");
  }
}

}  // namespace grunzel::server
