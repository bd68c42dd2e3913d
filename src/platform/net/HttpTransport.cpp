/*
 * Builds the outcomes that transports report, so that every kind of failure has the same shape and
 * wording whichever transport met it.
 */
#include "platform/net/HttpTransport.h"

#include <utility>

#include "platform/engine/TextFormat.h"

namespace net {

HttpTransport::Outcome HttpTransport::Outcome::ConnectionError(std::shared_ptr<HttpRequest> request,
                                                               std::string why) {
  // Result and status keep their defaults, ConnectionError and 0, which is how a missing reply
  // reads.
  Outcome outcome;
  outcome.request = std::move(request);
  outcome.error = std::move(why);
  return outcome;
}

HttpTransport::Outcome HttpTransport::Outcome::TooLarge(std::shared_ptr<HttpRequest> request,
                                                        std::size_t maxBodyBytes) {
  return ConnectionError(
      std::move(request),
      engine::formatText("the reply was too large (over {0} bytes)", maxBodyBytes));
}

HttpTransport::Outcome HttpTransport::Outcome::Answered(std::shared_ptr<HttpRequest> request,
                                                        long status, std::string body) {
  // 204 counts as success, 304 as a protocol error; the body is kept either way, so callers can
  // read an error page.
  if (status >= 200 && status < 300) {
    return {std::move(request), HttpRequest::Result::Success, status, std::move(body), ""};
  }
  return {std::move(request), HttpRequest::Result::ProtocolError, status, std::move(body),
          engine::formatText("the server answered with status {0}", status)};
}

}  // namespace net
