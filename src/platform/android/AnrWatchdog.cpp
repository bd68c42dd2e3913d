/*
 * Detects a main thread that has gone silent, either from a thread of its own or by timing the
 * gaps between frames. In thread mode `run` posts a ping, the ping marks itself answered on the
 * main thread, and `run` compares the times; in main-thread mode `look` does the whole job. The
 * state sits in `Shared` under its mutex, and `session` tells a ping whether the watching it
 * belongs to still goes on.
 */
#include "platform/android/AnrWatchdog.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/MainThreadTasks.h"
#include "platform/engine/WorldLog.h"

namespace javaside {

namespace {

using Seconds = std::chrono::duration<double>;

// The check interval is a tenth of the timeout, held within these bounds: 5 s gives 500 ms, cut to
// 100 ms, while 0.5 s gives 50 ms.
constexpr auto kLongestInterval = std::chrono::milliseconds(100);
constexpr auto kShortestInterval = std::chrono::milliseconds(1);

std::string StallWarning(double timeoutSeconds) {
  return fmt::format("ANRSupervisor: the main thread has not answered for {:.1f} s",
                     timeoutSeconds);
}

std::string AnsweredAgain(double lastedSeconds) {
  return fmt::format("ANRSupervisor: the main thread answered again after {:.1f} s", lastedSeconds);
}

}  // namespace

AnrWatchdog::AnrWatchdog(std::shared_ptr<engine::MainThreadDispatcher> dispatcher,
                         double timeoutSeconds, Now now, Mode mode)
    : dispatcher_(std::move(dispatcher)),
      timeout_(std::chrono::duration_cast<Clock::duration>(Seconds(timeoutSeconds))),
      interval_(std::clamp<Clock::duration>(timeout_ / 10, kShortestInterval, kLongestInterval)),
      shared_(std::make_shared<Shared>()) {
  shared_->now = now ? std::move(now) : Now([] { return Clock::now(); });
  if (mode == Mode::MainThread) {
    // A nonzero token also marks this mode for the destructor, as `thread_` is never started here
    // and must not be joined.
    frameToken_ = engine::MainThreadTasks::join([this] { look(); });
    return;
  }
  // The thread logs into the log of the game that made the watchdog.
  thread_ = std::thread([this, log = engine::WorldLog::boundShared()] {
    const engine::WorldLog::Binding binding(log);
    run();
  });
}

AnrWatchdog::~AnrWatchdog() {
  if (frameToken_ != 0) {
    engine::MainThreadTasks::leave(frameToken_);
    return;
  }
  {
    std::lock_guard lock(shared_->mutex);
    // Set under the mutex, so the thread cannot test `quit`, miss the change and then sleep
    // through the notification.
    shared_->quit = true;
  }
  shared_->changed.notify_all();
  thread_.join();
}

void AnrWatchdog::resume() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->watching = true;
    // The new session disowns a ping still queued. With `ping` at 0, `run` posts a new one and
    // `look` treats the next frame as its first, so time before `resume` never counts.
    ++shared_->session;
    shared_->ping = 0;
    shared_->stalled = false;
  }
  shared_->changed.notify_all();
}

void AnrWatchdog::stop() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->watching = false;
    ++shared_->session;
    shared_->ping = 0;
    // A stall still open is dropped without its "answered again" line, though `stalls` keeps
    // counting it.
    shared_->stalled = false;
  }
  shared_->changed.notify_all();
}

bool AnrWatchdog::isWatching() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->watching;
}

std::uint64_t AnrWatchdog::stalls() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->stalls;
}

void AnrWatchdog::postPing(std::uint64_t session, std::uint64_t ping) {
  std::weak_ptr<Shared> weak = shared_;
  dispatcher_->post([weak, session, ping] {
    const auto shared = weak.lock();
    if (!shared) return;
    {
      std::lock_guard lock(shared->mutex);
      // After a resume (session 1), a stop (2) and a resume (3), a ping posted in session 1 runs
      // but changes nothing.
      if (shared->session != session || shared->ping != ping) return;  // stopped or restarted
      shared->answered = true;
      shared->answeredAt = shared->now();
    }
    shared->changed.notify_all();
  });
}

void AnrWatchdog::look() {
  Shared& shared = *shared_;
  std::unique_lock lock(shared.mutex);
  if (!shared.watching) return;
  // The main thread answers by reaching this frame: its silence is the time
  // since the last frame's look (the ping it would have answered).
  const Clock::time_point now = shared.now();
  const bool looked = shared.ping != 0;
  const Clock::time_point since = shared.pingSent;
  shared.ping = 1;
  shared.pingSent = now;
  // The first look only starts the measurement. With a 5 s timeout and frames at 10.00, 10.02 and
  // 16.50, the third sees 6.48 s and reports one stall, lasting "6.5 s".
  if (!looked || now - since < timeout_) return;
  ++shared.stalls;
  lock.unlock();
  engine::Log::warning(StallWarning(Seconds(timeout_).count()));
  engine::Log::info(AnsweredAgain(Seconds(now - since).count()));
}

void AnrWatchdog::run() {
  Shared& shared = *shared_;
  std::uint64_t pings = 0;
  std::unique_lock lock(shared.mutex);
  // Logs outside the lock, so a sink never waits on the watchdog.
  const auto say = [&](void (*write)(std::string_view, std::string_view), std::string line) {
    lock.unlock();
    write(line, {});
    lock.lock();
  };
  while (!shared.quit) {
    if (!shared.watching) {
      // Needs no predicate, because the loop tests `quit` and `watching` again after every wakeup.
      shared.changed.wait(lock);
      continue;
    }
    const std::uint64_t session = shared.session;
    if (shared.ping == 0) {
      // `pings` starts at 1 and is not reset by `resume`, so 0 stays free to mean no ping.
      shared.ping = ++pings;
      shared.answered = false;
      const std::uint64_t ping = shared.ping;
      // The ping takes this same mutex on the main thread, so posting with it held could make that
      // thread wait here.
      lock.unlock();
      postPing(session, ping);
      lock.lock();
      // The main thread's silence counts from when the ping waits in its
      // queue: a watchdog held up before posting it blames nobody.
      shared.pingSent = shared.answered ? shared.answeredAt : shared.now();
      continue;
    }
    if (shared.answered) {
      // Copied before the reset, because `say` gives up the lock and the shared state must be
      // settled by then.
      const bool wasStalled = shared.stalled;
      const double lasted = Seconds(shared.answeredAt - shared.pingSent).count();
      shared.stalled = false;
      shared.ping = 0;
      if (wasStalled) {
        say(&engine::Log::info, AnsweredAgain(lasted));
      }
      // One ping per check interval, however fast the frames run.
      shared.changed.wait_for(lock, interval_,
                              [&] { return shared.quit || shared.session != session; });
      continue;
    }
    if (!shared.stalled && shared.now() - shared.pingSent >= timeout_) {
      // Limits each ping to one warning. With a 5 s timeout, a ping sent at 10.0 is reported at
      // the first check from 15.0 on; an answer at 17.5 then logs "7.5 s".
      shared.stalled = true;
      ++shared.stalls;
      say(&engine::Log::warning, StallWarning(Seconds(timeout_).count()));
      continue;
    }
    shared.changed.wait_for(lock, interval_, [&] {
      return shared.quit || shared.session != session || shared.answered;
    });
  }
}

}  // namespace javaside
