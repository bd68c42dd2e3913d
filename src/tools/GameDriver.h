// Plays a running game headless the way a person does, one frame at a time:
// the one frame loop under the demo, the scenario runner (and so the monkey)
// and the boot check. It runs frames and, after each, waits for the answers
// the simulated SDKs and web services are working on; it rounds game time up
// to whole frames; it taps a button or toggle by its path and presses the
// back key, always after `readyForInput` so that input lands between frames
// as in the game; it waits for a condition with a time limit; it lets the
// headless bot fight a level and reads how the level stands.
//
// What a caller adds to every frame (the invariants, the caller-ID setup
// screens' answer, a progress line) goes in the frame hook; an exception
// thrown there ends the frame loop that ran it. Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
namespace kit {
class CharacterDriver;
}

namespace game {

class GameRunner;
class HeadlessBot;

class GameDriver {
 public:
  // The longest real time a frame waits for the services' answers.
  static constexpr std::chrono::seconds kSettleLimit{10};

  explicit GameDriver(GameRunner& game);
  GameDriver(const GameDriver&) = delete;
  GameDriver& operator=(const GameDriver&) = delete;

  GameRunner& game() { return game_; }
  engine::Engine& engine();
  double frameSeconds();
  // The frames that `seconds` of game time take, rounded up to whole frames.
  int FramesFor(double seconds);

  // Frames at the speed of the clock (each frame sleeps out the rest of its
  // step) and no wait for the services: they keep the wall clock then.
  void setPaced(bool paced) { paced_ = paced; }
  bool paced() const { return paced_; }
  // Called after every frame, once the services' answers are in.
  void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }

  // ---- time ----
  // One frame: the engine's tick, the wait for the services, the hook.
  void Frame();
  void Frames(int count);
  void Seconds(double seconds);
  // The wait for the services alone, without a frame (a tap may have set an
  // SDK's thread to work).
  void Settle();
  // Frames until `done` holds, at most `seconds` of game time; whether it held.
  bool RunUntil(const std::function<bool()>& done, double seconds);
  // Frames until the scene `name` is active, at most `seconds`, then the
  // scene's first frame; "" when it came, else what is active instead.
  std::string UntilScene(const std::string& name, double seconds);
  // Game time run by this driver's frames, in seconds.
  double secondsRun() const { return secondsRun_; }

  // ---- the interface, as a person uses it ----
  // The object at `path` (docs/objects.md), or null with `why` set.
  engine::GameObject* Find(std::string_view path, std::string* why = nullptr);
  // Whether an object is at `path` and shown.
  bool Shown(std::string_view path);
  // The tap on `object`'s button or toggle, delivered between frames; ""
  // when it took the tap, else why not. Runs no frame.
  std::string Click(engine::GameObject& object, std::string_view path);
  // The same on the object at `path`.
  std::string Tap(std::string_view path);
  // The back key down for one frame (runs it).
  void Back();
  // Whether a rewarded ad fills the screen, and how many were shown since boot.
  bool AdOnScreen();
  int AdsShown();

  // ---- a level ----
  // The player's character in the loaded scenes, alive or not; null when none.
  kit::CharacterDriver* Player();
  // One frame of the bot's fight: it sets the controls, the frame runs.
  void FightFrame(HeadlessBot& bot);
  // How a level stands now.
  struct LevelReading {
    bool found = false;     // a level controller and a player are there
    bool complete = false;  // the level-complete panel shows
    float timer = 0.0f;     // the level's clock
    int enemiesLeft = 0;
    long long shots = 0;  // fired by the player's guns
    float health = 0.0f;  // the player's
    bool playerAlive = false;
    int starsForTime = 0;  // what `clearSeconds` earns in this level
  };
  LevelReading ReadLevel(float clearSeconds = 0.0f);
  // The bot fights the loaded level until it is complete, `stop` holds (when
  // given), or `maxSeconds` of game time pass. The level time at the last
  // kill goes to `clearSeconds` (0 when enemies are left).
  LevelReading FightLevel(HeadlessBot& bot, double maxSeconds, float& clearSeconds,
                          const std::function<bool()>& stop = {});

 private:
  GameRunner& game_;
  bool paced_ = false;
  std::function<void()> frameHook_;
  double secondsRun_ = 0.0;
};

}  // namespace game
