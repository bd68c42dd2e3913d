// The moments of a character's motion that show an effect and play a sound.
#pragma once

namespace kit {

enum class MotionEvent { Landing, Hit, Footstep, Death, Jump };

// The two effects a gun shows around a shot.
enum class FirearmEffect { Muzzle, Shell };

}  // namespace kit
