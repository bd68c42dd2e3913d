/*
 * Carries a scene change from request to finished screen. A request shows the loading panel and
 * starts a routine that waits, loads asynchronously and feeds the progress bar. Once the scene is
 * in, the engine's callback reaches OnSceneLoaded, which first closes what the old scene left open
 * and then sets the panels by the scene's name. The loading panel stays up until one of the name
 * checks there matches.
 */
#include "ui/UIManager.h"

#include "ads/UIAdManager.h"
#include "core/Locator.h"
#include "core/SceneManagement.h"
#include "core/StoredKeys.h"
#include "level/LevelPause.h"
#include "platform/engine/AsyncLoad.h"
#include "platform/engine/Callback.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "ui/BackButtonManager.h"
#include "ui/GameplayReferences.h"
#include "ui/LevelCompleteReferences.h"
#include "ui/LoadingReferences.h"

namespace game {

namespace {

// The wait between asking for a scene and starting its load, so the loading
// panel is on screen first.
constexpr double kLoadDelaySeconds = 1.0;

// Above the 0 that the other two canvases receive, so the chosen one sorts in front of them.
constexpr int kRaisedOrder = 90;

static_assert(UIManager::firstTimePayingKey == StoredKeys::FirstTimePlaying.name(),
              "the first-Play rule reads the key the stored data lists");

using SceneLoadedCallback = engine::Callback<engine::Scene, engine::LoadMode>;

void RaiseCanvas(engine::Canvas& canvas, int order) {
  canvas.overrideSorting = true;
  canvas.sortingOrder = order;
}

}  // namespace

void UIManager::onCreated() {
  if (instance.exists()) {
    // The menu scene loaded again: the first root stays in charge.
    engine().destroyImmediate(gameObject());
    // Returning here leaves Locator and instance pointing at the first root.
    return;
  }
  Locator::Add(this, false);
  instance = engine::Ref<UIManager>(this);
  engine().keepAcrossLoads(gameObject());
}

void UIManager::onEnabled() {
  engine().scenes().sceneLoaded().add(SceneLoadedCallback::bind<&UIManager::OnSceneLoaded>(this));
}

void UIManager::onDisabled() {
  // Must name the same method and object as the bind in onEnabled, or the registered entry is not
  // the one removed.
  engine().scenes().sceneLoaded().remove(
      SceneLoadedCallback::bind<&UIManager::OnSceneLoaded>(this));
}

void UIManager::PlayButtonLoadScene() {
  std::string target;
  if (StoredKeys::FirstTimePlaying.Read() == 0) {
    // Written at the press, before the load starts, so the next press goes to the level select
    // even if Level1 is never finished.
    StoredKeys::FirstTimePlaying.Write(1);
    target = "Level1";
  } else {
    target = "Lvl_Select";
  }
  loading->setActive(true);
  startRoutine(LoadYourAsyncScene(std::move(target)));
}

void UIManager::LoadLevelWithName(std::string name) {
  loading->setActive(true);
  startRoutine(LoadYourAsyncScene(std::move(name)));
}

// Takes the name by value because the coroutine is still suspended after its caller returns, when
// a reference to the caller's string would dangle.
engine::TimedRoutine UIManager::LoadYourAsyncScene(std::string sceneName) {
  co_await engine::WaitSeconds{kLoadDelaySeconds};
  const engine::AsyncLoad operation = SceneManagement::LoadAsync(sceneName);
  while (!operation.isDone()) {
    loading->getComponent<LoadingReferences>()->fillBar->setFillAmount(operation.progress());
    // Suspending on each pass lets the frame go on, so the bar can be redrawn as the load
    // advances.
    co_await engine::NextFrame{};
  }
}

void UIManager::CloseLevelPanels() {
  if (engine::Ref<engine::GameObject> pause = gameplay->PausePopUp()) LevelPause::Hide(*pause);
  uiAdManager->DisableAmmoPopUp();
  uiAdManager->DisableDeathPopUp();
  uiAdManager->DisableWeaponPickupPopUp();
}

void UIManager::OnSceneLoaded(engine::Scene scene, engine::LoadMode mode) {
  (void)mode;
  const std::string& name = scene.name;

  // Nothing of the scene before carries over: a panel left open by a back
  // key or a tap during the load wait would sit over the new scene, holding
  // a pause of a level that is gone.
  CloseLevelPanels();
  if (BackButtonManager::instance.exists()) {
    // The manager and its panel can each be absent, so both are tested before Hide dereferences
    // the panel.
    if (engine::Ref<engine::GameObject> quit = BackButtonManager::instance->BackButtonPanel) {
      LevelPause::Hide(*quit);
    }
  }

  // Matches the word anywhere in the name, with case: "Level3" enters here, while "Lvl_Select" and
  // "menu" do not and fall to their own checks below.
  if (name.find("Level") != std::string::npos) {
    loading->setActive(false);
    mainMenu->setActive(false);
    settings->setActive(false);
    settingsReverse->setActive(false);
    levelComplete->setActive(false);
    // The panel shows only the stars of the run about to start.
    if (auto panel = levelComplete->getComponent<LevelCompleteReferences>()) panel->HideStars();
    gameplay->gameObject().setActive(true);
    gameplay->Init();
    gameplay->LevelName()->text = GetLevelName(name);
  }

  if (name == "menu") {
    loading->setActive(false);
    levelComplete->setActive(false);
    mainMenu->setActive(true);
    settings->setActive(true);
    gameplay->gameObject().setActive(false);
  }

  if (name == "Lvl_Select") {
    loading->setActive(false);
    mainMenu->setActive(false);
    levelComplete->setActive(false);
    settings->setActive(false);
    gameplay->gameObject().setActive(false);
  }
}

std::string UIManager::GetLevelName(std::string_view name) {
  constexpr std::string_view from = "Level";
  constexpr std::string_view to = "Stage ";
  std::string shown;
  std::size_t start = 0;
  // For "Level12" the match at 0 appends an empty prefix and "Stage ", and start moves to 5; the
  // tail "12" is added after the loop. A name without a match comes back unchanged.
  for (std::size_t at = name.find(from); at != std::string_view::npos;
       at = name.find(from, start)) {
    shown.append(name.substr(start, at - start));
    shown.append(to);
    start = at + from.size();
  }
  shown.append(name.substr(start));
  return shown;
}

// Writes all three orders each time, so the canvas raised before drops back: 1 gives ads 90,
// gameplay 0 and back button 0. An unknown value returns before any canvas is touched.
void UIManager::ChangeCanvasOrder(std::int32_t canvas) {
  int ads = 0;
  int gameplayOrder = 0;
  int backButton = 0;
  switch (canvas) {
    case 0:
      gameplayOrder = kRaisedOrder;
      break;
    case 1:
      ads = kRaisedOrder;
      break;
    case 2:
      backButton = kRaisedOrder;
      break;
    default:
      return;
  }
  RaiseCanvas(*AdsCanvas, ads);
  RaiseCanvas(*GameplayCanvas, gameplayOrder);
  RaiseCanvas(*BackButtonCanvas, backButton);
}

}  // namespace game
