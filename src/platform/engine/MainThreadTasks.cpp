#include "platform/engine/MainThreadTasks.h"

#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace engine {

namespace {

struct List {
  // By joining order; shared so that a run holds a participant's work
  // while it may leave, without copying the function.
  std::map<std::uint64_t, std::shared_ptr<const MainThreadTasks::Work>> work;
  std::vector<std::uint64_t> tokens;  // the running pass's, kept between frames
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
  list.work.emplace(token, std::make_shared<const Work>(std::move(work)));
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
  // A frame allocates nothing here once the token list has its size.
  std::vector<std::uint64_t>& tokens = list.tokens;
  tokens.clear();
  for (const auto& [token, work] : list.work) tokens.push_back(token);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const auto found = list.work.find(tokens[i]);
    if (found == list.work.end()) continue;  // left meanwhile
    // Held: the participant may leave while its function runs.
    const std::shared_ptr<const Work> work = found->second;
    try {
      (*work)();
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
