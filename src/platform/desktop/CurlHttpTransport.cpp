#include "platform/desktop/CurlHttpTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace net {

namespace {

constexpr const char* kUserAgent = "StageStrike/1.0";

// libcurl's process-wide set-up, done once by the first transport; it is
// never undone, since other clients may come later.
void initialiseCurlOnce() {
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (initialised != CURLE_OK) {
    throw std::runtime_error(std::string("libcurl could not start: ") +
                             curl_easy_strerror(initialised));
  }
}

long toMilliseconds(double seconds) {
  return std::max(1L, static_cast<long>(std::llround(seconds * 1000.0)));
}

}  // namespace

// One running GET: its easy handle, the request it fills and the body read
// so far. Lives in the transport's list until it finishes or is aborted.
struct CurlHttpTransport::Transfer {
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

struct CurlHttpTransport::Multi {
  CURLM* handle = nullptr;
};

CurlHttpTransport::CurlHttpTransport(const Limits& limits)
    : limits_(limits), multi_(std::make_unique<Multi>()) {
  initialiseCurlOnce();
  multi_->handle = curl_multi_init();
  if (multi_->handle == nullptr) throw std::runtime_error("libcurl could not make a multi handle");
}

CurlHttpTransport::~CurlHttpTransport() {
  while (!transfers_.empty()) discard(*transfers_.back());
  curl_multi_cleanup(multi_->handle);
}

bool CurlHttpTransport::carries(const std::string&) const {
  return true;
}

std::string CurlHttpTransport::start(const std::shared_ptr<HttpRequest>& request) {
  CURL* easy = curl_easy_init();
  if (easy == nullptr) return "libcurl could not make a transfer";

  auto transfer = std::make_unique<Transfer>();
  transfer->easy = easy;
  transfer->request = request;
  transfer->maxBodyBytes = limits_.maxBodyBytes;

  curl_easy_setopt(easy, CURLOPT_URL, request->url().c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, toMilliseconds(limits_.connectTimeoutSeconds));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, toMilliseconds(limits_.totalTimeoutSeconds));
  // A declared length over the limit is refused before any of the body comes.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

  const CURLMcode added = curl_multi_add_handle(multi_->handle, easy);
  if (added != CURLM_OK) {
    curl_easy_cleanup(easy);
    return std::string("libcurl could not start the transfer: ") + curl_multi_strerror(added);
  }
  transfers_.push_back(std::move(transfer));
  return "";
}

void CurlHttpTransport::collect(std::vector<Outcome>& ended) {
  if (transfers_.empty()) return;
  int running = 0;
  curl_multi_perform(multi_->handle, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_->handle, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    ended.push_back(outcomeOf(*transfer, message->data.result));
    // `message` belongs to the handle; it is not read after this.
    discard(*transfer);
  }
}

void CurlHttpTransport::wait(std::chrono::milliseconds limit) {
  int ready = 0;
  curl_multi_poll(multi_->handle, nullptr, 0, static_cast<int>(limit.count()), &ready);
}

CurlHttpTransport::Outcome CurlHttpTransport::outcomeOf(Transfer& transfer, int result) {
  const auto code = static_cast<CURLcode>(result);
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    return Outcome::TooLarge(transfer.request, transfer.maxBodyBytes);
  }
  if (code != CURLE_OK || status == 0) {
    return Outcome::ConnectionError(transfer.request, transfer.errorText[0] != '\0'
                                                          ? transfer.errorText
                                                          : curl_easy_strerror(code));
  }
  return Outcome::Answered(transfer.request, status, std::move(transfer.body));
}

bool CurlHttpTransport::abort(const std::shared_ptr<HttpRequest>& request) {
  auto found = std::find_if(transfers_.begin(), transfers_.end(), [&request](const auto& transfer) {
    return transfer->request == request;
  });
  if (found == transfers_.end()) return false;
  discard(**found);
  return true;
}

std::vector<std::shared_ptr<HttpRequest>> CurlHttpTransport::running() const {
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (const auto& transfer : transfers_) requests.push_back(transfer->request);
  return requests;
}

void CurlHttpTransport::discard(Transfer& transfer) {
  curl_multi_remove_handle(multi_->handle, transfer.easy);
  curl_easy_cleanup(transfer.easy);
  transfers_.erase(
      std::find_if(transfers_.begin(), transfers_.end(),
                   [&transfer](const auto& owned) { return owned.get() == &transfer; }));
}

}  // namespace net
