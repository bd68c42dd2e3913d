/*
 * Each GET goes to one of two transports, and all of them end through `finish`, which writes the
 * outcome into the request the caller holds. `get` chooses the transport. After that a real-time
 * client completes transfers from `poll`, while one with a simulated clock completes them from
 * `settle`, which the clock calls. Both paths share `completeEnded`.
 */
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/SimulatedClock.h"
#include "platform/engine/TimedRoutine.h"
#include "platform/engine/WorldLocal.h"
#include "platform/net/InProcessHttpTransport.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/FetchHttpTransport.h"
#else
#include "platform/desktop/CurlHttpTransport.h"
#endif

namespace net {

namespace {

bool isWebAddress(const std::string& url) {
  auto startsWith = [&url](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    return std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
      return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
    });
  };
  return startsWith("http://") || startsWith("https://");
}

// The game's client (one per engine).
std::shared_ptr<HttpClient>& installedClient() {
  static engine::WorldLocal<std::shared_ptr<HttpClient>> client;
  return client.get();
}

}  // namespace

// The in-process servers' transport first, then the network's.
struct HttpClient::Impl {
  Options options;
  std::uint64_t clockToken = 0;
  std::unique_ptr<HttpTransport> inProcess;
  std::unique_ptr<HttpTransport> network;

  // Borrowed pointers, valid as long as this Impl; the loops over both transports go through here.
  std::array<HttpTransport*, 2> transports() const { return {inProcess.get(), network.get()}; }
};

HttpClient::HttpClient(const Options& options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  const HttpTransport::Limits limits{options.connectTimeoutSeconds, options.totalTimeoutSeconds,
                                     options.maxBodyBytes};
  impl_->inProcess = std::make_unique<InProcessHttpTransport>(limits);
#ifdef __EMSCRIPTEN__
  impl_->network = std::make_unique<FetchHttpTransport>(limits);
#else
  impl_->network = std::make_unique<CurlHttpTransport>(limits);
#endif
  if (impl_->options.clock) {
    // The callback captures `this`, so the token is kept for the destructor to leave the clock
    // with.
    impl_->clockToken =
        impl_->options.clock->join([this](engine::SimulatedClock::Duration) { return settle(); });
  }
}

HttpClient::~HttpClient() {
  // Leave first, so that the clock cannot call `settle` on a client being torn down.
  if (impl_->options.clock) impl_->options.clock->leave(impl_->clockToken);
  for (HttpTransport* transport : impl_->transports()) {
    // `running` returns its own list, so aborting inside the loop does not disturb the iteration.
    // Finishing each request keeps a holder from seeing it in progress forever.
    for (const std::shared_ptr<HttpRequest>& request : transport->running()) {
      transport->abort(request);
      finish(*request, HttpRequest::Result::ConnectionError, 0, {}, "the HTTP client was closed");
    }
  }
}

HttpClient& HttpClient::current() {
  return *shared();
}

std::shared_ptr<HttpClient> HttpClient::shared() {
  auto& client = installedClient();
  // After `install(nullptr)` the slot is empty, and the next call fills it with a default client.
  if (!client) client = std::make_shared<HttpClient>();
  return client;
}

void HttpClient::install(std::shared_ptr<HttpClient> client) {
  std::shared_ptr<HttpClient> previous = std::exchange(installedClient(), std::move(client));
  // The previous client (if this was its last owner) closes once it is out
  // of the game's slot.
}

std::shared_ptr<HttpRequest> HttpClient::get(const std::string& url) {
  auto request = std::make_shared<HttpRequest>(url);
  if (!isWebAddress(url)) {
    finish(*request, HttpRequest::Result::ConnectionError, 0, {},
           "only http:// and https:// addresses are fetched");
    return request;
  }
  // In-process servers are asked first; an address none of them carries goes to the network.
  HttpTransport& transport = impl_->inProcess->carries(url) ? *impl_->inProcess : *impl_->network;
  std::string error = transport.start(request);
  if (!error.empty()) {
    // A failed start still gives the caller a request, already done, so callers need no null
    // check.
    finish(*request, HttpRequest::Result::ConnectionError, 0, {}, std::move(error));
  }
  return request;
}

bool HttpClient::stepped() const {
  return impl_->options.clock != nullptr;
}

void HttpClient::poll() {
  // A stepped client leaves completion to `settle`; finishing here would make the frame depend on
  // the server's speed.
  if (stepped() || activeTransfers() == 0) return;
  completeEnded();
}

bool HttpClient::settle() {
  std::size_t ended = 0;
  // Collecting comes before waiting, so transfers that have already ended cost no sleep. Each
  // round waits up to 10 ms per transport that still has transfers.
  while (activeTransfers() > 0) {
    ended += completeEnded();
    for (HttpTransport* transport : impl_->transports()) {
      // The transfers' own timeouts bound this wait.
      if (transport->runningCount() > 0) transport->wait(std::chrono::milliseconds(10));
    }
  }
  return ended > 0;
}

std::size_t HttpClient::completeEnded() {
  std::vector<HttpTransport::Outcome> ended;
  for (HttpTransport* transport : impl_->transports()) transport->collect(ended);
  for (HttpTransport::Outcome& outcome : ended) {
    finish(*outcome.request, outcome.result, outcome.status, std::move(outcome.body),
           std::move(outcome.error));
  }
  return ended.size();
}

void HttpClient::release(const std::shared_ptr<HttpRequest>& request) {
  for (HttpTransport* transport : impl_->transports()) {
    // A request that neither transport is running, such as a finished one, keeps its outcome.
    if (transport->abort(request)) {
      finish(*request, HttpRequest::Result::ConnectionError, 0, {}, "released");
      return;
    }
  }
}

std::size_t HttpClient::activeTransfers() const {
  std::size_t count = 0;
  for (const HttpTransport* transport : impl_->transports()) count += transport->runningCount();
  return count;
}

engine::WaitUntil HttpClient::untilDone(std::shared_ptr<HttpRequest> request) {
  // The step holds the request but only a plain pointer to the client, so the caller must keep the
  // client alive until the wait ends.
  return engine::WaitUntil{[this, request = std::move(request)] {
    if (!request->isDone()) poll();
    return request->isDone();
  }};
}

void HttpClient::finish(HttpRequest& request, HttpRequest::Result result, long status,
                        std::string body, std::string error) {
  request.result_ = result;
  request.statusCode_ = status;
  request.body_ = std::move(body);
  request.error_ = std::move(error);
}

}  // namespace net
