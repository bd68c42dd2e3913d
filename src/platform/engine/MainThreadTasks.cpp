#include "platform/engine/MainThreadTasks.h"

#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace engine {

namespace {

struct List {
  std::map<std::uint64_t, MainThreadTasks::Work> work;  // by joining order
  std::uint64_t joined = 0;
  bool running = false;
};

List& ThisThreadsList() {
  thread_local List list;
  return list;
}

}  // namespace

std::uint64_t MainThreadTasks::join(Work work) {
  List& list = ThisThreadsList();
  const std::uint64_t token = ++list.joined;
  list.work.emplace(token, std::move(work));
  return token;
}

void MainThreadTasks::leave(std::uint64_t token) {
  ThisThreadsList().work.erase(token);
}

void MainThreadTasks::run() {
  List& list = ThisThreadsList();
  if (list.work.empty()) return;
  if (list.running) throw std::logic_error("the main thread's tasks ran from inside themselves");
  list.running = true;
  std::vector<std::uint64_t> tokens;
  tokens.reserve(list.work.size());
  for (const auto& [token, work] : list.work) tokens.push_back(token);
  for (const std::uint64_t token : tokens) {
    const auto found = list.work.find(token);
    if (found == list.work.end()) continue;  // left meanwhile
    // A copy: the participant may leave while its function runs.
    const Work work = found->second;
    try {
      work();
    } catch (const std::exception& error) {
      // As for any hook: logged, and the others still run.
      Log::error(std::string("a main-thread task failed: ") + error.what());
    }
  }
  list.running = false;
}

std::size_t MainThreadTasks::participants() {
  return ThisThreadsList().work.size();
}

}  // namespace engine
