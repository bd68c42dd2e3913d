// The HTTP client: GET requests over the platform's transport (libcurl on
// the desktop, the browser's fetch in the page; see HttpTransport.h), never
// blocking the main thread. Requests for an in-process server
// (InProcessHttpServer.h) are answered by it, without a network. `get` starts a transfer and
// returns at once; `poll` advances every transfer without waiting and completes the finished ones.
// A routine waits across frames with `co_await client.untilDone(request)`, which polls once per
// frame until the request is done.
//
// Limits: only http:// and https:// addresses, no redirects followed, a
// connect timeout, a total timeout and a largest body (settings). A transfer
// that breaks one of them ends as a connection error saying which.
// `release` aborts a transfer still running.
//
// With a simulated clock in the options (headless runs) the client is
// stepped: `poll` does nothing, and every transfer started since the last
// frame boundary is carried to its end when the clock settles there (the
// main thread waits for it), so a request always reads as done at the frame
// after the one that asked, however fast or slow the server was. That is
// exact for the loopback and in-process doubles of the web services; an
// address elsewhere still goes over the network, so what it answers is not.
// Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/HttpRequest.h"

namespace engine {
class SimulatedClock;
struct WaitUntil;
}  // namespace engine

namespace net {

class HttpClient {
 public:
  struct Options {
    double connectTimeoutSeconds = 5.0;
    double totalTimeoutSeconds = 10.0;
    std::size_t maxBodyBytes = 1 << 20;
    // Null for the real-time client.
    std::shared_ptr<engine::SimulatedClock> clock = nullptr;
  };

  explicit HttpClient(const Options& options);
  HttpClient() : HttpClient(Options{}) {}
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The game's installed client (kept with the engine running on the
  // calling thread); one made with the default options when none is.
  static HttpClient& current();
  // The same client, shared: a routine that waits across frames holds it, so
  // the client outlives the wait even when another one is installed.
  static std::shared_ptr<HttpClient> shared();
  static void install(std::shared_ptr<HttpClient> client);

  // Starts a GET of `url`. An address that is not http(s) gives a request
  // that is already done with a connection error.
  std::shared_ptr<HttpRequest> get(const std::string& url);
  // Advances every transfer without blocking (stepped: does nothing).
  void poll();
  bool stepped() const;
  // Ends `request`'s transfer if it still runs (it then reads as a
  // connection error, "released"), and forgets it.
  void release(const std::shared_ptr<HttpRequest>& request);
  std::size_t activeTransfers() const;

  // A routine step: polls once per frame until `request` is done.
  engine::WaitUntil untilDone(std::shared_ptr<HttpRequest> request);

 private:
  struct Impl;

  // Completes `request` (the request's fields are written only here).
  static void finish(HttpRequest& request, HttpRequest::Result result, long status,
                     std::string body, std::string error);
  // Completes the transfers the transports report ended; returns how many.
  std::size_t completeEnded();
  // The clock's settle: carries every transfer to its end; true when any ended.
  bool settle();

  std::unique_ptr<Impl> impl_;
};

}  // namespace net
