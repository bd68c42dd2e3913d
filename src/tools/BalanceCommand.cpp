#include "tools/BalanceCommand.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "game/Settings.h"
#include "game/content/LevelLayouts.h"
#include "tools/BalanceChart.h"
#include "tools/HeadlessRunner.h"

extern char** environ;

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

// One fight's process: started, read from until its output ends, reaped.
struct Fight {
  Levels level = Levels::Level1;
  std::uint32_t seed = 1;
  pid_t pid = -1;
  int output = -1;  // read end of its standard output and error
  std::string text;
};

Fight Start(const BalanceOptions& options, Levels level, std::uint32_t seed, int levelNumber) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  const std::string executable = options.executable.string();
  const std::string settings = options.settings.string();
  const std::string oneRun = std::to_string(levelNumber) + ":" + std::to_string(seed);
  std::vector<std::string> args = {executable, "--settings", settings};
  if (!options.levelsDir.empty()) {
    args.push_back("--levels-dir");
    args.push_back(options.levelsDir.string());
  }
  for (const char* arg : {"balance", "--one-run"}) args.emplace_back(arg);
  args.push_back(oneRun);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  Fight fight;
  fight.level = level;
  fight.seed = seed;
  const int failed =
      posix_spawn(&fight.pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (failed != 0) {
    close(pipeEnds[0]);
    throw std::runtime_error("cannot start " + executable + ": " + std::strerror(failed));
  }
  fight.output = pipeEnds[0];
  return fight;
}

}  // namespace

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

std::optional<std::pair<Levels, std::uint32_t>> BalanceCommand::ParseOneRun(
    const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return {};
  const std::optional<long long> level = WholeNumber(std::string_view(text).substr(0, colon));
  const std::optional<long long> seed = WholeNumber(std::string_view(text).substr(colon + 1));
  if (!level || !seed || *level < 1 || *level > static_cast<long long>(kLevelCount) || *seed < 0 ||
      *seed > 0xffffffffLL)
    return {};
  return std::make_pair(kAllLevels[static_cast<std::size_t>(*level - 1)],
                        static_cast<std::uint32_t>(*seed));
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

int BalanceCommand::Run() {
  const int jobs = options_.jobs > 0
                       ? options_.jobs
                       : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  const std::filesystem::path outDir =
      options_.outDir.empty() ? NewTempFolder("stagestrike-balance") : options_.outDir;
  std::filesystem::create_directories(outDir);

  std::vector<Fight> waiting;
  for (int number = options_.firstLevel; number <= options_.lastLevel; ++number) {
    for (std::uint64_t seed = options_.firstSeed; seed <= options_.lastSeed; ++seed) {
      Fight fight;
      fight.level = kAllLevels[static_cast<std::size_t>(number - 1)];
      fight.seed = static_cast<std::uint32_t>(seed);
      waiting.push_back(fight);
    }
  }
  const std::size_t total = waiting.size();
  const std::string seeds =
      options_.firstSeed == options_.lastSeed
          ? std::to_string(options_.firstSeed)
          : std::to_string(options_.firstSeed) + "-" + std::to_string(options_.lastSeed);
  out_ << "balance: levels " << options_.firstLevel << "-" << options_.lastLevel << ", seeds "
       << seeds << ": " << total << " fight(s), " << jobs << " at a time; report in "
       << outDir.string() << "\n"
       << std::flush;

  const auto started = std::chrono::steady_clock::now();
  std::map<std::pair<int, std::uint32_t>, BalanceReport::Run> runs;
  std::vector<std::string> failures;
  std::vector<Fight> running;
  std::size_t next = 0;
  std::size_t done = 0;
  std::size_t lastTenth = 0;
  const auto progress = [&](const Fight& fight) {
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
  };

  while (done < total) {
    while (running.size() < static_cast<std::size_t>(jobs) && next < total) {
      const Fight& fight = waiting[next++];
      const int number = fight.level < Levels::None ? static_cast<int>(fight.level) + 1
                                                    : static_cast<int>(fight.level);
      running.push_back(Start(options_, fight.level, fight.seed, number));
    }
    std::vector<pollfd> watched;
    for (const Fight& fight : running) watched.push_back({fight.output, POLLIN, 0});
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("cannot wait for the fights: ") + std::strerror(errno));
    }
    for (std::size_t i = running.size(); i-- > 0;) {
      if (watched[i].revents == 0) continue;
      Fight& fight = running[i];
      char buffer[4096];
      const ssize_t got = read(fight.output, buffer, sizeof buffer);
      if (got > 0) {
        fight.text.append(buffer, static_cast<std::size_t>(got));
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      close(fight.output);
      int status = 0;
      waitpid(fight.pid, &status, 0);
      const std::string name = LevelName(fight.level) + " seed " + std::to_string(fight.seed);
      bool reported = false;
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        std::istringstream lines(fight.text);
        for (std::string line; std::getline(lines, line);) {
          if (!line.starts_with("{")) continue;
          try {
            const BalanceReport::Run run = BalanceReport::FromLine(line);
            if (run.level == fight.level && run.seed == fight.seed) {
              runs[{static_cast<int>(run.level), run.seed}] = run;
              reported = true;
            }
          } catch (const std::exception&) {
            // Not the fight's line: reported stays false and the text is shown.
          }
        }
      }
      if (!reported) failures.push_back(name + " did not report:\n" + fight.text);
      ++done;
      progress(fight);
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (options_.liveLine) out_ << "\r\033[K";
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  out_ << "balance: " << total << " fight(s) in " << std::fixed << std::setprecision(1) << seconds
       << " s\n";
  out_.unsetf(std::ios::floatfield);
  for (const std::string& failure : failures) out_ << "balance: " << failure << "\n";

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
    std::vector<BalanceReport::Run> fought;
    for (const auto& [key, run] : runs) {
      if (key.first == static_cast<int>(level)) fought.push_back(run);
    }
    levels.push_back(BalanceReport::Summarise(level, {layout.threeStarsTime, layout.twoStarsTime},
                                              std::move(fought)));
  }
  const BalanceReport report(std::move(levels), seeds);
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
  return failures.empty() ? 0 : 1;
}

}  // namespace game
