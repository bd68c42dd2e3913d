// A small HTTP/1.1 server on 127.0.0.1 that stands in for the web services
// the game asks (the public-address echo, the geolocation lookup) in tests
// and headless runs, so nothing leaves the machine.
//
// It listens from construction (on the given port, or one the system picks)
// and serves on its own thread until `stop` or destruction, which join it.
// GET only (other methods get 405), one request per connection, every reply
// with `Connection: close`. The routes (platform/net/HttpRoutes.h) say what
// each path gets; a malformed or oversized request head gets 400.
// A reply may be held back for a delay, or until the owner releases it (a
// reply that comes exactly when a test says, however fast or slow the
// machine), or the connection closed without any answer.
//
// Routes may be added from any thread, before or while serving. Prefix
// handlers run on the server's thread, so they must be safe to call there.
// Desktop only (sockets and a thread).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/net/HttpRoutes.h"

namespace net {

class LoopbackHttpServer {
 public:
  using Reply = HttpRoutes::Reply;
  using Handler = HttpRoutes::Handler;

  // Listens on 127.0.0.1:`port` (0: a free port) and starts serving. Throws
  // std::runtime_error when the port cannot be had.
  explicit LoopbackHttpServer(std::uint16_t port = 0);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // Serves `reply` for exactly `path` (replacing an earlier route for it).
  void route(std::string path, Reply reply);
  // Serves every path starting with `prefix` with what `handler` builds.
  void routePrefix(std::string prefix, Handler handler);

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port><path>".
  std::string url(std::string_view path) const;
  // Well-formed GET and other requests seen for `path` so far.
  std::size_t requestCount(std::string_view path) const;
  // Lets the held replies of every request counted so far go out (or their
  // connections close, for replies without an answer); a request counted
  // later waits for the next release.
  void releaseHeld();

  // Closes the listener and every open connection; idempotent. Returns
  // within a few hundredths of a second, pending delays and held replies
  // included.
  void stop();

 private:
  struct Connection;

  // The server's thread: polls the listener and the open connections
  // until `stop`.
  void serve();
  // Lets the replies that are due go (or their connections close), closes
  // connections that took too long to ask, and drops the closed ones;
  // returns how long the next poll may wait.
  std::chrono::milliseconds tend(std::vector<Connection>& connections) const;
  // Reads what came on `connection` and, once its request head is whole,
  // answers it: at once, after a delay or when released.
  void readRequest(Connection& connection);
  // Sends what the socket takes of the reply; closes once it is all sent.
  static void writeReply(Connection& connection);
  // Takes the connections waiting on the listener, up to the most it keeps.
  void acceptConnections(std::vector<Connection>& connections) const;
  // The reply for a complete request head (the status, headers and body).
  Reply answer(std::string_view head);

  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> releases_{0};
  std::thread thread_;

  HttpRoutes routes_;
};

}  // namespace net
