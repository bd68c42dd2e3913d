/*
 * Fills all 19 base fields with opaque colours (alpha FF). Text, icons, avatars and the setup
 * button swap the light scheme's black and white. A settings file's colours are laid over these.
 */
#include "callerid/DarkColorScheme.h"

namespace game {

DarkColorScheme::DarkColorScheme() {
  main = "#FF000000";
  blueGray = "#FF8B90A3";
  avatarBg = "#FFFFFFFF";
  avatarLetters = "#FF000000";
  mainBg = "#FF1E1E1E";
  inverseMain = "#FF383838";
  active = "#FF01EE54";
  inactive = "#FFC8C8C8";
  text = "#FFFFFFFF";
  iconTint = "#FFFFFFFF";
  secondary = "#FF8292A1";
  divider = "#FF2E2E2E";
  warning = "#FFFF4A4A";
  warningBg = "#FFFF3827";
  messageText = "#FF000000";
  messageBg = "#FFF8F7FC";
  mainProgress = "#FFFFFFFF";
  setupPositiveButtonBg = "#FFFFFFFF";
  setupPositiveButtonText = "#FF000000";
}

}  // namespace game
