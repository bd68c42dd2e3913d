// The caller-ID SDK's spam-blocker switches at one moment, as one immutable
// record made by `CallerIdSdkBridge::GetCallerIdSpamBlockerSettings()`. The
// flags are read only through the text form. Any thread.
#pragma once

#include <string>

namespace game {

class CallerIdSpamBlockerSettings {
 public:
  CallerIdSpamBlockerSettings(bool isBlockUnknownNumbers, bool isBlockForeignNumbers);

  // "CallerIdSpamBlockerSettings {IsBlockUnknownNumbers=True; IsBlockForeignNumbers=False}".
  std::string ToString() const;

 private:
  bool IsBlockUnknownNumbers;
  bool IsBlockForeignNumbers;
};

}  // namespace game
