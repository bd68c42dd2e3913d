// A write that has returned must survive the process being killed at any
// moment: a child process writes until it is SIGKILLed, then the parent
// reopens the file and looks for every write the child reported as done.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "StoreFileTest.h"
#include "platform/storage/SqliteIntStore.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SqliteIntStore;
using Clock = std::chrono::steady_clock;

// Forty kills by default; STAGESTRIKE_KILL_ROUNDS=N runs N instead (a
// thousand for a thorough run).
int killRounds() {
  const char* text = std::getenv("STAGESTRIKE_KILL_ROUNDS");
  if (text == nullptr || *text == '\0') return 40;
  const int rounds = std::atoi(text);
  return rounds > 0 ? rounds : 40;
}
constexpr int kMaxDelayMicroseconds = 50'000;

std::string indexKey(std::int32_t i) {
  return fmt::format("k{}", i);
}

constexpr std::int32_t kOpened = -1;

// The child: opens the store and reports kOpened, then for i = 0, 1, ...
// writes k<i> = i and count = i + 1 and reports i. Never returns and never
// touches gtest.
[[noreturn]] void writeUntilKilled(const fs::path& path, int reportFd) {
  const auto report = [reportFd](std::int32_t i) {
    if (::write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
  };
  try {
    engine::Log::clearSinks();
    SqliteIntStore store(path);
    if (!store.isDurable()) _exit(3);
    report(kOpened);
    for (std::int32_t i = 0; i < 10'000'000; ++i) {
      store.setInt(indexKey(i), i);
      store.setInt("count", i + 1);
      report(i);
    }
  } catch (...) {
    _exit(5);
  }
  _exit(0);
}

// What the parent has heard from the child so far.
class Reports {
 public:
  explicit Reports(int fd) : fd_(fd) {}

  // Waits for one read of the pipe, at most `timeout`; false at its end or
  // when nothing came in time.
  bool readFor(std::chrono::milliseconds timeout) {
    pollfd waiting{fd_, POLLIN, 0};
    int ready;
    while ((ready = ::poll(&waiting, 1, static_cast<int>(timeout.count()))) < 0 && errno == EINTR) {
    }
    if (ready <= 0) return false;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fd_, buffer, sizeof buffer)) < 0 && errno == EINTR) {
    }
    if (got <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(got));
    std::size_t used = 0;
    for (; pending_.size() - used >= sizeof(std::int32_t); used += sizeof(std::int32_t)) {
      std::int32_t index = 0;
      std::memcpy(&index, pending_.data() + used, sizeof index);
      indices_.push_back(index);
    }
    pending_.erase(0, used);
    return true;
  }
  void readUntil(Clock::time_point deadline) {
    for (;;) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0 || !readFor(left)) return;
    }
  }
  void readToTheEnd() {
    while (readFor(std::chrono::milliseconds(5'000))) {
    }
  }

  const std::vector<std::int32_t>& indices() const { return indices_; }
  bool cutShort() const { return !pending_.empty(); }

 private:
  int fd_;
  std::string pending_;
  std::vector<std::int32_t> indices_;
};

enum class KillTimer { FromFork, FromOpen };

struct Round {
  std::vector<std::int32_t> reports;
  int status = 0;
};

// Starts the writer, kills it `delay` after the fork or after its store is
// open, and collects what it reported.
Round killWriterAfter(const fs::path& path, KillTimer timer, std::chrono::microseconds delay) {
  Round round;
  int fds[2];
  if (::pipe(fds) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return round;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    writeUntilKilled(path, fds[1]);
  }
  ::close(fds[1]);
  if (child < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    ::close(fds[0]);
    return round;
  }
  Reports reports(fds[0]);
  Clock::time_point start = Clock::now();
  if (timer == KillTimer::FromOpen) {
    const Clock::time_point giveUp = start + std::chrono::seconds(10);
    while (reports.indices().empty() && Clock::now() < giveUp &&
           reports.readFor(std::chrono::milliseconds(100))) {
    }
    start = Clock::now();
  }
  reports.readUntil(start + delay);
  ::kill(child, SIGKILL);
  while (::waitpid(child, &round.status, 0) < 0 && errno == EINTR) {
  }
  reports.readToTheEnd();  // what was still in the pipe
  ::close(fds[0]);
  EXPECT_FALSE(reports.cutShort()) << "a report was cut in half";
  round.reports = reports.indices();
  return round;
}

using SqliteIntStoreDurabilityTest = StoreFileTest;

TEST_F(SqliteIntStoreDurabilityTest, EveryReportedWriteSurvivesAKillAtARandomMoment) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(fmt::format("seed {}", seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delays(1'000, kMaxDelayMicroseconds);

  const int rounds = killRounds();
  int roundsKilledMidWrite = 0;
  int reportedWrites = 0;
  for (int r = 0; r < rounds; ++r) {
    const fs::path path = file(fmt::format("round-{}.db", r));
    const std::chrono::microseconds delay(delays(random));
    SCOPED_TRACE(fmt::format("round {}, killed after {} us", r, delay.count()));

    // Odd rounds may kill the writer while it is still creating the file.
    const KillTimer timer = r % 2 == 0 ? KillTimer::FromOpen : KillTimer::FromFork;
    const Round round = killWriterAfter(path, timer, delay);
    ASSERT_TRUE(WIFSIGNALED(round.status) && WTERMSIG(round.status) == SIGKILL)
        << "the writer stopped by itself, status " << round.status;
    // kOpened, then 0, 1, 2, ... in order.
    for (std::size_t i = 0; i < round.reports.size(); ++i) {
      ASSERT_EQ(round.reports[i], static_cast<std::int32_t>(i) - 1) << "report " << i;
    }
    const auto reported = static_cast<std::int32_t>(round.reports.size()) - 1;  // writes
    if (reported > 0) ++roundsKilledMidWrite;
    if (reported > 0) reportedWrites += reported;

    if (!fs::exists(path)) {
      ASSERT_LE(reported, 0) << "writes were reported but there is no file";
      continue;
    }
    ASSERT_EQ(query(path, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});

    log().clear();
    SqliteIntStore store(path);
    EXPECT_TRUE(store.isDurable());
    EXPECT_EQ(log().messages(LogLevel::Error), std::vector<std::string>{});
    // The writes form an unbroken run k0..k<n-1>, holding every reported one.
    std::int32_t persisted = 0;
    while (store.hasKey(indexKey(persisted))) {
      ASSERT_EQ(store.getInt(indexKey(persisted), -1), persisted);
      ++persisted;
    }
    EXPECT_GE(persisted, reported);
    // count follows k<n-1> (it may not have been written yet) and nothing else exists.
    const std::int32_t count = store.getInt("count", 0);
    EXPECT_TRUE(count == persisted || count == persisted - 1)
        << "count " << count << " with " << persisted << " keys";
    const std::int32_t rows = persisted + (store.hasKey("count") ? 1 : 0);
    EXPECT_EQ(query(path, "SELECT count(*) FROM int_values"),
              std::vector<std::string>{std::to_string(rows)});
  }
  // Enough kills must land while writes are going on, or the test proves little.
  EXPECT_GE(roundsKilledMidWrite, rounds / 4);
  if (!HasFailure()) {
    std::printf("%d kills, %d of them mid-write: all %d reported writes found again\n", rounds,
                roundsKilledMidWrite, reportedWrites);
  }
}

}  // namespace
