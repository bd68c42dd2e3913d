// One HTTP GET made by the `HttpClient`: its address, whether it is done, and
// its outcome (the status code and body, or the transport error). Filled in
// by `HttpClient::poll` on the main thread; the game reads it there.
#pragma once

#include <string>

namespace net {

class HttpRequest {
 public:
  enum class Result {
    InProgress,
    Success,          // a reply with a 2xx status
    ConnectionError,  // no reply: refused, unresolved, timed out, aborted, too large
    ProtocolError,    // a reply with another status
  };

  explicit HttpRequest(std::string url) : url_(std::move(url)) {}

  const std::string& url() const { return url_; }
  bool isDone() const { return result_ != Result::InProgress; }
  Result result() const { return result_; }
  // The HTTP status, 0 without a reply.
  long statusCode() const { return statusCode_; }
  const std::string& body() const { return body_; }
  // What went wrong, for the log; empty on success.
  const std::string& error() const { return error_; }

 private:
  friend class HttpClient;

  std::string url_;
  Result result_ = Result::InProgress;
  long statusCode_ = 0;
  std::string body_;
  std::string error_;
};

}  // namespace net
