/*
 * Watches a running game and turns the first broken rule it meets into a named failure with a
 * readable text. AfterInput and AfterFrame both read the scene and its panels through Observe, so
 * a screen that exists only between two frames is still seen. AfterFrame then runs the checks in a
 * fixed order and stops at the first that finds something. The checks return an empty string when
 * all is well. They share the panel mask, the level and player found for the scene, and the values
 * remembered from earlier calls, so the calls must follow the game's own order of inputs and
 * frames.
 */
#include "app/InvariantChecker.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <sstream>

#include "app/ObjectPaths.h"
#include "app/ReachableControls.h"
#include "core/Levels.h"
#include "core/StoredKeys.h"
#include "level/GameManager.h"
#include "platform/ads/SimulatedMobileAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"

namespace game {

namespace {

constexpr std::size_t kRecentLines = 12;

// How a stored key may change.
struct Range {
  // The key is held as an owned string because it is also the key into the map of highest values
  // seen.
  std::string key;
  std::int32_t low = 0;
  std::int32_t high = 0;
  bool neverDown = false;  // once written, never lower
  bool counted = false;    // a total: no upper bound, never lower, never gone
};

// One entry for each stored key under watch, built on the first call and shared afterwards. Both
// the constructor and CheckStore walk this list, so a key added here gets its starting floor and
// its checks together.
const std::vector<Range>& Ranges() {
  static const std::vector<Range> ranges = [] {
    std::vector<Range> list;
    for (const Levels level : kAllLevels)
      list.push_back({std::string(StoredKeys::LevelStars(level).name()), 0, 3, true});
    for (const StoredKey& flag :
         {StoredKeys::FirstTimePlaying, StoredKeys::RateUs, StoredKeys::BackgroundMusic,
          StoredKeys::NewBanner, StoredKeys::GrenadeEnabled, StoredKeys::ExtraHealthEnabled,
          StoredKeys::SpeedEnabled, StoredKeys::ExtraDamageEnabled,
          StoredKeys::SecondPistolUnlocked, StoredKeys::ThirdPistolUnlocked,
          StoredKeys::SecondRifleUnlocked, StoredKeys::ThirdRifleUnlocked,
          StoredKeys::SyncMeShowAds}) {
      list.push_back({std::string(flag.name()), 0, 1});
    }
    list.push_back({std::string(StoredKeys::CurrentEquippedPistol.name()), 0, 2});
    list.push_back({std::string(StoredKeys::CurrentEquippedRifle.name()), 0, 2});
    list.push_back({std::string(StoredKeys::LastDayWatched.name()), 0, 366});
    for (const StoredKey& total : {StoredKeys::DeathReviveWatchTotal, StoredKeys::AmmoWatchTotal,
                                   StoredKeys::PowerUpWatchTotal}) {
      // The upper bound of 0 is never compared for a counted key; CheckStore skips it, so a total
      // of 57 passes and only a negative one is out of range.
      list.push_back({std::string(total.name()), 0, 0, true, true});
    }
    return list;
  }();
  return ranges;
}

// Goes by the prefix of the scene's name, case included: "menu" is not a level.
bool IsLevel(const std::string& scene) {
  return scene.starts_with("Level");
}

}  // namespace

// Keeps the last lines logged and the error lines not yet reported.
class InvariantChecker::LogWatch final : public engine::LogSink {
 public:
  // Off Android no app-not-responding supervisor exists, so every ad shown
  // logs that it is not initialised: an expected line, not a fault.
  explicit LogWatch(bool android) : android_(android) {}

  // The level's number picks its word, so the words must stay in the order of the log level's
  // values. Only the first error is held until someone takes it; later ones meanwhile appear just
  // among the recent lines.
  void write(const engine::LogEntry& entry) override {
    static constexpr const char* kLevels[] = {"info", "warning", "error"};
    std::string line = std::string(kLevels[static_cast<int>(entry.level)]) + ": " + entry.message;
    if (!entry.context.empty()) line += " (" + entry.context + ")";
    std::lock_guard lock(mutex_);
    const bool expected = !android_ && entry.message == "ANR Supervisor is not initialized";
    if (entry.level == engine::LogLevel::Error && !expected && firstError_.empty()) {
      // Copied before the line is moved into the recent lines below; the other way round the error
      // could be lost.
      firstError_ = line;
    }
    recent_.push_back(std::move(line));
    if (recent_.size() > kRecentLines) recent_.pop_front();
  }

  // Hands over the pending error and clears it under one lock, so an error is reported once and
  // the next one logged can take its place.
  std::string TakeError() {
    std::lock_guard lock(mutex_);
    return std::exchange(firstError_, std::string());
  }

  std::vector<std::string> Recent() const {
    std::lock_guard lock(mutex_);
    return {recent_.begin(), recent_.end()};
  }

 private:
  const bool android_;
  mutable std::mutex mutex_;
  std::deque<std::string> recent_;
  std::string firstError_;
};

// A panel's place in this list is its bit in the shown mask: with only the main menu and its
// settings open the mask is binary 11, or 3. The checks ask for panels by these names, so a
// renamed entry must be renamed in them too.
const std::vector<InvariantChecker::Panel>& InvariantChecker::Panels() {
  static const std::vector<Panel> panels = {
      {"main-menu", "Interface/GameplayCanvas/MainMenu"},
      {"settings", "Interface/GameplayCanvas/MainMenu/SettingsPanel"},
      {"privacy-policy", "Interface/BackButtonCanvas/PrivacyPolicy"},
      {"quit", "Interface/BackButtonCanvas/QuitPanel"},
      {"loading", "Interface/GameplayCanvas/Loading"},
      {"hud", "Interface/GameplayCanvas/HUD"},
      {"pause", "Interface/GameplayCanvas/HUD/PausePopUp"},
      {"level-complete", "Interface/GameplayCanvas/LevelComplete"},
      {"rate-us", "Interface/BackButtonCanvas/RateUs"},
      {"rate-us-review", "Interface/BackButtonCanvas/RateUs/ReviewPage"},
      {"rate-us-bad", "Interface/BackButtonCanvas/RateUs/BadReviewPage"},
      {"rate-us-good", "Interface/BackButtonCanvas/RateUs/GoodReviewPage"},
      {"ammo", "Interface/AdsCanvas/AdPopUps/AmmoPopUp"},
      {"death", "Interface/AdsCanvas/AdPopUps/DeathPopUp"},
      {"rental", "Interface/AdsCanvas/AdPopUps/RentalPopUp"},
      {"level-select-page1", "LevelSelect/Page1"},
      {"level-select-page2", "LevelSelect/Page2"},
      {"weapons", "LevelSelect/WeaponsPanel"},
      {"grenade-offer", "LevelSelect/GrenadePopUp/RequestPage"},
      {"grenade-received", "LevelSelect/GrenadePopUp/ReceivedPage"},
      {"level-select-loading", "LevelSelect/Loading"},
      {"tutorial", "Tutorial"},
      {"tutorial-loading", "Tutorial/Loading"},
  };
  return panels;
}

// The ads SDK may be null; CheckStuck then simply has no ad to wait for.
InvariantChecker::InvariantChecker(engine::Engine& engine, adsdk::SimulatedMobileAds* adsSdk)
    : engine_(engine),
      adsSdk_(adsSdk),
      log_(std::make_shared<LogWatch>(engine.application().isAndroid())) {
  engine::Log::addSink(log_);
  // The values already stored are the floor the run starts from.
  for (const Range& range : Ranges()) {
    // Keys that may go down need no floor, and a key not yet written gets one when CheckStore
    // first sees it.
    if (range.neverDown && engine_.store().hasKey(range.key)) {
      highest_[range.key] = engine_.store().getInt(range.key);
    }
  }
}

// The log shares ownership of the sink, so it has to be taken out here or it would go on
// collecting lines after the checker is gone.
InvariantChecker::~InvariantChecker() {
  engine::Log::removeSink(log_);
}

void InvariantChecker::AddExtra(std::string name, ExtraCheck check) {
  extras_.emplace_back(std::move(name), std::move(check));
}

// Only a control not yet tried on this screen restarts the stuck clock; tapping the same one again
// and again does not put off the verdict.
void InvariantChecker::NoteTap(const std::string& path) {
  if (tried_.insert(path).second) lastNewTry_ = engine_.time().time();
}

void InvariantChecker::NoteBack() {
  if (!backTried_) lastNewTry_ = engine_.time().time();
  backTried_ = true;
}

// Takes the pending error without waiting for a frame. AfterFrame will not report the same error
// again.
std::optional<InvariantChecker::Failure> InvariantChecker::LoggedError() {
  if (std::string error = log_->TakeError(); !error.empty()) {
    return Failure{std::string(kNoErrorLogged), "logged " + error};
  }
  return std::nullopt;
}

std::vector<std::string> InvariantChecker::RecentLog() const {
  return log_->Recent();
}

// Paths are looked up once per scene handle, which also catches the same scene loaded anew under
// the same name. The level and the player are searched for again on each call until found, since
// they may appear later than the scene does.
void InvariantChecker::Refresh() {
  const engine::Scene scene = engine_.scenes().activeScene();
  if (scene.handle != sceneHandle_ || panelObjects_.empty()) {
    sceneHandle_ = scene.handle;
    sceneName_ = scene.name;
    panelObjects_.clear();
    for (const Panel& panel : Panels()) {
      engine::GameObject* object = ObjectPaths::Find(engine_, panel.path);
      // A path without an object still gets an empty entry, so that positions here keep matching
      // the bits of the mask.
      panelObjects_.push_back(object ? engine::Ref<engine::GameObject>(*object)
                                     : engine::Ref<engine::GameObject>());
    }
    level_ = {};
    player_ = {};
  }
  if (IsLevel(sceneName_) && !level_) level_ = engine_.findObjectOfType<GameManager>();
  if (IsLevel(sceneName_) && !player_) {
    for (const engine::Ref<kit::CharacterDriver>& driver :
         engine_.findObjectsOfType<kit::CharacterDriver>()) {
      if (driver->isPlayer) player_ = driver->getComponent<kit::CharacterVitality>();
    }
  }
  shown_ = 0;
  for (std::size_t i = 0; i < panelObjects_.size(); ++i) {
    // Active in the hierarchy, not just by itself: a panel under a hidden parent counts as hidden.
    if (panelObjects_[i] && panelObjects_[i]->activeInHierarchy()) shown_ |= Mask{1} << i;
  }
}

bool InvariantChecker::Shown(std::string_view name) const {
  const std::vector<Panel>& panels = Panels();
  for (std::size_t i = 0; i < panels.size(); ++i) {
    if (panels[i].name == name) return (shown_ >> i) & 1u;
  }
  // An unknown name reads as not shown.
  return false;
}

// Each call compares with the reading before it, whether that came from an input or a frame, so
// one opening is counted once.
void InvariantChecker::Observe() {
  const std::string sceneBefore = sceneName_;
  const Mask shownBefore = shown_;
  Refresh();
  if (sceneName_ != sceneBefore) {
    ++scenesEntered_;
    ++scenes_[sceneName_];
  }
  const std::vector<Panel>& panels = Panels();
  for (std::size_t i = 0; i < panels.size(); ++i) {
    // Keeps just the bits that went from hidden to shown: 01 before and 11 now leaves 10, the
    // panel at index 1.
    if (((shown_ & ~shownBefore) >> i) & 1u) {
      ++panelsOpened_;
      ++panels_[std::string(panels[i].name)];
    }
  }
}

bool InvariantChecker::PausingPanelShown() const {
  return Shown("pause") || Shown("quit") || Shown("death") || Shown("rental");
}

void InvariantChecker::AfterInput() {
  // A tap between frames may change the screen and the next input change it
  // back before any frame: the screen is read after each input as well, so
  // what each input was tried on is the screen it met.
  Observe();
  // A changed screen drops the taps noted so far; the result is not needed here.
  TrackScreen();
  // The pause an input opened or closed is the one the next frame starts from.
  if (level_) {
    // Without this, the next frame would be judged against the pause before the input, and a timer
    // rightly starting or stopping would count towards a failure.
    lastPaused_ = PausingPanelShown();
    lastTimer_ = level_->timer;
  }
}

std::optional<InvariantChecker::Failure> InvariantChecker::AfterFrame() {
  Observe();
  ++frames_;

  // Extra checks come first, so their finding wins when several rules break in one frame. The
  // checks after a failure do not run in that frame and leave their remembered values as they
  // were.
  for (const auto& [name, check] : extras_) {
    if (std::string found = check(engine_); !found.empty()) return Failure{name, found};
  }
  if (std::string error = log_->TakeError(); !error.empty()) {
    return Failure{std::string(kNoErrorLogged), "logged " + error};
  }
  if (std::string found = CheckPause(); !found.empty()) {
    return Failure{std::string(kPauseFollowsPanels), found};
  }
  if (std::string found = CheckPanels(); !found.empty()) {
    return Failure{std::string(kPanelsMatchScene), found};
  }
  if (std::string found = CheckStore(); !found.empty()) {
    return Failure{std::string(kStoredDataInRange), found};
  }
  if (std::string found = CheckStuck(); !found.empty()) {
    return Failure{std::string(kNotStuck), found};
  }
  return std::nullopt;
}

// Compares what the pausing panels call for with what the level, the player, the enemies and the
// timer do. The first three must agree at once; the timer is given one frame of grace.
std::string InvariantChecker::CheckPause() {
  const double now = engine_.time().time();
  const double elapsed = now - lastGameTime_;
  // Renewed before any return, so that the elapsed time spans one frame even after a stretch
  // without a level.
  lastGameTime_ = now;
  if (!level_) {
    timedLevel_ = {};
    return "";
  }
  const bool expected = PausingPanelShown();
  std::string shown;
  for (const char* name : {"pause", "quit", "death", "rental"}) {
    if (Shown(name)) shown += std::string(shown.empty() ? "" : ", ") + name;
  }
  const std::string panelsText = shown.empty() ? "no pausing panel is shown" : shown + " shown";
  GameManager& level = *level_;
  if (level.PauseTimer() != expected) {
    return panelsText + " but the level controller is " +
           (level.PauseTimer() ? "paused" : "running");
  }
  // Off exactly while paused; on otherwise, but for a revive's invincibility.
  if (player_ && player_->takesDamage == expected && (expected || !player_->invincible())) {
    return panelsText + " but the player's damage intake is " +
           (player_->takesDamage ? "on" : "off");
  }
  for (const engine::Ref<engine::GameObject>& enemy : level.EnemyList()) {
    if (!enemy) continue;
    const engine::Ref<kit::CharacterDriver> driver = enemy->getComponent<kit::CharacterDriver>();
    // Enemies must be disabled while paused and enabled otherwise, so equality is the broken case.
    if (driver && driver->enabled() == expected) {
      return panelsText + " but " + enemy->name() + (expected ? " moves" : " is frozen");
    }
  }
  // The last timer value means something only for the level it was read from; on a new level's
  // first frame both counts go back to 0.
  const bool sameLevel = timedLevel_ && timedLevel_.tryGet() == level_.tryGet();
  // The same for a frame in which the level was let go and then paused again
  // (the back key closing the last pausing panel, a death later in the frame).
  const bool moving = sameLevel && lastPaused_ && expected && level.timer != lastTimer_;
  // For a level paused throughout, a timer going 12.0, 12.1, 12.2 gives counts 1 and 2 and fails
  // on the second; one frame at rest sets the count back to 0.
  movingFrames_ = moving ? movingFrames_ + 1 : 0;
  if (movingFrames_ >= 2) {
    return panelsText + " but the level timer moved from " + std::to_string(lastTimer_) + " to " +
           std::to_string(level.timer);
  }
  // A frame in which the level was paused and then let go (the back key
  // pausing, the level-complete panel closing the pause panel later in the
  // frame) may rightly leave the timer where it was: two such frames in a
  // row may not.
  const bool standing = sameLevel && !lastPaused_ && !expected && elapsed > 0.0 &&
                        level.timer == lastTimer_ && level.isActiveAndEnabled();
  // Frames in which no game time passed do not count, as a timer standing still is then right.
  standingFrames_ = standing ? standingFrames_ + 1 : 0;
  if (standingFrames_ >= 2) {
    return "the level runs but its timer stands at " + std::to_string(level.timer);
  }
  timedLevel_ = level_;
  lastTimer_ = level.timer;
  lastPaused_ = expected;
  return "";
}

std::string InvariantChecker::CheckPanels() const {
  const bool inLevel = IsLevel(sceneName_);
  const std::string where = "in the scene \"" + sceneName_ + "\"";
  if (Shown("hud") && !inLevel) return "the HUD is shown " + where;
  if (Shown("main-menu") && sceneName_ != "menu") return "the main menu is shown " + where;
  for (const char* popUp : {"ammo", "death", "rental"}) {
    if (Shown(popUp) && !inLevel) return std::string("the ") + popUp + " pop-up is shown " + where;
  }
  if (Shown("quit") && Shown("pause")) return "the quit panel and the pause panel are both shown";
  return "";
}

// Tests each stored value against its range and then, where it may not fall, against the last
// accepted one.
std::string InvariantChecker::CheckStore() {
  const engine::IntStore& store = engine_.store();
  for (const Range& range : Ranges()) {
    const auto seen = highest_.find(range.key);
    if (!store.hasKey(range.key)) {
      // Only a total seen earlier can be gone. Other keys may vanish, but their floor stays: a
      // level with 2 stars that is erased and comes back with 1 is still reported.
      if (range.counted && seen != highest_.end()) return range.key + " is gone";
      continue;
    }
    const std::int32_t value = store.getInt(range.key);
    if (value < range.low || (!range.counted && value > range.high)) {
      std::ostringstream found;
      found << range.key << " holds " << value << ", outside " << range.low << " … "
            << (range.counted ? std::string("") : std::to_string(range.high));
      return found.str();
    }
    if (!range.neverDown) continue;
    if (seen != highest_.end() && value < seen->second) {
      return range.key + " went down from " + std::to_string(seen->second) + " to " +
             std::to_string(value);
    }
    highest_[range.key] = value;
  }
  return "";
}

// The screen is the scene, the shown panels and the pause together, such as "menu|3|running". When
// it changes, the record of tries starts afresh and the next reachability search may run at once.
bool InvariantChecker::TrackScreen() {
  std::string signature = sceneName_ + "|" + std::to_string(shown_) + "|" +
                          (level_ && level_->PauseTimer() ? "paused" : "running");
  if (signature == signature_) return false;
  signature_ = std::move(signature);
  tried_.clear();
  backTried_ = false;
  lastNewTry_ = engine_.time().time();
  nextReachCheck_ = 0.0;
  return true;
}

// Calls the game stuck only when the back key and each control reachable now were tried on this
// same screen, and nothing new was tried for the set time.
std::string InvariantChecker::CheckStuck() {
  const double now = engine_.time().time();
  if (TrackScreen()) return "";
  // An ad on screen holds the game for its length: nothing to try then.
  if (adsSdk_ && adsSdk_->showing()) lastNewTry_ = now;
  if (!backTried_ || now - lastNewTry_ < kStuckSeconds || now < nextReachCheck_) return "";
  // The search for reachable controls is repeated at most every half second of game time.
  nextReachCheck_ = now + 0.5;
  std::vector<std::string> untried;
  for (const ReachableControls::Control& control : ReachableControls::Find(engine_)) {
    if (!tried_.contains(control.path)) untried.push_back(control.path);
  }
  // A control still to be tried may be the way out, so there is no verdict yet.
  if (!untried.empty()) return "";
  std::string found = "nothing leads out of the scene \"" + sceneName_ + "\" with ";
  std::string panelsText;
  const std::vector<Panel>& panels = Panels();
  for (std::size_t i = 0; i < panels.size(); ++i) {
    if ((shown_ >> i) & 1u)
      panelsText += std::string(panelsText.empty() ? "" : ", ") + std::string(panels[i].name);
  }
  found += panelsText.empty() ? "no panel shown" : panelsText + " shown";
  found += ": the back key and " + std::to_string(tried_.size()) +
           " reachable control(s) were tried and the screen stayed as it was for " +
           std::to_string(static_cast<int>(now - lastNewTry_)) + " s";
  return found;
}

}  // namespace game
