// One attempt at one level in `stagestrike demo`: the headless bot fights
// until the level is won or its time runs out, while the fight watches the
// screen for what a person would answer, one small step each, in this order:
// an ad on the screen is watched; the death pop-up's revive is tapped, or the
// level started over when no revive comes; the rental pop-up's weapon is
// rented; the ammunition pop-up's reward is tapped for; on the pause road the
// back key pauses the level once. A step that answers takes the frame; when
// none does, the bot fights one. Each step keeps only its own state.
//
// It plays through the demo's own hands (its taps, frames and checks), so a
// failure names the level, the road and the step as anywhere in the demo.
// Lives for one attempt; main thread only.
#pragma once

#include <string>
#include <string_view>

#include "core/Levels.h"
#include "platform/engine/Ref.h"
#include "tools/GameDemo.h"

namespace kit {
class CharacterDriver;
class CharacterVitality;
}  // namespace kit

namespace game {

class DemoFight {
 public:
  // What the level's road asks of the bot besides winning.
  struct Road {
    std::string_view name;
    bool sprayFirst = false;  // empty the pistol into the ground: the ammunition pop-up
    bool holdFire = false;    // let the enemies win: the death pop-up and its revive
    bool rent = false;        // walk into the special weapon: the rental pop-up
    bool pause = false;       // the back key two seconds in: the pause panel
  };

  DemoFight(GameDemo& demo, Levels level, const Road& road);

  // Plays the attempt and prints its line in the demo's report; the result
  // holds the roads taken in it (after those taken before the level).
  GameDemo::LevelResult Play();
  // Whether no revive came and the player started the level over: Play()
  // then returned the roads and revives so far, and printed nothing.
  bool restarted() const { return restarted_; }

 private:
  // Waits for the level, finds its controller, the player and the panels,
  // and readies the bot for the road.
  void Enter();
  // The steps, each true when it took the frame.
  bool WatchAnAd();
  bool AnswerTheDeathPopUp();
  bool AnswerTheRentalPopUp();
  bool AnswerTheAmmunitionPopUp();
  bool PauseOnce();
  // What the player sees after a pop-up closed.
  void Revived();
  void Rented();
  void GotAmmunition();
  // A note when the rented weapon ran dry and the own guns are back.
  void NoteTheRentalRanDry();
  void FightAFrame();
  // Frames a step ran itself, counted on the fight's clock.
  void Ran();
  // Whether the bot has looked at a pop-up shown since `since` long enough
  // to tap, and waited long enough since the last tap.
  bool Looked(double since) const;
  GameDemo::LevelResult Finish();

  GameDemo& demo_;
  Levels level_;
  Road road_;
  std::string name_;
  engine::Ref<GameManager> manager_;
  engine::Ref<kit::CharacterDriver> player_;
  engine::Ref<kit::CharacterVitality> vitality_;
  // The panels the fight watches every frame: they belong to the interface
  // root, which outlives the level.
  engine::Ref<engine::GameObject> complete_, deathPopUp_, rentalPopUp_, ammoPopUp_;
  GameDemo::LevelResult result_;
  int adsBefore_ = 0;  // ads shown before the level
  double frame_ = 0.0;
  bool restarted_ = false;

  // The fight's clock (the frames run in this level, in seconds), the last
  // reward tap, and the ads shown before it.
  double elapsed_ = 0.0;
  double lastTap_ = 0.0;
  int adsBeforeTap_ = 0;
  // The ammunition road is still to come: the bot sprays until it is done.
  bool spraying_ = false;

  struct {
    double since = -1.0;  // when the pop-up showed; -1 while it is not shown
    int taps = 0;
  } death_;
  struct {
    double since = -1.0;
    long long shotsAtRental = 0;  // the shots fired when the weapon was rented
    std::string weapon = "a special weapon";
  } rental_;
  struct {
    double since = -1.0;
    bool tapped = false;
  } ammunition_;
  bool paused_ = false;
};

}  // namespace game
