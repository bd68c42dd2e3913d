/*
 * Keeps the process-wide SDK pointer behind a mutex, so it can be installed and looked up from
 * different threads.
 */
#include "platform/ads/MobileAds.h"

#include <mutex>
#include <stdexcept>

namespace adsdk {

namespace {
std::mutex installMutex;
std::shared_ptr<MobileAds> installedSdk;
}  // namespace

// The reference carries no ownership: the SDK must stay installed or be held elsewhere while it is
// used.
MobileAds& MobileAds::current() {
  std::lock_guard lock(installMutex);
  if (!installedSdk) throw std::logic_error("no rewarded-ads SDK is installed in this host");
  return *installedSdk;
}

bool MobileAds::installed() {
  std::lock_guard lock(installMutex);
  return installedSdk != nullptr;
}

void MobileAds::install(std::shared_ptr<MobileAds> sdk) {
  std::lock_guard lock(installMutex);
  installedSdk = std::move(sdk);
}

}  // namespace adsdk
