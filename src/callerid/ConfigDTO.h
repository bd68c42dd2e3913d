// The caller-ID integration settings: the SDK client's authentication type
// and identifier, its debug and test switches, and the light and dark colour
// schemes. A new record has no texts, every switch off and no schemes. A
// plain value record; nothing in the running game reads it. Any thread.
#pragma once

#include <optional>
#include <string>

#include "callerid/DarkColorScheme.h"
#include "callerid/LightColorScheme.h"

namespace game {

class ConfigDTO {
 public:
  std::optional<std::string> authType;
  std::optional<std::string> clientId;
  bool debugMode = false;
  bool testMode = false;
  bool useAdmobTestAds = false;
  bool notificationsAccessEnabled = false;
  bool privacyPolicyAndTermsOfServiceAccepted = false;
  std::optional<LightColorScheme> lightColorScheme;
  std::optional<DarkColorScheme> darkColorScheme;

  // Both the authentication type and the client identifier are set and not empty.
  bool IsValid() const;
};

}  // namespace game
