// The page's way to the network: GET transfers through the browser's own
// requests (emscripten's fetch, -sFETCH=1 on the link line), asynchronous:
// `start` returns at once and the browser answers between frames, so a server
// that answers slowly or never stalls no frame. The client's limits hold:
// http and https only (checked by the client), the total timeout (the
// browser's own timeout, and ours: a transfer past it is ended and reads as
// timed out whatever the browser does), the largest body (a declared length
// over it ends the transfer as soon as it is known, a body over it is never
// handed on). The browser has no separate connect timeout and follows
// redirects itself; what a page may fetch from another origin is the
// browser's rule (the server must allow it).
//
// A stepped run (a simulated clock) cannot wait for the browser inside a
// frame: `wait` ends what still runs as a connection error saying so.
// Owned by the HttpClient; main thread only. Browser build only.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpTransport.h"

struct emscripten_fetch_t;

namespace net {

class FetchHttpTransport final : public HttpTransport {
 public:
  explicit FetchHttpTransport(const Limits& limits);
  ~FetchHttpTransport() override;
  FetchHttpTransport(const FetchHttpTransport&) = delete;
  FetchHttpTransport& operator=(const FetchHttpTransport&) = delete;

  bool carries(const std::string& url) const override;
  std::string start(const std::shared_ptr<HttpRequest>& request) override;
  void collect(std::vector<Outcome>& ended) override;
  void wait(std::chrono::milliseconds limit) override;
  bool abort(const std::shared_ptr<HttpRequest>& request) override;
  std::vector<std::shared_ptr<HttpRequest>> running() const override;
  std::size_t runningCount() const override { return transfers_.size(); }

 private:
  struct Transfer;

  // The browser's callbacks: they only note the outcome; `collect` hands it on.
  static void onDone(::emscripten_fetch_t* fetch);
  static void onProgress(::emscripten_fetch_t* fetch);
  // Closes the browser's side of `transfer` (no callback comes after).
  static void close(Transfer& transfer);

  Limits limits_;
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace net
