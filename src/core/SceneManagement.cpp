/*
 * Answers questions about the active scene and forwards load requests to the running engine's
 * scene manager. The level queries pass the active scene's name to `IsLevelName` and
 * `LevelNumberOf`, which work on text alone and so serve names of scenes that are not loaded.
 */
#include "core/SceneManagement.h"

#include <cctype>

#include "platform/engine/Engine.h"

namespace game {

namespace {

// Length of "Level", and so the index of the first digit after it.
constexpr std::size_t kDigitPosition = 5;

engine::SceneManager& Scenes() {
  return engine::Engine::current().scenes();
}

// The cast matters: isdigit is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

// Looks only at length and that one character, not the prefix: "Level" fails for length, "Level7"
// passes, and so would "Stage7".
bool SceneManagement::IsLevelName(std::string_view name) {
  return name.size() > kDigitPosition && IsDigit(name[kDigitPosition]);
}

int SceneManagement::LevelNumberOf(std::string_view name) {
  if (!IsLevelName(name)) return -1;
  int number = 0;
  // Stops at the first non-digit: "Level12" goes 1, then 12, and "Level3b" gives 3.
  for (std::size_t i = kDigitPosition; i < name.size() && IsDigit(name[i]); ++i) {
    // Tested before multiplying, so the result can't pass 1000009 and int never overflows;
    // "Level1234567" stops at 123456.
    if (number > 100000) break;  // no scene name carries a number this long
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

engine::Scene SceneManagement::Active() {
  return Scenes().activeScene();
}
std::string SceneManagement::Name() {
  return Active().name;
}
int SceneManagement::Index() {
  return Active().buildIndex;
}
bool SceneManagement::IsLevel() {
  return IsLevelName(Name());
}
int SceneManagement::LevelIndex() {
  return LevelNumberOf(Name());
}
bool SceneManagement::IsTutorial() {
  return Name() == "Tutorial";
}
int SceneManagement::MenuIndex() {
  return Scenes().buildIndexOf("Menu");
}
int SceneManagement::Count() {
  return Scenes().sceneCountInBuild();
}
int SceneManagement::SceneCountInBuildSettings() {
  return Scenes().sceneCountInBuild();
}

void SceneManagement::Load(int buildIndex) {
  Scenes().load(buildIndex);
}
void SceneManagement::Load(std::string_view name) {
  Scenes().load(name);
}
void SceneManagement::Load(int buildIndex, engine::LoadMode mode) {
  Scenes().load(buildIndex, mode);
}
void SceneManagement::Load(std::string_view name, engine::LoadMode mode) {
  Scenes().load(name, mode);
}

engine::AsyncLoad SceneManagement::LoadAsync(int buildIndex) {
  return Scenes().loadAsync(buildIndex);
}
engine::AsyncLoad SceneManagement::LoadAsync(std::string_view name) {
  return Scenes().loadAsync(name);
}
engine::AsyncLoad SceneManagement::LoadAsync(int buildIndex, engine::LoadMode mode) {
  return Scenes().loadAsync(buildIndex, mode);
}
engine::AsyncLoad SceneManagement::LoadAsync(std::string_view name, engine::LoadMode mode) {
  return Scenes().loadAsync(name, mode);
}

}  // namespace game
