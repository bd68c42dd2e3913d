// The 19 colours of one caller-ID screen scheme in the integration settings,
// each "#" and eight hexadecimal digits (alpha, red, green, blue). A plain
// scheme has none set; `LightColorScheme` and `DarkColorScheme` fill all of
// them. A plain value record; any thread.
#pragma once

#include <optional>
#include <string>

namespace game {

class ColorScheme {
 public:
  std::optional<std::string> main;
  std::optional<std::string> blueGray;
  std::optional<std::string> avatarBg;
  std::optional<std::string> avatarLetters;
  std::optional<std::string> mainBg;
  std::optional<std::string> inverseMain;
  std::optional<std::string> active;
  std::optional<std::string> inactive;
  std::optional<std::string> text;
  std::optional<std::string> iconTint;
  std::optional<std::string> secondary;
  std::optional<std::string> divider;
  std::optional<std::string> warning;
  std::optional<std::string> warningBg;
  std::optional<std::string> messageText;
  std::optional<std::string> messageBg;
  std::optional<std::string> mainProgress;
  std::optional<std::string> setupPositiveButtonBg;
  std::optional<std::string> setupPositiveButtonText;
};

}  // namespace game
