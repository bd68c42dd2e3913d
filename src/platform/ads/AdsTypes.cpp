/*
 * Builds the text forms of ad errors and response information with fmt.
 */
#include "platform/ads/AdsTypes.h"

#include <fmt/format.h>

namespace adsdk {

std::string AdError::toString() const {
  return fmt::format("{} (code {}, {})", message, code, domain);
}

std::string ResponseInfo::toString() const {
  // In fmt a doubled brace prints one literal brace.
  return fmt::format("{{ response id: {}, adapter: {}, latency: {} ms }}", responseId, adapter,
                     latencyMillis);
}

}  // namespace adsdk
