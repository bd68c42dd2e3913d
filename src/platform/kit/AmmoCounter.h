// A text counter of one gun's ammunition: each frame it writes the
// ammunition count of the gun in slot `slotIndex` of its driver into the
// Text on this object ("" while unbound or the slot has no gun).
// Main thread only.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kit {

class CharacterDriver;

class AmmoCounter final : public engine::Component {
 public:
  engine::Ref<CharacterDriver> driver;
  int slotIndex = 0;  // which of the driver's weapons it counts (a scene setting)

  const std::string& shown() const { return shown_; }

 protected:
  void onFrame() override;

 private:
  std::string shown_;
};

}  // namespace kit
