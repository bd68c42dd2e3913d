// One game per world: a `WorldLocal` has a value per engine, reached from the
// engine's own thread; an engine's log hears its own thread and the threads
// it lends its log to; and an engine belongs to the thread that made it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <barrier>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/WorldLocal.h"
#include "platform/engine/WorldLog.h"
#include "platform/engine/WorldState.h"

namespace {

using ::testing::ElementsAre;

engine::WorldLocal<int> score{7};

// Runs `work` on a thread of its own and waits for it.
template <typename Work>
void OnAnotherThread(Work work) {
  std::thread thread(work);
  thread.join();
}

// The message of the logic error `work` raises on a thread of its own.
template <typename Work>
std::string ErrorOnAnotherThread(Work work) {
  std::string error;
  OnAnotherThread([&] {
    try {
      work();
    } catch (const std::logic_error& e) {
      error = e.what();
    }
  });
  return error;
}

TEST(WorldLocalTest, EachEngineHasItsOwnValueFromTheFirstValueOn) {
  std::barrier together(2);
  int seen[2] = {0, 0};
  const auto game = [&](int index) {
    engine::Engine host;
    score = 100 + index;
    together.arrive_and_wait();  // both have written before either reads
    seen[index] = score;
  };
  std::thread one(game, 0);
  std::thread two(game, 1);
  one.join();
  two.join();
  EXPECT_EQ(seen[0], 100);
  EXPECT_EQ(seen[1], 101);

  engine::Engine fresh;
  EXPECT_EQ(score.get(), 7) << "a new engine starts from the first value";
}

TEST(WorldLocalTest, AThreadWithoutAnEngineGetsAClearError) {
  EXPECT_EQ(ErrorOnAnotherThread([] { score.get(); }), "no engine is running on this thread");
  EXPECT_FALSE(engine::Engine::hasCurrent());
}

TEST(WorldLocalTest, AnEngineBelongsToTheThreadThatMadeIt) {
  engine::Engine host;
  std::string error;
  try {
    engine::Engine second;
  } catch (const std::logic_error& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "an engine is already running on this thread");
  EXPECT_EQ(&engine::Engine::current(), &host);
  EXPECT_EQ(ErrorOnAnotherThread([&] { host.tick(); }),
            "an engine runs its frames on the thread that made it");
  host.tick();
}

// Notes in `order` when it goes, and reads the world's score on the way.
struct Going {
  std::shared_ptr<std::vector<std::string>> order;
  std::string name;
  ~Going() {
    if (order) order->push_back(name);
  }
};

engine::WorldLocal<Going> firstMade;
engine::WorldLocal<Going> secondMade;

class ReadsTheScoreWhenDestroyed final : public engine::Component {
 public:
  explicit ReadsTheScoreWhenDestroyed(std::shared_ptr<std::vector<std::string>> order)
      : order_(std::move(order)) {}
  void onDestroyed() override { order_->push_back("component, score " + std::to_string(score)); }

 private:
  std::shared_ptr<std::vector<std::string>> order_;
};

TEST(WorldLocalTest, ValuesGoAfterTheObjectsNewestFirst) {
  auto order = std::make_shared<std::vector<std::string>>();
  {
    engine::Engine host;
    firstMade->order = order;
    firstMade->name = "first";
    secondMade->order = order;
    secondMade->name = "second";
    score = 3;
    host.createObject("Reader")->addComponent<ReadsTheScoreWhenDestroyed>(order);
    EXPECT_EQ(host.world().size(), 3u);
  }
  EXPECT_THAT(*order, ElementsAre("component, score 3", "second", "first"));
}

// Keeps the messages it is given.
std::shared_ptr<engine::CaptureLogSink> Listen(engine::Engine& host) {
  auto sink = std::make_shared<engine::CaptureLogSink>();
  host.log().addSink(sink);
  return sink;
}

TEST(WorldLogTest, AGamesLogHearsItsThreadAndTheThreadsItLendsItsLogTo) {
  std::barrier together(2);
  std::vector<std::string> heard[2];
  const auto game = [&](int index) {
    engine::Engine host;
    const auto sink = Listen(host);
    const std::string name = "game " + std::to_string(index);
    engine::Log::info(name);
    // An SDK's thread of this game, and a thread of nobody's.
    OnAnotherThread([log = engine::WorldLog::boundShared(), name] {
      const engine::WorldLog::Binding binding(log);
      engine::Log::info(name + "'s SDK");
    });
    OnAnotherThread([name] { engine::Log::info(name + "'s stranger"); });
    together.arrive_and_wait();  // both have logged before either stops listening
    heard[index] = sink->messages();
  };
  auto everything = std::make_shared<engine::CaptureLogSink>();
  engine::Log::addSink(everything);
  std::thread one(game, 0);
  std::thread two(game, 1);
  one.join();
  two.join();
  engine::Log::removeSink(everything);

  EXPECT_THAT(heard[0], ElementsAre("game 0", "game 0's SDK"));
  EXPECT_THAT(heard[1], ElementsAre("game 1", "game 1's SDK"));
  EXPECT_EQ(everything->count("game 0's stranger"), 1u) << "the process's sinks hear every line";
  EXPECT_EQ(everything->messages().size(), 6u);
  EXPECT_EQ(engine::WorldLog::bound(), nullptr);
}

}  // namespace
