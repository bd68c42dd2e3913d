// The screens the simulated SDKs put over the game: the rewarded ad on
// screen (a full page with its countdown and a close control), the consent
// form and the privacy options form while the consent service shows one, the
// caller-ID setup screens (drawn with the colours and subtitle of the setup
// configuration the game handed over; "Turn on" answers −1, "Back" and
// "Skip" answer 0, and screens still open when the client goes answer −2)
// and the toasts of the Java side, each for its length.
//
// The setup seam (`setupScreens`) is called on the caller-ID SDK's thread:
// it only parks the request, behind a lock, in a slot shared with this
// object; drawing and answering happen on the main thread. The slot lives as
// long as the last of the two. Everything else: main thread only.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/android/CallerIdSdkSimulation.h"
#include "platform/engine/ScreenRect.h"
#include "platform/storage/IntStore.h"

namespace game {
class GameRunner;
}

namespace client {

class ReferenceViewport;
class SpritePainter;
class TextCache;

class SdkScreens {
 public:
  // Controls, on the reference canvas.
  static constexpr engine::ScreenRect kAdClose{1770.0f, 30.0f, 120.0f, 120.0f};
  static constexpr engine::ScreenRect kSetupTurnOn{660.0f, 700.0f, 600.0f, 110.0f};
  static constexpr engine::ScreenRect kSetupBack{40.0f, 40.0f, 200.0f, 90.0f};
  static constexpr engine::ScreenRect kSetupSkip{1680.0f, 40.0f, 200.0f, 90.0f};

  // "#RRGGBB" or "#AARRGGBB"; `fallback` for anything else.
  static SDL_Color parseColor(std::string_view text, SDL_Color fallback);

  SdkScreens(SpritePainter& painter, TextCache& text);
  ~SdkScreens();
  SdkScreens(const SdkScreens&) = delete;
  SdkScreens& operator=(const SdkScreens&) = delete;

  // The seam to hand to CallerIdSdkSimulation::setSetupScreens.
  javaside::CallerIdSdkSimulation::SetupScreens setupScreens() const;
  // Whether setup screens wait for the player, and their configuration.
  bool setupOpen() const;
  // Answers the open setup screens with `code`; false when none are open.
  bool answerSetup(std::int32_t code);

  // Whether something of the SDKs covers the game, so input goes to it.
  bool covering(game::GameRunner& game) const;
  void draw(game::GameRunner& game, const ReferenceViewport& viewport);
  // A tap at a reference-canvas point; true when an SDK screen took it.
  bool tap(game::GameRunner& game, glm::vec2 reference);
  // A tap while the setup screens are open: a button answers them; true
  // when they were open (they take every tap).
  bool tapSetup(glm::vec2 reference);
  // The back key; true when an SDK screen took it.
  bool back(game::GameRunner& game);

 private:
  struct Slot;

  void drawAd(double secondsLeft, const std::string& unit, const ReferenceViewport& viewport);
  void drawForm(bool privacyOptions, const ReferenceViewport& viewport);
  void drawSetup(const javaside::CallerIdSdkSimulation::SetupRequest& request,
                 const ReferenceViewport& viewport);
  void drawToasts(game::GameRunner& game, const ReferenceViewport& viewport);
  void button(const engine::ScreenRect& where, SDL_Color face, SDL_Color label,
              const std::string& text, const ReferenceViewport& viewport);

  SpritePainter& painter_;
  TextCache& text_;
  std::shared_ptr<Slot> slot_;
};

}  // namespace client
