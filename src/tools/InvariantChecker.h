// The rules the game keeps whatever the player does, checked after every
// frame of a scenario run with `invariants on` and of every monkey run. Each
// rule has a short stable name that reports use:
//
//   no-error-logged       nothing is logged at error level (a missing
//                         reference, an out-of-range value, an error caught
//                         at the host's boundary);
//   pause-follows-panels  in a level, the level controller's pause, its
//                         enemies' freeze and its timer follow the pausing
//                         panels (pause panel, death and rental pop-ups, quit
//                         panel), and the player's damage intake is off
//                         exactly while one of them is shown (on otherwise,
//                         but for a revive's invincibility);
//   panels-match-scene    the HUD only in a level, the main menu only in
//                         "menu", no level pop-up outside a level, never the
//                         quit panel and the pause panel at once;
//   not-stuck             a screen from which the back key and every control
//                         a player can reach were tried without leading out;
//   stored-data-in-range  every stored key within its values; stars and the
//                         ad-watch totals never go down;
//   gun-in-hand           once the level's opening draw is over, a living
//                         player holds a gun that exists, and a spent rental
//                         does not stay in hand (but under an ad pop-up);
//   special-bar-follows-rental
//                         the special-weapon bar is shown exactly while the
//                         player holds a rental (carried with shots left, or
//                         kept in hand), bound to that gun; every weapon bar
//                         shown takes taps;
//   ammo-pop-up-follows-gun
//                         the ammunition pop-up is shown only while the gun
//                         in hand has no shots left;
//
// A gun drawn during a frame answers for itself (closes the pop-up, hands a
// spent rental back) in the next frame: the rules about the gun in hand wait
// for a gun to have been in hand at two frames in a row.
//   nothing-over-won-level
//                         once a level's last enemy is dead no ad pop-up
//                         opens, and nothing is shown over its
//                         level-complete panel;
//   one-load-pending      at most one scene load is pending, one scene loads
//                         at a time, and a load asked for before a scene
//                         loaded does not outlive it: the scene the player
//                         chose last is the one that stays;
//   panels-stay-in-scene  a panel opened in a scene (pause, level complete,
//                         rate-us, the ad pop-ups, the quit and privacy
//                         panels) is never shown over another scene;
//   run-completes         a command runs a bounded number of frames and no
//                         error escapes it (checked by the scenario runner).
//
// It also keeps what the monkey's summary counts: scenes entered and panels
// opened. Made at `invariants on` by the scenario runner, which owns it and
// tells it of taps and back presses; lives until the run ends. Main thread
// only, except the log watch, which takes lines from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
namespace adsdk {
class SimulatedMobileAds;
}
namespace kit {
class CharacterDriver;
class CharacterVitality;
class Firearm;
}  // namespace kit

namespace game {

class GameManager;

class InvariantChecker {
 public:
  static constexpr std::string_view kNoErrorLogged = "no-error-logged";
  static constexpr std::string_view kPauseFollowsPanels = "pause-follows-panels";
  static constexpr std::string_view kPanelsMatchScene = "panels-match-scene";
  static constexpr std::string_view kNotStuck = "not-stuck";
  static constexpr std::string_view kStoredDataInRange = "stored-data-in-range";
  static constexpr std::string_view kGunInHand = "gun-in-hand";
  static constexpr std::string_view kSpecialBarFollowsRental = "special-bar-follows-rental";
  static constexpr std::string_view kAmmoPopUpFollowsGun = "ammo-pop-up-follows-gun";
  static constexpr std::string_view kNothingOverWonLevel = "nothing-over-won-level";
  static constexpr std::string_view kOneLoadPending = "one-load-pending";
  static constexpr std::string_view kPanelsStayInScene = "panels-stay-in-scene";
  static constexpr std::string_view kRunCompletes = "run-completes";

  // Game time a screen may stay as it is after the last new way out was
  // tried: longer than every wait of the game's own (a load, the pause
  // before the level-complete panel).
  static constexpr double kStuckSeconds = 6.0;

  struct Failure {
    std::string invariant;
    std::string message;
  };

  // A rule of a test's own, checked before the built-in ones: "" while it
  // holds, else what was found.
  using ExtraCheck = std::function<std::string(engine::Engine&)>;

  // The panels the rules and the counts look at, by short name and path.
  struct Panel {
    std::string_view name;
    std::string_view path;
  };
  static const std::vector<Panel>& Panels();

  InvariantChecker(engine::Engine& engine, adsdk::SimulatedMobileAds* adsSdk);
  ~InvariantChecker();
  InvariantChecker(const InvariantChecker&) = delete;
  InvariantChecker& operator=(const InvariantChecker&) = delete;

  void AddExtra(std::string name, ExtraCheck check);

  // What a player did before the coming frames: the not-stuck rule counts
  // the ways out tried on the screen as it stands.
  void NoteTap(const std::string& path);
  void NoteBack();

  // Checks every rule against the frame that has just run; the first
  // broken one, or nothing.
  std::optional<Failure> AfterFrame();
  // Reads the screen after an input delivered between frames (a tap, a
  // touch, a shortcut), so the next input is counted against what it met.
  void AfterInput();

  // An error logged since the last check, outside the frames too (a tap's
  // handler runs between them).
  std::optional<Failure> LoggedError();
  // The last lines logged, oldest first, each "level: message".
  std::vector<std::string> RecentLog() const;

  // ---- counts ----
  long long frames() const { return frames_; }
  int scenesEntered() const { return scenesEntered_; }
  int panelsOpened() const { return panelsOpened_; }
  const std::map<std::string, int>& scenesByName() const { return scenes_; }
  const std::map<std::string, int>& panelsByName() const { return panels_; }

 private:
  class LogWatch;
  using Mask = std::uint32_t;

  // Re-finds the panels, the level controller and the player when the
  // active scene changed.
  void Refresh();
  // Refresh, counting the scenes entered and the panels opened since.
  void Observe();
  // Starts a new record of what was tried when the screen has changed;
  // returns whether it had.
  bool TrackScreen();
  // One of the panels that hold the level paused is shown.
  bool PausingPanelShown() const;
  bool Shown(std::string_view name) const;
  // The bit of the panel `name` in the masks.
  static Mask Bit(std::string_view name);
  // Notes the scene loads carried out and asked for since the last look.
  void TrackLoads();
  std::string CheckPause();
  std::string CheckPanels() const;
  std::string CheckStore();
  // `gun` is the rental in hand, staying there, at this frame and the one before.
  bool Kept(const kit::Firearm& gun) const;
  std::string CheckGunInHand();
  std::string CheckSpecialBar() const;
  std::string CheckAmmoPopUp();
  std::string CheckWonLevel();
  std::string CheckLoads();
  std::string CheckPanelScenes() const;
  std::string CheckStuck();

  engine::Engine& engine_;
  adsdk::SimulatedMobileAds* adsSdk_;
  std::shared_ptr<LogWatch> log_;
  std::vector<std::pair<std::string, ExtraCheck>> extras_;

  int sceneHandle_ = -1;
  std::string sceneName_;
  std::vector<engine::Ref<engine::GameObject>> panelObjects_;  // same order as Panels()
  Mask shown_ = 0;
  engine::Ref<GameManager> level_;
  engine::Ref<kit::CharacterVitality> player_;
  engine::Ref<kit::CharacterDriver> driver_;
  bool drawn_ = false;       // the player's opening draw is over
  bool sawEnemies_ = false;  // the level counted enemies: none left means won
  bool won_ = false;         // the level's last enemy is dead
  Mask openedOverWin_ = 0;   // ad pop-ups opened since the last frame over a won level
  // The loaded gun in hand under the ammunition pop-up at the last frame.
  engine::Ref<kit::Firearm> loadedUnderPopUp_;
  // The rental in hand, not being switched away from, at this frame and the
  // one before.
  engine::Ref<kit::Firearm> rentalNow_;
  engine::Ref<kit::Firearm> rentalBefore_;

  // Where each shown panel was opened, same order as Panels(): the scene's
  // handle (-1 while hidden) and name.
  std::vector<std::pair<int, std::string>> openedIn_;

  // The scene loads as the last look saw them.
  std::size_t loadsDone_ = 0;
  std::uint32_t loadsPending_ = 0;
  std::string loadFault_;  // what a look between frames found, reported at the next frame

  // The level timer at the previous frame.
  engine::Ref<GameManager> timedLevel_;
  float lastTimer_ = 0.0f;
  bool lastPaused_ = false;
  int standingFrames_ = 0;  // frames in a row the running level's timer stood still
  int movingFrames_ = 0;    // frames in a row the paused level's timer moved
  double lastGameTime_ = 0.0;

  // The stored values seen so far of the keys that never go down.
  std::map<std::string, std::int32_t> highest_;

  // The screen as the not-stuck rule sees it, and what was tried on it.
  std::string signature_;
  std::set<std::string> tried_;
  bool backTried_ = false;
  double lastNewTry_ = 0.0;
  double nextReachCheck_ = 0.0;

  long long frames_ = 0;
  int scenesEntered_ = 0;
  int panelsOpened_ = 0;
  std::map<std::string, int> scenes_;
  std::map<std::string, int> panels_;
};

}  // namespace game
