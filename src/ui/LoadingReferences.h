// The loading panel's parts: the progress bar the interface root fills while
// a scene loads. Lives with the panel, for the whole process. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Ref.h"

namespace game {

class LoadingReferences final : public engine::Component {
 public:
  LoadingReferences() = default;
  LoadingReferences(const LoadingReferences&) = default;

  engine::Ref<engine::Image> fillBar;  // a Filled image; its fill is the progress
};

}  // namespace game
