// The desktop's way to the network: GET transfers over libcurl's multi
// interface, with the client's limits (no redirects followed, a connect
// timeout, a total timeout, a largest body, http and https only).
// Owned by the HttpClient; used on its thread. Desktop only.
#pragma once

#include <memory>
#include <vector>

#include "platform/net/HttpTransport.h"

namespace net {

class CurlHttpTransport final : public HttpTransport {
 public:
  explicit CurlHttpTransport(const Limits& limits);
  ~CurlHttpTransport() override;
  CurlHttpTransport(const CurlHttpTransport&) = delete;
  CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

  bool carries(const std::string& url) const override;
  std::string start(const std::shared_ptr<HttpRequest>& request) override;
  void collect(std::vector<Outcome>& ended) override;
  void wait(std::chrono::milliseconds limit) override;
  bool abort(const std::shared_ptr<HttpRequest>& request) override;
  std::vector<std::shared_ptr<HttpRequest>> running() const override;
  std::size_t runningCount() const override { return transfers_.size(); }

 private:
  struct Transfer;
  struct Multi;

  // The outcome of a transfer curl reports done with `code`.
  static Outcome outcomeOf(Transfer& transfer, int code);
  // Takes a finished or abandoned transfer out of the multi handle and frees it.
  void discard(Transfer& transfer);

  Limits limits_;
  std::unique_ptr<Multi> multi_;
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace net
