/*
 * Ties each flag of the state to a store name in one table of member pointers, which loading and
 * saving both walk. A flag left out of that table would keep its first-run value on load and never
 * be written.
 */
#include "platform/android/CallerIdSdkState.h"

#include "platform/storage/IntStore.h"

namespace javaside {

const std::array<CallerIdSdkState::Key, 15> CallerIdSdkState::kKeys{{
    {"initialized", &CallerIdSdkState::initialized},
    {"setup_done", &CallerIdSdkState::setupDone},
    {"registered", &CallerIdSdkState::registered},
    {"ads_consent_granted", &CallerIdSdkState::adsConsentGranted},
    {"gdpr_country", &CallerIdSdkState::gdprCountry},
    {"logged_in_to_google", &CallerIdSdkState::loggedInToGoogle},
    {"show_ads", &CallerIdSdkState::showAds},
    {"phone_granted", &CallerIdSdkState::phoneGranted},
    {"draw_on_top_granted", &CallerIdSdkState::drawOnTopGranted},
    {"notification_access_granted", &CallerIdSdkState::notificationAccessGranted},
    {"block_unknown_spammers", &CallerIdSdkState::blockUnknownSpammers},
    {"block_foreign_numbers", &CallerIdSdkState::blockForeignNumbers},
    {"incoming_call_enabled", &CallerIdSdkState::incomingCallEnabled},
    {"outgoing_call_enabled", &CallerIdSdkState::outgoingCallEnabled},
    {"after_call_enabled", &CallerIdSdkState::afterCallEnabled},
}};

CallerIdSdkState CallerIdSdkState::load(const engine::IntStore& store,
                                        const CallerIdSdkState& firstRun) {
  CallerIdSdkState state = firstRun;
  for (const Key& key : kKeys) {
    // Any nonzero integer reads as true, although `save` writes only 0 and 1.
    if (store.hasKey(key.name)) state.*key.flag = store.getInt(key.name) != 0;
  }
  return state;
}

void CallerIdSdkState::save(engine::IntStore& store, const CallerIdSdkState& before) const {
  for (const Key& key : kKeys) {
    // With all keys present and only `registered` changed, one value is written. An absent key is
    // written even for an unchanged flag, so the first save fixes the first-run values for later
    // loads.
    if (this->*key.flag != before.*key.flag || !store.hasKey(key.name)) {
      store.setInt(key.name, this->*key.flag ? 1 : 0);
    }
  }
}

}  // namespace javaside
