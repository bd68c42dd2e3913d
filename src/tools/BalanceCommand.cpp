#include "tools/BalanceCommand.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <iomanip>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "game/Settings.h"
#include "game/content/LevelLayouts.h"
#include "tools/BalanceChart.h"
#include "tools/HeadlessRunner.h"

namespace game {

namespace {
// A whole number filling all of `text`.
std::optional<long long> WholeNumber(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

std::filesystem::path NewTempFolder(const char* name) {
  std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    throw std::runtime_error(std::string("cannot make a temporary folder: ") +
                             std::strerror(errno));
  }
  return pattern;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

std::string LevelFileName(Levels level, const char* prefix, const char* extension) {
  const int number = static_cast<int>(level) < static_cast<int>(Levels::None)
                         ? static_cast<int>(level) + 1
                         : static_cast<int>(level);
  std::ostringstream name;
  name << prefix << std::setw(2) << std::setfill('0') << number << extension;
  return name.str();
}

// One fight to fight, and how it went once fought: its run, or why it has
// none.
struct Fight {
  Levels level = Levels::Level1;
  std::uint32_t seed = 1;
  std::optional<BalanceReport::Run> run;
  std::string failure;
};

std::string FightName(const Fight& fight) {
  return LevelName(fight.level) + " seed " + std::to_string(fight.seed);
}

// Every chosen level once per seed, level by level.
std::vector<Fight> ChosenFights(const BalanceOptions& options) {
  std::vector<Fight> fights;
  for (int number = options.firstLevel; number <= options.lastLevel; ++number) {
    for (std::uint64_t seed = options.firstSeed; seed <= options.lastSeed; ++seed) {
      Fight fight;
      fight.level = kAllLevels[static_cast<std::size_t>(number - 1)];
      fight.seed = static_cast<std::uint32_t>(seed);
      fights.push_back(fight);
    }
  }
  return fights;
}

// Fights `fight` on the calling thread, in a game of its own. A fight that
// throws has no run; the error says why.
void FightOne(Fight& fight, const BalanceOptions& options) {
  try {
    fight.run = BalanceCommand::PlayOne(fight.level, fight.seed, options.settings,
                                        options.levelSecondsLimit, options.levelsDir);
  } catch (const std::exception& error) {
    fight.failure = FightName(fight) + " did not report:\n" + error.what() + "\n";
  }
}

// Fights every fight, `jobs` at a time, each on a thread of its own; calls
// `ended` on the calling thread for each fight as it ends, in the order they
// end.
template <typename Ended>
void FightOnThreads(std::vector<Fight>& fights, int jobs, const BalanceOptions& options,
                    Ended ended) {
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: one fight after another.
  (void)jobs;
  for (Fight& fight : fights) {
    FightOne(fight, options);
    ended(fight);
  }
#else
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0;
  std::deque<std::size_t> finished;
  const auto work = [&] {
    for (;;) {
      std::size_t index = 0;
      {
        const std::lock_guard lock(mutex);
        if (next == fights.size()) return;
        index = next++;
      }
      FightOne(fights[index], options);
      {
        const std::lock_guard lock(mutex);
        finished.push_back(index);
      }
      changed.notify_one();
    }
  };
  // Joined on the way out, however it is left (as a std::jthread would be).
  struct Threads {
    std::vector<std::thread> running;
    ~Threads() {
      for (std::thread& thread : running) thread.join();
    }
  } threads;
  const std::size_t count = std::min(fights.size(), static_cast<std::size_t>(std::max(1, jobs)));
  for (std::size_t i = 0; i < count; ++i) threads.running.emplace_back(work);
  for (std::size_t done = 0; done < fights.size(); ++done) {
    std::size_t index = 0;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return !finished.empty(); });
      index = finished.front();
      finished.pop_front();
    }
    ended(fights[index]);
  }
#endif
}

}  // namespace

// The fights' runs by level and seed, and the fights that did not report,
// in the order of the fights.
struct BalanceCommand::Fought {
  std::map<std::pair<int, std::uint32_t>, BalanceReport::Run> runs;
  std::vector<std::string> failures;
};

BalanceCommand::BalanceCommand(BalanceOptions options, std::ostream& out)
    : options_(std::move(options)), out_(out) {}

std::optional<std::pair<long long, long long>> BalanceCommand::ParseRange(const std::string& text,
                                                                          long long least,
                                                                          long long most) {
  const std::size_t dash = text.find('-');
  const std::optional<long long> first = WholeNumber(std::string_view(text).substr(0, dash));
  const std::optional<long long> last =
      dash == std::string::npos ? first : WholeNumber(std::string_view(text).substr(dash + 1));
  if (!first || !last || *first < least || *last > most || *first > *last) return {};
  return std::make_pair(*first, *last);
}

BalanceReport::Run BalanceCommand::PlayOne(Levels level, std::uint32_t seed,
                                           const std::filesystem::path& settingsFile,
                                           double levelSecondsLimit,
                                           const std::filesystem::path& levelsDir) {
  const std::filesystem::path folder = NewTempFolder("stagestrike-balance-run");
  BalanceReport::Run run;
  run.level = level;
  run.seed = seed;
  try {
    Settings settings = settingsFile.empty() ? Settings{} : Settings::Load(settingsFile);
    settings.saveFile = folder / "player.db";
    settings.eventLog = folder / "events.jsonl";
    settings.logFile.clear();
    settings.engine.randomSeed = seed;
    if (!levelsDir.empty()) settings.levelsDir = levelsDir;
    // The fight does not wait for an ad: the SDK is ready at once.
    settings.ads.initDelaySeconds = 0.0;
    settings.ads.loadLatencySeconds = 0.0;
    std::ostringstream said;  // the runner's account of the fight; the line says enough
    {
      HeadlessRunner runner(std::move(settings));
      runner.RunHeadless(2, said);
      const HeadlessRunner::LevelRun fight = runner.PlayLevel(level, levelSecondsLimit, said);
      run.won = fight.won;
      run.died = !fight.won && fight.playerHealth <= 0.0f;
      run.clearSeconds = fight.clearSeconds;
      run.playerHealth = fight.playerHealth;
      run.enemiesLeft = fight.enemiesLeft;
      run.errorsLogged = runner.errorCount();
    }
  } catch (...) {
    std::filesystem::remove_all(folder);
    throw;
  }
  std::filesystem::remove_all(folder);
  return run;
}

BalanceCommand::Fought BalanceCommand::FightAll(int jobs) {
  std::vector<Fight> fights = ChosenFights(options_);
  const std::size_t total = fights.size();
  const auto started = std::chrono::steady_clock::now();
  std::size_t done = 0;
  std::size_t lastTenth = 0;
  FightOnThreads(fights, jobs, options_, [&](const Fight& fight) {
    ++done;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::ostringstream line;
    line << "balance: " << done << "/" << total << " fights done (last " << LevelName(fight.level)
         << " seed " << fight.seed << "), " << std::fixed << std::setprecision(1) << seconds
         << " s";
    if (options_.liveLine) {
      out_ << "\r\033[K" << line.str() << std::flush;
    } else if (const std::size_t tenth = done * 10 / total; tenth > lastTenth) {
      lastTenth = tenth;
      out_ << line.str() << "\n" << std::flush;
    }
  });
  if (options_.liveLine) out_ << "\r\033[K";
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  out_ << "balance: " << total << " fight(s) in " << std::fixed << std::setprecision(1) << seconds
       << " s\n";
  out_.unsetf(std::ios::floatfield);
  Fought fought;
  for (const Fight& fight : fights) {
    if (fight.run) {
      fought.runs[{static_cast<int>(fight.run->level), fight.run->seed}] = *fight.run;
    } else {
      fought.failures.push_back(fight.failure);
    }
  }
  return fought;
}

BalanceReport BalanceCommand::Report(const Fought& fought, const std::string& seeds) const {
  // The star times the fights are measured against: those of the files the
  // fights played.
  std::filesystem::path folder = options_.levelsDir;
  if (folder.empty()) {
    folder = (options_.settings.empty() ? Settings{} : Settings::Load(options_.settings))
                 .ResolvedLevelsDir();
  }
  std::vector<BalanceReport::LevelSummary> levels;
  for (int number = options_.firstLevel; number <= options_.lastLevel; ++number) {
    const Levels level = kAllLevels[static_cast<std::size_t>(number - 1)];
    const LevelLayout layout = *LevelLayouts::For(level, folder);
    std::vector<BalanceReport::Run> runs;
    for (const auto& [key, run] : fought.runs) {
      if (key.first == static_cast<int>(level)) runs.push_back(run);
    }
    levels.push_back(BalanceReport::Summarise(level, {layout.threeStarsTime, layout.twoStarsTime},
                                              std::move(runs)));
  }
  return BalanceReport(std::move(levels), seeds);
}

void BalanceCommand::WriteReport(const BalanceReport& report, const std::filesystem::path& outDir) {
  std::ostringstream text;
  report.WriteText(text);
  std::ostringstream csv;
  report.WriteCsv(csv);
  std::ostringstream html;
  report.WriteHtml(html);
  WriteFile(outDir / "balance.txt", text.str());
  WriteFile(outDir / "balance.csv", csv.str());
  WriteFile(outDir / "balance.html", html.str());
  for (const BalanceReport::LevelSummary& level : report.levels()) {
    WriteFile(outDir / LevelFileName(level.level, "balance-level", ".svg"),
              BalanceChart::Svg(level, /*standalone=*/true));
  }
  int errors = 0;
  for (const BalanceReport::LevelSummary& level : report.levels()) errors += level.errorsLogged;
  out_ << text.str();
  if (errors > 0) out_ << "balance: the game logged " << errors << " error(s) in the fights\n";
  out_ << "balance: wrote balance.txt, balance.csv, balance.html and " << report.levels().size()
       << " chart(s) balance-levelNN.svg in " << outDir.string() << "\n";
}

int BalanceCommand::Run() {
  const int jobs = options_.jobs > 0
                       ? options_.jobs
                       : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  const std::filesystem::path outDir =
      options_.outDir.empty() ? NewTempFolder("stagestrike-balance") : options_.outDir;
  std::filesystem::create_directories(outDir);
  const std::size_t total =
      static_cast<std::size_t>(options_.lastLevel - options_.firstLevel + 1) *
      static_cast<std::size_t>(std::uint64_t{options_.lastSeed} - options_.firstSeed + 1);
  const std::string seeds =
      options_.firstSeed == options_.lastSeed
          ? std::to_string(options_.firstSeed)
          : std::to_string(options_.firstSeed) + "-" + std::to_string(options_.lastSeed);
  out_ << "balance: levels " << options_.firstLevel << "-" << options_.lastLevel << ", seeds "
       << seeds << ": " << total << " fight(s), " << jobs << " at a time; report in "
       << outDir.string() << "\n"
       << std::flush;

  const Fought fought = FightAll(jobs);
  for (const std::string& failure : fought.failures) out_ << "balance: " << failure << "\n";
  WriteReport(Report(fought, seeds), outDir);
  return fought.failures.empty() ? 0 : 1;
}

}  // namespace game
