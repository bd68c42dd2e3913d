/*
 * Plays the game at random through scenario lines and turns a failure into a short script that
 * replays it. Run calls Play, where NextStep fills a Turn from the running game, one of the Turn's
 * methods writes a line of text, and a ScenarioRunner executes that line once it is parsed.
 * Because each step exists as text, Replay can run the same lines in a fresh runner, first to
 * confirm a failure and then again and again while ScriptShrinker cuts steps. Two things link one
 * step to the next: the generator, whose order of draws decides the run, and `again`, which
 * carries a pending second tap. Set-up must come first, since the engine and the invariant checker
 * are used only after `boot` and `invariants on` have run.
 */
#include "tools/Monkey.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <glm/geometric.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "core/Levels.h"
#include "core/StoredKeys.h"
#include "platform/ads/SimulatedMobileAds.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UiRect.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CombatActor.h"
#include "platform/kit/Firearm.h"
#include "tools/HeadlessRunner.h"
#include "tools/ObjectPaths.h"
#include "tools/ReachableControls.h"
#include "tools/ScenarioRunner.h"
#include "tools/ScenarioScript.h"
#include "tools/ScriptShrinker.h"

namespace game {

// The monkey's own generator (splitmix64): the same seed gives the same
// numbers on every machine and library.
class Monkey::Generator {
 public:
  explicit Generator(std::uint64_t seed) : state_(seed) {}

  // Unsigned arithmetic wraps by definition, so the additions and multiplications may overflow
  // freely. Changing a constant or a shift changes the steps that every seed stands for.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A whole number in [low, high].
  int Between(int low, int high) {
    // The remainder is taken on the unsigned 64-bit value and only then narrowed: for 1 to 6 it is
    // 0 to 5, which gives 1 to 6. `high` must not be below `low`; an empty range such as 0 to -1
    // would divide by zero, so callers check that a list has entries before they pick from it.
    return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }
  // One number is drawn whatever the answer, so both outcomes leave the generator in the same
  // state. Chance(10) holds for the draws 1 to 10 out of 100.
  bool Chance(int percent) { return Between(1, 100) <= percent; }

 private:
  std::uint64_t state_;
};

namespace {

// Never tapped: it ends the game, and a run ends only when its steps do.
constexpr std::string_view kExitButton = "Interface/BackButtonCanvas/QuitPanel/ExitButton";
// The HUD's weapon bars, which a touch player taps to take a gun in hand.
constexpr std::array<std::string_view, 3> kWeaponBars = {"Interface/GameplayCanvas/HUD/PistolBar",
                                                         "Interface/GameplayCanvas/HUD/RifleBar",
                                                         "Interface/GameplayCanvas/HUD/SpecialBar"};
// Shown while a scene load waits out its second.
constexpr std::string_view kLoadingPanel = "Interface/GameplayCanvas/Loading";

// The simulated services answer at once or soon; the overrides go into the
// script so that a replay runs the same frames.
const std::vector<std::string>& FastServices() {
  static const std::vector<std::string> lines = {
      "setting ads.sdk.init_delay_seconds 0",    "setting ads.sdk.load_latency_seconds 0",
      "setting ads.sdk.consent_delay_seconds 0", "setting ads.sdk.show_seconds 2",
      "setting callerid.answer_delay_seconds 0",
  };
  return lines;
}

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string out = text;
  // A small negative value rounds to a signed zero: -0.001 at two decimals prints as "-0.00" and
  // becomes "0.00" here.
  if (out == "-0.00" || out == "-0.0") out = out.substr(1);
  return out;
}

// One line parsed as a scenario command; play commands are parsed behind a
// `boot` so that the phase check accepts them.
ScenarioScript::Command Parse(const std::string& line, bool play) {
  // The extra `boot` is not returned, as only the last command of the parsed text is handed back.
  // The command's line number belongs to this small text, so Play overwrites it.
  const ScenarioScript script = ScenarioScript::Parse(play ? "boot\n" + line : line);
  // A line that does not parse is a mistake in the code that wrote it and not a finding about the
  // game, so it is thrown instead of being counted as a broken invariant.
  if (!script.ok()) {
    throw std::logic_error("the monkey wrote a malformed line: " + line + ": " +
                           script.errors().front().message);
  }
  return script.commands().back();
}

// Gives null when no driver is both the player and alive, so NextStep treats a dead player's level
// like a menu.
kit::CharacterDriver* Player(engine::Engine& engine) {
  for (const engine::Ref<kit::CharacterDriver>& driver :
       engine.findObjectsOfType<kit::CharacterDriver>()) {
    if (driver->isPlayer && driver->isAlive) return driver.tryGet();
  }
  return nullptr;
}

// The living enemies, each with its path.
std::vector<std::pair<engine::GameObject*, std::string>> Enemies(engine::Engine& engine) {
  std::vector<std::pair<engine::GameObject*, std::string>> found;
  for (const engine::Ref<kit::CombatActor>& actor : kit::CombatActor::actors()) {
    // The reference is tested first because the actor list can hold empty ones; the later tests
    // read through it.
    if (!actor || !actor->isAlive || !actor->gameObject().activeInHierarchy()) continue;
    const engine::Ref<kit::CharacterDriver> driver = actor->getComponent<kit::CharacterDriver>();
    if (!driver || driver->isPlayer) continue;
    // A step can name its target only by path, so an enemy without one is left out.
    std::string path = ObjectPaths::PathOf(engine, actor->gameObject());
    if (!path.empty()) found.emplace_back(&actor->gameObject(), std::move(path));
  }
  return found;
}

// The pickups still lying in the level, by path.
std::vector<std::string> Pickups(engine::Engine& engine) {
  // Only the roots of the active scene are looked at, which is why the bare name serves as the
  // path in a `touch` line.
  std::vector<std::string> found;
  for (const engine::Ref<engine::GameObject>& root :
       engine.rootObjects(engine.scenes().activeScene())) {
    if (root && root->name().starts_with("Pickup") && root->activeInHierarchy()) {
      found.push_back(root->name());
    }
  }
  return found;
}

// Marks a double tap's second tap as one on the spot (tap-at), not on a
// reachable control.
constexpr std::string_view kOnTheSpot = "@";

// A path with a space is wrapped in quotes so that it stays one argument of the line; other paths
// are written as they are.
std::string Quote(const std::string& path) {
  return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

std::string TapLine(const std::string& path) {
  return "tap " + Quote(path);
}

// The buttons on the screen, covered or not: where a finger may land while a
// panel lies over them.
std::vector<std::string> ShownButtons(engine::Engine& engine) {
  // Unlike ReachableControls, this does not ask whether a tap would get through, only that the
  // button is active and has a UiRect.
  std::vector<std::string> found;
  for (const engine::Ref<engine::Button>& button : engine.findObjectsOfType<engine::Button>()) {
    engine::GameObject& object = button->gameObject();
    if (!object.activeInHierarchy() || !object.getComponent<engine::UiRect>()) continue;
    if (std::string path = ObjectPaths::PathOf(engine, object); !path.empty()) {
      found.push_back(std::move(path));
    }
  }
  return found;
}

// The map is ordered by name, so equal counts give equal text: Menu once and Level1 twice read
// "Level1×2 Menu×1".
std::string Join(const std::map<std::string, int>& counts) {
  std::string text;
  for (const auto& [name, count] : counts) {
    text += (text.empty() ? "" : " ") + name + "×" + std::to_string(count);
  }
  return text.empty() ? "none" : text;
}

// Where a run ended: the scene, the time, the panels shown, the stored
// values that matter and where the player stands.
std::string FinalState(engine::Engine& engine) {
  std::ostringstream state;
  state << "scene " << engine.scenes().activeScene().name << "; time "
        << Fixed(engine.time().time(), 4) << "; shown";
  for (const InvariantChecker::Panel& panel : InvariantChecker::Panels()) {
    engine::GameObject* object = ObjectPaths::Find(engine, panel.path);
    if (object && object->activeInHierarchy()) state << " " << panel.name;
  }
  state << "; stored";
  std::vector<std::string> keys;
  for (const Levels level : kAllLevels) keys.emplace_back(StoredKeys::LevelStars(level).name());
  for (const StoredKey& key : StoredKeys::PowerUpGroup) keys.emplace_back(key.name());
  for (const StoredKey& key :
       {StoredKeys::FirstTimePlaying, StoredKeys::RateUs, StoredKeys::BackgroundMusic,
        StoredKeys::NewBanner, StoredKeys::DeathReviveWatchTotal, StoredKeys::AmmoWatchTotal,
        StoredKeys::PowerUpWatchTotal, StoredKeys::SyncMeShowAds}) {
    keys.emplace_back(key.name());
  }
  // Keys that were never written are left out, so an unset value can be told from a stored 0.
  for (const std::string& key : keys) {
    if (engine.store().hasKey(key)) state << " " << key << "=" << engine.store().getInt(key);
  }
  if (kit::CharacterDriver* player = Player(engine)) {
    const glm::vec3 at = player->transform().position();
    state << "; player at " << Fixed(at.x, 3) << "," << Fixed(at.z, 3);
  }
  return state.str();
}

}  // namespace

// Where the runs keep their save files. Every stored value is written
// through to the disk at once; in memory-backed storage that costs nothing,
// so the runs (and the many replays of a shrink) go much faster there. The
// folder changes nothing a run does.
namespace {
// Uses the shared memory folder only when it exists and can be written to. Otherwise the path is
// empty and ScenarioRunner is left to deal with that. The error_code form makes a failed lookup
// count as "not there" instead of throwing.
std::filesystem::path WorkFolder() {
  std::error_code error;
  const std::filesystem::path shm = "/dev/shm";
  if (std::filesystem::is_directory(shm, error) && access(shm.c_str(), W_OK) == 0) return shm;
  return {};
}
}  // namespace

Monkey::Monkey(MonkeyOptions options) : options_(std::move(options)) {}

// Call this before Play or Run: Prepare hands the collected checks to a runner when that runner is
// set up, so one added later does not reach it.
void Monkey::addInvariant(std::string name, InvariantChecker::ExtraCheck check) {
  extras_.emplace_back(std::move(name), std::move(check));
}

std::filesystem::path Monkey::DefaultOutDir() {
  return std::filesystem::temp_directory_path() / "stagestrike-monkey";
}

// Depends on the options alone, so Run and Play can each call it and get the same lines. The order
// matters: Run reads the platform from the first line and the day from the second, the settings
// come ahead of `boot`, and `invariants on` needs a booted game.
std::vector<std::string> Monkey::SetUpLines() const {
  // The seed is altered so that the day is not drawn from the same sequence as Play's first steps.
  Generator random(options_.seed ^ 0x5EEDull);
  std::vector<std::string> lines;
  // Even seeds play as desktop and odd ones as android, so a range of consecutive seeds covers
  // both.
  lines.push_back(options_.seed % 2 == 0 ? "platform desktop" : "platform android");
  lines.push_back("day " + std::to_string(random.Between(1, 366)));
  // The remainder keeps the value within 32 bits: seed 4294967297 is written as 1. The monkey's
  // own generator still uses the whole seed.
  lines.push_back("setting engine.random_seed " + std::to_string(options_.seed % 4294967296ull));
  lines.insert(lines.end(), FastServices().begin(), FastServices().end());
  lines.push_back("boot");
  lines.push_back("invariants on");
  return lines;
}

// Play and Replay both pass through here before the first line runs. If they differed in level
// files or checks, a replay might not break what the run broke.
void Monkey::Prepare(ScenarioRunner& runner) const {
  runner.setLevelsDir(options_.levelsDir);
  for (const auto& [name, check] : extras_) runner.addInvariant(name, check);
}

// One step's choice: the game as it stands, the roll that picks the kind
// of step, and the generator the details come from, drawn in a fixed order.
struct Monkey::Turn {
  engine::Engine& engine;
  Generator& random;
  std::string& again;  // set: the tap to repeat before the next frame
  // From 1 to 1000, so the thresholds below count tenths of a percent.
  int roll = 0;
  // Empty until NextStep fills it, which happens only after the check for an ad on the screen.
  std::vector<ReachableControls::Control> controls;
  // Null without a living player. InLevel and the methods it calls read it unchecked, so NextStep
  // chooses InLevel only when it is set.
  kit::CharacterDriver* player = nullptr;

  // A short, middling or long wait: from one frame to five seconds.
  std::string Wait() {
    // Out of 100 draws about 40 give at most 10 frames, 35 give 11 to 60 and 25 give 61 to 300. It
    // needs only the generator, so it works before the other fields are filled.
    const int kind = random.Between(1, 100);
    const int frames = kind <= 40   ? random.Between(1, 10)
                       : kind <= 75 ? random.Between(11, 60)
                                    : random.Between(61, 300);
    return "frames " + std::to_string(frames);
  }
  // A tap on one of `among`; now and then the same control is tapped again
  // before the next frame.
  std::string TapOf(const std::vector<ReachableControls::Control>& among) {
    // `among` must not be empty, because the range for the index would then be empty too.
    const ReachableControls::Control& control =
        among[static_cast<std::size_t>(random.Between(0, static_cast<int>(among.size()) - 1))];
    if (random.Chance(10)) again = control.path;
    return TapLine(control.path);
  }
  std::string Tap() { return TapOf(controls); }

  // The second tap of a double tap, while the control still takes it.
  std::optional<std::string> SecondTap(const std::string& repeat) const {
    if (repeat.starts_with(kOnTheSpot)) {
      const std::string path = repeat.substr(kOnTheSpot.size());
      if (engine::GameObject* object = ObjectPaths::Find(engine, path);
          object && object->activeInHierarchy()) {
        return "tap-at " + Quote(path);
      }
    } else if (!repeat.empty() &&
               std::any_of(controls.begin(), controls.end(),
                           [&](const ReachableControls::Control& c) { return c.path == repeat; })) {
      return TapLine(repeat);
    }
    return std::nullopt;
  }

  // The second before a load starts: a player taps where the controls of
  // the scene going were, under the loading panel, and now and then twice.
  std::string UnderTheLoadingPanel() {
    // Rolls up to 600 prefer a shown button, then a reachable control. If there is neither, the
    // same roll falls through to "back", whose test also accepts it.
    if (const std::vector<std::string> under = ShownButtons(engine);
        roll <= 600 && !under.empty()) {
      const std::string& path =
          under[static_cast<std::size_t>(random.Between(0, static_cast<int>(under.size()) - 1))];
      // The mark makes SecondTap repeat this as `tap-at`; a plain path would be looked up among
      // the reachable controls, where a covered button is missing.
      if (random.Chance(10)) again = std::string(kOnTheSpot) + path;
      return "tap-at " + Quote(path);
    }
    if (roll <= 600 && !controls.empty()) return Tap();
    if (roll <= 700) return "back";
    // These waits are kept short, at most 10 frames against the 300 of Wait, so that several steps
    // can fit in before the load starts.
    return "frames " + std::to_string(random.Between(1, 10));
  }

  // Menus: mostly taps, some backs and waits.
  std::string InMenus() {
    // About 62 in 100 steps are taps, 10 are "back" and 28 are waits. With nothing to tap, the
    // tap's share goes to "back".
    if (roll <= 620 && !controls.empty()) return Tap();
    if (roll <= 720) return "back";
    return Wait();
  }

  // The thresholds are cumulative and tested in rising order, so each kind's share is the gap to
  // the one before: fighting holds 371 to 690, or 32 in 100. A kind that cannot be done passes its
  // roll on to a later test: a roll of 500 without enemies becomes a walk. Moving or reordering a
  // test changes the shares and the steps of every seed.
  std::string InLevel() {
    const std::vector<std::pair<engine::GameObject*, std::string>> enemies = Enemies(engine);
    const std::vector<std::string> pickups = Pickups(engine);
    if (roll <= 160 && !controls.empty()) return Tap();
    if (roll <= 200) {
      // Picks from the weapon bars that can be reached right now; if there are none, the roll is
      // spent on any reachable control.
      std::vector<ReachableControls::Control> bars;
      for (const ReachableControls::Control& control : controls) {
        if (std::find(kWeaponBars.begin(), kWeaponBars.end(), control.path) != kWeaponBars.end()) {
          bars.push_back(control);
        }
      }
      if (!bars.empty()) return TapOf(bars);
      if (!controls.empty()) return Tap();
    }
    if (roll <= 250) return "back";
    if (roll <= 290) return "weapon-key " + std::to_string(random.Between(1, 3));
    if (roll <= 370) return Wait();
    if (roll <= 690 && !enemies.empty()) return Fight(enemies);
    if (roll <= 850) return Walk(enemies);
    if (roll <= 930 && !pickups.empty()) {
      return "touch " + pickups[static_cast<std::size_t>(
                            random.Between(0, static_cast<int>(pickups.size()) - 1))];
    }
    if (roll <= 960) {
      // The shortcut drawn may not apply, and then the step ends as a wait.
      if (std::optional<std::string> shortcut = Shortcut(enemies)) return *shortcut;
    }
    return Wait();
  }

  // Fight the nearest enemy, or now and then another one.
  std::string Fight(const std::vector<std::pair<engine::GameObject*, std::string>>& enemies) {
    // Needs at least one enemy and a living player, both checked by InLevel's caller or by InLevel
    // itself. Three times in four the nearest enemy is taken; on equal distance the strict
    // comparison keeps the earlier one.
    const glm::vec3 at = player->transform().position();
    std::size_t chosen = 0;
    if (random.Chance(75)) {
      float best = 1e30f;
      for (std::size_t i = 0; i < enemies.size(); ++i) {
        const float distance = glm::length(enemies[i].first->transform().position() - at);
        if (distance < best) {
          best = distance;
          chosen = i;
        }
      }
    } else {
      chosen = static_cast<std::size_t>(random.Between(0, static_cast<int>(enemies.size()) - 1));
    }
    // The last argument is a multiple of 0.25 from 0.25 to 3.00, so two decimals write it exactly:
    // a draw of 7 gives 1.75.
    return "aim-fire " + enemies[chosen].second + " " + Fixed(0.25 * random.Between(1, 12), 2);
  }

  // Walk towards the nearest enemy, or anywhere.
  std::string Walk(const std::vector<std::pair<engine::GameObject*, std::string>>& enemies) {
    // Both parts of the random direction are drawn before it is known whether an enemy replaces
    // them. They also remain in use when the enemy stands on the player's spot.
    double x = random.Between(-100, 100) / 100.0;
    double z = random.Between(-100, 100) / 100.0;
    if (!enemies.empty() && random.Chance(60)) {
      // The target is the first enemy in the order Enemies lists them.
      const glm::vec3 offset =
          enemies.front().first->transform().position() - player->transform().position();
      const glm::vec2 flat(offset.x, offset.z);
      // Height is dropped, so an enemy straight above or below leaves almost no length, and
      // normalizing that would not give a usable direction.
      if (glm::length(flat) > 1e-3f) {
        const glm::vec2 way = glm::normalize(flat);
        // Rounded to the two decimals the line can hold; `way.y` carries the z axis. An offset of
        // 3 in x and 4 in z gives 0.60 and 0.80.
        x = std::round(way.x * 100.0) / 100.0;
        z = std::round(way.y * 100.0) / 100.0;
      }
    }
    return "move " + Fixed(x, 2) + " " + Fixed(z, 2) + " " + Fixed(0.25 * random.Between(1, 8), 2);
  }

  // The test shortcuts, now and then; none when the one drawn does not apply.
  std::optional<std::string> Shortcut(
      const std::vector<std::pair<engine::GameObject*, std::string>>& enemies) {
    const int which = random.Between(1, 100);
    // Without enemies a draw of 1 to 35 falls through to `damage-player`, which then takes 1 to
    // 70.
    if (which <= 35 && !enemies.empty()) {
      return random.Chance(40)
                 ? "kill-enemies"
                 : "kill-enemies " +
                       std::to_string(random.Between(1, static_cast<int>(enemies.size())));
    }
    if (which <= 70) return "damage-player " + std::to_string(random.Between(5, 60));
    if (player->gunInHand()) return "empty-gun";
    return std::nullopt;
  }
};

std::string Monkey::NextStep(ScenarioRunner& runner, Generator& random, std::string& again) const {
  HeadlessRunner& game = *runner.game();
  engine::Engine& engine = game.engine();
  // The pending tap is taken out at once, so it is dropped, not kept for later, if an ad has come
  // up in the meantime.
  const std::string repeat = std::exchange(again, std::string());
  // Drawn on every call, even when an ad or a second tap decides the step without it.
  const int roll = random.Between(1, 1000);
  Turn turn{engine, random, again, roll, {}, nullptr};
  // Nothing can be tapped through an ad on the screen, nor before the first
  // frame has shown the game.
  if (game.driver().AdOnScreen() || game.engine().time().frameCount() == 0) return turn.Wait();

  turn.controls = ReachableControls::Find(engine);
  std::erase_if(turn.controls,
                [](const ReachableControls::Control& c) { return c.path == kExitButton; });
  // A pending second tap comes before any other choice, since a frame run in between would make it
  // two separate taps.
  if (std::optional<std::string> second = turn.SecondTap(repeat)) return *second;

  turn.player = Player(engine);
  const bool inLevel = turn.player && engine.scenes().activeScene().name.starts_with("Level");
  // This is tested ahead of the level and menu choices, because the scene that is going away may
  // still hold a living player.
  if (engine::GameObject* loading = ObjectPaths::Find(engine, kLoadingPanel);
      loading && loading->activeInHierarchy()) {
    return turn.UnderTheLoadingPanel();
  }
  return inLevel ? turn.InLevel() : turn.InMenus();
}

Monkey::Result Monkey::Play(std::ostream* progress) {
  Result result;
  result.setUp = SetUpLines();
  ScenarioRunner runner(options_.settingsFile, WorkFolder());
  Prepare(runner);
  int line = 0;
  std::string found;
  for (const std::string& text : result.setUp) {
    // Of the set-up lines only `invariants on` is a play command and has to be parsed behind a
    // `boot`.
    ScenarioScript::Command command = Parse(text, text == "invariants on");
    command.line = ++line;
    found = runner.Execute(command);
    // A failure here means the run never got started, so it is thrown and not returned as a broken
    // invariant.
    if (!found.empty())
      throw std::runtime_error("the monkey's set-up failed: " + text + ": " + found);
  }
  Generator random(options_.seed);
  std::string again;  // the second tap of a double tap
  // The checker and the game are read only after the set-up loop, whose last two lines are `boot`
  // and `invariants on`.
  InvariantChecker& checker = *runner.invariants();
  const double frameSeconds = runner.game()->engine().config().frameSeconds;
  const auto status = [&](int step) {
    std::ostringstream text;
    text << "monkey seed " << options_.seed << ": step " << step << "/" << options_.steps << ", "
         << checker.frames() << " frames, " << checker.scenesEntered() << " scenes entered, "
         << checker.panelsOpened() << " panels opened, in "
         << runner.game()->engine().scenes().activeScene().name;
    return text.str();
  };
  for (int step = 1; step <= options_.steps; ++step) {
    // Game time is checked frames times the length of a frame, so the same seed stops at the same
    // step on a fast or slow machine. At 0.02 seconds a frame, 2 minutes would be 6000 frames. The
    // test comes before a step, so the last one may run past the bound.
    if (options_.minutes > 0 &&
        static_cast<double>(checker.frames()) * frameSeconds >= options_.minutes * 60.0) {
      break;
    }
    const std::string text = NextStep(runner, random, again);
    // Recorded before it is executed, so that a failing step is the last in the list; Run relies
    // on that.
    result.steps.push_back(text);
    ScenarioScript::Command command = Parse(text, true);
    command.line = ++line;
    found = runner.Execute(command);
    if (!found.empty()) {
      result.failed = true;
      // A step can fail without a named invariant; it is then filed under kRunCompletes, so a
      // failed result still has a name to compare replays with.
      result.invariant = runner.brokenInvariant().empty()
                             ? std::string(InvariantChecker::kRunCompletes)
                             : runner.brokenInvariant();
      result.found = found;
      break;
    }
    if (progress && (step % 500 == 0 || (options_.liveLine && step % 50 == 0))) {
      if (options_.liveLine) {
        *progress << "\r\033[K" << status(step) << std::flush;
      } else {
        *progress << status(step) << "\n";
      }
    }
  }
  if (progress && options_.liveLine) *progress << "\r\033[K" << std::flush;
  // Everything is copied out of the checker and the engine now, because the runner that holds them
  // ends with this method.
  result.lastLog = checker.RecentLog();
  result.frames = checker.frames();
  result.scenesEntered = checker.scenesEntered();
  result.panelsOpened = checker.panelsOpened();
  result.scenes = checker.scenesByName();
  result.panels = checker.panelsByName();

  result.finalState = FinalState(runner.game()->engine());
  return result;
}

// Each call builds a new runner, so nothing carries over from Play or an earlier replay. The
// runner's own output is dropped and only the invariant's name is returned.
std::string Monkey::Replay(const std::vector<std::string>& lines) const {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  ScenarioRunner runner(options_.settingsFile, WorkFolder());
  Prepare(runner);
  std::ostringstream ignored;
  return runner.Run(ScenarioScript::Parse(text), ignored, "replay").invariant;
}

std::string Monkey::ReplayCommand(const std::string& file) const {
  const std::filesystem::path shipped =
      std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "settings.toml";
  std::error_code ignored;
  // The option is written only for settings other than the shipped file. The comparison is by file
  // and not by spelling, so another path to the same file counts as shipped; if it fails, the path
  // is written out.
  const bool ownSettings = !options_.settingsFile.empty() &&
                           !std::filesystem::equivalent(options_.settingsFile, shipped, ignored);
  return "stagestrike " +
         (ownSettings ? "--settings " + options_.settingsFile.string() + " " : "") +
         (options_.levelsDir.empty() ? "" : "--levels-dir " + options_.levelsDir.string() + " ") +
         "run " + file;
}

// `about` must be a single line, as only its start gets the comment mark. The command says FILE
// because the name of the script is not known here.
std::string Monkey::ScriptText(const std::vector<std::string>& lines,
                               const std::string& about) const {
  std::ostringstream text;
  text << "# " << about << "\n";
  text << "# Written by `stagestrike monkey --seed " << options_.seed << "`; replay with `"
       << ReplayCommand("FILE") << "`.\n";
  for (const std::string& line : lines) text << line << "\n";
  return text.str();
}

int Monkey::Run(std::ostream& out) {
  const std::vector<std::string> setUp = SetUpLines();
  // Nine characters are cut to drop "platform " and leave the platform's name.
  out << "monkey seed " << options_.seed << ": " << setUp.front().substr(9) << ", " << setUp[1]
      << ", up to " << options_.steps << " steps";
  if (options_.minutes > 0) out << " or " << options_.minutes << " minute(s) of game time";
  out << "\n";
  Result result = Play(&out);
  out << "monkey seed " << options_.seed << ": " << result.steps.size() << " steps, "
      << result.frames << " frames, " << result.scenesEntered << " scenes entered, "
      << result.panelsOpened << " panels opened, "
      << (result.failed ? "FAILED " + result.invariant : std::string("no invariant broken"))
      << "\n";
  out << "  scenes entered: " << Join(result.scenes) << "\n";
  out << "  panels opened: " << Join(result.panels) << "\n";
  if (!result.failed) return 0;

  out << "invariant " << result.invariant << " broken at step " << result.steps.size() << ": "
      << result.steps.back() << "\n  found: " << result.found << "\n  the last lines logged:\n";
  for (const std::string& line : result.lastLog) out << "    " << line << "\n";

  const std::filesystem::path dir = options_.outDir.empty() ? DefaultOutDir() : options_.outDir;
  std::filesystem::create_directories(dir);
  // The name is made of the seed and the invariant, so repeating the same failure overwrites its
  // earlier scripts.
  const std::string stem = "monkey-seed-" + std::to_string(options_.seed) + "-" + result.invariant;
  std::vector<std::string> full = result.setUp;
  full.insert(full.end(), result.steps.begin(), result.steps.end());
  const std::filesystem::path fullFile = dir / (stem + "-full.scenario");
  // The stream is a temporary and closes at the end of this statement, so the whole script is on
  // disk before the long replays begin.
  std::ofstream(fullFile) << ScriptText(
      full, "Every step the monkey took, up to " + result.invariant + " broken.");

  // Shrinking makes sense only if the full script fails the same way again. If it does not, the
  // full script is kept and the exit status is still 1.
  const std::string again = Replay(full);
  if (again != result.invariant) {
    out << "the steps do not break " << result.invariant << " again when replayed ("
        << (again.empty() ? std::string("nothing broke") : again + " broke instead")
        << "); the whole script is " << fullFile.string() << "\n";
    return 1;
  }
  // The set-up lines are put back in front of every candidate, so only steps can be cut. The same
  // invariant has to break; a shorter script that breaks another one is turned down.
  const auto stillFails = [&](const std::vector<std::string>& steps) {
    std::vector<std::string> lines = result.setUp;
    lines.insert(lines.end(), steps.begin(), steps.end());
    return Replay(lines) == result.invariant;
  };
  out << "shrinking " << result.steps.size() << " steps (at most " << options_.shrinkTries
      << " replays)\n";
  const ScriptShrinker::Result shrunk = ScriptShrinker::Shrink(
      result.steps, stillFails, options_.shrinkTries, [&](int tries, std::size_t length) {
        if (options_.liveLine) {
          out << "\r\033[K  replay " << tries << ": " << length << " steps" << std::flush;
        } else if (tries % 25 == 0) {
          out << "  replay " << tries << ": " << length << " steps\n";
        }
      });
  if (options_.liveLine) out << "\r\033[K";
  std::vector<std::string> small = result.setUp;
  small.insert(small.end(), shrunk.steps.begin(), shrunk.steps.end());
  const std::filesystem::path file = dir / (stem + ".scenario");
  // Only the first line is kept, so that the text fits the one-line comment ScriptText writes.
  // Without a line break, the whole text is taken.
  std::string what = result.found.substr(0, result.found.find('\n'));
  const std::string lead = "invariant " + result.invariant + " broken: ";
  // The lead would repeat what the script's comment already says: "invariant X broken: Y" is cut
  // to "Y".
  if (what.starts_with(lead)) what = what.substr(lead.size());
  std::ofstream(file) << ScriptText(small,
                                    "Breaks the invariant " + result.invariant + ": " + what);
  out << "shrunk to " << shrunk.steps.size() << " of " << result.steps.size() << " steps in "
      << shrunk.tries << " replays" << (shrunk.budgetSpent ? " (the bound stopped it)" : "")
      << "\nreproduce: " << ReplayCommand(file.string()) << "\n";
  return 1;
}

}  // namespace game
