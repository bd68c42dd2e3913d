// The three permissions the caller-ID SDK reports for this device, as one
// immutable record made by `CallerIdSdkBridge::GetPermissionState()`. The
// flags are read only through the text form. Any thread.
#pragma once

#include <string>

namespace game {

class CallerIdPermissionState {
 public:
  CallerIdPermissionState(bool isPhoneGranted, bool isDrawOnTopGranted,
                          bool isNotificationAccessGranted);

  // "CallerIdPermissionState {IsPhoneGranted=True; IsDrawOnTopGranted=False; ...}".
  std::string ToString() const;

 private:
  bool IsPhoneGranted;
  bool IsDrawOnTopGranted;
  bool IsNotificationAccessGranted;
};

}  // namespace game
