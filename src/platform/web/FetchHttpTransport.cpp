/*
 * Carries GET requests over emscripten's fetch and turns each ending into one `Outcome`. `start`
 * makes a `Transfer` and gives its address to the browser as `userData`; the static callbacks find
 * it there and note how it ended. The first ending noted stands, whether it comes from a callback,
 * from `wait` or from the deadline in `collect`. Only `collect` hands outcomes on, and it closes
 * and drops the transfer in the same step; `abort` and the destructor close without reporting
 * anything.
 */
#include "platform/web/FetchHttpTransport.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/engine/TextFormat.h"

namespace net {

namespace {

using Clock = std::chrono::steady_clock;

// Node runs (the headless tools built for the browser) have no browser requests.
bool BrowserRequestsExist() {
  return EM_ASM_INT({ return typeof XMLHttpRequest == 'undefined' ? 0 : 1; }) != 0;
}

}  // namespace

// One running GET: the browser's handle, the request it fills and, once the
// browser has answered, how it ended.
struct FetchHttpTransport::Transfer {
  // Null until the browser has taken the request and again after `close`, which is how a second
  // `close` knows to do nothing.
  emscripten_fetch_t* fetch = nullptr;
  std::shared_ptr<HttpRequest> request;
  // A copy of the limit, since the static callbacks reach nothing but the transfer.
  std::size_t maxBodyBytes = 0;
  Clock::time_point deadline;
  double totalTimeoutSeconds = 0.0;
  // Once true, `outcome` is settled: later callbacks and the deadline leave it alone.
  bool ended = false;
  Outcome outcome;
};

FetchHttpTransport::FetchHttpTransport(const Limits& limits) : limits_(limits) {}

// Requests still in flight must be closed before their transfers are freed, or a late callback
// would follow a dangling `userData`.
FetchHttpTransport::~FetchHttpTransport() {
  for (const auto& transfer : transfers_) close(*transfer);
}

bool FetchHttpTransport::carries(const std::string&) const {
  return true;
}

// Returns an empty string once the request runs, otherwise the reason it could not start; in that
// case nothing is added to `transfers_` and no outcome follows.
std::string FetchHttpTransport::start(const std::shared_ptr<HttpRequest>& request) {
  if (!BrowserRequestsExist()) return "this host has no browser requests (XMLHttpRequest)";
  auto transfer = std::make_unique<Transfer>();
  transfer->request = request;
  transfer->maxBodyBytes = limits_.maxBodyBytes;
  transfer->totalTimeoutSeconds = limits_.totalTimeoutSeconds;
  // At least 1 ms: a limit of 0.0004 s rounds to 0, which XMLHttpRequest takes as no timeout at
  // all.
  const auto timeout =
      std::chrono::milliseconds(std::max(1LL, std::llround(limits_.totalTimeoutSeconds * 1000.0)));
  transfer->deadline = Clock::now() + timeout;

  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "GET");
  // Keeps the whole body in `fetch->data`, where `onDone` reads it.
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.timeoutMSecs = static_cast<unsigned long>(timeout.count());
  // The address stays good when `transfers_` grows, because the vector moves the `unique_ptr`, not
  // the transfer it owns.
  attributes.userData = transfer.get();
  attributes.onsuccess = &FetchHttpTransport::onDone;
  attributes.onerror = &FetchHttpTransport::onDone;
  attributes.onprogress = &FetchHttpTransport::onProgress;
  transfer->fetch = emscripten_fetch(&attributes, request->url().c_str());
  if (transfer->fetch == nullptr) return "the browser could not start the request";
  transfers_.push_back(std::move(transfer));
  return "";
}

void FetchHttpTransport::onProgress(emscripten_fetch_t* fetch) {
  auto* transfer = static_cast<Transfer*>(fetch->userData);
  if (transfer == nullptr || transfer->ended) return;
  // The declared length (or what came so far) over the limit: the transfer
  // ends as too large; `collect` closes it.
  const auto known = std::max<unsigned long long>(fetch->totalBytes, fetch->dataOffset);
  // A body of exactly the limit still passes.
  if (known > transfer->maxBodyBytes) {
    transfer->ended = true;
    transfer->outcome = Outcome::TooLarge(transfer->request, transfer->maxBodyBytes);
  }
}

// Serves success and error alike: a 404 comes through the error callback but has a status, so it
// ends as answered with that status.
void FetchHttpTransport::onDone(emscripten_fetch_t* fetch) {
  auto* transfer = static_cast<Transfer*>(fetch->userData);
  if (transfer == nullptr || transfer->ended) return;
  transfer->ended = true;
  const long status = fetch->status;
  if (status == 0 || status == 0xFFFF) {
    const std::string text = fetch->statusText;
    transfer->outcome = Outcome::ConnectionError(
        transfer->request,
        text.empty() ? "the browser got no reply (refused, unreachable, timed out or not allowed)"
                     : "the browser got no reply: " + text);
    return;
  }
  // Checked again on the final size, whatever `onProgress` was told before.
  if (fetch->numBytes > transfer->maxBodyBytes) {
    transfer->outcome = Outcome::TooLarge(transfer->request, transfer->maxBodyBytes);
    return;
  }
  // Copied, since closing the fetch frees its buffer; the literal is there because a `std::string`
  // may not be built from a null pointer.
  std::string body(fetch->data != nullptr ? fetch->data : "", fetch->numBytes);
  transfer->outcome = Outcome::Answered(transfer->request, status, std::move(body));
}

void FetchHttpTransport::close(Transfer& transfer) {
  if (transfer.fetch == nullptr) return;
  // Closing a request in flight calls its error callback at once: it must
  // find no transfer there.
  transfer.fetch->userData = nullptr;
  emscripten_fetch_close(transfer.fetch);
  transfer.fetch = nullptr;
}

void FetchHttpTransport::collect(std::vector<Outcome>& ended) {
  const Clock::time_point now = Clock::now();
  std::erase_if(transfers_, [&](const std::unique_ptr<Transfer>& transfer) {
    // An answer noted before this call is kept even when the deadline has passed since.
    if (!transfer->ended && now >= transfer->deadline) {
      transfer->ended = true;
      transfer->outcome = Outcome::ConnectionError(
          transfer->request, engine::formatText("timed out after {0} s with no whole reply",
                                                transfer->totalTimeoutSeconds));
    }
    if (!transfer->ended) return false;
    // Closed here rather than in the callbacks, so the handle is not freed while emscripten is
    // still using it.
    close(*transfer);
    ended.push_back(std::move(transfer->outcome));
    return true;
  });
}

// The limit is ignored and nothing is closed; the next `collect` hands these endings on.
void FetchHttpTransport::wait(std::chrono::milliseconds) {
  // The browser answers only once control goes back to it, never inside a
  // frame: a stepped run's requests end here rather than hold the frame.
  for (const auto& transfer : transfers_) {
    if (transfer->ended) continue;
    transfer->ended = true;
    transfer->outcome = Outcome::ConnectionError(
        transfer->request, "a stepped run cannot wait for the browser's answer within a frame");
  }
}

// Finds the request by identity, not by address. One that has ended but was not collected yet is
// still found, and its outcome is dropped with it.
bool FetchHttpTransport::abort(const std::shared_ptr<HttpRequest>& request) {
  const auto found =
      std::find_if(transfers_.begin(), transfers_.end(),
                   [&request](const auto& transfer) { return transfer->request == request; });
  if (found == transfers_.end()) return false;
  close(**found);
  transfers_.erase(found);
  return true;
}

// Includes transfers that have ended but still wait for `collect`, in the order they were started.
std::vector<std::shared_ptr<HttpRequest>> FetchHttpTransport::running() const {
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (const auto& transfer : transfers_) requests.push_back(transfer->request);
  return requests;
}

}  // namespace net
