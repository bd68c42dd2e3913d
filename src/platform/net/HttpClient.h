// The HTTP client: GET requests over libcurl's multi interface, never
// blocking the main thread. `get` starts a transfer and returns at once;
// `poll` advances every transfer without waiting and completes the finished
// ones. A routine waits across frames with `co_await client.untilDone(request)`,
// which polls once per frame until the request is done.
//
// Limits: only http:// and https:// addresses, no redirects followed, a
// connect timeout, a total timeout and a largest body (settings). A transfer
// that breaks one of them ends as a connection error saying which.
// `release` aborts a transfer still running. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/engine/TimedRoutine.h"
#include "platform/net/HttpRequest.h"

namespace net {

class HttpClient {
 public:
  struct Options {
    double connectTimeoutSeconds = 5.0;
    double totalTimeoutSeconds = 10.0;
    std::size_t maxBodyBytes = 1 << 20;
  };

  explicit HttpClient(const Options& options);
  HttpClient() : HttpClient(Options{}) {}
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The installed client; one made with the default options when none is.
  static HttpClient& current();
  // The same client, shared: a routine that waits across frames holds it, so
  // the client outlives the wait even when another one is installed.
  static std::shared_ptr<HttpClient> shared();
  static void install(std::shared_ptr<HttpClient> client);

  // Starts a GET of `url`. An address that is not http(s) gives a request
  // that is already done with a connection error.
  std::shared_ptr<HttpRequest> get(const std::string& url);
  // Advances every transfer without blocking.
  void poll();
  // Ends `request`'s transfer if it still runs (it then reads as a
  // connection error, "released"), and forgets it.
  void release(const std::shared_ptr<HttpRequest>& request);
  std::size_t activeTransfers() const;

  // A routine step: polls once per frame until `request` is done.
  engine::WaitUntil untilDone(std::shared_ptr<HttpRequest> request);

 private:
  struct Impl;
  struct Transfer;

  // Completes `request` (the request's fields are written only here).
  static void finish(HttpRequest& request, HttpRequest::Result result, long status,
                     std::string body, std::string error);
  // Takes a finished or abandoned transfer out of the multi handle and frees it.
  void discard(Transfer& transfer);

  std::unique_ptr<Impl> impl_;
};

}  // namespace net
