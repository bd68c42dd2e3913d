// The ordered callback list with identities, snapshots and connections.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/engine/CallbackList.h"
#include "platform/engine/Engine.h"
#include "support/EngineTest.h"
#include "support/RecycledMemory.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Checks a list of callbacks that are raised in order and recognised by identity, so that an equal
// callback built later can remove an earlier one. Listeners append lines such as "a.Refresh" to
// this shared vector, and tests compare it with the expected order. The fixture clears it before
// each test. The last tests build a new listener in the memory of a destroyed one, to show that
// identity is more than an address. The vector has no lock, so the threaded test uses callbacks
// that do not touch it.
std::vector<std::string> calls;

struct Listener : engine::Component {
  std::string tag;
  void Refresh() { calls.push_back(tag + ".Refresh"); }
  void Other() { calls.push_back(tag + ".Other"); }
};

void freeHandler() {
  calls.push_back("free");
}

// A listener whose memory goes straight to the next one made.
struct RecycledListener : Listener, testing_support::RecycledMemory<RecycledListener> {};

// An integer can still be compared after the listener is destroyed, when its pointer may no longer
// be used.
std::uintptr_t addressOf(const Listener* listener) {
  return reinterpret_cast<std::uintptr_t>(listener);
}

class CallbackListTest : public testing_support::EngineTest {
 protected:
  CallbackListTest() { calls.clear(); }
  // Tags the component with its object's name, so that each line in calls tells which listener
  // ran.
  engine::Ref<Listener> listener(const std::string& tag) {
    auto l = make(tag)->addComponent<Listener>();
    l->tag = tag;
    return l;
  }
  engine::Ref<RecycledListener> recycledListener(const std::string& tag) {
    auto l = make(tag)->addComponent<RecycledListener>();
    l->tag = tag;
    return l;
  }
  // Destroys `old`'s object, ends the frame so the host frees it, then makes
  // listeners until one lands where `old` lived (or gives up).
  engine::Ref<RecycledListener> reuseMemoryOf(const engine::Ref<RecycledListener>& old,
                                              const std::string& tag) {
    // The address must be read before the destruction, since the old reference no longer leads to
    // a listener afterwards.
    const std::uintptr_t address = addressOf(old.tryGet());
    host->destroy(old->gameObject());
    host->tick();  // destroyed and released
    for (int attempt = 0; attempt < 16; ++attempt) {
      engine::Ref<RecycledListener> fresh = recycledListener(tag);
      if (addressOf(fresh.tryGet()) == address) return fresh;
    }
    // An empty reference means that no attempt hit the address. Callers must check exists() before
    // going on.
    return {};
  }
  engine::CallbackList<> list;
};

TEST_F(CallbackListTest, RaisingCallsEveryEntryInOrderAndAnEmptyListDoesNothing) {
  list.raise();
  EXPECT_THAT(calls, IsEmpty());
  auto a = listener("a");
  auto b = listener("b");
  list.add(engine::Callback<>::bind<&Listener::Refresh>(b.tryGet()));
  list.add(engine::Callback<>::of<&freeHandler>());
  list.add(engine::Callback<>::bind<&Listener::Refresh>(a.tryGet()));
  list.raise();
  // b was added first, so it comes first: order follows the adds, not the creation of the
  // listeners.
  EXPECT_THAT(calls, ElementsAre("b.Refresh", "free", "a.Refresh"));
}

TEST_F(CallbackListTest, RemoveTakesOutTheLastEqualEntryAndIgnoresAnAbsentOne) {
  auto a = listener("a");
  const auto refresh = engine::Callback<>::bind<&Listener::Refresh>(a.tryGet());
  const auto other = engine::Callback<>::bind<&Listener::Other>(a.tryGet());
  list.add(refresh);
  list.add(other);
  list.add(refresh);
  // Of refresh, other, refresh the last one goes, leaving refresh, other. Removing the first would
  // leave other, refresh and fail the order check below.
  list.remove(engine::Callback<>::bind<&Listener::Refresh>(a.tryGet()));  // an equal value
  list.remove(engine::Callback<>::of<&freeHandler>());                    // not in the list
  list.raise();
  EXPECT_THAT(calls, ElementsAre("a.Refresh", "a.Other"));
}

TEST_F(CallbackListTest, SameMethodOnAnotherObjectIsADifferentEntry) {
  auto a = listener("a");
  auto b = listener("b");
  list.add(engine::Callback<>::bind<&Listener::Refresh>(a.tryGet()));
  list.remove(engine::Callback<>::bind<&Listener::Refresh>(b.tryGet()));
  EXPECT_EQ(list.size(), 1u);
}

TEST_F(CallbackListTest, SnapshotKeepsTheEntriesOfItsMoment) {
  auto a = listener("a");
  list.add(engine::Callback<>::bind<&Listener::Refresh>(a.tryGet()));
  // The snapshot is a copy of the entries: the later add and remove change the list but not what
  // the action calls.
  auto action = list.snapshot();
  list.add(engine::Callback<>::of<&freeHandler>());
  list.remove(engine::Callback<>::bind<&Listener::Refresh>(a.tryGet()));
  action();
  EXPECT_THAT(calls, ElementsAre("a.Refresh"));
}

TEST_F(CallbackListTest, EntryRemovedDuringARaiseStillRunsInThatRaise) {
  auto a = listener("a");
  // An entry without an owner, known by its name alone. It runs first and removes the entry behind
  // it while the raise is under way.
  list.add(engine::Callback<>(nullptr, "remover", [&] {
    list.remove(engine::Callback<>::bind<&Listener::Refresh>(a.tryGet()));
  }));
  list.add(engine::Callback<>::bind<&Listener::Refresh>(a.tryGet()));
  list.raise();
  // The first raise still calls a.Refresh although it was just removed. The second finds only the
  // remover, whose removal now has no effect, so a.Refresh appears once in total.
  list.raise();
  EXPECT_THAT(calls, ElementsAre("a.Refresh"));
}

TEST_F(CallbackListTest, CallbackOnADestroyedComponentRaisesAMissingReference) {
  auto a = listener("a");
  list.add(engine::Callback<>::bind<&Listener::Refresh>(a.tryGet()));
  host->destroyImmediate(a->gameObject());
  host->tick();  // memory released
  // The entry stays in the list after its component dies. Raising must detect this and throw, not
  // call into released memory.
  EXPECT_THROW(list.raise(), engine::MissingReferenceError);
}

TEST_F(CallbackListTest, ConnectionRemovesItsEntryAndMayOutliveTheList) {
  auto a = listener("a");
  {
    // The connection owns the entry's place in the list: leaving this block destroys it and so
    // removes the entry.
    engine::CallbackConnection connection =
        list.connect(engine::Callback<>::bind<&Listener::Refresh>(a.tryGet()));
    EXPECT_EQ(list.size(), 1u);
  }
  EXPECT_EQ(list.size(), 0u);
  auto shortLived = std::make_unique<engine::CallbackList<>>();
  engine::CallbackConnection outliving =
      shortLived->connect(engine::Callback<>::of<&freeHandler>());
  // The list goes first, so the connection must notice that and not reach into the destroyed list.
  shortLived.reset();
  outliving.disconnect();  // harmless
  EXPECT_FALSE(outliving.connected());
}

TEST_F(CallbackListTest, AddsAndRemovesFromManyThreadsLoseNothingWhileAnotherRaises) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 400;
  // Makes made-up owner addresses that serve only as identities. With i below 400 the steps of
  // 100000 keep threads apart, and the + 1 avoids null: key(0, 0) is 1 and key(3, 1) is 300002.
  auto key = [](int thread, int i) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(thread * 100000 + i + 1));
  };
  std::atomic<bool> done{false};
  std::atomic<long> raised{0};
  std::thread raiser([&] {
    while (!done.load()) {
      list.raise();
      raised.fetch_add(1);
    }
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop changes t while the threads run.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) list.add(engine::Callback<>(key(t, i), "entry", [] {}));
      // Each thread removes only its own even entries. The lambda here is a different one from the
      // one added, so owner and name must be enough to find the entry.
      for (int i = 0; i < kPerThread; i += 2)
        list.remove(engine::Callback<>(key(t, i), "entry", [] {}));
    });
  }
  for (auto& thread : threads) thread.join();
  // Set only after the workers have joined, so the raiser keeps reading the list during all adds
  // and removes.
  done = true;
  raiser.join();
  // 4 threads add 400 entries each and remove half: 1600 - 800 = 800. A lost add or remove would
  // change this number.
  EXPECT_EQ(list.size(), static_cast<std::size_t>(kThreads * kPerThread / 2));
  EXPECT_FALSE(list.contains(engine::Callback<>(key(0, 0), "entry", [] {})));
  EXPECT_TRUE(list.contains(engine::Callback<>(key(3, 1), "entry", [] {})));
  EXPECT_GT(raised.load(), 0);
}

}  // namespace

namespace {

TEST_F(CallbackListTest, RemovingADeadListenersEntryLeavesTheNewListenerBuiltInItsMemory) {
  auto old = recycledListener("old");
  const std::uintptr_t address = addressOf(old.tryGet());
  const auto oldRefresh = engine::Callback<>::bind<&Listener::Refresh>(old.tryGet());
  list.add(oldRefresh);

  auto fresh = reuseMemoryOf(old, "new");
  ASSERT_TRUE(fresh.exists()) << "no new listener was built in the released memory";
  ASSERT_EQ(addressOf(fresh.tryGet()), address);
  const auto freshRefresh = engine::Callback<>::bind<&Listener::Refresh>(fresh.tryGet());
  list.add(freshRefresh);
  // Address and method are the same for both, so the comparison must also tell the two listeners
  // apart.
  EXPECT_FALSE(oldRefresh == freshRefresh);

  // If only addresses counted, this would remove the last match, which is the new listener's
  // entry.
  list.remove(oldRefresh);  // the dead listener's entry, not the last one at that address
  ASSERT_EQ(list.size(), 1U);
  EXPECT_TRUE(list.contains(freshRefresh));
  EXPECT_FALSE(list.contains(oldRefresh));
  list.raise();
  EXPECT_THAT(calls, ElementsAre("new.Refresh"));
}

TEST_F(CallbackListTest, NamedEntriesOfADeadOwnerAndItsConnectionLeaveTheNewOwnersEntries) {
  auto old = recycledListener("old");
  const std::uintptr_t address = addressOf(old.tryGet());
  // Uses the same name, "refresh", as the new owner's entry below, so neither the name nor the
  // address can tell the two apart.
  const engine::Callback<> oldNamed(old.tryGet(), "refresh", [] { calls.push_back("old.named"); });
  list.add(oldNamed);
  engine::CallbackConnection oldConnection =
      list.connect(engine::Callback<>::bind<&Listener::Other>(old.tryGet()));

  auto fresh = reuseMemoryOf(old, "new");
  ASSERT_TRUE(fresh.exists()) << "no new listener was built in the released memory";
  ASSERT_EQ(addressOf(fresh.tryGet()), address);
  list.add(engine::Callback<>(fresh.tryGet(), "refresh", [] { calls.push_back("new.named"); }));
  list.add(engine::Callback<>::bind<&Listener::Other>(fresh.tryGet()));

  list.remove(oldNamed);
  // The connection was made before the memory was reused. It must take out the old Other entry and
  // leave the new one, so two of the four entries remain.
  oldConnection.disconnect();
  ASSERT_EQ(list.size(), 2U);
  list.raise();
  EXPECT_THAT(calls, ElementsAre("new.named", "new.Other"));
}

}  // namespace
