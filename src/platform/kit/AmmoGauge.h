// An ammunition bar with the icon of the gun carried: each frame its fill is
// the target gun's clip over its clip size (on the Image on this object) and
// its count text the gun's ammunition count. `icon` is the Image the HUD sets
// the weapon's picture on. Main thread only.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Ref.h"

namespace kit {

class CharacterDriver;
class Firearm;

class AmmoGauge final : public engine::Component {
 public:
  engine::Ref<Firearm> target;
  engine::Ref<CharacterDriver> driver;
  engine::Ref<engine::Image> icon;

  float fill() const { return fill_; }
  int ammo() const { return ammo_; }
  // Whether the target is the gun in its driver's hand (a renderer highlights it).
  bool inHand() const { return inHand_; }

 protected:
  void onFrame() override;

 private:
  float fill_ = 0.0f;
  int ammo_ = 0;
  bool inHand_ = false;
};

}  // namespace kit
