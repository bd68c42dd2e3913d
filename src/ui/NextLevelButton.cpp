/*
 * Caches the scene count and active index on enabling; with 14 scenes, index 12 shows the button
 * and index 13 hides it.
 */
#include "ui/NextLevelButton.h"

#include "core/SceneManagement.h"

namespace game {

void NextLevelButton::onEnabled() {
  sceneCountIndex = SceneManagement::SceneCountInBuildSettings();
  currentSceneIndex = SceneManagement::Index();
  nextLevelButton->setActive(hasNextScene());
}

void NextLevelButton::LoadNextLevel() {
  if (!hasNextScene()) return;
  SceneManagement::Load(SceneManagement::Index() + 1);
}

}  // namespace game
