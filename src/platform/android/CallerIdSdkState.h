// The caller-ID SDK's own persisted state: what the SDK knows about the
// player's setup, registration, consent, permissions and settings. Kept in an
// `engine::IntStore` as 0/1 values, one key per flag (the SDK's table of the
// save file), so it survives across runs as the real SDK's would.
//
// A plain value; the simulation that owns it guards it and its store.
#pragma once

#include <array>
#include <string_view>

namespace engine {
class IntStore;
}

namespace javaside {

struct CallerIdSdkState {
  bool initialized = false;
  bool setupDone = false;
  bool registered = false;
  bool adsConsentGranted = false;
  bool gdprCountry = false;
  bool loggedInToGoogle = false;
  bool showAds = false;
  bool phoneGranted = false;
  bool drawOnTopGranted = false;
  bool notificationAccessGranted = false;
  bool blockUnknownSpammers = false;
  bool blockForeignNumbers = false;
  bool incomingCallEnabled = false;
  bool outgoingCallEnabled = false;
  bool afterCallEnabled = false;

  bool operator==(const CallerIdSdkState&) const = default;

  struct Key {
    std::string_view name;
    bool CallerIdSdkState::*flag;
  };
  // Every flag with its store key.
  static const std::array<Key, 15> kKeys;

  // The stored state; a flag whose key is absent takes its `firstRun` value.
  static CallerIdSdkState load(const engine::IntStore& store, const CallerIdSdkState& firstRun);
  // Writes every flag whose key is absent or differs from `before`.
  void save(engine::IntStore& store, const CallerIdSdkState& before) const;
};

}  // namespace javaside
