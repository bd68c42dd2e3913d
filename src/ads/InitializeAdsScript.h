// The ads start-up component of the menu scene. It carries the ads game
// identifier and the test switch as scene settings; nothing reads them yet and
// its first frame does nothing. Lives with its scene. Main thread only.
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace game {

class InitializeAdsScript final : public engine::Component {
 public:
  InitializeAdsScript() = default;
  InitializeAdsScript(const InitializeAdsScript&) = default;

 protected:
  void onFirstFrame() override;

 private:
  // Scene settings that nothing reads yet.
  [[maybe_unused]] std::string gameId = "7310426";
  [[maybe_unused]] bool testMode = true;
};

}  // namespace game
