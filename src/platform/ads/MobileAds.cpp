/*
 * Keeps the installed SDK in a single engine-local slot, which the lookup dereferences only after
 * checking that it is filled.
 */
#include "platform/ads/MobileAds.h"

#include <stdexcept>

#include "platform/engine/WorldLocal.h"

namespace adsdk {

namespace {

// The game's SDK (one per engine).
std::shared_ptr<MobileAds>& installedSdk() {
  static engine::WorldLocal<std::shared_ptr<MobileAds>> sdk;
  return sdk.get();
}

}  // namespace

MobileAds& MobileAds::current() {
  const std::shared_ptr<MobileAds>& sdk = installedSdk();
  if (!sdk) throw std::logic_error("no rewarded-ads SDK is installed in this host");
  return *sdk;
}

bool MobileAds::installed() {
  return installedSdk() != nullptr;
}

// Replaces whatever was installed before; a null pointer empties the slot.
void MobileAds::install(std::shared_ptr<MobileAds> sdk) {
  installedSdk() = std::move(sdk);
}

}  // namespace adsdk
