// The values of the caller-ID SDK's setup configuration object
// (`CidGameSetupConfig`), as the SDK keeps them once the game has handed the
// object over: how the setup screens look for this game. The initial values
// are the SDK's own defaults, which a game overwrites field by field.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace javaside {

struct GameSetupConfig {
  bool includeAppIcon = false;
  bool includePrivacyPolicyText = true;
  bool useCustomRawResourceImage = false;
  bool useCustomRawBackgroundResourceImage = false;
  bool useCustomRawResourceTextFont = false;
  bool includeBackButton = true;
  bool includeSkipButton = false;
  std::string backButtonColor = "#FFFFFF";
  std::string turnOnButtonColor = "#1E88E5";
  std::string textButtonColor = "#FFFFFF";
  std::string backgroundColor = "#121212";
  std::string subtitle = "Know who is calling and stop spam calls";
  // Not written by every game: the SDK's defaults stand.
  bool includeTermsOfServiceText = true;
  std::string textColor = "#FFFFFF";

  bool operator==(const GameSetupConfig&) const = default;

  // The Java object's public fields, in declaration order.
  struct BooleanField {
    std::string_view name;
    bool GameSetupConfig::*value;
  };
  struct StringField {
    std::string_view name;
    std::string GameSetupConfig::*value;
  };
  static constexpr std::array<BooleanField, 8> kBooleanFields{{
      {"includeAppIcon", &GameSetupConfig::includeAppIcon},
      {"includePrivacyPolicyText", &GameSetupConfig::includePrivacyPolicyText},
      {"useCustomRawResourceImage", &GameSetupConfig::useCustomRawResourceImage},
      {"useCustomRawBackgroundResourceImage",
       &GameSetupConfig::useCustomRawBackgroundResourceImage},
      {"useCustomRawResourceTextFont", &GameSetupConfig::useCustomRawResourceTextFont},
      {"includeBackButton", &GameSetupConfig::includeBackButton},
      {"includeSkipButton", &GameSetupConfig::includeSkipButton},
      {"includeTermsOfServiceText", &GameSetupConfig::includeTermsOfServiceText},
  }};
  static constexpr std::array<StringField, 6> kStringFields{{
      {"backButtonColor", &GameSetupConfig::backButtonColor},
      {"turnOnButtonColor", &GameSetupConfig::turnOnButtonColor},
      {"textButtonColor", &GameSetupConfig::textButtonColor},
      {"backgroundColor", &GameSetupConfig::backgroundColor},
      {"subtitle", &GameSetupConfig::subtitle},
      {"textColor", &GameSetupConfig::textColor},
  }};
};

}  // namespace javaside
