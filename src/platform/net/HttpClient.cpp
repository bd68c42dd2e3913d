#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/SimulatedClock.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/TimedRoutine.h"
#include "platform/engine/WorldLocal.h"

namespace net {

namespace {

constexpr const char* kUserAgent = "StageStrike/1.0";

// libcurl's process-wide set-up, done once by the first client; it is never
// undone, since other clients may come later.
void initialiseCurlOnce() {
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (initialised != CURLE_OK) {
    throw std::runtime_error(std::string("libcurl could not start: ") +
                             curl_easy_strerror(initialised));
  }
}

bool isWebAddress(const std::string& url) {
  auto startsWith = [&url](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    return std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
      return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b)));
    });
  };
  return startsWith("http://") || startsWith("https://");
}

long toMilliseconds(double seconds) {
  return std::max(1L, static_cast<long>(std::llround(seconds * 1000.0)));
}

// The game's client (one per engine).
std::shared_ptr<HttpClient>& installedClient() {
  static engine::WorldLocal<std::shared_ptr<HttpClient>> client;
  return client.get();
}

}  // namespace

// One running GET: its easy handle, the request it fills and the body read
// so far. Lives in the client's list until it finishes or is released.
struct HttpClient::Transfer {
  CURL* easy = nullptr;
  std::shared_ptr<HttpRequest> request;
  std::string body;
  std::size_t maxBodyBytes = 0;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};

  static std::size_t write(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    const std::size_t bytes = size * count;
    if (transfer.body.size() + bytes > transfer.maxBodyBytes) {
      transfer.tooLarge = true;
      return 0;  // curl ends the transfer with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
  }
};

struct HttpClient::Impl {
  Options options;
  std::uint64_t clockToken = 0;
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers;
};

HttpClient::HttpClient(const Options& options) : impl_(std::make_unique<Impl>()) {
  initialiseCurlOnce();
  impl_->options = options;
  impl_->multi = curl_multi_init();
  if (impl_->multi == nullptr) throw std::runtime_error("libcurl could not make a multi handle");
  if (impl_->options.clock) {
    impl_->clockToken =
        impl_->options.clock->join([this](engine::SimulatedClock::Duration) { return settle(); });
  }
}

HttpClient::~HttpClient() {
  if (impl_->options.clock) impl_->options.clock->leave(impl_->clockToken);
  while (!impl_->transfers.empty()) {
    Transfer& transfer = *impl_->transfers.back();
    finish(*transfer.request, HttpRequest::Result::ConnectionError, 0, {},
           "the HTTP client was closed");
    discard(transfer);
  }
  curl_multi_cleanup(impl_->multi);
}

HttpClient& HttpClient::current() {
  return *shared();
}

std::shared_ptr<HttpClient> HttpClient::shared() {
  auto& client = installedClient();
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
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    finish(*request, HttpRequest::Result::ConnectionError, 0, {},
           "libcurl could not make a transfer");
    return request;
  }

  auto transfer = std::make_unique<Transfer>();
  transfer->easy = easy;
  transfer->request = request;
  transfer->maxBodyBytes = impl_->options.maxBodyBytes;

  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   toMilliseconds(impl_->options.connectTimeoutSeconds));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, toMilliseconds(impl_->options.totalTimeoutSeconds));
  // A declared length over the limit is refused before any of the body comes.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(impl_->options.maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

  const CURLMcode added = curl_multi_add_handle(impl_->multi, easy);
  if (added != CURLM_OK) {
    curl_easy_cleanup(easy);
    finish(*request, HttpRequest::Result::ConnectionError, 0, {},
           std::string("libcurl could not start the transfer: ") + curl_multi_strerror(added));
    return request;
  }
  impl_->transfers.push_back(std::move(transfer));
  return request;
}

bool HttpClient::stepped() const {
  return impl_->options.clock != nullptr;
}

void HttpClient::poll() {
  if (stepped() || impl_->transfers.empty()) return;
  int running = 0;
  curl_multi_perform(impl_->multi, &running);
  completeFinished();
}

bool HttpClient::settle() {
  int ended = 0;
  while (!impl_->transfers.empty()) {
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    ended += completeFinished();
    if (impl_->transfers.empty()) break;
    // The transfers' own timeouts bound this wait.
    int ready = 0;
    curl_multi_poll(impl_->multi, nullptr, 0, 10, &ready);
  }
  return ended > 0;
}

int HttpClient::completeFinished() {
  int ended = 0;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    const CURLcode code = message->data.result;

    long status = 0;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    HttpRequest& request = *transfer->request;
    if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      finish(
          request, HttpRequest::Result::ConnectionError, 0, {},
          engine::formatText("the reply was too large (over {0} bytes)", transfer->maxBodyBytes));
    } else if (code != CURLE_OK || status == 0) {
      const std::string detail =
          transfer->errorText[0] != '\0' ? transfer->errorText : curl_easy_strerror(code);
      finish(request, HttpRequest::Result::ConnectionError, 0, {}, detail);
    } else if (status >= 200 && status < 300) {
      finish(request, HttpRequest::Result::Success, status, std::move(transfer->body), {});
    } else {
      finish(request, HttpRequest::Result::ProtocolError, status, std::move(transfer->body),
             engine::formatText("the server answered with status {0}", status));
    }
    // `message` belongs to the handle; it is not read after this.
    discard(*transfer);
    ++ended;
  }
  return ended;
}

void HttpClient::release(const std::shared_ptr<HttpRequest>& request) {
  auto& transfers = impl_->transfers;
  auto found = std::find_if(transfers.begin(), transfers.end(), [&request](const auto& transfer) {
    return transfer->request == request;
  });
  if (found == transfers.end()) return;
  finish(*request, HttpRequest::Result::ConnectionError, 0, {}, "released");
  discard(**found);
}

std::size_t HttpClient::activeTransfers() const {
  return impl_->transfers.size();
}

engine::WaitUntil HttpClient::untilDone(std::shared_ptr<HttpRequest> request) {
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

void HttpClient::discard(Transfer& transfer) {
  curl_multi_remove_handle(impl_->multi, transfer.easy);
  curl_easy_cleanup(transfer.easy);
  auto& transfers = impl_->transfers;
  transfers.erase(std::find_if(transfers.begin(), transfers.end(), [&transfer](const auto& owned) {
    return owned.get() == &transfer;
  }));
}

}  // namespace net
