#include "ui/UIManager.h"

#include <algorithm>

#include "ads/UIAdManager.h"
#include "core/Locator.h"
#include "core/SceneManagement.h"
#include "core/StoredKeys.h"
#include "level/LevelPause.h"
#include "platform/engine/AsyncLoad.h"
#include "platform/engine/Callback.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/TimedRoutine.h"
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
    StoredKeys::FirstTimePlaying.Write(1);
    target = "Level1";
  } else {
    target = "Lvl_Select";
  }
  StartLoad(std::move(target));
}

void UIManager::LoadLevelWithName(std::string name) {
  StartLoad(std::move(name));
}

void UIManager::StartLoad(std::string sceneName) {
  loading->setActive(true);
  // The player changed their mind during the wait: only the last choice loads.
  EndPendingLoad();
  pendingScene_ = sceneName;
  pendingLoad_ = startRoutine(LoadYourAsyncScene(std::move(sceneName)));
}

void UIManager::EndPendingLoad() {
  if (pendingLoad_ != 0) stopRoutine(pendingLoad_);
  ForgetPendingLoad();
}

void UIManager::ForgetPendingLoad() {
  pendingLoad_ = 0;
  pendingScene_.clear();
  pendingLoadStarted_ = false;
}

engine::TimedRoutine UIManager::LoadYourAsyncScene(std::string sceneName) {
  co_await engine::WaitSeconds{kLoadDelaySeconds};
  const engine::AsyncLoad operation = SceneManagement::LoadAsync(sceneName);
  if (operation.valid()) {
    hostLoads_.push_back(operation);
    pendingLoadStarted_ = true;
  } else {
    // Not in the build (the host has said so): nothing is on its way.
    ForgetPendingLoad();
  }
  while (!operation.isDone()) {
    loading->getComponent<LoadingReferences>()->fillBar->setFillAmount(operation.progress());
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

  // A host load of the root's own that a later choice overtook has landed:
  // that later choice still waits. Any other load ends the load waiting:
  // either it is that load, or the player chose this scene after it.
  std::erase_if(hostLoads_, [](const engine::AsyncLoad& load) { return load.isDone(); });
  const auto own = std::find_if(hostLoads_.begin(), hostLoads_.end(), [&](const auto& load) {
    return load.buildIndex() == scene.buildIndex;
  });
  const bool overtakenLanded = own != hostLoads_.end() && !pendingLoadStarted_;
  if (own != hostLoads_.end()) hostLoads_.erase(own);
  if (!overtakenLanded) EndPendingLoad();

  // Nothing of the scene before carries over: a panel left open by a back
  // key or a tap during the load wait would sit over the new scene, holding
  // a pause of a level that is gone.
  CloseLevelPanels();
  if (BackButtonManager::instance.exists()) {
    if (engine::Ref<engine::GameObject> quit = BackButtonManager::instance->BackButtonPanel) {
      LevelPause::Hide(*quit);
    }
  }
  // The rate-us panel belongs to the level just won (a last kill during the
  // load wait opens it): it asks again after the next one, as after "Later".
  rateUs->setActive(false);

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
