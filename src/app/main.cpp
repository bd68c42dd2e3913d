// stagestrike: the game's executable.
//
//   stagestrike [--frames N] [--no-play] [--settings FILE] [--save FILE] [--quiet]
//
// Boots the host, runs the start-up sequence and N frames of the menu
// headless, then presses Play and lets the headless bot fight the first
// level to its end, and prints what it did.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/GameRunner.h"
#include "app/Settings.h"
#include "platform/engine/Log.h"

int main(int argc, char** argv) {
  CLI::App cli{"Stage Strike: a third-person shooter in twelve levels"};
  int frames = 60;
  std::string settingsFile = std::string(STAGESTRIKE_ASSETS_DIR) + "/settings.toml";
  std::string saveFile;
  bool quiet = false;
  bool noPlay = false;
  cli.add_option("--frames", frames, "frames to run in the menu after start-up")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--settings", settingsFile, "settings file (TOML)");
  cli.add_option("--save", saveFile, "stored player data file (overrides the settings)");
  cli.add_flag("--quiet", quiet, "leave the game's log out of the output");
  cli.add_flag("--no-play", noPlay, "stay in the menu: do not play the first level");
  CLI11_PARSE(cli, argc, argv);

  try {
    game::Settings settings = game::Settings::Load(settingsFile);
    if (!saveFile.empty()) settings.saveFile = saveFile;
    auto console = std::make_shared<engine::ConsoleLogSink>(
        stdout, quiet ? engine::LogLevel::Error : engine::LogLevel::Info);
    engine::Log::addSink(console);
    std::cout << "settings: " << settingsFile << "\n";
    int errors = 0;
    {
      game::GameRunner runner(std::move(settings));
      runner.RunHeadless(frames, std::cout);
      if (!noPlay) runner.PlayFirstLevel(120.0, std::cout);
      errors = runner.errorCount();
    }
    engine::Log::removeSink(console);
    return errors == 0 ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "stagestrike: " << error.what() << "\n";
    return 2;
  }
}
