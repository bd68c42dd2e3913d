// Which scene is active, and scene loading, over the running host's scenes.
// Stateless: every call reads the host afresh. Main thread only.
//
// A level scene is named "Level" followed by its number; `IsLevel` is true
// when the active scene's name has at least 6 characters and a digit at
// position 5. `LevelIndex` gives the whole number written from position 5
// on ("Level7" → 7, "Level12" → 12), or −1 when the scene is not a level.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/AsyncLoad.h"
#include "platform/engine/Scene.h"

namespace game {

class SceneManagement {
 public:
  static engine::Scene Active();
  static std::string Name();
  static int Index();
  static bool IsLevel();
  static int LevelIndex();
  static bool IsTutorial();
  // The build index the host reports for the name "Menu".
  static int MenuIndex();
  static int Count();
  static int SceneCountInBuildSettings();

  static void Load(int buildIndex);
  static void Load(std::string_view name);
  static void Load(int buildIndex, engine::LoadMode mode);
  static void Load(std::string_view name, engine::LoadMode mode);
  static engine::AsyncLoad LoadAsync(int buildIndex);
  static engine::AsyncLoad LoadAsync(std::string_view name);
  static engine::AsyncLoad LoadAsync(int buildIndex, engine::LoadMode mode);
  static engine::AsyncLoad LoadAsync(std::string_view name, engine::LoadMode mode);

  // The level test and number for any scene name, shared with the places
  // that take a level's number from a name.
  static bool IsLevelName(std::string_view name);
  static int LevelNumberOf(std::string_view name);
};

}  // namespace game
