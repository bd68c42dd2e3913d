// Work handed from other threads to the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace {

using engine::MainThreadDispatcher;
using Work = MainThreadDispatcher::Work;

// Hands the work straight on with no guard, so an exception thrown by a piece would travel out
// through runPending.
const auto kRunDirectly = [](const Work& work) { work(); };

TEST(MainThreadDispatcherTest, WorkFromManyThreadsRunsOnceEachOnTheCallingThreadInPostOrder) {
  constexpr int kThreads = 4;
  constexpr int kItemsPerThread = 1000;
  // Shared because every poster thread captures its own copy of the pointer, next to the
  // references to this test's locals.
  auto dispatcher = std::make_shared<MainThreadDispatcher>();
  const std::thread::id mainThread = std::this_thread::get_id();

  // Touched only by the posted work: any run off the main thread is a race.
  std::vector<std::vector<int>> ranPerThread(kThreads);
  int offMainThread = 0;

  // A starting gate: the posters and the main thread spin until all four have arrived, so that the
  // posts compete with each other and with runPending instead of coming one thread after another.
  std::atomic<int> ready{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    // t is copied because the loop moves on while the thread starts. The locals taken by reference
    // stay valid because the threads are joined, and the queue emptied, before the test ends.
    posters.emplace_back([&, t, dispatcher] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      for (int i = 0; i < kItemsPerThread; ++i) {
        // t and i are copied again: the piece runs later on the main thread, when the poster's
        // loop has moved on or ended.
        dispatcher->post([&, t, i] {
          if (std::this_thread::get_id() != mainThread) ++offMainThread;
          // The outer vector got its full size up front, so a push changes just one thread's list,
          // and that list records the order in which this thread's items ran.
          ranPerThread[t].push_back(i);
        });
      }
    });
  }

  std::size_t ran = 0;
  while (ready.load() < kThreads) std::this_thread::yield();
  // The loop waits for 4 * 1000 = 4000 pieces by adding up what runPending returns. A lost piece
  // would therefore show as a test that hangs, not as a failed expectation.
  while (ran < static_cast<std::size_t>(kThreads * kItemsPerThread)) {
    ran += dispatcher->runPending(kRunDirectly);  // runs while the posters still post
  }
  for (std::thread& poster : posters) poster.join();

  EXPECT_EQ(ran, static_cast<std::size_t>(kThreads * kItemsPerThread));
  // With the posters joined nothing new can arrive, so zero means the queue is really empty.
  EXPECT_EQ(dispatcher->runPending(kRunDirectly), 0u);
  EXPECT_EQ(offMainThread, 0);
  // Order is compared per poster, 0 to 999. How the four posters' items interleave is left open,
  // since it depends on thread timing.
  std::vector<int> inOrder(kItemsPerThread);
  for (int i = 0; i < kItemsPerThread; ++i) inOrder[i] = i;
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(ranPerThread[t], inOrder) << "thread " << t;
}

TEST(MainThreadDispatcherTest, WorkPostedWhileRunningWaitsForTheNextCall) {
  MainThreadDispatcher dispatcher;
  std::vector<std::string> ran;
  dispatcher.post([&] {
    ran.push_back("first");
    // Posts while runPending is in the middle of its batch, so post has to be callable from inside
    // a running piece.
    dispatcher.post([&] { ran.push_back("posted by first"); });
  });
  dispatcher.post([&] { ran.push_back("second"); });

  // One call runs what was queued when it began, here two pieces. Work that posts itself again
  // therefore cannot keep a single call, and with it the frame, going for ever.
  EXPECT_EQ(dispatcher.runPending(kRunDirectly), 2u);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(dispatcher.pendingCount(), 1u);

  EXPECT_EQ(dispatcher.runPending(kRunDirectly), 1u);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "posted by first"}));
  EXPECT_EQ(dispatcher.pendingCount(), 0u);
}

TEST(MainThreadDispatcherTest, EveryPieceGoesThroughTheRunner) {
  MainThreadDispatcher dispatcher;
  int pieces = 0;
  int runnerCalls = 0;
  for (int i = 0; i < 3; ++i) dispatcher.post([&] { ++pieces; });
  dispatcher.post([] { throw std::runtime_error("posted work failed"); });
  dispatcher.post([&] { ++pieces; });

  // A runner that guards each piece, as the engine's error boundary does.
  const std::size_t ran = dispatcher.runPending([&](const Work& work) {
    // Counted before the work runs, so the piece that throws is included: five runner calls, but
    // four increments of pieces.
    ++runnerCalls;
    try {
      work();
    } catch (const std::runtime_error&) {
    }
  });

  // The runner swallowed the error, so for runPending the failing piece counts as run like the
  // others: 3 + 1 + 1.
  EXPECT_EQ(ran, 5u);
  EXPECT_EQ(runnerCalls, 5);
  EXPECT_EQ(pieces, 4);
}

TEST(MainThreadDispatcherTest, WorkARunnerDidNotReachStaysQueuedInOrder) {
  MainThreadDispatcher dispatcher;
  std::vector<int> ran;
  for (int i = 0; i < 4; ++i) dispatcher.post([&, i] { ran.push_back(i); });

  EXPECT_THROW(dispatcher.runPending([&](const Work& work) {
    work();
    // Gives up after piece 1 has already run, when the list holds 0 and 1. That piece is used up
    // and must not come back, while 2 and 3 have not been handed out yet.
    if (ran.size() == 2) throw std::runtime_error("runner gave up");
  }),
               std::runtime_error);
  dispatcher.post([&] { ran.push_back(99); });

  // Pieces 2 and 3 kept their place ahead of the later 99, which makes three. Had the throw lost
  // the rest of the batch, this would be 1.
  EXPECT_EQ(dispatcher.runPending(kRunDirectly), 3u);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 99}));
}

TEST(MainThreadDispatcherTest, EmptyWorkIsNotQueued) {
  MainThreadDispatcher dispatcher;
  // Both ways of giving no function are turned away at post, before a runner could try to call
  // them.
  dispatcher.post(nullptr);
  dispatcher.post(Work{});

  EXPECT_EQ(dispatcher.pendingCount(), 0u);
  EXPECT_EQ(dispatcher.runPending(kRunDirectly), 0u);
}

TEST(MainThreadDispatcherTest, QueuedWorkIsDroppedUnrunWithTheDispatcher) {
  auto token = std::make_shared<int>(0);
  {
    MainThreadDispatcher dispatcher;
    // The token is captured by value, so its use count tells how many closures are alive: one for
    // the local, one for the queued piece.
    dispatcher.post([token] { ++*token; });
    EXPECT_EQ(token.use_count(), 2);
  }
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_EQ(*token, 0);
}

TEST(MainThreadDispatcherTest, TheEngineClosesItsDispatcherAndBreaksACircleThroughQueuedWork) {
  // A poster that holds the dispatcher and is held by the work it posted,
  // as an SDK callback proxy is: only closing the dispatcher frees both.
  struct Poster {
    // One half of the circle: the poster owns the dispatcher, whose queue owns the work, which
    // owns the poster.
    std::shared_ptr<MainThreadDispatcher> dispatcher;
  };
  std::weak_ptr<Poster> watch;
  std::weak_ptr<MainThreadDispatcher> watchDispatcher;
  {
    // The engine is never ticked, so the queued piece is still waiting when the engine goes out of
    // scope. The weak pointers are declared outside to look at what is left afterwards.
    engine::Engine host;
    auto poster = std::make_shared<Poster>(Poster{host.sharedDispatcher()});
    // The body does nothing; what matters is the captured pointer, which closes the circle.
    poster->dispatcher->post([poster] { (void)poster; });
    watch = poster;
    watchDispatcher = host.sharedDispatcher();
  }
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(watchDispatcher.expired());
}

TEST(MainThreadDispatcherTest, WorkPostedAfterClosingIsDroppedAtOnce) {
  auto token = std::make_shared<int>(0);
  MainThreadDispatcher dispatcher;
  dispatcher.post([token] { ++*token; });
  dispatcher.close();
  EXPECT_TRUE(dispatcher.isClosed());
  dispatcher.post([token] { ++*token; });
  // A count of one covers both pieces: the one already queued was dropped by close, and the one
  // posted later was not kept.
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_EQ(dispatcher.runPending(kRunDirectly), 0u);
  EXPECT_EQ(*token, 0);
}

}  // namespace
