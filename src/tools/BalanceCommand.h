// `stagestrike balance`: the headless bot fights each chosen level once per
// seed, each fight on a fresh save in a process of its own, up to `jobs` at
// a time. The command starts this executable again for each fight with the
// hidden option `--one-run LEVEL:SEED`; that process fights the level
// (`PlayOne`) and prints the fight as one JSON line (BalanceReport::ToLine)
// on its standard output. The parent gathers the lines, shows a progress
// line meanwhile, and writes the report (BalanceReport) as balance.txt,
// balance.csv, balance.html and one balance-levelNN.svg chart per level into
// the output folder, and prints the table.
//
// The fights are exact (the simulated clock), and the report is put
// together by level and seed whatever order the processes finish in: the
// same seeds and levels give the same files, with any number of jobs.
// Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>

#include "core/Levels.h"
#include "tools/BalanceReport.h"

namespace game {

struct BalanceOptions {
  std::uint32_t firstSeed = 1;
  std::uint32_t lastSeed = 60;
  int firstLevel = 1;                // 1 … kLevelCount
  int lastLevel = int{kLevelCount};  // firstLevel … kLevelCount
  int jobs = 0;                      // fights at once; 0: one per core
  std::filesystem::path outDir;      // empty: a new folder under the temporary folder
  std::filesystem::path settings;    // the settings every fight starts from
  std::filesystem::path levelsDir;   // the level files; empty: the settings' choice
  std::filesystem::path executable;  // this game's executable, started once per fight
  bool liveLine = false;             // rewrite one progress line in place (a terminal)
  double levelSecondsLimit = 300.0;  // level time before a fight counts as lost
};

class BalanceCommand {
 public:
  BalanceCommand(BalanceOptions options, std::ostream& out);

  // Fights every level and seed and writes the report; 0 when every fight
  // reported, 1 when a process failed (its output is printed).
  int Run();

  // One fight in this process: `level` on a fresh save in a new temporary
  // folder, the engine seeded with `seed`, starting from the settings file.
  static BalanceReport::Run PlayOne(Levels level, std::uint32_t seed,
                                    const std::filesystem::path& settings, double levelSecondsLimit,
                                    const std::filesystem::path& levelsDir = {});

  // "A-B" or "A" with least <= A <= B <= most; none otherwise.
  static std::optional<std::pair<long long, long long>> ParseRange(const std::string& text,
                                                                   long long least, long long most);
  // "LEVEL:SEED" of the hidden per-fight option (level 1 … kLevelCount).
  static std::optional<std::pair<Levels, std::uint32_t>> ParseOneRun(const std::string& text);

 private:
  BalanceOptions options_;
  std::ostream& out_;
};

}  // namespace game
