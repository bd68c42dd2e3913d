// Carries the HttpClient's requests for in-process servers
// (InProcessHttpServer.h): a request is answered by the server's routes when
// it starts, and its reply is handed back once due — at once, after the
// reply's delay, or at the server's first release after it for a held
// reply — with the client's limits: a reply over the largest body, or one
// not given within the total timeout, ends as a connection error. A request
// whose server has gone ends as one too.
// Owned by the HttpClient; used on its thread (handlers run there).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/net/HttpTransport.h"
#include "platform/net/InProcessHttpServer.h"

namespace net {

class InProcessHttpTransport final : public HttpTransport {
 public:
  explicit InProcessHttpTransport(const Limits& limits) : limits_(limits) {}

  bool carries(const std::string& url) const override;
  std::string start(const std::shared_ptr<HttpRequest>& request) override;
  void collect(std::vector<Outcome>& ended) override;
  void wait(std::chrono::milliseconds limit) override;
  bool abort(const std::shared_ptr<HttpRequest>& request) override;
  std::vector<std::shared_ptr<HttpRequest>> running() const override;
  std::size_t runningCount() const override { return waiting_.size(); }

 private:
  using Clock = std::chrono::steady_clock;

  struct Waiting {
    std::shared_ptr<HttpRequest> request;
    std::weak_ptr<InProcessHttpServer::Site> site;
    HttpRoutes::Reply reply;
    Clock::time_point due;       // when the reply (or the close) may go
    Clock::time_point deadline;  // the total timeout
    std::uint64_t releasesBefore = 0;
  };

  // The outcome of `waiting` at `now`, or false while it must wait on.
  bool ended(const Waiting& waiting, Clock::time_point now, Outcome& outcome) const;
  Outcome outcomeOfReply(const Waiting& waiting) const;

  Limits limits_;
  std::vector<Waiting> waiting_;
};

}  // namespace net
