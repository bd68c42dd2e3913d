// Work that runs on the main thread in place of a thread of its own (the
// browser build has no threads): each participant's function runs once at
// the start of every frame of an engine on this thread, right after the
// simulated clock (if any) has settled and before posted work runs, in the
// order the participants joined. A real-time SDK worker in main-thread mode
// runs its due tasks there.
//
// What a participant throws is logged at error level and the others run.
// The list is the calling thread's own: join, leave and run on the thread
// that runs the frames. A participant may leave (or another join) while the
// list runs; one that left is not called again, one that joined waits for
// the next frame. Not to be called from inside a participant's function:
// `run` itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

class MainThreadTasks {
 public:
  using Work = std::function<void()>;

  static std::uint64_t join(Work work);
  static void leave(std::uint64_t token);
  // Runs every participant's function once; the engine calls it each frame.
  static void run();
  static std::size_t participants();
};

}  // namespace engine
