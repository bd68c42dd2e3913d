#include "tools/InvariantChecker.h"

#include <algorithm>
#include <array>
#include <deque>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "core/Levels.h"
#include "core/StoredKeys.h"
#include "game/GameRunner.h"
#include "level/GameManager.h"
#include "platform/ads/SimulatedMobileAds.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/WorldLog.h"
#include "platform/kit/AmmoGauge.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/Firearm.h"
#include "tools/ObjectPaths.h"
#include "tools/ReachableControls.h"
#include "ui/GameplayReferences.h"
#include "ui/UIManager.h"
#include "weapons/PowerUpTable.h"

namespace game {

namespace {

constexpr std::size_t kRecentLines = 12;

// How a stored key may change.
struct Range {
  std::string key;
  std::int32_t low = 0;
  std::int32_t high = 0;
  bool neverDown = false;  // once written, never lower
  bool counted = false;    // a total: no upper bound, never lower, never gone
};

const std::vector<Range>& Ranges() {
  static const std::vector<Range> ranges = [] {
    std::vector<Range> list;
    for (const Levels level : kAllLevels)
      list.push_back({std::string(StoredKeys::LevelStars(level).name()), 0, 3, true});
    for (const StoredKey& flag :
         {StoredKeys::FirstTimePlaying, StoredKeys::RateUs, StoredKeys::BackgroundMusic,
          StoredKeys::NewBanner, StoredKeys::SyncMeShowAds}) {
      list.push_back({std::string(flag.name()), 0, 1});
    }
    // Every item's earned flag and each carried weapon's variant, as the
    // power-up table has them.
    for (const PowerUpTable::Row& row : PowerUpTable::kRows) {
      if (row.key) list.push_back({std::string(row.key->name()), 0, 1});
    }
    for (const PowerUpTable::Carried& carried : PowerUpTable::kCarried) {
      list.push_back(
          {std::string(carried.key->name()), 0, PowerUpTable::VariantCount(carried.weapon) - 1});
    }
    list.push_back({std::string(StoredKeys::LastDayWatched.name()), 0, 366});
    for (const StoredKey& total : {StoredKeys::DeathReviveWatchTotal, StoredKeys::AmmoWatchTotal,
                                   StoredKeys::PowerUpWatchTotal}) {
      list.push_back({std::string(total.name()), 0, 0, true, true});
    }
    return list;
  }();
  return ranges;
}

bool IsLevel(const std::string& scene) {
  return scene.starts_with("Level");
}

// The pop-ups that offer an ad in a level.
constexpr std::array<std::string_view, 3> kAdPopUps = {"ammo", "death", "rental"};
// What must never sit over the level-complete panel.
constexpr std::array<std::string_view, 5> kOverLevelComplete = {"ammo", "death", "rental", "pause",
                                                                "quit"};
// The panels that belong to the scene they were opened in.
constexpr std::array<std::string_view, 8> kScenePanels = {
    "pause", "level-complete", "rate-us", "ammo", "death", "rental", "quit", "privacy-policy"};

// The gun in slot `number` − 1 of the player's weapon list, or an empty Ref
// (no such slot, nothing in it).
engine::Ref<kit::Firearm> GunOfNumber(const kit::CharacterDriver& player, int number) {
  if (number < 1 || number > static_cast<int>(player.weapons.size())) return {};
  return player.weapons[static_cast<std::size_t>(number - 1)].gun();
}

bool Spent(const kit::Firearm& gun) {
  return gun.ammoCount <= 0;
}

// The rental in the player's hand, unless the player is switching away from it.
engine::Ref<kit::Firearm> RentalStaying(const kit::CharacterDriver& player) {
  engine::Ref<kit::Firearm> gun = GunOfNumber(player, player.currentWeapon());
  if (!gun || !gun->isRental || player.requestedWeapon() != player.currentWeapon()) return {};
  return gun;
}

// The special weapon's slot, 0-based.
constexpr std::size_t kSpecialSlot = 2;

// The interface root of `engine`, or null.
const UIManager* RootOf(const engine::Engine& engine) {
  const UIManager* root = UIManager::instance.tryGet();
  return root && &root->engine() == &engine ? root : nullptr;
}

}  // namespace

// Keeps the last lines logged and the error lines not yet reported.
class InvariantChecker::LogWatch final : public engine::LogSink {
 public:
  // Lines the game logs as errors where they are expected (GameRunner's
  // error count leaves out the same ones) are no fault.
  explicit LogWatch(bool android) : android_(android) {}

  void write(const engine::LogEntry& entry) override {
    std::string line = std::string(engine::nameOf(entry.level)) + ": " + entry.message;
    if (!entry.context.empty()) line += " (" + entry.context + ")";
    std::lock_guard lock(mutex_);
    if (entry.level == engine::LogLevel::Error && !GameRunner::IsExpectedError(entry, android_) &&
        firstError_.empty()) {
      firstError_ = line;
    }
    recent_.push_back(std::move(line));
    if (recent_.size() > kRecentLines) recent_.pop_front();
  }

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

InvariantChecker::InvariantChecker(engine::Engine& engine, adsdk::SimulatedMobileAds* adsSdk)
    : engine_(engine),
      adsSdk_(adsSdk),
      log_(std::make_shared<LogWatch>(engine.application().isAndroid())) {
  // The game's own log: another game in the process is none of its business.
  engine_.log().addSink(log_);
  // The loads before the checker came are none of its business.
  loadsDone_ = engine_.scenes().loadHistory().size();
  if (const UIManager* root = RootOf(engine_)) loadsPending_ = root->PendingLoads();
  // The values already stored are the floor the run starts from.
  for (const Range& range : Ranges()) {
    if (range.neverDown && engine_.store().hasKey(range.key)) {
      highest_[range.key] = engine_.store().getInt(range.key);
    }
  }
}

InvariantChecker::~InvariantChecker() {
  engine_.log().removeSink(log_);
}

void InvariantChecker::AddExtra(std::string name, ExtraCheck check) {
  extras_.emplace_back(std::move(name), std::move(check));
}

void InvariantChecker::NoteTap(const std::string& path) {
  if (tried_.insert(path).second) lastNewTry_ = engine_.time().time();
}

void InvariantChecker::NoteBack() {
  if (!backTried_) lastNewTry_ = engine_.time().time();
  backTried_ = true;
}

std::optional<InvariantChecker::Failure> InvariantChecker::LoggedError() {
  if (std::string error = log_->TakeError(); !error.empty()) {
    return Failure{std::string(kNoErrorLogged), "logged " + error};
  }
  return std::nullopt;
}

std::vector<std::string> InvariantChecker::RecentLog() const {
  return log_->Recent();
}

void InvariantChecker::Refresh() {
  const engine::Scene scene = engine_.scenes().activeScene();
  if (scene.handle != sceneHandle_ || panelObjects_.empty()) {
    sceneHandle_ = scene.handle;
    sceneName_ = scene.name;
    panelObjects_.clear();
    for (const Panel& panel : Panels()) {
      engine::GameObject* object = ObjectPaths::Find(engine_, panel.path);
      panelObjects_.push_back(object ? engine::Ref<engine::GameObject>(*object)
                                     : engine::Ref<engine::GameObject>());
    }
    level_ = {};
    player_ = {};
    driver_ = {};
    drawn_ = false;
    sawEnemies_ = false;
    won_ = false;
  }
  if (IsLevel(sceneName_) && !level_) level_ = engine_.findObjectOfType<GameManager>();
  if (IsLevel(sceneName_) && !player_) {
    for (const engine::Ref<kit::CharacterDriver>& driver :
         engine_.findObjectsOfType<kit::CharacterDriver>()) {
      if (driver->isPlayer) {
        player_ = driver->getComponent<kit::CharacterVitality>();
        driver_ = driver;
      }
    }
  }
  shown_ = 0;
  for (std::size_t i = 0; i < panelObjects_.size(); ++i) {
    if (panelObjects_[i] && panelObjects_[i]->activeInHierarchy()) shown_ |= Mask{1} << i;
  }
}

InvariantChecker::Mask InvariantChecker::Bit(std::string_view name) {
  const std::vector<Panel>& panels = Panels();
  for (std::size_t i = 0; i < panels.size(); ++i) {
    if (panels[i].name == name) return Mask{1} << i;
  }
  throw std::logic_error("no panel is called " + std::string(name));
}

bool InvariantChecker::Shown(std::string_view name) const {
  return (shown_ & Bit(name)) != 0;
}

void InvariantChecker::Observe() {
  const std::string sceneBefore = sceneName_;
  const int handleBefore = sceneHandle_;
  const Mask shownBefore = shown_;
  const bool wonBefore = won_;
  Refresh();
  if (sceneName_ != sceneBefore) {
    ++scenesEntered_;
    ++scenes_[sceneName_];
  }
  const Mask opened = shown_ & ~shownBefore;
  const std::vector<Panel>& panels = Panels();
  openedIn_.resize(panels.size(), {-1, ""});
  for (std::size_t i = 0; i < panels.size(); ++i) {
    if ((opened >> i) & 1u) {
      ++panelsOpened_;
      ++panels_[std::string(panels[i].name)];
      // No load opens one of these: one first seen with a new scene was
      // opened before the load.
      openedIn_[i] = sceneHandle_ != handleBefore && handleBefore >= 0
                         ? std::pair<int, std::string>{handleBefore, sceneBefore}
                         : std::pair<int, std::string>{sceneHandle_, sceneName_};
    } else if (!((shown_ >> i) & 1u)) {
      openedIn_[i] = {-1, ""};
    }
  }
  // A level is won once the enemies it counted are all dead.
  if (level_) {
    if (level_->enemyCount > 0) sawEnemies_ = true;
    won_ = sawEnemies_ && level_->enemyCount <= 0;
  }
  if (wonBefore && won_) {
    for (std::string_view popUp : kAdPopUps) openedOverWin_ |= opened & Bit(popUp);
  }
  TrackLoads();
}

void InvariantChecker::TrackLoads() {
  const std::vector<std::string>& done = engine_.scenes().loadHistory();
  const UIManager* root = RootOf(engine_);
  const std::uint32_t pending = root ? root->PendingLoads() : 0;
  const std::size_t since = done.size() - std::min(loadsDone_, done.size());
  if (loadFault_.empty() && since >= 2) {
    std::string names;
    for (std::size_t i = done.size() - since; i < done.size(); ++i) {
      names += (names.empty() ? "\"" : ", then \"") + done[i] + "\"";
    }
    loadFault_ = std::to_string(since) + " scenes loaded one after the other with no look at " +
                 "the first in between: " + names;
  } else if (loadFault_.empty() && since == 1 && loadsPending_ >= 1 && pending >= 1) {
    // Its own load ends a pending load in the frame that switches the scene in.
    loadFault_ = "a load asked for before the scene \"" + done.back() +
                 "\" loaded is still pending: it would replace the scene the player chose last";
  }
  loadsDone_ = done.size();
  loadsPending_ = pending;
}

bool InvariantChecker::PausingPanelShown() const {
  return Shown("pause") || Shown("quit") || Shown("death") || Shown("rental");
}

void InvariantChecker::AfterInput() {
  // A tap between frames may change the screen and the next input change it
  // back before any frame: the screen is read after each input as well, so
  // what each input was tried on is the screen it met.
  Observe();
  TrackScreen();
  // The pause an input opened or closed is the one the next frame starts from.
  if (level_) {
    lastPaused_ = PausingPanelShown();
    lastTimer_ = level_->timer;
  }
}

std::optional<InvariantChecker::Failure> InvariantChecker::AfterFrame() {
  Observe();
  ++frames_;
  // A gun drawn during a frame has its first late frame, in which the game
  // answers what it holds, in the next one.
  rentalBefore_ = std::exchange(rentalNow_, {});
  if (driver_ && driver_->isAlive) rentalNow_ = RentalStaying(*driver_);

  for (const auto& [name, check] : extras_) {
    if (std::string found = check(engine_); !found.empty()) return Failure{name, found};
  }
  if (std::string error = log_->TakeError(); !error.empty()) {
    return Failure{std::string(kNoErrorLogged), "logged " + error};
  }
  // In this order: a rule further down may read state an earlier one keeps.
  using Rule = std::string (*)(InvariantChecker&);
  static constexpr std::array<std::pair<std::string_view, Rule>, 10> kRules = {{
      {kPauseFollowsPanels, [](InvariantChecker& c) { return c.CheckPause(); }},
      {kPanelsMatchScene, [](InvariantChecker& c) { return c.CheckPanels(); }},
      {kStoredDataInRange, [](InvariantChecker& c) { return c.CheckStore(); }},
      {kGunInHand, [](InvariantChecker& c) { return c.CheckGunInHand(); }},
      {kSpecialBarFollowsRental, [](InvariantChecker& c) { return c.CheckSpecialBar(); }},
      {kAmmoPopUpFollowsGun, [](InvariantChecker& c) { return c.CheckAmmoPopUp(); }},
      {kNothingOverWonLevel, [](InvariantChecker& c) { return c.CheckWonLevel(); }},
      {kOneLoadPending, [](InvariantChecker& c) { return c.CheckLoads(); }},
      {kPanelsStayInScene, [](InvariantChecker& c) { return c.CheckPanelScenes(); }},
      {kNotStuck, [](InvariantChecker& c) { return c.CheckStuck(); }},
  }};
  for (const auto& [name, rule] : kRules) {
    if (std::string found = rule(*this); !found.empty()) return Failure{std::string(name), found};
  }
  return std::nullopt;
}

std::string InvariantChecker::CheckPause() {
  const double now = engine_.time().time();
  const double elapsed = now - lastGameTime_;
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
    if (driver && driver->enabled() == expected) {
      return panelsText + " but " + enemy->name() + (expected ? " moves" : " is frozen");
    }
  }
  const bool sameLevel = timedLevel_ && timedLevel_.tryGet() == level_.tryGet();
  // The same for a frame in which the level was let go and then paused again
  // (the back key closing the last pausing panel, a death later in the frame).
  const bool moving = sameLevel && lastPaused_ && expected && level.timer != lastTimer_;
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

std::string InvariantChecker::CheckStore() {
  const engine::IntStore& store = engine_.store();
  for (const Range& range : Ranges()) {
    const auto seen = highest_.find(range.key);
    if (!store.hasKey(range.key)) {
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

std::string InvariantChecker::CheckGunInHand() {
  if (!IsLevel(sceneName_) || !driver_ || !driver_->isAlive) return "";
  const kit::CharacterDriver& player = *driver_;
  // The level starts with an empty hand and the pistol on its way.
  if (!drawn_) {
    if (player.requestedWeapon() != player.currentWeapon()) return "";
    drawn_ = true;
  }
  const int number = player.currentWeapon();
  const engine::Ref<kit::Firearm> gun = GunOfNumber(player, number);
  if (!gun) {
    if (number < 1 || number > static_cast<int>(player.weapons.size())) {
      return "the player holds no gun (weapon number " + std::to_string(number) + ")";
    }
    const kit::WeaponSlot& slot = player.weapons[static_cast<std::size_t>(number - 1)];
    return "the player holds weapon " + std::to_string(number) + ", and " +
           (slot.weaponObject ? "its gun is gone" : "its slot holds no gun");
  }
  // A spent rental goes back for the player's own gun, unless an ad pop-up
  // holds the screen meanwhile.
  const bool popUpShown = Shown("ammo") || Shown("death") || Shown("rental");
  if (Kept(*gun) && Spent(*gun) && !popUpShown) {
    return "the player keeps the spent rental " + gun->name() + " in hand (weapon " +
           std::to_string(number) + ")";
  }
  return "";
}

bool InvariantChecker::Kept(const kit::Firearm& gun) const {
  return rentalNow_.refersTo(gun) && rentalBefore_.refersTo(gun);
}

std::string InvariantChecker::CheckSpecialBar() const {
  const UIManager* root = RootOf(engine_);
  if (!IsLevel(sceneName_) || !driver_ || !Shown("hud") || !root) return "";
  const engine::Ref<GameplayReferences> hud = root->Gameplay();
  if (!hud || !hud->specialWeaponAmmoBar) return "";
  const kit::CharacterDriver& player = *driver_;
  // The rental the player holds: carried in its slot with shots left, or
  // kept in hand, spent or not.
  engine::Ref<kit::Firearm> rental;
  if (player.weapons.size() > kSpecialSlot) {
    const engine::Ref<kit::Firearm> carried = player.weapons[kSpecialSlot].gun();
    if (carried && carried->isRental && !Spent(*carried)) rental = carried;
  }
  if (!rental && rentalNow_ && Kept(*rentalNow_)) rental = rentalNow_;
  const kit::AmmoGauge& bar = *hud->specialWeaponAmmoBar;
  const bool shown = bar.gameObject().activeInHierarchy();
  if (shown && !rental) {
    return "the special-weapon bar is shown but the player holds no rental (weapon " +
           std::to_string(player.currentWeapon()) + " in hand)";
  }
  if (!shown && rental) {
    return "the player holds the rented " + rental->name() + " (" +
           std::to_string(rental->ammoCount) + " shots) but the special-weapon bar is hidden";
  }
  if (shown && !bar.target.refersTo(*rental)) {
    return "the special-weapon bar is bound to " +
           (bar.target ? "the " + bar.target->name() : std::string("a gun that is gone")) +
           ", not to the rented " + rental->name() + " in hand";
  }
  const std::array<std::pair<const char*, const engine::Ref<kit::AmmoGauge>*>, 3> bars = {{
      {"pistol", &hud->revolverAmmoBar},
      {"rifle", &hud->rifleAmmoBar},
      {"special-weapon", &hud->specialWeaponAmmoBar},
  }};
  for (const auto& [name, gauge] : bars) {
    if (*gauge && (*gauge)->gameObject().activeInHierarchy() &&
        !(*gauge)->gameObject().getComponent<engine::Button>()) {
      return std::string("the ") + name +
             " bar is shown but takes no tap: on a touch screen its gun cannot be taken in hand";
    }
  }
  return "";
}

std::string InvariantChecker::CheckAmmoPopUp() {
  const engine::Ref<kit::Firearm> gun =
      Shown("ammo") && driver_ ? driver_->gunInHand() : engine::Ref<kit::Firearm>();
  const engine::Ref<kit::Firearm> before = std::exchange(loadedUnderPopUp_, {});
  if (!gun || Spent(*gun)) return "";
  // A gun drawn during a frame has its first late frame, which closes the
  // pop-up, in the next one.
  loadedUnderPopUp_ = gun;
  if (!before || !before.refersTo(*gun)) return "";
  return "the ammunition pop-up is shown while the " + gun->name() + " in hand has " +
         std::to_string(gun->ammoCount) + " shots";
}

std::string InvariantChecker::CheckWonLevel() {
  const Mask opened = std::exchange(openedOverWin_, 0);
  for (std::string_view popUp : kAdPopUps) {
    if (opened & Bit(popUp)) {
      return "the " + std::string(popUp) + " pop-up opened after the level's last enemy died";
    }
  }
  if (!Shown("level-complete")) return "";
  for (std::string_view panel : kOverLevelComplete) {
    if (Shown(panel))
      return "the " + std::string(panel) + " panel is shown over the level-complete panel";
  }
  return "";
}

std::string InvariantChecker::CheckLoads() {
  if (!loadFault_.empty()) return std::exchange(loadFault_, std::string());
  if (loadsPending_ > 1) {
    return std::to_string(loadsPending_) +
           " scene loads are pending at once: each will load its scene in turn";
  }
  return "";
}

std::string InvariantChecker::CheckPanelScenes() const {
  for (std::string_view panel : kScenePanels) {
    const std::vector<Panel>& panels = Panels();
    for (std::size_t i = 0; i < panels.size(); ++i) {
      if (panels[i].name != panel || !((shown_ >> i) & 1u)) continue;
      if (openedIn_[i].first != sceneHandle_) {
        return "the " + std::string(panel) + " panel opened in the scene \"" + openedIn_[i].second +
               "\" is still shown in the scene \"" + sceneName_ + "\"";
      }
    }
  }
  return "";
}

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

std::string InvariantChecker::CheckStuck() {
  const double now = engine_.time().time();
  if (TrackScreen()) return "";
  // An ad on screen holds the game for its length: nothing to try then.
  if (adsSdk_ && adsSdk_->showing()) lastNewTry_ = now;
  if (!backTried_ || now - lastNewTry_ < kStuckSeconds || now < nextReachCheck_) return "";
  nextReachCheck_ = now + 0.5;
  std::vector<std::string> untried;
  for (const ReachableControls::Control& control : ReachableControls::Find(engine_)) {
    if (!tried_.contains(control.path)) untried.push_back(control.path);
  }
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
