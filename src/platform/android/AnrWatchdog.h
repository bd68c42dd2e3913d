// The app-not-responding watchdog behind the Java side's supervisor. While
// resumed, its own thread keeps one small "ping" posted to the engine's
// main-thread dispatcher; the engine runs posted work at the start of every
// frame, so a responsive main thread answers within a frame. A ping left
// unanswered for `timeoutSeconds` is one stall: one warning
//   "ANRSupervisor: the main thread has not answered for 5.0 s"
// and, once the ping runs, one info line saying how long the stall lasted.
//
// `stop` ends the watching: an outstanding ping no longer counts and nothing
// is logged until `resume` starts afresh. Created idle. The thread sleeps on a
// condition variable, wakes promptly on `stop`, `resume` and destruction, and
// is joined by the destructor. A ping still queued after the watchdog is gone
// does nothing. Every member may be called from any thread.
//
// Main-thread mode (the browser build's, which has no threads): no thread
// and no ping; the watchdog looks at the start of every frame
// (MainThreadTasks), and reaching a frame is the main thread's answer. A
// frame that comes `timeoutSeconds` or more after the last one (while
// watching) is one stall: the warning and the line saying how long it lasted
// both come at that frame's start, since nothing can speak while the main
// thread is silent.
//
// The watchdog reads the time through `now` (the steady clock unless told
// otherwise), on its thread and on the main thread when a ping runs; a test
// gives it a clock of its own, so that how long the main thread stayed
// silent is what the test says, whatever the machine's pace.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/engine/WorkerMode.h"

namespace engine {
class MainThreadDispatcher;
}

namespace javaside {

class AnrWatchdog {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  // A null `now` reads the steady clock; another must be safe to call from
  // any thread.
  using Mode = engine::WorkerMode;

  AnrWatchdog(std::shared_ptr<engine::MainThreadDispatcher> dispatcher, double timeoutSeconds,
              Now now = nullptr, Mode mode = engine::DefaultWorkerMode());
  ~AnrWatchdog();
  AnrWatchdog(const AnrWatchdog&) = delete;
  AnrWatchdog& operator=(const AnrWatchdog&) = delete;

  void resume();
  void stop();
  bool isWatching() const;
  // Stalls reported since construction.
  std::uint64_t stalls() const;
  // How often the thread looks at the outstanding ping.
  Clock::duration checkInterval() const { return interval_; }

 private:
  // What the thread and the pings share; pings hold it weakly.
  struct Shared {
    Now now;
    std::mutex mutex;
    std::condition_variable changed;
    bool quit = false;
    bool watching = false;
    std::uint64_t session = 0;  // a new one on every resume and stop
    std::uint64_t ping = 0;     // the outstanding ping's number, 0 for none
    Clock::time_point pingSent;
    bool answered = false;
    Clock::time_point answeredAt;
    bool stalled = false;
    std::uint64_t stalls = 0;
  };

  void run();
  // Main-thread mode: one look, at the start of a frame (`ping` and
  // `pingSent` then mean the last frame's look).
  void look();
  void postPing(std::uint64_t session, std::uint64_t ping);

  std::shared_ptr<engine::MainThreadDispatcher> dispatcher_;
  const Clock::duration timeout_;
  const Clock::duration interval_;
  std::shared_ptr<Shared> shared_;
  std::uint64_t frameToken_ = 0;  // main-thread mode
  std::thread thread_;
};

}  // namespace javaside
