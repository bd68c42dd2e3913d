// The monkey: the same seed takes the same steps to the same state, and a
// broken rule gives a script that reproduces it under the scenario runner
// and shrinks to fewer steps that still do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/engine/Engine.h"
#include "support/TempDir.h"
#include "tools/HeadlessRunner.h"
#include "tools/Monkey.h"
#include "tools/ObjectPaths.h"
#include "tools/ScenarioRunner.h"
#include "tools/ScenarioScript.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

using game::Monkey;
using game::MonkeyOptions;

// A rule made to break: the tutorial is never to be opened. The monkey
// reaches the tutorial from the menu, so this fails early in most runs,
// whatever else the game does at the time.
constexpr const char* kNoTutorial = "tutorial-never-opened";
// An empty string means the rule holds. Any other text says what was found and comes back in the
// result's `found`, where the shrinking test looks for it.
std::string NoTutorial(engine::Engine& engine) {
  return engine.scenes().activeScene().name == "Tutorial" ? "the tutorial is open" : "";
}

// Tests that only call Play() leave `out` empty. Those that call Run() pass a temporary directory,
// because a broken rule makes Run() write scripts there.
MonkeyOptions Options(std::uint64_t seed, int steps, const std::filesystem::path& out = {}) {
  MonkeyOptions options;
  options.seed = seed;
  options.steps = steps;
  options.outDir = out;
  options.settingsFile = std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "settings.toml";
  return options;
}

TEST(MonkeyTest, TheSameSeedTakesTheSameStepsToTheSameState) {
  // Each play gets a Monkey of its own, so equal results have to come from the seed and not from
  // state kept in one object.
  const Monkey::Result first = Monkey(Options(4, 120)).Play();
  const Monkey::Result second = Monkey(Options(4, 120)).Play();
  // Two empty step lists would also compare equal, so the test stops here unless the monkey really
  // did something.
  ASSERT_GT(first.steps.size(), 10u);
  EXPECT_EQ(first.setUp, second.setUp);
  EXPECT_EQ(first.steps, second.steps);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_EQ(first.invariant, second.invariant);
  EXPECT_EQ(first.finalState, second.finalState);
  EXPECT_EQ(first.panels, second.panels);

  // Without a second seed, a monkey that ignored its seed would pass all the comparisons above.
  const Monkey::Result other = Monkey(Options(5, 120)).Play();
  EXPECT_NE(other.steps, first.steps);
}

TEST(MonkeyTest, ItReachesForEveryWeaponAndTapsTwiceInAFrameAndDuringALoad) {
  // The steps of a few seeds, replayed one by one to see what each met.
  std::set<std::string> did;
  // `did` gathers over all six seeds, so no single seed has to meet every case.
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    const Monkey::Result played = Monkey(Options(seed, 300)).Play();
    std::string text;
    // The set-up lines go first because they hold `boot`, which the steps need before they can tap
    // anything.
    for (const std::string& line : played.setUp) text += line + "\n";
    for (const std::string& line : played.steps) text += line + "\n";
    const game::ScenarioScript script = game::ScenarioScript::Parse(text);
    ASSERT_TRUE(script.ok());
    game::ScenarioRunner runner(std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "settings.toml");
    std::string lastTap;
    long long lastTapFrame = -1;
    for (const game::ScenarioScript::Command& command : script.commands()) {
      // There is no game until `boot` has run, so the engine is null and the frame is -1 for the
      // lines before it.
      engine::Engine* engine = runner.game() ? &runner.game()->engine() : nullptr;
      const long long frame = engine ? engine->time().frameCount() : -1;
      if (command.name == "weapon-key") did.insert("weapon-key " + command.arg(0));
      if (command.name == "tap" || command.name == "tap-at") {
        if (command.name == "tap" && command.arg(0).starts_with("Interface/GameplayCanvas/HUD/") &&
            command.arg(0).ends_with("Bar")) {
          did.insert("a weapon bar");
        }
        // The dereference relies on taps coming after `boot`. The loading panel is looked up
        // before the command executes, so this is the state the tap meets.
        engine::GameObject* loading =
            game::ObjectPaths::Find(*engine, "Interface/GameplayCanvas/Loading");
        if (loading && loading->activeInHierarchy()) did.insert("a tap during a load");
        // Any command that is not a tap clears `lastTap`, so only neighbouring commands count:
        // `tap X`, `tap X` is a double tap, while `tap X`, `frames 1`, `tap X` is not. A `tap` and
        // a `tap-at` on the same path differ as well.
        if (command.name + command.arg(0) == lastTap && frame == lastTapFrame) {
          did.insert("a double tap");
        }
      }
      // Execute returns an empty string on success. A failure ends this seed's replay only, and
      // what it had met so far stays in `did`.
      if (!runner.Execute(command).empty()) break;
      lastTap = command.name.starts_with("tap") ? command.name + command.arg(0) : "";
      lastTapFrame = runner.game() ? runner.game()->engine().time().frameCount() : -1;
    }
  }
  EXPECT_THAT(
      did, ::testing::IsSupersetOf({"weapon-key 1", "weapon-key 2", "weapon-key 3", "a weapon bar",
                                    "a tap during a load", "a double tap"}));
}

TEST(MonkeyTest, TheSetUpNamesThePlatformTheDayAndTheFastServices) {
  // One step is enough, since only the set-up lines are read.
  const Monkey::Result even = Monkey(Options(2, 1)).Play();
  const Monkey::Result odd = Monkey(Options(3, 1)).Play();
  EXPECT_EQ(even.setUp.front(), "platform desktop");
  EXPECT_EQ(odd.setUp.front(), "platform android");
  EXPECT_THAT(even.setUp[1], StartsWith("day "));
  EXPECT_THAT(even.setUp, ::testing::Contains("setting ads.sdk.load_latency_seconds 0"));
  // The set-up ends with `boot` and then `invariants on`, so the platform, the day and the
  // settings are all given before the game starts.
  EXPECT_EQ(even.setUp.back(), "invariants on");
  EXPECT_EQ(even.setUp[even.setUp.size() - 2], "boot");
}

TEST(MonkeyTest, ABrokenRuleGivesAShrunkScriptThatReproducesIt) {
  testing_support::TempDir dir;
  Monkey monkey(Options(2, 400, dir.path()));
  monkey.addInvariant(kNoTutorial, NoTutorial);
  const Monkey::Result played = monkey.Play();
  ASSERT_TRUE(played.failed);
  // If some other rule broke first, the file names and report text expected below would not match,
  // so the test stops here.
  ASSERT_EQ(played.invariant, kNoTutorial) << played.found;
  EXPECT_THAT(played.found, HasSubstr("the tutorial is open"));

  std::ostringstream out;
  // The same monkey plays a second time. The report must name the step where the first play ended,
  // so Run() has to start again from the seed and not carry on from there.
  EXPECT_EQ(monkey.Run(out), 1);
  const std::string report = out.str();
  EXPECT_THAT(report, HasSubstr("invariant tutorial-never-opened broken at step " +
                                std::to_string(played.steps.size())));
  EXPECT_THAT(report, HasSubstr("reproduce: stagestrike run "));

  // The file name joins the seed and the rule's name; the unshrunk script has `-full` added.
  const std::filesystem::path shrunk = dir.path() / "monkey-seed-2-tutorial-never-opened.scenario";
  const std::filesystem::path full =
      dir.path() / "monkey-seed-2-tutorial-never-opened-full.scenario";
  ASSERT_TRUE(std::filesystem::exists(shrunk)) << report;
  ASSERT_TRUE(std::filesystem::exists(full)) << report;
  const game::ScenarioScript small = game::ScenarioScript::Load(shrunk);
  const game::ScenarioScript whole = game::ScenarioScript::Load(full);
  ASSERT_TRUE(small.ok());
  ASSERT_TRUE(whole.ok());
  // Strictly fewer: a shrink that dropped no command at all fails here.
  EXPECT_LT(small.commands().size(), whole.commands().size());

  // Both scripts break the rule under the runner, as `stagestrike run` does.
  for (const game::ScenarioScript* script : {&small, &whole}) {
    game::ScenarioRunner runner(std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "settings.toml");
    // The rule is a C++ function and no part of the script, so each new runner has to be given it
    // before Run().
    runner.addInvariant(kNoTutorial, NoTutorial);
    std::ostringstream ignored;
    const game::ScenarioRunner::Outcome outcome = runner.Run(*script, ignored);
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.invariant, kNoTutorial) << ignored.str();
  }
  // Without the rule the shrunk steps run through.
  game::ScenarioRunner plain(std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "settings.toml");
  std::ostringstream ignored;
  // Only this rule is ruled out. The test does not ask that the shrunk script passes.
  EXPECT_NE(plain.Run(small, ignored).invariant, kNoTutorial);
}

TEST(MonkeyTest, ARunWithoutAFailureSummarisesAndExitsZero) {
  testing_support::TempDir dir;
  std::ostringstream out;
  EXPECT_EQ(Monkey(Options(4, 8, dir.path())).Run(out), 0) << out.str();
  EXPECT_THAT(out.str(), HasSubstr("monkey seed 4: 8 steps, "));
  EXPECT_THAT(out.str(), HasSubstr("no invariant broken"));
  // With no rule broken, Run() must leave the output directory as empty as it found it.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
