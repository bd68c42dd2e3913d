// How the HttpClient's GET requests reach their servers: libcurl on the
// desktop (platform/desktop/CurlHttpTransport.h), the browser's fetch in the
// page (platform/web/FetchHttpTransport.h), and the in-process stand-ins for
// the web services (InProcessHttpTransport.h). A transport never blocks
// except in `wait`; the client checks the address's scheme before it starts
// a transfer, and writes each outcome into its request.
// Owned by one HttpClient; used on the thread that owns the client.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpRequest.h"

namespace net {

class HttpTransport {
 public:
  // The client's limits: a transfer that breaks one ends as a connection
  // error saying which.
  struct Limits {
    double connectTimeoutSeconds = 5.0;
    double totalTimeoutSeconds = 10.0;
    std::size_t maxBodyBytes = 1 << 20;
  };
  // How one transfer ended.
  struct Outcome {
    std::shared_ptr<HttpRequest> request;
    HttpRequest::Result result = HttpRequest::Result::ConnectionError;
    long status = 0;
    std::string body;
    std::string error;

    // No reply, for the reason `why`.
    static Outcome ConnectionError(std::shared_ptr<HttpRequest> request, std::string why);
    // No reply handed on: the body was over `maxBodyBytes`.
    static Outcome TooLarge(std::shared_ptr<HttpRequest> request, std::size_t maxBodyBytes);
    // A reply: a success for a 2xx status, a protocol error for another.
    static Outcome Answered(std::shared_ptr<HttpRequest> request, long status, std::string body);
  };

  virtual ~HttpTransport() = default;

  // Whether this transport carries requests for `url`.
  virtual bool carries(const std::string& url) const = 0;
  // Starts a GET of the request's address. Returns what went wrong when the
  // transfer could not even start (the request then ends with it), or "".
  virtual std::string start(const std::shared_ptr<HttpRequest>& request) = 0;
  // Advances every transfer without waiting and appends those that ended.
  virtual void collect(std::vector<Outcome>& ended) = 0;
  // Waits at most `limit` for any transfer to make progress.
  virtual void wait(std::chrono::milliseconds limit) = 0;
  // Ends `request`'s transfer if it still runs; true when it did.
  virtual bool abort(const std::shared_ptr<HttpRequest>& request) = 0;
  // The requests whose transfers still run, oldest first, and how many.
  virtual std::vector<std::shared_ptr<HttpRequest>> running() const = 0;
  virtual std::size_t runningCount() const = 0;
};

}  // namespace net
