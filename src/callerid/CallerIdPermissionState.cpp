/*
 * Keeps three permission flags as given at construction and renders them as one line of text, in
 * the constructor's parameter order.
 */
#include "callerid/CallerIdPermissionState.h"

#include "platform/engine/TextFormat.h"

namespace game {

CallerIdPermissionState::CallerIdPermissionState(bool isPhoneGranted, bool isDrawOnTopGranted,
                                                 bool isNotificationAccessGranted)
    : IsPhoneGranted(isPhoneGranted),
      IsDrawOnTopGranted(isDrawOnTopGranted),
      IsNotificationAccessGranted(isNotificationAccessGranted) {}

std::string CallerIdPermissionState::ToString() const {
  // toText comes first because adding a bool straight to a string literal would shift its pointer.
  return "CallerIdPermissionState {IsPhoneGranted=" + engine::toText(IsPhoneGranted) +
         "; IsDrawOnTopGranted=" + engine::toText(IsDrawOnTopGranted) +
         "; IsNotificationAccessGranted=" + engine::toText(IsNotificationAccessGranted) + "}";
}

}  // namespace game
