// Which audio setting an interface switch controls: the sound effects (the
// listener volume, for this run) or the background music (the stored setting).
#pragma once

#include <cstdint>

namespace game {

enum class AudioToggleType : std::int32_t { SFX = 0, Music = 1 };

}  // namespace game
