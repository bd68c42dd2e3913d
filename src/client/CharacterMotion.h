// The procedural motion of one character in the 3D view, worked out from
// what its kit components show each frame: a walking bob and a forward lean
// from its speed, a kick of its gun on each shot, a white flash when its
// health drops, and a fall when it dies (standing again on a revive).
// Advances in game time, so a pause freezes it. A plain value; the view
// keeps one per character, keyed by the character's identity. Main thread only.
#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/ObjectId.h"

namespace client {

class CharacterMotion {
 public:
  // What the kit shows of the character this frame.
  struct Seen {
    glm::vec3 position{0.0f};
    bool alive = true;
    long long shots = 0;  // shots fired by the gun in hand, since it was made
    float health = 0.0f;
    engine::ObjectId gun;  // the gun in hand (another gun's count is no shot)
  };

  static constexpr float kFallSeconds = 0.45f;
  static constexpr float kFlashSeconds = 0.15f;
  static constexpr float kRecoilSeconds = 0.12f;

  explicit CharacterMotion(const Seen& first);
  // Takes this frame's look after `seconds` of game time.
  void update(const Seen& now, float seconds);

  // 0 standing … 1 at full walking speed.
  float walk() const { return walk_; }
  // The stride's phase, radians.
  float stride() const { return stride_; }
  // The body's rise over its stance, world units.
  float bob() const;
  // The forward lean, radians.
  float lean() const;
  // 1 just after a shot, easing to 0.
  float recoil() const { return recoil_; }
  // 1 just after a hit, easing to 0.
  float flash() const { return flash_; }
  // 0 standing … 1 lying on its back.
  float fall() const { return fall_; }

 private:
  glm::vec3 last_;
  engine::ObjectId gun_;
  long long shots_;
  float health_;
  bool alive_;
  float walk_ = 0.0f;
  float stride_ = 0.0f;
  float recoil_ = 0.0f;
  float flash_ = 0.0f;
  float fall_ = 0.0f;
};

}  // namespace client
