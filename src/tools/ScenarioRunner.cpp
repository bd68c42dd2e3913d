/*
 * Runs a parsed script, command by command, against a game engine it hosts without a screen, and
 * reports the first command that fails. Run hands each command to Execute, which finds the handler
 * by name; a handler returns an empty string on success, else what it found. The set-up handlers
 * only collect settings, store writes and a day, and Boot turns these into `runner_`, which the
 * later handlers need. Frames call back into AfterFrame, where a broken invariant is thrown and
 * caught again in Execute. The log and event cursors only move forward, so those expectations
 * match in script order.
 */
#include "tools/ScenarioRunner.h"

#include "tools/HeadlessBot.h"

#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <glm/geometric.hpp>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "platform/ads/SimulatedMobileAds.h"
#include "platform/android/CallerIdSdkSimulation.h"
#include "platform/engine/Collider.h"
#include "platform/engine/DoubleFromChars.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UiRect.h"
#include "platform/json/JsonValue.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/CombatActor.h"
#include "platform/kit/Firearm.h"
#include "platform/kit/HitRecord.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/SqliteIntStore.h"
#include "tools/HeadlessRunner.h"
#include "tools/ObjectPaths.h"
#include "tools/ReachableControls.h"

namespace game {

namespace {

// `until-scene` without a time limit.
constexpr double kDefaultSceneWaitSeconds = 10.0;

// `value` starts at 0, so that is the result when the parser writes nothing to it.
double Number(const std::string& text) {
  double value = 0.0;
  engine::doubleFromChars(text.data(), text.data() + text.size(), value);
  return value;
}

// from_chars leaves `value` alone when it fails, so "abc" and a number too large for 32 bits both
// give 0. It stops at the first character that does not fit: "12x" gives 12.
std::int32_t Whole(const std::string& text) {
  std::int32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Unlike the helper of the same name in ObjectPaths, this escapes quotes and backslashes, so that
// the end of the text stays clear in a message: a"b comes out as "a\"b". Line breaks pass through
// unchanged.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// An invariant broken during a frame: unwinds the command that ran it.
struct InvariantBroken : std::runtime_error {
  InvariantBroken(std::string name, const std::string& message)
      : std::runtime_error(message), invariant(std::move(name)) {}
  // Kept apart from the message, so that Execute can store the bare name in `broken_` for the
  // outcome.
  std::string invariant;
};

std::string Describe(const engine::LogEntry& entry) {
  return std::string(engine::nameOf(entry.level)) + " " + Quoted(entry.message);
}

}  // namespace

// The table is built on the first call and returned by reference. Execute calls this several times
// for one search, and its iterators can be compared only because they belong to the same vector.
const std::vector<ScenarioRunner::HandlerEntry>& ScenarioRunner::Handlers() {
  static const std::vector<HandlerEntry> handlers = {
      {"fresh", &ScenarioRunner::Fresh},
      {"set-store", &ScenarioRunner::SetStore},
      {"day", &ScenarioRunner::Day},
      {"platform", &ScenarioRunner::Platform},
      {"setting", &ScenarioRunner::Setting},
      {"ads", &ScenarioRunner::Ads},
      {"callerid", &ScenarioRunner::CallerId},
      {"boot", &ScenarioRunner::Boot},
      {"frames", &ScenarioRunner::Frames},
      {"seconds", &ScenarioRunner::Seconds},
      {"until-scene", &ScenarioRunner::UntilScene},
      {"tap", &ScenarioRunner::Tap},
      {"tap-at", &ScenarioRunner::TapAt},
      {"toggle", &ScenarioRunner::Toggle},
      {"back", &ScenarioRunner::Back},
      {"weapon-key", &ScenarioRunner::WeaponKey},
      {"move", &ScenarioRunner::Move},
      {"aim-fire", &ScenarioRunner::AimFire},
      {"touch", &ScenarioRunner::Touch},
      {"kill-enemies", &ScenarioRunner::KillEnemies},
      {"damage-player", &ScenarioRunner::DamagePlayer},
      {"empty-gun", &ScenarioRunner::EmptyGun},
      {"expect-scene", &ScenarioRunner::ExpectScene},
      {"expect-active", &ScenarioRunner::ExpectActive},
      {"expect-text", &ScenarioRunner::ExpectText},
      {"expect-store", &ScenarioRunner::ExpectStore},
      {"expect-log", &ScenarioRunner::ExpectLog},
      {"expect-no-log", &ScenarioRunner::ExpectNoLog},
      {"expect-event", &ScenarioRunner::ExpectEvent},
      {"expect-opened", &ScenarioRunner::ExpectOpened},
      {"invariants", &ScenarioRunner::Invariants},
      {"screenshot", &ScenarioRunner::Screenshot},
  };
  return handlers;
}

ScenarioRunner::ScenarioRunner(std::filesystem::path settingsFile,
                               const std::filesystem::path& workParent)
    : settings_(std::move(settingsFile)), capture_(std::make_shared<engine::CaptureLogSink>()) {
  const std::filesystem::path parent =
      workParent.empty() ? std::filesystem::temp_directory_path() : workParent;
  std::string pattern = (parent / "stagestrike-run-XXXXXX").string();
  // mkdtemp creates the folder and overwrites the six X's in this buffer, so afterwards `pattern`
  // holds the real name. The parent folder has to exist already.
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temporary folder for the run");
  folder_ = pattern;
}

ScenarioRunner::~ScenarioRunner() {
  // The order matters. The checker was built on the engine and ads SDK that the runner owns, so it
  // goes first. The runner goes while the log sink is still attached, and the folder goes last
  // because the default save file and event log lie in it.
  checker_.reset();
  runner_.reset();
  engine::Log::removeSink(capture_);
  std::error_code ignored;
  // The error_code overload is used because an exception leaving a destructor would end the
  // program; a folder that cannot be removed is left behind.
  std::filesystem::remove_all(folder_, ignored);
}

// Stops at the first command that fails, with its line, source and finding in the outcome. A
// script without commands passes with 0 checks.
ScenarioRunner::Outcome ScenarioRunner::Run(const ScenarioScript& script, std::ostream& out,
                                            std::string_view name) {
  // The cursors, the collected settings and the engine carry over from command to command and are
  // not reset here, so a second script would start in the state the first one left.
  if (ran_) throw std::logic_error("a scenario runner runs one script");
  ran_ = true;
  Outcome outcome;
  if (!script.ok()) {
    for (const ScenarioScript::Error& error : script.errors()) {
      out << name << ":" << error.line << ": malformed: " << error.message << "\n";
    }
    // The errors are all printed, but the outcome has room for one, so it takes the first.
    outcome.line = script.errors().front().line;
    outcome.found = script.errors().front().message;
    outcome.badInput = true;
    out << name << ": " << script.errors().size() << " malformed line(s); nothing ran\n";
    return outcome;
  }

  for (const Command& command : script.commands()) {
    std::string found = Execute(command);
    if (!found.empty()) {
      outcome.line = command.line;
      outcome.command = command.source;
      outcome.found = std::move(found);
      outcome.invariant = broken_;
      const ScenarioScript::Syntax* syntax = ScenarioScript::Find(command.name);
      // A failure in the set-up phase is put down to the script's input and not to the game, so a
      // caller can tell the two apart.
      outcome.badInput = syntax && syntax->phase == ScenarioScript::Phase::SetUp;
      out << name << ":" << outcome.line << ": " << outcome.command
          << "\n  found: " << outcome.found << "\n";
      if (!broken_.empty() && checker_) {
        out << "  the last lines logged:\n";
        for (const std::string& line : checker_->RecentLog()) out << "    " << line << "\n";
      }
      return outcome;
    }
    // Counted only once the command has come back empty, so a failed check is not in the total.
    if (command.name.starts_with("expect-")) ++outcome.checksPassed;
  }
  outcome.passed = true;
  out << name << ": passed, " << outcome.checksPassed << " check(s) held over "
      << script.commands().size() << " command(s)\n";
  return outcome;
}

// Runs one command and whatever has to follow it before the next: background work finished, a
// newly loaded scene given its first frame, and the invariants asked. Exceptions end here as text,
// so Run sees one kind of failure.
std::string ScenarioRunner::Execute(const Command& command) {
  // The sink is attached at the first command and stays until the destructor, so lines logged
  // during set-up and boot are captured too.
  if (!capturing_) {
    engine::Log::addSink(capture_);
    capturing_ = true;
  }
  broken_.clear();
  // Counted anew for each command: below, 0 means that the handler ran no frame, and AfterFrame
  // holds the count against its limit.
  commandFrames_ = 0;
  const auto entry = std::find_if(Handlers().begin(), Handlers().end(),
                                  [&](const HandlerEntry& e) { return e.name == command.name; });
  try {
    // Before boot there is no engine, hence -1. After the boot command a scene with another handle
    // therefore counts as a change, and gets its first frame below.
    const int sceneBefore = runner_ ? Host().scenes().activeScene().handle : -1;
    std::string found = entry == Handlers().end() ? "not available yet: " + command.name
                                                  : (this->*(entry->handler))(command);
    if (runner_) {
      // A tap may start work on an SDK's thread (the caller-ID setup, an ad):
      // the next command meets it finished, whatever the threads' timing.
      Settle();
      // In the game a tap comes in a frame and the scene it loads has its
      // first frame before any more input: so here too.
      if (commandFrames_ == 0 && Host().scenes().activeScene().handle != sceneBefore) Step();
      // When frames did run, AfterFrame has already asked the checker after each of them, the Step
      // above included. This call covers a command that ran none.
      if (checking_ && commandFrames_ == 0) checker_->AfterInput();
    }
    // An error logged by a tap's handler, before any frame runs.
    if (checking_) {
      // Asked even when the handler has found something itself: a logged error then replaces that
      // finding, because the throw comes before `found` is returned.
      if (std::optional<InvariantChecker::Failure> failure = checker_->LoggedError()) {
        throw InvariantBroken(failure->invariant, failure->message);
      }
    }
    return found;
  } catch (const InvariantBroken& broken) {
    // This handler has to stand before the one for std::exception, which is a base of
    // InvariantBroken and would otherwise catch it and lose the name.
    broken_ = broken.invariant;
    return "invariant " + broken_ + " broken: " + broken.what();
  } catch (const std::exception& error) {
    // With the invariants off, an exception is an ordinary finding with its own text. With them
    // on, it counts as a broken kRunCompletes.
    if (!checking_) return error.what();
    broken_ = InvariantChecker::kRunCompletes;
    return "invariant " + broken_ + " broken: an error escaped the command: " + error.what();
  }
}

void ScenarioRunner::addInvariant(std::string name, InvariantChecker::ExtraCheck check) {
  // Works before and after the checker exists: one already built gets the check now, and the list
  // keeps it for one that Invariants builds later. The checker is served first because the next
  // line moves both values away.
  if (checker_) checker_->AddExtra(name, check);
  extraInvariants_.emplace_back(std::move(name), std::move(check));
}

// ---- set-up ----

std::string ScenarioRunner::Fresh(const Command&) {
  // Without a chosen save file, Boot uses a new one in the run's folder. Store writes queued
  // before this command are dropped as well, while those that come after it are kept.
  settings_.Forget("game.save_file");
  storeWrites_.clear();
  return "";
}

std::string ScenarioRunner::SetStore(const Command& command) {
  // Only queued here, as the save file is not settled until Boot, which applies the writes in
  // script order.
  storeWrites_.emplace_back(command.arg(0), Whole(command.arg(1)));
  return "";
}

std::string ScenarioRunner::Day(const Command& command) {
  day_ = Whole(command.arg(0));
  return "";
}

std::string ScenarioRunner::Platform(const Command& command) {
  return Set(command.line, "game.platform", {command.arg(0), true});
}

std::string ScenarioRunner::Setting(const Command& command) {
  // The whole Word is passed on, not just its text, so what else the script's reader recorded
  // about the value reaches the settings too.
  return Set(command.line, command.arg(0), command.args.at(1));
}

std::string ScenarioRunner::Ads(const Command& command) {
  // "ads fill on" sets the fill rate to 1.0 and "ads fill off" to 0.0. A first word other than
  // "fill" goes to the consent setting below, where "ok" means true.
  if (command.arg(0) == "fill") {
    return Set(command.line, "ads.sdk.fill_rate", {command.arg(1) == "on" ? "1.0" : "0.0", false});
  }
  return Set(command.line, "ads.sdk.consent_info_update_succeeds",
             {command.arg(1) == "ok" ? "true" : "false", false});
}

std::string ScenarioRunner::CallerId(const Command& command) {
  if (command.arg(0) == "result") {
    return Set(command.line, "callerid.setup_result", {command.arg(1), false});
  }
  return Set(command.line, "callerid.unregister_succeeds",
             {command.arg(1) == "ok" ? "true" : "false", false});
}

std::string ScenarioRunner::Set(int line, std::string key, ScenarioScript::Word value) {
  // The check gets a file name of its own in the run's folder, apart from the settings.toml that
  // Boot writes. The text returned becomes the command's result, so a refused value fails on its
  // own line and not at boot.
  return settings_.Set(line, std::move(key), std::move(value), folder_ / "settings-check.toml");
}

// Turns the collected set-up into a running game. The settings go through a file and back, the
// paths the script left open are filled in, the store is seeded, and only then is the runner built
// and started.
std::string ScenarioRunner::Boot(const Command&) {
  const std::filesystem::path file = folder_ / "settings.toml";
  settings_.Write(file);
  Settings settings = Settings::Load(file);
  // A fresh install unless the script names a save file of its own.
  if (!settings_.Chosen("game.save_file")) settings.saveFile = folder_ / "player.db";
  if (!settings_.Chosen("log.analytics_events")) settings.eventLog = folder_ / "events.jsonl";
  if (!levelsDir_.empty()) settings.levelsDir = levelsDir_;
  if (!storeWrites_.empty()) {
    // The store lives only inside this block, so it is destroyed before the runner is built from
    // the same settings.
    engine::SqliteIntStore store(settings.ResolvedSaveFile());
    for (const auto& [key, value] : storeWrites_) store.setInt(key, value);
  }
  // Read now because `settings` is moved into the runner below.
  eventLog_ = settings.ResolvedEventLog();
  std::error_code absent;
  const std::uintmax_t size = std::filesystem::file_size(eventLog_, absent);
  // A script may name a log that already has events from earlier runs. With 1200 bytes in it,
  // ReadEvents starts at byte 1200 and sees only this run's events; with no file yet it starts at
  // 0.
  eventLogStart_ = absent ? 0 : size;

  runner_ = std::make_unique<HeadlessRunner>(std::move(settings));
  // The hook and the day are set before start(), so they are in place for whatever starting the
  // game runs.
  runner_->driver().setFrameHook([this] { AfterFrame(); });
  if (day_) {
    // Copied, so that the time source holds the number itself and not a reference into this
    // object.
    const int day = *day_;
    Host().time().setDayOfYearSource([day] { return day; });
  }
  Host().start();
  return "";
}

// ---- time ----

engine::Engine& ScenarioRunner::Host() {
  // Valid only after Boot has made the runner; there is no test here, which is why Execute looks
  // at `runner_` before it calls this.
  return runner_->engine();
}

void ScenarioRunner::Settle() {
  runner_->driver().Settle();
}

void ScenarioRunner::Step() {
  // Frames go through the driver, whose hook calls AfterFrame; that is how they come to be counted
  // and checked.
  runner_->driver().Frame();
}

void ScenarioRunner::AfterFrame() {
  // Counted with the invariants off as well, because Execute uses the number to tell whether a
  // command ran a frame.
  ++commandFrames_;
  if (checking_) {
    // The limit is for one command, so a long script of short commands does not run into it. The
    // throw is what ends a handler that would otherwise keep asking for frames.
    if (commandFrames_ > kMaxCommandFrames) {
      throw InvariantBroken(std::string(InvariantChecker::kRunCompletes),
                            "the command ran more than " + std::to_string(kMaxCommandFrames) +
                                " frames without returning");
    }
    if (std::optional<InvariantChecker::Failure> failure = checker_->AfterFrame()) {
      throw InvariantBroken(failure->invariant, failure->message);
    }
  }
  // Reached only when the checks above have passed: a throw skips the observer for that frame.
  if (frameObserver_) frameObserver_();
}

int ScenarioRunner::FramesFor(double seconds) {
  return runner_->driver().FramesFor(seconds);
}

void ScenarioRunner::StepFor(double seconds) {
  // The count is worked out once, before the first step. A count of zero or less runs nothing.
  for (int i = FramesFor(seconds); i > 0; --i) Step();
}

std::string ScenarioRunner::Frames(const Command& command) {
  for (int i = Whole(command.arg(0)); i > 0; --i) Step();
  return "";
}

std::string ScenarioRunner::Seconds(const Command& command) {
  StepFor(Number(command.arg(0)));
  return "";
}

std::string ScenarioRunner::UntilScene(const Command& command) {
  const std::string& wanted = command.arg(0);
  const double limit = command.args.size() > 1 ? Number(command.arg(1)) : kDefaultSceneWaitSeconds;
  // An empty string from the driver means that the scene came up within the limit. Otherwise the
  // message is built here from the scene active now.
  if (runner_->driver().UntilScene(wanted, limit).empty()) return "";
  std::ostringstream found;
  found << "the active scene is still " << Quoted(Host().scenes().activeScene().name) << " after "
        << limit << " s";
  return found.str();
}

// ---- input ----

engine::GameObject* ScenarioRunner::Resolve(const std::string& path, std::string& why) {
  return runner_->driver().Find(path, &why);
}

kit::CharacterDriver* ScenarioRunner::Player() {
  return runner_->driver().Player();
}

std::string ScenarioRunner::Reachable(engine::GameObject& object, const std::string& path) {
  if (!checking_) return "";
  // With the invariants on, a tap is a player's: nothing gets through an
  // ad on screen or a panel over the control.
  if (runner_->driver().AdOnScreen()) return path + " cannot be tapped: an ad is on screen";
  if (std::string why = ReachableControls::WhyNot(Host(), object); !why.empty()) {
    return path + " cannot be tapped: " + why;
  }
  // Noted only after both refusals above, so the checker does not hear of a tap that was turned
  // away.
  checker_->NoteTap(path);
  return "";
}

std::string ScenarioRunner::Tap(const Command& command) {
  std::string why;
  engine::GameObject* object = Resolve(command.arg(0), why);
  if (!object) return why;
  if (std::string unreachable = Reachable(*object, command.arg(0)); !unreachable.empty()) {
    return unreachable;
  }
  // Whatever the driver says about the click is the command's result, so a click it reports as
  // failed fails the script here.
  return runner_->driver().Click(*object, command.arg(0));
}

// Differs from Tap in that the object only gives the spot. The command passes even when something
// else takes the tap, but needs the object to be shown with an enabled rectangle, or there would
// be no spot to work out.
std::string ScenarioRunner::TapAt(const Command& command) {
  std::string why;
  engine::GameObject* object = Resolve(command.arg(0), why);
  if (!object) return why;
  const engine::Ref<engine::UiRect> rect = object->getComponent<engine::UiRect>();
  if (!object->activeInHierarchy() || !rect || !rect->enabled()) {
    return command.arg(0) + " is not on the screen: there is no spot to tap";
  }
  // A finger on the spot: an ad on screen takes it, and otherwise whatever
  // lies on top there, which may be a panel over the object.
  if (runner_->driver().AdOnScreen()) return "";
  const engine::ScreenRect area = rect->worldRect();
  const engine::Ref<engine::GameObject> hit =
      Host().tapAt(area.x + area.width / 2.0f, area.y + area.height / 2.0f);
  if (hit && checking_) {
    // The path noted is that of the object that took the tap, which need not be the one the script
    // named.
    if (std::string path = ObjectPaths::PathOf(Host(), *hit); !path.empty())
      checker_->NoteTap(path);
  }
  return "";
}

std::string ScenarioRunner::Toggle(const Command& command) {
  std::string why;
  engine::GameObject* object = Resolve(command.arg(0), why);
  if (!object) return why;
  engine::Ref<engine::Toggle> toggle = object->getComponent<engine::Toggle>();
  if (!toggle) return command.arg(0) + " has no toggle";
  const bool wanted = command.arg(1) == "on";
  // The command sets a state and does not flip it: a toggle already as wanted needs no click, so
  // it need not be reachable either. A second word other than "on" means off.
  if (toggle->isOn() != wanted) {
    if (std::string unreachable = Reachable(*object, command.arg(0)); !unreachable.empty()) {
      return unreachable;
    }
  }
  Host().readyForInput();
  // The state is read again because readyForInput has run in between and may have changed it.
  if (toggle->isOn() != wanted) Host().guarded([&] { toggle->click(); }, object->textForm());
  // The click is judged by its effect and not by having been made. If "on" was wanted and the
  // toggle is still off, the message says that it stayed off.
  if (toggle && toggle->isOn() == wanted) return "";
  return command.arg(0) + " stayed " + (wanted ? "off" : "on") +
         " (hidden, disabled or not interactable)";
}

std::string ScenarioRunner::Back(const Command&) {
  // Noted before the driver acts, so that what the key causes comes after the note.
  if (checking_) checker_->NoteBack();
  runner_->driver().Back();
  return "";
}

std::string ScenarioRunner::WeaponKey(const Command& command) {
  // Down for one frame, as a key pressed and let go: "Weapon1" … "Weapon3".
  const std::string key = "Weapon" + command.arg(0);
  engine::Input& input = Host().input();
  input.setButton(key, true);
  // The button is down over just this one Step; it is let go afterwards, or later commands would
  // run with it still held.
  Step();
  input.setButton(key, false);
  return "";
}

std::string ScenarioRunner::Move(const Command& command) {
  if (!Player()) return "no player in the scene " + Quoted(Host().scenes().activeScene().name);
  engine::Input& input = Host().input();
  // The axes keep their values while the frames run. "move 1 0 0.5" holds MoveX at 1 for as many
  // frames as FramesFor gives for half a second, then both return to 0 so that later commands do
  // not go on walking.
  input.setAxis("MoveX", static_cast<float>(Number(command.arg(0))));
  input.setAxis("MoveY", static_cast<float>(Number(command.arg(1))));
  StepFor(Number(command.arg(2)));
  input.setAxis("MoveX", 0.0f);
  input.setAxis("MoveY", 0.0f);
  return "";
}

std::string ScenarioRunner::AimFire(const Command& command) {
  if (!Player()) return "no player in the scene " + Quoted(Host().scenes().activeScene().name);
  std::string why;
  engine::GameObject* found = Resolve(command.arg(0), why);
  if (!found) return why;
  // Held as a Ref and not as the raw pointer, so the loop can ask in each frame whether the target
  // is still there.
  const engine::Ref<engine::GameObject> target(found);
  engine::Input& input = Host().input();
  for (int i = FramesFor(Number(command.arg(1))); i > 0; --i) {
    // Looked up again in each frame, as the shots and the scene may change who the player is or
    // whether there is one. When the player or the target is gone, the last aim stays and Fire is
    // held until the time is up.
    kit::CharacterDriver* player = Player();
    if (player && target) {
      HeadlessBot::AimAt(input, player->transform().position(), target->transform().position());
    }
    input.setButton("Fire", true);
    Step();
  }
  // Fire and both aim axes are released, or the next command would go on shooting.
  input.setButton("Fire", false);
  input.setAxis("AimX", 0.0f);
  input.setAxis("AimY", 0.0f);
  return "";
}

std::string ScenarioRunner::Touch(const Command& command) {
  kit::CharacterDriver* player = Player();
  if (!player) return "no player in the scene " + Quoted(Host().scenes().activeScene().name);
  std::string why;
  engine::GameObject* trigger = Resolve(command.arg(0), why);
  if (!trigger) return why;
  // The player's body: the first collider on the player's object or below it.
  std::vector<engine::GameObject*> open{&player->gameObject()};
  engine::Collider* body = nullptr;
  while (!open.empty() && !body) {
    engine::GameObject* at = open.back();
    open.pop_back();
    if (engine::Ref<engine::Collider> collider = at->getComponentOfKind<engine::Collider>()) {
      body = collider.tryGet();
    }
    for (const engine::Ref<engine::GameObject>& child : at->children()) {
      if (child) open.insert(open.begin(), child.tryGet());
    }
  }
  if (!body) return "the player has no collider to touch with";
  Host().readyForInput();
  // The contact is handed over directly, so the player need not walk to the trigger and no physics
  // step is needed.
  Host().deliverContact(*trigger, *body);
  return "";
}

// ---- shortcuts ----

std::string ScenarioRunner::KillEnemies(const Command& command) {
  // As a hit inside a frame would: after the first-frame hooks that are due.
  Host().readyForInput();
  kit::CharacterDriver* player = Player();
  std::vector<engine::Ref<engine::GameObject>> enemies;
  // The targets are gathered before the first hit, so the handlers a hit runs do not act while
  // this loop is still going through the actors. Actors without a driver, and the player, are
  // passed over.
  for (const engine::Ref<kit::CombatActor>& actor : kit::CombatActor::actors()) {
    if (!actor || !actor->isAlive) continue;
    engine::Ref<kit::CharacterDriver> driver = actor->getComponent<kit::CharacterDriver>();
    if (!driver || driver->isPlayer) continue;
    enemies.emplace_back(&actor->gameObject());
  }
  std::size_t wanted = enemies.size();
  if (!command.args.empty()) {
    wanted = static_cast<std::size_t>(Whole(command.arg(0)));
    // Tested before the first hit, so a command that asks for 3 with 2 alive fails and hurts
    // nobody. Without a number, `wanted` stays at the count of those found.
    if (enemies.size() < wanted) {
      return "only " + std::to_string(enemies.size()) + " enemy(ies) alive";
    }
  }
  for (std::size_t i = 0; i < wanted; ++i) {
    const engine::Ref<engine::GameObject>& enemy = enemies[i];
    // An earlier hit in this loop may have taken this enemy away as well.
    if (!enemy) continue;
    engine::Ref<kit::CharacterVitality> vitality = enemy->getComponent<kit::CharacterVitality>();
    if (!vitality) continue;
    kit::HitRecord hit;
    hit.point = enemy->transform().position();
    // More than the enemy has left: at 40 of 100 the hit does 140.
    hit.damage = vitality->health + vitality->maxHealth;
    // Without a player in the scene the hit simply has no attacker set.
    if (player) hit.attacker = engine::Ref<engine::GameObject>(&player->gameObject());
    hit.struck = enemy;
    Host().guarded([&] { vitality->takeHit(hit); }, enemy->textForm());
  }
  return "";
}

std::string ScenarioRunner::DamagePlayer(const Command& command) {
  // As a hit inside a frame would: after the first-frame hooks that are due.
  Host().readyForInput();
  kit::CharacterDriver* player = Player();
  if (!player) return "no player in the scene " + Quoted(Host().scenes().activeScene().name);
  engine::Ref<kit::CharacterVitality> vitality =
      player->gameObject().getComponent<kit::CharacterVitality>();
  if (!vitality) return "the player has no health";
  // The attacker is left at its default, unlike in KillEnemies. The hit still goes through
  // takeHit, so the game reacts as to another hit and `health` is not written from here.
  kit::HitRecord hit;
  hit.point = player->transform().position();
  hit.damage = static_cast<float>(Number(command.arg(0)));
  hit.struck = engine::Ref<engine::GameObject>(&player->gameObject());
  Host().guarded([&] { vitality->takeHit(hit); }, player->gameObject().textForm());
  return "";
}

std::string ScenarioRunner::EmptyGun(const Command&) {
  // As a hit inside a frame would: after the first-frame hooks that are due.
  Host().readyForInput();
  kit::CharacterDriver* player = Player();
  if (!player) return "no player in the scene " + Quoted(Host().scenes().activeScene().name);
  engine::Ref<kit::Firearm> gun = player->gunInHand();
  if (!gun) return "the player holds no gun";
  // Both counts are written straight into the gun, with no shot fired and no frame run by this
  // handler.
  gun->clip = 0;
  gun->ammoCount = 0;
  return "";
}

// ---- checks ----

std::string ScenarioRunner::ExpectScene(const Command& command) {
  const std::string active = Host().scenes().activeScene().name;
  return active == command.arg(0) ? "" : "the active scene is " + Quoted(active);
}

std::string ScenarioRunner::ExpectActive(const Command& command) {
  std::string why;
  engine::GameObject* object = Resolve(command.arg(0), why);
  if (!object) return why;
  const bool wanted = command.arg(1) == "true";
  // Compares what is in effect, parents included. If the object should show and its own flag is
  // on, only a parent can be hiding it, and the message says so.
  if (object->activeInHierarchy() == wanted) return "";
  if (wanted && object->activeSelf()) return command.arg(0) + " is hidden by a parent";
  return command.arg(0) + (wanted ? " is hidden" : " is shown");
}

std::string ScenarioRunner::ExpectText(const Command& command) {
  std::string why;
  engine::GameObject* object = Resolve(command.arg(0), why);
  if (!object) return why;
  engine::Ref<engine::Text> text = object->getComponent<engine::Text>();
  // The object's own text comes first; a text further down is used only when it has none.
  if (!text) {
    // A button's label sits on a child.
    std::vector<engine::Ref<engine::Text>> below =
        object->getComponentsInChildren<engine::Text>(true);
    if (!below.empty()) text = below.front();
  }
  if (!text) return command.arg(0) + " shows no text";
  // The match is exact. On a mismatch the text found is returned in quotes, so stray spaces at its
  // ends can be seen.
  return text->text == command.arg(1) ? "" : Quoted(text->text);
}

std::string ScenarioRunner::ExpectStore(const Command& command) {
  const engine::IntStore& store = Host().store();
  const std::string& key = command.arg(0);
  // Asked apart from the value, so that a key that was never set is not taken for one that holds
  // 0.
  const bool present = store.hasKey(key);
  if (command.arg(1) == "absent") {
    return present ? key + " holds " + std::to_string(store.getInt(key)) : "";
  }
  if (!present) return key + " is absent";
  const std::int32_t value = store.getInt(key);
  return value == Whole(command.arg(1)) ? "" : key + " holds " + std::to_string(value);
}

std::string ScenarioRunner::ExpectLog(const Command& command) {
  // With two arguments the first is the level and the second the text; with one, lines of whatever
  // level count. The text may stand anywhere in the message.
  const bool levelGiven = command.args.size() == 2;
  const std::string& text = command.args.back().text;
  const std::vector<engine::LogEntry> entries = capture_->entries();
  for (std::size_t i = logCursor_; i < entries.size(); ++i) {
    if (levelGiven && engine::nameOf(entries[i].level) != command.arg(0)) continue;
    if (entries[i].message.find(text) == std::string::npos) continue;
    // Moves past the match and the lines skipped on the way: a match at index 7 sets the cursor to
    // 8, so the next expect-log cannot use the same line. A failed search leaves the cursor alone.
    logCursor_ = i + 1;
    return "";
  }
  std::string found = "no such line since the previous match";
  // At most five lines are shown, and none from before the cursor. With 20 entries and the cursor
  // at 8 these are 15 to 19; with the cursor at 18, just 18 and 19.
  const std::size_t shown = std::min<std::size_t>(entries.size() - logCursor_, 5);
  if (shown == 0) return found + "; nothing was logged since";
  found += "; the last lines were:";
  for (std::size_t i = entries.size() - shown; i < entries.size(); ++i) {
    found += "\n    " + Describe(entries[i]);
  }
  return found;
}

std::string ScenarioRunner::ExpectNoLog(const Command& command) {
  const std::vector<engine::LogEntry> entries = capture_->entries();
  // Covers the lines since the last expect-log match and does not move the cursor, so several of
  // these can stand in a row over the same lines. The first offending line is returned.
  for (std::size_t i = logCursor_; i < entries.size(); ++i) {
    if (entries[i].message.find(command.arg(0)) != std::string::npos) return Describe(entries[i]);
  }
  return "";
}

// Reads this run's part of the log from its start on each call. The game appends to the file, so
// an event keeps its index between calls, and `eventCursor_` relies on that.
std::vector<ScenarioRunner::Event> ScenarioRunner::ReadEvents() const {
  std::vector<Event> events;
  std::ifstream in(eventLog_, std::ios::binary);
  // No file is treated as no events, and not as an error.
  if (!in) return events;
  in.seekg(static_cast<std::streamoff>(eventLogStart_));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const engine::JsonValue value = engine::JsonValue::Parse(line, eventLog_.string());
    Event event;
    event.name = value.string("event", "");
    if (value.has("parameters")) {
      const engine::JsonValue parameters = value.member("parameters");
      for (const std::string& key : parameters.keys()) {
        // Parameters are kept as whole numbers, with 0 as the fallback, because ExpectEvent
        // compares them as integers.
        event.parameters.emplace_back(key, parameters.integer(key, 0));
      }
    }
    events.push_back(std::move(event));
  }
  return events;
}

std::string ScenarioRunner::ExpectEvent(const Command& command) {
  const std::vector<Event> events = ReadEvents();
  const auto matches = [&](const Event& event) {
    if (event.name != command.arg(0)) return false;
    // Each further argument is a pair: "level=3" is split at the equals sign into "level" and 3.
    // The event must carry each pair given, but may have other parameters besides, and their order
    // does not matter.
    for (std::size_t a = 1; a < command.args.size(); ++a) {
      const std::string& pair = command.arg(a);
      const std::size_t equals = pair.find('=');
      const std::string name = pair.substr(0, equals);
      const std::int64_t value = Whole(pair.substr(equals + 1));
      const bool present =
          std::any_of(event.parameters.begin(), event.parameters.end(),
                      [&](const auto& p) { return p.first == name && p.second == value; });
      if (!present) return false;
    }
    return true;
  };
  for (std::size_t i = eventCursor_; i < events.size(); ++i) {
    if (!matches(events[i])) continue;
    // As with the log, events passed over on the way to the match are used up too.
    eventCursor_ = i + 1;
    return "";
  }
  if (eventCursor_ >= events.size()) return "no event was sent since the previous match";
  std::string found = "the events since the previous match were:";
  for (std::size_t i = eventCursor_; i < events.size(); ++i) {
    found += " " + events[i].name;
    if (!events[i].parameters.empty()) {
      found += "(";
      for (std::size_t p = 0; p < events[i].parameters.size(); ++p) {
        // Builds a list such as "start(level=3 wave=1)", with a space before each parameter but
        // the first.
        found += (p ? " " : "") + events[i].parameters[p].first + "=" +
                 std::to_string(events[i].parameters[p].second);
      }
      found += ")";
    }
  }
  return found;
}

std::string ScenarioRunner::ExpectOpened(const Command& command) {
  const std::vector<std::string>& opened = Host().application().openedUrls();
  // There is no cursor here: the whole list is searched, so the order of openings does not matter
  // and one opening can satisfy several checks.
  if (std::find(opened.begin(), opened.end(), command.arg(0)) != opened.end()) return "";
  if (opened.empty()) return "no address was opened";
  std::string found = "the addresses opened were:";
  for (const std::string& address : opened) found += " " + Quoted(address);
  return found;
}

std::string ScenarioRunner::Invariants(const Command& command) {
  // A word other than "on" switches the checks off. The checker itself is kept, so switching on
  // again goes on with the same one and what it has noted.
  checking_ = command.arg(0) == "on";
  if (checking_ && !checker_) {
    checker_ = std::make_unique<InvariantChecker>(Host(), &runner_->adsSdk());
    // Hands over the checks that addInvariant took in before there was a checker; later ones go to
    // it directly.
    for (const auto& [name, check] : extraInvariants_) checker_->AddExtra(name, check);
  }
  return "";
}

// ---- pictures ----

std::string ScenarioRunner::Screenshot(const Command& command) {
  // Without a taker the command passes and does nothing, so the same script can run where no
  // pictures are made. Otherwise the taker's text is the result, and a non-empty one fails the
  // command.
  if (!screenshotTaker_) return "";
  return screenshotTaker_(command.arg(0), *runner_);
}

}  // namespace game
