#include "platform/web/IdbfsSync.h"

#include <emscripten.h>

#include <array>
#include <utility>

#include "platform/web/PageStatus.h"

// The page's side keeps each operation's state in `Module.stagestrikeIdbfs`:
// `read` and `sync` are 0 while running, 1 when done, -1 when failed, with
// the failure's text in `readProblem` and `syncProblem`. (JavaScript, kept
// as written.)
// clang-format off
EM_JS(void, stagestrike_idbfs_read, (const char* folder), {
  const path = UTF8ToString(folder);
  const state = Module["stagestrikeIdbfs"] = {read: 0, sync: 1, readProblem: "", syncProblem: ""};
  try {
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
  } catch (error) {
    state.read = -1;
    state.readProblem = "cannot mount " + path + ": " + error;
    return;
  }
  FS.syncfs(true, function(error) {
    state.read = error ? -1 : 1;
    if (error) state.readProblem = String(error);
  });
});

EM_JS(int, stagestrike_idbfs_state, (int sync, char* problem, int size), {
  const state = Module["stagestrikeIdbfs"];
  if (!state) return -1;
  const value = sync ? state.sync : state.read;
  if (value < 0) stringToUTF8(sync ? state.syncProblem : state.readProblem, problem, size);
  return value;
});

EM_JS(void, stagestrike_idbfs_sync, (), {
  const state = Module["stagestrikeIdbfs"];
  state.sync = 0;
  FS.syncfs(false, function(error) {
    state.sync = error ? -1 : 1;
    state.syncProblem = error ? String(error) : "";
  });
});
// clang-format on

namespace engine {

namespace {

// -1 failed (with `problem`), 0 running, 1 done.
int State(bool sync, std::string& problem) {
  std::array<char, 512> text{};
  const int state = stagestrike_idbfs_state(sync ? 1 : 0, text.data(), text.size());
  problem = state < 0 ? (text[0] ? text.data() : "IndexedDB is not available") : "";
  return state;
}

}  // namespace

void IdbfsSync::Read(const std::string& folder) {
  stagestrike_idbfs_read(folder.c_str());
}

IdbfsSync::ReadState IdbfsSync::readState(std::string& problem) {
  const int state = State(false, problem);
  return state > 0 ? ReadState::Done : state < 0 ? ReadState::Failed : ReadState::Reading;
}

void IdbfsSync::start(Done done) {
  done_ = std::move(done);
  stagestrike_idbfs_sync();
}

void IdbfsSync::saved(std::size_t writesSaved) {
  PageStatus::Send("saved", std::to_string(writesSaved));
}

void IdbfsSync::poll() {
  if (!done_) return;
  std::string problem;
  const int state = State(true, problem);
  if (state == 0) return;
  // Taken out first: `done` may start the next sync.
  Done done = std::move(done_);
  done_ = nullptr;
  done(state > 0, problem);
}

}  // namespace engine
