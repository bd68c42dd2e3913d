// The dark colour scheme of the caller-ID screens: every colour of
// `ColorScheme` set to the game's dark default. A plain value record; any
// thread.
#pragma once

#include "callerid/ColorScheme.h"

namespace game {

class DarkColorScheme : public ColorScheme {
 public:
  DarkColorScheme();
};

}  // namespace game
