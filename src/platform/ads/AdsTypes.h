// The values the rewarded-ads SDK and its consent service hand the game:
// errors, rewards, adapter states, response information and the requests.
// Plain values; any thread.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace adsdk {

// A failure of a load or of a showing. Text form: "<message> (code <code>, <domain>)".
struct AdError {
  int code = 0;
  std::string domain = "com.stagestrike.ads";
  std::string message;
  std::string toString() const;
};

// A failure of the consent service's requests or forms.
struct FormError {
  int code = 0;
  std::string message;
};

// What the user earned by watching an ad to its end.
struct Reward {
  std::string type = "coins";
  double amount = 1;
};

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
  AdapterState state = AdapterState::NotReady;
  std::string description;
  int latencyMillis = 0;
};

// The outcome of initialising the SDK: each mediation adapter by name, in order.
struct InitializationStatus {
  std::vector<std::pair<std::string, AdapterStatus>> adapters;
};

// Where a loaded ad came from. Text form:
// "{ response id: <id>, adapter: <adapter>, latency: <ms> ms }".
struct ResponseInfo {
  std::string responseId;
  std::string adapter;
  int latencyMillis = 0;
  std::string toString() const;
};

// An ad request; the game sends an empty one.
struct AdRequest {
  std::vector<std::string> keywords;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

}  // namespace adsdk
