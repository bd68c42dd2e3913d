// `stagestrike balance`: the headless bot fights each chosen level once per
// seed, each fight on a fresh save in a game of its own, up to `jobs` at a
// time, each game on a thread of its own in this process (`PlayOne`: every
// game keeps its state in its own engine, so the fights see nothing of each
// other). The command gathers the fights, shows a progress line meanwhile,
// and writes the report (BalanceReport) as balance.txt, balance.csv,
// balance.html and one balance-levelNN.svg chart per level into the output
// folder, and prints the table.
//
// The fights are exact (the simulated clock), and the report is put
// together by level and seed whatever order the fights finish in: the same
// seeds and levels give the same files, with any number of jobs. `Run` on
// the main thread only; `PlayOne` on any thread that runs no other game.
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
  bool liveLine = false;             // rewrite one progress line in place (a terminal)
  double levelSecondsLimit = 300.0;  // level time before a fight counts as lost
};

class BalanceCommand {
 public:
  BalanceCommand(BalanceOptions options, std::ostream& out);

  // Fights every level and seed and writes the report; 0 when every fight
  // reported, 1 when a fight failed (its error is printed).
  int Run();

  // One fight on the calling thread: `level` on a fresh save in a new
  // temporary folder, the engine seeded with `seed`, starting from the
  // settings file.
  static BalanceReport::Run PlayOne(Levels level, std::uint32_t seed,
                                    const std::filesystem::path& settings, double levelSecondsLimit,
                                    const std::filesystem::path& levelsDir = {});

  // "A-B" or "A" with least <= A <= B <= most; none otherwise.
  static std::optional<std::pair<long long, long long>> ParseRange(const std::string& text,
                                                                   long long least, long long most);

 private:
  struct Fought;

  // Every fight, `jobs` at a time on threads of their own, with the progress
  // line as each ends.
  Fought FightAll(int jobs);
  // The report of the fights, measured against the star times of the level
  // files they played.
  BalanceReport Report(const Fought& fought, const std::string& seeds) const;
  // The report's files in `outDir`, then the table on the output.
  void WriteReport(const BalanceReport& report, const std::filesystem::path& outDir);

  BalanceOptions options_;
  std::ostream& out_;
};

}  // namespace game
