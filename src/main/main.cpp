// stagestrike: the game's executable.
//
//   stagestrike [--frames N] [--no-play] [--settings FILE] [--save FILE] [--quiet]
//               [--levels-dir DIR]
//   stagestrike [--settings FILE] [--quiet] run SCENARIO
//   stagestrike [--settings FILE] demo [--levels A-B] [--seed N] [--realtime] [--log]
//               [--data-dir DIR] [--keep]
//   stagestrike [--settings FILE] [--save FILE] [--quiet] play [--script FILE]
//               [--screenshot-dir DIR] [--width W] [--height H] [--view NAME]
//   stagestrike [--settings FILE] monkey [--seed N] [--steps N] [--minutes M] [--out DIR]
//   stagestrike [--settings FILE] balance [--seeds A-B] [--levels A-B] [--jobs N] [--out DIR]
//   stagestrike --level-count
//
// Without a subcommand: boots the host, runs the start-up sequence and N
// frames of the menu headless, then presses Play and lets the headless bot
// fight the first level to its end, and prints what it did; exits 1 when
// the level was not won or an error was logged.
//
// `demo`: the game's main job (GameDemo): the bot plays the levels through
// the player's controls and the interface, taking every road on its way, and
// prints a table per level; exits 0 when every level was won, 1 otherwise.
//
// `play`: the desktop client, the game in a window (main/PlayCommand); with
// `--script` it plays a scenario script without a display instead and saves
// a picture at each `screenshot NAME` line into the screenshot folder.
// `--view` picks how the level is seen (client/WorldLayers).
//
// `monkey`: a random player that knows the game's rules (Monkey) takes
// seeded random steps on a fresh install with every invariant checked after
// every frame; on a failure it writes a shrunk scenario script that
// reproduces it. Exits 0 when nothing broke, 1 on a failure, 2 on bad usage.
//
// `balance`: the bot fights each level once per seed, in parallel games on
// threads of one process (BalanceCommand), and writes its clear times and
// the star times they suggest as a table, a CSV file and an HTML report with
// a chart per level.
// Exits 0 when every fight reported, 1 otherwise, 2 on bad usage.
//
// `run SCENARIO`: plays a scenario script (docs/scenarios.md) headless and
// exits 0 when every check in it holds, 1 on the first one that does not, 2
// on a script that cannot be read, is malformed or sets a bad setting.
//
// `--levels-dir DIR` (before the subcommand; over the settings' levels_dir)
// reads the level files from DIR instead of the build's own folder,
// for every subcommand. The folder and its files are read before anything
// runs: a missing folder, a missing file or a malformed one exits 2.
//
// `--level-count` prints how many levels the game has and exits 0, before
// anything is read; the scripts and the build's tests ask it which stretches
// of levels there are.
//
// Every command exits with the same codes: 0 success, 1 a check or the game
// failed, 2 bad usage or bad input (an unknown option or command, a value
// out of range, a settings file, a level folder, a save file or a script
// that cannot be used). The settings file is read and checked before
// anything runs.
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif
#include <CLI/CLI.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "client/WorldLayers.h"
#include "game/Settings.h"
#include "game/Spelling.h"
#include "game/content/LevelLayouts.h"
#include "main/PlayCommand.h"
#include "platform/engine/DoubleFromChars.h"
#include "platform/engine/Log.h"
#include "tools/BalanceCommand.h"
#include "tools/GameDemo.h"
#include "tools/HeadlessRunner.h"
#include "tools/Monkey.h"
#include "tools/ScenarioRunner.h"
#include "tools/ScenarioScript.h"

namespace {

// Whether the live progress line may redraw itself on standard output. In
// the browser build the C library takes every stream for a terminal; node
// knows whether its own output is one (the page's console is not).
bool StdoutIsATerminal() {
#ifdef __EMSCRIPTEN__
  return EM_ASM_INT({
           return typeof process == 'object' && process.stdout && process.stdout.isTTY ? 1 : 0;
         }) != 0;
#else
  return isatty(STDOUT_FILENO) != 0;
#endif
}

int RunScenario(const std::string& scenarioFile, const std::string& settingsFile,
                const std::string& levelsDir, bool quiet) {
  const game::ScenarioScript script = game::ScenarioScript::Load(scenarioFile);
  auto console = std::make_shared<engine::ConsoleLogSink>(
      stdout, quiet ? engine::LogLevel::Error : engine::LogLevel::Info);
  engine::Log::addSink(console);
  game::ScenarioRunner::Outcome outcome;
  {
    game::ScenarioRunner runner(settingsFile);
    runner.setLevelsDir(levelsDir);
    outcome = runner.Run(script, std::cout, scenarioFile);
  }
  engine::Log::removeSink(console);
  if (outcome.passed) return 0;
  return outcome.badInput ? 2 : 1;
}

// "A-B" (or a single "A") into the demo's level range.
bool ParseLevelRange(const std::string& text, game::DemoOptions& options) {
  const auto range = game::GameDemo::ParseLevels(text);
  if (!range) return false;
  options.firstLevel = range->first;
  options.lastLevel = range->second;
  return true;
}

// A whole number from `least` to `most`, `what` saying so in the message.
CLI::Validator WholeNumber(long long least, long long most, const std::string& what) {
  return CLI::Validator(
      [least, most, what](std::string& text) {
        long long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        const bool ok = error == std::errc() && end == text.data() + text.size() &&
                        value >= least && value <= most;
        return ok ? std::string() : "takes " + what + ", not '" + text + "'";
      },
      least == 0 ? "N>=0" : "N>=1");
}
constexpr long long kMostCount = 2147483647;  // a count of 32 bits

// A word where a command was expected: says so, with the nearest command
// when the word is a near miss, and the commands there are.
int UnknownCommand(const CLI::App& cli, const std::string& word) {
  std::vector<std::string> names;
  for (const CLI::App* command : cli.get_subcommands([](const CLI::App*) { return true; })) {
    names.push_back(command->get_name());
  }
  const std::string nearest = game::Spelling::Nearest(word, names);
  // Two slips at most, and fewer than the word has letters.
  const std::size_t slips = game::Spelling::Distance(word, nearest);
  const bool nearMiss = !nearest.empty() && slips <= 2 && slips < word.size();
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  std::cerr << "stagestrike: '" << word << "' is not a command"
            << (nearMiss ? "; did you mean " + nearest + "?" : "") << " (the commands: " << list
            << "; with none, the boot check runs)\n"
            << "Run with --help for more information.\n";
  return 2;
}

// "1-N": every level.
std::string EveryLevel() {
  return "1-" + std::to_string(game::kLevelCount);
}

int RunBalance(game::BalanceOptions options, const std::string& seeds, const std::string& levels,
               const std::string& settingsFile, const std::string& levelsDir) {
  using game::BalanceCommand;
  const auto seedRange = BalanceCommand::ParseRange(seeds, 0, 4294967295LL);
  if (!seedRange) {
    std::cerr << "stagestrike balance: --seeds takes A-B with 0 <= A <= B, not '" << seeds << "'\n";
    return 2;
  }
  const auto levelRange =
      BalanceCommand::ParseRange(levels, 1, static_cast<long long>(game::kLevelCount));
  if (!levelRange) {
    std::cerr << "stagestrike balance: --levels takes A-B with 1 <= A <= B <= " << game::kLevelCount
              << ", not '" << levels << "'\n";
    return 2;
  }
  options.firstSeed = static_cast<std::uint32_t>(seedRange->first);
  options.lastSeed = static_cast<std::uint32_t>(seedRange->second);
  options.firstLevel = static_cast<int>(levelRange->first);
  options.lastLevel = static_cast<int>(levelRange->second);
  options.settings = settingsFile;
  options.levelsDir = levelsDir;
  options.liveLine = StdoutIsATerminal();
  return BalanceCommand(options, std::cout).Run();
}

// What the command line asks for: the commands, each with its options, as
// the parse fills them in. The parser holds references into it, so it stays
// where it was made.
struct CommandLine {
  int frames = 60;
  std::string settingsFile = std::string(STAGESTRIKE_ASSETS_DIR) + "/settings.toml";
  std::string saveFile;
  bool quiet = false;
  bool noPlay = false;
  bool levelCount = false;
  std::string levelsDir;

  CLI::App* run = nullptr;
  std::string scenarioFile;

  CLI::App* demo = nullptr;
  game::DemoOptions demoOptions;
  std::string demoLevels = EveryLevel();
  std::string dataDir;

  CLI::App* play = nullptr;
  std::string playScript;
  std::string screenshotDir;
  int playWidth = 1280;
  int playHeight = 720;
  std::string playView{client::WorldLayers::defaultName()};

  CLI::App* monkey = nullptr;
  game::MonkeyOptions monkeyOptions;
  std::string monkeyOut;

  CLI::App* balance = nullptr;
  std::string balanceSeeds = "1-60";
  std::string balanceLevels = EveryLevel();
  game::BalanceOptions balanceOptions;
};

// The count in words, as the title says it; past twenty, in digits.
std::string InWords(std::size_t count) {
  static constexpr std::array<std::string_view, 21> kWords = {
      "no",       "one",     "two",     "three",     "four",     "five",     "six",
      "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen",
      "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
  return count < kWords.size() ? std::string(kWords[count]) : std::to_string(count);
}

// The options before (or, for `run`, after) the subcommand, and `run`.
void AddBootAndRun(CLI::App& cli, CommandLine& line) {
  cli.add_option("--frames", line.frames, "frames to run in the menu after start-up")
      ->check(WholeNumber(0, kMostCount, "a whole number 0 ... 2147483647"));
  cli.add_option("--settings", line.settingsFile, "settings file (TOML)");
  cli.add_option("--save", line.saveFile, "stored player data file (overrides the settings)");
  cli.add_flag("--quiet", line.quiet, "leave the game's log out of the output");
  cli.add_flag("--no-play", line.noPlay, "stay in the menu: do not play the first level");
  cli.add_option("--levels-dir", line.levelsDir,
                 "read the level files from DIR (overrides the settings; default: the build's)");
  cli.add_flag("--level-count", line.levelCount, "print how many levels the game has, and stop");
  cli.fallthrough();  // the options above also work after "run"
  line.run = cli.add_subcommand("run", "play a scenario script headless and check it");
  line.run->add_option("SCENARIO", line.scenarioFile, "the scenario script")->required();
}

void AddDemo(CLI::App& cli, CommandLine& line) {
  line.demo =
      cli.add_subcommand("demo", "let the bot play the whole game, taking every road on its way");
  line.demo->add_option("--levels", line.demoLevels,
                        "the levels to play, A-B (" + EveryLevel() + ")");
  line.demo->add_option("--seed", line.demoOptions.seed, "the random seed of the run")
      ->check(WholeNumber(0, 4294967295LL, "a whole number 0 ... 4294967295"));
  line.demo->add_flag("--realtime", line.demoOptions.realtime, "play at the speed of the clock");
  line.demo->add_flag("--log", line.demoOptions.log, "print the game's own log lines");
  line.demo->add_option("--data-dir", line.dataDir,
                        "keep the save and the logs in DIR (default: new temp)");
  line.demo->add_flag("--keep", line.demoOptions.keep,
                      "keep the new temporary folder after the run");
}

void AddPlay(CLI::App& cli, CommandLine& line) {
  CLI::App* play = line.play = cli.add_subcommand("play", "play the game in a window");
  play->add_option("--script", line.playScript,
                   "play this scenario script with pictures, no window");
  play->add_option("--screenshot-dir", line.screenshotDir,
                   "where `screenshot NAME` saves NAME.png");
  play->add_option("--width", line.playWidth, "the window's (or the pictures') width")
      ->check(CLI::Range(320, 7680));
  play->add_option("--height", line.playHeight, "the window's (or the pictures') height")
      ->check(CLI::Range(200, 4320));
  std::string viewHelp = "how the level is seen:";
  for (const client::WorldLayers::Kind& kind : client::WorldLayers::kinds()) {
    viewHelp +=
        std::string(" ") + std::string(kind.name) + " (" + std::string(kind.description) + ")";
  }
  viewHelp += "; default " + std::string(client::WorldLayers::defaultName());
  play->add_option("--view", line.playView, viewHelp)
      ->check(CLI::Validator(
          [](std::string& text) {
            return client::WorldLayers::known(text)
                       ? std::string()
                       : "takes " + client::WorldLayers::names() + ", not '" + text + "'";
          },
          "NAME"));
}

void AddMonkey(CLI::App& cli, CommandLine& line) {
  CLI::App* monkey = line.monkey = cli.add_subcommand(
      "monkey", "a random player that knows the rules, checking the invariants after every frame");
  game::MonkeyOptions& options = line.monkeyOptions;
  monkey->add_option("--seed", options.seed, "the random seed: the same seed, the same run")
      ->check(WholeNumber(0, std::numeric_limits<long long>::max(), "a whole number, 0 or more"));
  monkey->add_option("--steps", options.steps, "the steps to take at most (1 or more)")
      ->check(WholeNumber(1, kMostCount, "a whole number, 1 or more"));
  monkey->add_option("--minutes", options.minutes, "game time to play at most, in minutes")
      ->check(CLI::Validator(
          [](std::string& text) {
            double value = 0.0;
            const auto [end, error] =
                engine::doubleFromChars(text.data(), text.data() + text.size(), value);
            const bool ok = error == std::errc() && end == text.data() + text.size() &&
                            std::isfinite(value) && value > 0.0;
            return ok ? std::string() : "takes a number above 0, not '" + text + "'";
          },
          "M>0"));
  monkey->add_option(
      "--out", line.monkeyOut,
      "where a failing run's scripts go (default: " + game::Monkey::DefaultOutDir().string() + ")");
}

void AddBalance(CLI::App& cli, CommandLine& line) {
  CLI::App* balance = line.balance = cli.add_subcommand(
      "balance", "fight each level once per seed with the bot and suggest star times");
  balance->add_option("--seeds", line.balanceSeeds, "the seeds to fight with, A-B (default 1-60)");
  balance->add_option("--levels", line.balanceLevels,
                      "the levels to fight, A-B (" + EveryLevel() + ")");
  balance->add_option("--jobs", line.balanceOptions.jobs, "fights at once (default: one per core)")
      ->check(WholeNumber(1, kMostCount, "a whole number, 1 or more"));
  balance->add_option("--out", line.balanceOptions.outDir,
                      "where the report goes (default: a new temporary folder)");
}

// A settings file that cannot be used stops every command before it
// starts, and a level folder someone chose is read whole first too. The
// command line's paths go over the settings' and are checked as its own.
// 0 when all can be used; 2, with the reason printed, otherwise.
int CheckInput(const CommandLine& line) {
  try {
    game::Settings settings = game::Settings::Load(line.settingsFile);
    if (!line.levelsDir.empty()) {
      game::LevelLayouts::CheckFolder(line.levelsDir);
      settings.levelsDir.clear();
    }
    if (!line.saveFile.empty()) {
      const std::string problem = game::Settings::SaveFileProblem(line.saveFile);
      if (!problem.empty()) throw std::runtime_error("--save " + line.saveFile + ": " + problem);
      settings.saveFile.clear();
    }
    settings.CheckPaths(line.settingsFile);
  } catch (const std::exception& error) {
    std::cerr << "stagestrike: " << error.what() << "\n";
    return 2;
  }
  return 0;
}

int RunDemo(CommandLine& line) {
  if (!ParseLevelRange(line.demoLevels, line.demoOptions)) {
    std::cerr << "stagestrike demo: --levels takes A-B (or A) with 1 <= A <= B <= "
              << game::kLevelCount << ", not '" << line.demoLevels << "'\n";
    return 2;
  }
  const std::string& dataDir = line.dataDir;
  if (std::error_code ignored; !dataDir.empty() && std::filesystem::exists(dataDir, ignored) &&
                               !std::filesystem::is_directory(dataDir, ignored)) {
    std::cerr << "stagestrike demo: --data-dir takes a folder; " << dataDir << " is not one\n";
    return 2;
  }
  line.demoOptions.settings = line.settingsFile;
  line.demoOptions.dataDir = dataDir;
  line.demoOptions.levelsDir = line.levelsDir;
  line.demoOptions.liveLine = StdoutIsATerminal();
  game::GameDemo game(line.demoOptions, std::cout);
  return game.Run();
}

// Without a subcommand: the boot check.
int RunBoot(const CommandLine& line) {
  game::Settings settings = game::Settings::Load(line.settingsFile);
  if (!line.saveFile.empty()) settings.saveFile = line.saveFile;
  if (!line.levelsDir.empty()) settings.levelsDir = line.levelsDir;
  auto console = std::make_shared<engine::ConsoleLogSink>(
      stdout, line.quiet ? engine::LogLevel::Error : engine::LogLevel::Info);
  engine::Log::addSink(console);
  std::cout << "settings: " << line.settingsFile << "\n";
  int errors = 0;
  bool won = true;
  {
    game::HeadlessRunner runner(std::move(settings));
    runner.RunHeadless(line.frames, std::cout);
    if (!line.noPlay) won = runner.PlayFirstLevel(120.0, std::cout);
    errors = runner.errorCount();
  }
  engine::Log::removeSink(console);
  return errors == 0 && won ? 0 : 1;
}

// The command asked for, once its input has been checked.
int RunCommand(CommandLine& line) {
  try {
    if (line.run->parsed()) {
      return RunScenario(line.scenarioFile, line.settingsFile, line.levelsDir, line.quiet);
    }
    if (line.play->parsed()) {
      return client::PlayCommand::Run({.settingsFile = line.settingsFile,
                                       .saveFile = line.saveFile,
                                       .levelsDir = line.levelsDir,
                                       .scriptFile = line.playScript,
                                       .screenshotDir = line.screenshotDir,
                                       .width = line.playWidth,
                                       .height = line.playHeight,
                                       .view = line.playView,
                                       .quiet = line.quiet},
                                      std::cout);
    }
    if (line.monkey->parsed()) {
      line.monkeyOptions.settingsFile = line.settingsFile;
      line.monkeyOptions.outDir = line.monkeyOut;
      line.monkeyOptions.levelsDir = line.levelsDir;
      line.monkeyOptions.liveLine = StdoutIsATerminal();
      return game::Monkey(line.monkeyOptions).Run(std::cout);
    }
    if (line.balance->parsed()) {
      return RunBalance(line.balanceOptions, line.balanceSeeds, line.balanceLevels,
                        line.settingsFile, line.levelsDir);
    }
    if (line.demo->parsed()) return RunDemo(line);
    return RunBoot(line);
  } catch (const std::exception& error) {
    std::cerr << "stagestrike: " << error.what() << "\n";
    return 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Stage Strike: a third-person shooter in " + InWords(game::kLevelCount) + " levels"};
  CommandLine line;
  AddBootAndRun(cli, line);
  AddDemo(cli, line);
  AddPlay(cli, line);
  AddMonkey(cli, line);
  AddBalance(cli, line);
  cli.require_subcommand(0, 1);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const std::vector<std::string> left = cli.remaining();
    if (dynamic_cast<const CLI::ExtrasError*>(&error) && cli.get_subcommands().empty() &&
        !left.empty() && !left.front().starts_with('-')) {
      return UnknownCommand(cli, left.front());
    }
    // Help asked for is a success; any other usage error is bad usage.
    return cli.exit(error) == 0 ? 0 : 2;
  }
  // For the scripts and the build, which take every level: no settings needed.
  if (line.levelCount) {
    std::cout << game::kLevelCount << "\n";
    return 0;
  }
  if (const int bad = CheckInput(line); bad != 0) return bad;
  return RunCommand(line);
}
