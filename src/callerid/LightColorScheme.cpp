/*
 * Fills all 19 base fields with opaque colours (alpha FF), mostly dark elements on a white main
 * background. `ConfigDTOReader` starts from these values and replaces those a settings file names.
 */
#include "callerid/LightColorScheme.h"

namespace game {

LightColorScheme::LightColorScheme() {
  main = "#FF000000";
  blueGray = "#FF8B90A3";
  avatarBg = "#FF000000";
  avatarLetters = "#FFFFFFFF";
  mainBg = "#FFFFFFFF";
  inverseMain = "#FF383838";
  active = "#FF01ED54";
  inactive = "#FFC8C8C8";
  text = "#FF000000";
  iconTint = "#FF000000";
  secondary = "#FF8292A1";
  divider = "#FFEBEBEB";
  warning = "#FFFF4A4A";
  warningBg = "#FFFF3827";
  messageText = "#FF000000";
  messageBg = "#FFF8F7FC";
  mainProgress = "#FF000000";
  setupPositiveButtonBg = "#FF000000";
  setupPositiveButtonText = "#FFFFFFFF";
}

}  // namespace game
