// Shows the app's version name in a text label of the settings screen. Lives
// with its object (the interface root, for the whole process). Main thread only.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Text.h"

namespace game {

class bvcNumber final : public engine::Component {
 public:
  bvcNumber() = default;
  bvcNumber(const bvcNumber&) = default;

  std::string bvcHolder;              // receives the version name on the first frame
  engine::Ref<engine::Text> textBvc;  // the label that shows it, set in the scene

 protected:
  void onFirstFrame() override;
};

}  // namespace game
