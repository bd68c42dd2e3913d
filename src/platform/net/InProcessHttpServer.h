// A stand-in web server that lives in the game's own process: the same
// routes, replies, delays, held replies and request counts as the loopback
// server (platform/desktop/LoopbackHttpServer.h), but no socket and no
// thread. Its address is "http://in-process-<n>.invalid" (a name that never
// resolves on a network); the HttpClient carries requests for it through an
// InProcessHttpTransport, which answers on the client's thread. This is how
// the browser build, which has neither listening sockets nor threads, serves
// the simulated web services.
//
// Reachable from construction to destruction; a request still waiting on it
// then ends as a connection error. Routes may be added and counts read from
// any thread; handlers run on the thread that polls the client.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/HttpRoutes.h"

namespace net {

class InProcessHttpServer {
 public:
  using Reply = HttpRoutes::Reply;
  using Handler = HttpRoutes::Handler;

  // What a transport reaches at the server's address.
  struct Site {
    std::string origin;
    HttpRoutes routes;
    std::atomic<std::uint64_t> releases{0};
  };

  InProcessHttpServer();
  ~InProcessHttpServer();
  InProcessHttpServer(const InProcessHttpServer&) = delete;
  InProcessHttpServer& operator=(const InProcessHttpServer&) = delete;

  // The server whose origin `url` starts with, and the request target that
  // follows it ("/" when none does); null when no such server is up.
  static std::shared_ptr<Site> Reach(std::string_view url, std::string& target);

  void route(std::string path, Reply reply);
  void routePrefix(std::string prefix, Handler handler);
  // "<origin><path>".
  std::string url(std::string_view path) const;
  std::size_t requestCount(std::string_view path) const;
  // Lets the held replies of every request counted so far go out; a
  // request counted later waits for the next release.
  void releaseHeld();

 private:
  std::shared_ptr<Site> site_;
};

}  // namespace net
