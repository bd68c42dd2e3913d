// The interface root: holds the top-level panels (main menu, settings, HUD,
// rate-us, level complete, loading), the ad pop-ups and the three canvases,
// loads scenes behind the loading panel and sets the panels each time a scene
// has loaded.
//
// Created with the "menu" scene and kept across every later load, so it lives
// for the whole game (`instance` is the game's, one per engine); a second
// root removes its own object at creation.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AsyncLoad.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineId.h"
#include "platform/engine/Scene.h"
#include "platform/engine/WorldLocal.h"

namespace engine {
class TimedRoutine;
}

namespace game {

class GameplayReferences;
class UIAdManager;

class UIManager final : public engine::Component {
 public:
  UIManager() = default;
  UIManager(const UIManager&) = default;

  static inline engine::WorldLocal<engine::Ref<UIManager>> instance;
  // The stored key of the first-Play rule; name and key kept as spelt (saves hold the key).
  static constexpr std::string_view firstTimePayingKey = "firsTimePlaying";

  engine::Ref<engine::GameObject> mainMenu;
  engine::Ref<game::UIAdManager> uiAdManager;
  engine::Ref<engine::GameObject> settings;
  engine::Ref<engine::GameObject> settingsReverse;
  engine::Ref<GameplayReferences> gameplay;
  engine::Ref<engine::GameObject> rateUs;
  engine::Ref<engine::GameObject> levelComplete;  // carries LevelCompleteReferences
  engine::Ref<engine::GameObject> loading;        // carries LoadingReferences
  engine::Ref<engine::Canvas> AdsCanvas;
  engine::Ref<engine::Canvas> GameplayCanvas;
  engine::Ref<engine::Canvas> BackButtonCanvas;

  engine::Ref<engine::GameObject> MainMenu() const { return mainMenu; }
  engine::Ref<GameplayReferences> Gameplay() const { return gameplay; }
  engine::Ref<game::UIAdManager> UIAdManager() const { return uiAdManager; }
  engine::Ref<engine::GameObject> RateUs() const { return rateUs; }
  engine::Ref<engine::GameObject> LevelComplete() const { return levelComplete; }
  engine::Ref<engine::GameObject> Loading() const { return loading; }
  // The scene loads asked for that have not switched their scene in yet
  // (waiting out their second or loading): the root's only routines are
  // these loads.
  std::uint32_t PendingLoads() const { return routinesRunning(); }

  // Play: the first press ever goes to "Level1", every later one to "Lvl_Select".
  void PlayButtonLoadScene();
  // Shows the loading panel and loads `name` a second later. One load waits
  // at a time: a call during the wait takes the place of the earlier one,
  // and any scene that loads in the meantime (a load the root did not start)
  // ends it, so the scene chosen last is the one that stays. A scene loaded
  // at once (the death pop-up's back key, the next-level control) also drops
  // a host load already under way: the host never switches that one in.
  void LoadLevelWithName(std::string name);
  // The scene a load was asked for and has not landed yet; "" when none.
  const std::string& PendingLoad() const { return pendingScene_; }
  // "Level12" → "Stage 12".
  static std::string GetLevelName(std::string_view name);
  // 0 raises the gameplay canvas, 1 the ads canvas, 2 the back-button canvas;
  // other values change nothing.
  void ChangeCanvasOrder(std::int32_t canvas);
  // Scene-loaded notification while enabled: every load starts clean (no
  // pause panel, pop-up, quit panel or rate-us panel, nothing holding a
  // pause), then the panels are set for the scene.
  void OnSceneLoaded(engine::Scene scene, engine::LoadMode mode);
  // Closes what belongs to a level in play: the pause panel and the three ad
  // pop-ups; the level resumes unless the quit panel still holds it.
  void CloseLevelPanels();

 protected:
  void onCreated() override;
  void onEnabled() override;
  void onDisabled() override;

 private:
  // Shows the loading panel and starts the load of `sceneName` in place of
  // the one waiting.
  void StartLoad(std::string sceneName);
  // Ends the load waiting, if any; a host load it already started goes on.
  void EndPendingLoad();
  // Clears what PendingLoad() reports, leaving its routine alone.
  void ForgetPendingLoad();
  engine::TimedRoutine LoadYourAsyncScene(std::string sceneName);

  engine::RoutineId pendingLoad_ = 0;  // the routine of PendingLoad(); 0 when none
  std::string pendingScene_;
  bool pendingLoadStarted_ = false;  // its host load has started
  // The host loads the root started that have not landed yet, oldest first.
  std::vector<engine::AsyncLoad> hostLoads_;
};

}  // namespace game
