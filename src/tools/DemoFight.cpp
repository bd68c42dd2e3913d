/*
 * Plays one attempt at a level, from the wait for its scene to the report line. Each turn of the
 * loop in Play() offers the frame to the pop-up steps in a fixed order, and the bot fights when
 * none of them takes it. The steps share the fight's own clock and the time of the last tap, which
 * Looked() turns into a decision to tap. A step remembers when its pop-up first showed, so finding
 * it hidden later tells that it closed, and the matching follow-up checks what the player got.
 * Enter() must come first, as it fills the references the rest work on.
 */
#include "tools/DemoFight.h"

#include <fmt/format.h>
#include <optional>
#include <utility>
#include <vector>

#include "core/Locator.h"
#include "level/GameManager.h"
#include "level/WeaponPickup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/Firearm.h"
#include "tools/DemoPaths.h"
#include "tools/GameDriver.h"
#include "tools/HeadlessBot.h"

namespace game {

namespace {

using namespace demo_paths;

// How long the bot waits before it taps a pop-up again when nothing came of
// a tap.
constexpr double kRetrySeconds = 8.0;
// Revive taps without a revive before the player restarts the level.
constexpr int kReviveTries = 3;
// The bot goes for a health pickup below this share of its health.
constexpr float kFetchHealthBelow = 0.5f;

// The type None and a value outside the enum both end at the general name, so the rental's report
// line has a weapon to name in either case.
std::string WeaponName(WeaponPickupType kind) {
  switch (kind) {
    case WeaponPickupType::EnergyGun:
      return "energy gun";
    case WeaponPickupType::VoidGun:
      return "void gun";
    case WeaponPickupType::LaserSniper:
      return "laser sniper";
    case WeaponPickupType::None:
      break;
  }
  return "special weapon";
}

// Sums over all the weapon slots and skips those without a gun. The total does not depend on which
// gun is in hand, so the difference of two calls counts the shots between them across a weapon
// switch.
long long ShotsFired(const kit::CharacterDriver& player) {
  long long shots = 0;
  for (const kit::WeaponSlot& slot : player.weapons) {
    if (auto gun = slot.gun()) shots += gun->shotsFired();
  }
  return shots;
}

}  // namespace

DemoFight::DemoFight(GameDemo& demo, Levels level, const Road& road)
    : demo_(demo), level_(level), road_(road), name_(LevelName(level)) {}

GameDemo::LevelResult DemoFight::Play() {
  Enter();
  // The limit is measured on the level's own timer and not on elapsed_, so time for which the
  // level clock stands still does not use it up.
  while (!GameDemo::Shown(complete_) && manager_->timer < demo_.options_.levelSecondsLimit) {
    const bool tookTheFrame = WatchAnAd() || AnswerTheDeathPopUp() || AnswerTheRentalPopUp() ||
                              AnswerTheAmmunitionPopUp() || PauseOnce();
    // A new attempt is a new fight.
    if (restarted_) return result_;
    // Goes back to the loop's condition, since the frame a step ran may have brought up the
    // level-complete panel or passed the time limit.
    if (tookTheFrame) continue;
    NoteTheRentalRanDry();
    FightAFrame();
  }
  return Finish();
}

void DemoFight::Enter() {
  demo_.UntilScene(name_);
  manager_ = Locator::Get<GameManager>();
  player_ = Locator::Get<kit::CharacterDriver>();
  demo_.Expect(manager_ && player_, "\"" + name_ + "\" has no level controller or player");
  vitality_ = player_->gameObject().getComponent<kit::CharacterVitality>();

  result_.level = level_;
  // Takes the roads and leaves the list empty, so a second attempt after a restart does not report
  // the same roads again.
  result_.roads = std::exchange(demo_.roadsBeforeALevel_, {});
  result_.enemies = manager_->enemyCount;
  adsBefore_ = demo_.AdsShown();
  demo_.road_ = std::string(road_.name);
  frame_ = demo_.Driver().frameSeconds();
  demo_.fighting_ = manager_;
  demo_.fightingName_ = name_;
  // fighting_ and fightingName_ have to be set before this point, because Progress() prints
  // nothing without a level to read.
  demo_.progress_.Restart();
  demo_.Progress(true);

  HeadlessBot& bot = demo_.bot_;
  // A fresh bot drops the stance, the walk and the counts of the last attempt; Finish() prints the
  // reloads and pickups of this fight from it.
  bot = HeadlessBot{};
  bot.fetchHealthBelow(kFetchHealthBelow);
  if (road_.holdFire) bot.setStance(HeadlessBot::Stance::HoldFire);
  if (road_.sprayFirst) {
    // The pistol in hand, then every shot into the ground.
    if (player_->currentWeapon() != 1) {
      demo_.Host().input().setButton("Weapon1", true);
      demo_.Frame();
      demo_.Host().input().setButton("Weapon1", false);
      demo_.RunUntil([&] { return player_->currentWeapon() == 1; }, 2.0);
    }
    bot.setStance(HeadlessBot::Stance::Spray);
  }
  if (road_.rent) {
    const auto pickups = demo_.Host().findObjectsOfType<WeaponPickup>();
    demo_.Expect(!pickups.empty(), name_ + " has no special weapon to rent");
    // Right into the pickup: its trigger offers the weapon.
    bot.walkTo(pickups.front()->transform().position(), 0.0f);
    rental_.weapon = WeaponName(pickups.front()->weapontToAdd);
  }
  // On a road without a pause this starts as true, which makes PauseOnce() turn down every frame.
  paused_ = !road_.pause;
  // Puts the last tap a full wait in the past: at elapsed_ 0 the difference is already 8 s, so the
  // first tap waits for the look at the pop-up alone.
  lastTap_ = -kRetrySeconds;
  spraying_ = road_.sprayFirst;

  complete_ = demo_.Object(GameDemo::kLevelComplete);
  deathPopUp_ = demo_.Object(kDeathPopUp);
  rentalPopUp_ = demo_.Object(kRentalPopUp);
  ammoPopUp_ = demo_.Object(kAmmoPopUp);
}

bool DemoFight::WatchAnAd() {
  if (!demo_.AdOnScreen()) return false;
  engine::Input& input = demo_.Host().input();
  // Lets go of the trigger and the stick, which would otherwise stay as the last fought frame left
  // them while the ad runs.
  input.setButton("Fire", false);
  input.setAxis("MoveX", 0.0f);
  input.setAxis("MoveY", 0.0f);
  demo_.Frame();
  Ran();
  return true;
}

bool DemoFight::AnswerTheDeathPopUp() {
  if (!GameDemo::Shown(deathPopUp_)) {
    // A start time that is still set while the panel is hidden means it closed since the last
    // look. Revived() clears the time, so this happens once per closing.
    if (death_.since >= 0.0) Revived();
    return false;
  }
  if (death_.since < 0.0) {
    death_.since = elapsed_;
    demo_.Say(fmt::format("{}: the player fell at {:.1f} s; the death pop-up offers a revive",
                          name_, manager_->timer));
  }
  // Taps lie at least 8 s apart, so with the first at t the third comes at t + 16 at the earliest,
  // and the restart not before t + 24. The last tap thus gets the same wait as the others.
  if (Looked(death_.since) && death_.taps >= kReviveTries) {
    // No ad came for the revive: the level starts over, a new fight.
    demo_.Say(name_ + ": no revive came; the player restarts the level");
    demo_.Tap(kRestart);
    // Finish() does not run for a restarted attempt, so the level is let go here; otherwise
    // AfterFrame() would go on counting its frames as level time.
    demo_.fighting_ = engine::Ref<GameManager>();
    restarted_ = true;
    return true;
  }
  if (Looked(death_.since)) {
    lastTap_ = elapsed_;
    ++death_.taps;
    // Counted before the tap, so that PaidHow() can tell an ad shown for this tap from earlier
    // ones.
    adsBeforeTap_ = demo_.AdsShown();
    demo_.Tap(kRevive);
  } else {
    demo_.Frame();
  }
  Ran();
  return true;
}

// Checks that the player is alive before the revive is counted. The tap count starts at zero
// again, so a later fall gets its own three tries.
void DemoFight::Revived() {
  death_.since = -1.0;
  demo_.Expect(player_ && player_->isAlive, name_ + ": the death pop-up closed on a dead player");
  ++result_.revives;
  demo_.Road(result_, "death and revive",
             fmt::format("{}: revived {} with {:.0f} health, invincible for a while", name_,
                         demo_.PaidHow(adsBeforeTap_), vitality_ ? vitality_->health : 0.0f));
  death_.taps = 0;
  // Back to what the player was doing; holding fire was for the fall.
  demo_.bot_.setStance(spraying_ ? HeadlessBot::Stance::Spray : HeadlessBot::Stance::Fight);
}

bool DemoFight::AnswerTheRentalPopUp() {
  if (!GameDemo::Shown(rentalPopUp_)) {
    if (rental_.since >= 0.0) Rented();
    return false;
  }
  if (rental_.since < 0.0) rental_.since = elapsed_;
  if (Looked(rental_.since)) {
    lastTap_ = elapsed_;
    // The count at the tap is the base from which NoteTheRentalRanDry() later works out the shots
    // fired with the rented weapon.
    rental_.shotsAtRental = ShotsFired(*player_);
    adsBeforeTap_ = demo_.AdsShown();
    demo_.Tap(kRent);
  } else {
    demo_.Frame();
  }
  Ran();
  return true;
}

void DemoFight::Rented() {
  rental_.since = -1.0;
  // Ends the walk into the pickup. NoteTheRentalRanDry() also waits for this, as it stays silent
  // while the bot is walking.
  demo_.bot_.walkTo(std::nullopt);
  // The rented weapon comes to hand over the weapon switch.
  demo_.RunUntil([&] { return player_->gunInHand() && player_->gunInHand()->isRental; }, 2.0);
  auto gun = player_->gunInHand();
  demo_.Expect(gun && gun->isRental, name_ + ": the rental pop-up closed without a rented weapon");
  demo_.Road(result_, "weapon rental",
             fmt::format("{}: rented the {} {}: {} shots in hand", name_, rental_.weapon,
                         demo_.PaidHow(adsBeforeTap_), gun->ammoCount));
}

bool DemoFight::AnswerTheAmmunitionPopUp() {
  if (!GameDemo::Shown(ammoPopUp_)) {
    if (ammunition_.since >= 0.0) GotAmmunition();
    return false;
  }
  if (ammunition_.since < 0.0) ammunition_.since = elapsed_;
  // Until the bot has looked, it fights on under the pop-up.
  if (!Looked(ammunition_.since)) return false;
  lastTap_ = elapsed_;
  ammunition_.tapped = true;
  adsBeforeTap_ = demo_.AdsShown();
  demo_.Tap(kAmmoAd);
  Ran();
  return true;
}

void DemoFight::GotAmmunition() {
  ammunition_.since = -1.0;
  // A pop-up that closed before the bot tapped it brought no reward, so no road is noted and a
  // spraying bot keeps spraying.
  if (!ammunition_.tapped) return;
  ammunition_.tapped = false;
  auto gun = player_->gunInHand();
  demo_.Road(result_, GameDemo::RewardsWithoutAds() ? "ammunition without an ad" : "ammunition ad",
             fmt::format("{}: out of ammunition; the pop-up brought {} shots {}", name_,
                         gun ? gun->ammoCount : 0, demo_.PaidHow(adsBeforeTap_)));
  // The road is done. Clearing this makes a later revive return the bot to fighting instead of
  // spraying.
  spraying_ = false;
  if (demo_.bot_.stance() == HeadlessBot::Stance::Spray) {
    demo_.bot_.setStance(HeadlessBot::Stance::Fight);
  }
}

bool DemoFight::PauseOnce() {
  if (paused_ || manager_->timer < 2.0f) return false;
  paused_ = true;
  demo_.Back();
  demo_.Expect(demo_.Active(kPause), name_ + ": the back key did not open the pause panel");
  // The two readings are compared exactly, which holds because a stopped clock adds nothing to the
  // value; any step at all during the second fails the check.
  const float stoppedAt = manager_->timer;
  demo_.Seconds(1.0);
  demo_.Expect(manager_->timer == stoppedAt, name_ + ": the level clock ran on in the pause");
  demo_.Tap(kResume);
  demo_.Expect(!demo_.Active(kPause), name_ + ": the pause panel stayed after Resume");
  demo_.Road(result_, "back key and pause",
             fmt::format("{}: the back key paused the level at {:.2f} s; the clock stood still "
                         "until Resume",
                         name_, stoppedAt));
  return true;
}

// A rental count above zero marks a rental whose end has not been told yet. Setting it back to 0
// keeps the note from being repeated in each later frame.
void DemoFight::NoteTheRentalRanDry() {
  const HeadlessBot& bot = demo_.bot_;
  if (road_.rent && !bot.walking() && bot.stance() == HeadlessBot::Stance::Fight &&
      player_->gunInHand() && !player_->gunInHand()->isRental && rental_.shotsAtRental > 0) {
    // The rental ran dry: the player's own guns are back.
    demo_.Say(fmt::format("{}: the rented weapon ran dry after {} shots; the own guns are back",
                          name_, ShotsFired(*player_) - rental_.shotsAtRental));
    rental_.shotsAtRental = 0;
  }
}

void DemoFight::FightAFrame() {
  demo_.Driver().FightFrame(demo_.bot_);
  Ran();
  // Keeps the timer of the first frame without enemies, with 0 meaning not cleared yet. The loop
  // runs on until the panel shows, and those extra frames must not cost stars.
  if (manager_->enemyCount == 0 && result_.clearSeconds == 0.0f) {
    result_.clearSeconds = manager_->timer;
  }
}

void DemoFight::Ran() {
  // Adds a single frame. The second spent in PauseOnce() and the frames of the wait in Rented()
  // are not added to this clock.
  elapsed_ += frame_;
}

bool DemoFight::Looked(double since) const {
  return elapsed_ - since >= GameDemo::kLookSeconds && elapsed_ - lastTap_ >= kRetrySeconds;
}

GameDemo::LevelResult DemoFight::Finish() {
  demo_.Host().input().setButton("Fire", false);
  result_.won = GameDemo::Shown(complete_);
  result_.kills = result_.enemies - manager_->enemyCount;
  result_.shots = ShotsFired(*player_);
  result_.adsWatched = demo_.AdsShown() - adsBefore_;
  // Stars are worked out for a won level only; clearSeconds can be set without a win if the time
  // ran out before the panel came.
  if (result_.won) {
    result_.stars = GameManager::StarsForTime(result_.clearSeconds, manager_->threeStarsTime,
                                              manager_->twoStarsTime);
  }
  // The level is let go and the live line cleared before the report line, which is written
  // straight to the stream and not through Say().
  demo_.fighting_ = engine::Ref<GameManager>();
  demo_.ClearProgress();
  const HeadlessBot& bot = demo_.bot_;
  demo_.out_ << fmt::format(
      "{:<8} {} in {:.2f} s, {} star(s); {} of {} enemies, {} shots, {} reload(s), {} health "
      "pickup(s), health {:.0f}\n",
      name_, result_.won ? "won" : "NOT WON", result_.clearSeconds, result_.stars, result_.kills,
      result_.enemies, result_.shots, bot.reloads(), bot.pickupsSought(),
      vitality_ ? vitality_->health : 0.0f);
  return result_;
}

}  // namespace game
