// The light colour scheme of the caller-ID screens: every colour of
// `ColorScheme` set to the game's light default. A plain value record; any
// thread.
#pragma once

#include "callerid/ColorScheme.h"

namespace game {

class LightColorScheme : public ColorScheme {
 public:
  LightColorScheme();
};

}  // namespace game
