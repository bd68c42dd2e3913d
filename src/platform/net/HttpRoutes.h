// What a stand-in web server answers: its routes and the requests it has
// seen. A route is an exact path with a fixed reply, or a path prefix with a
// handler that builds the reply from the full path; an exact route wins over
// a prefix, a longer prefix over a shorter one, and an unknown path gets 404.
// The query string is not part of the path that is matched.
//
// Shared by the loopback server (which serves it over sockets on its own
// thread) and the in-process server (which answers on the client's thread),
// so both answer alike. Routes may be added and counts read from any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace net {

class HttpRoutes {
 public:
  struct Reply {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    // How long the server waits before answering (or before closing).
    std::chrono::milliseconds delay{0};
    // Closes the connection after the delay without sending anything.
    bool closeWithoutAnswer = false;
    // Held back, after the delay, until the server releases its held replies.
    bool held = false;
  };
  using Handler = std::function<Reply(std::string_view path)>;

  // A reply of `status` with `body` as plain text.
  static Reply PlainReply(int status, std::string body);

  // Serves `reply` for exactly `path` (replacing an earlier route for it).
  void route(std::string path, Reply reply);
  // Serves every path starting with `prefix` with what `handler` builds.
  void routePrefix(std::string prefix, Handler handler);

  // Counts a request for `target` ("/path?query") made with `method`, and
  // gives its reply: 405 for a method other than GET, the route's reply, 404
  // without one, 500 when the handler throws.
  Reply answer(std::string_view method, std::string_view target);
  // Well-formed GET and other requests seen for `path` so far.
  std::size_t requestCount(std::string_view path) const;

 private:
  Reply lookUp(const std::string& path);

  mutable std::mutex mutex_;
  std::map<std::string, Reply, std::less<>> exact_;
  std::map<std::string, Handler, std::less<>> prefixes_;
  std::map<std::string, std::size_t, std::less<>> counts_;
};

}  // namespace net
