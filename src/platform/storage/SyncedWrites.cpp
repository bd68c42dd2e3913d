/*
 * Numbers the writes a store reports and holds back the claim that they are saved until a sync has
 * covered them. Three counters carry the state: `writes` is the last number given, `covering` is
 * where the running sync began, and `saved` moves up to `covering` when that sync succeeds.
 * `written` and `flush` begin a sync through `Start`, whose callback hands the result to
 * `Finished` and chains the next sync if newer writes came meanwhile.
 */
#include "platform/storage/SyncedWrites.h"

#include <fmt/format.h>

#include "platform/engine/Log.h"

namespace engine {

SyncedWrites::SyncedWrites(std::shared_ptr<SaveSync> sync, std::string file)
    : state_(std::make_shared<State>()) {
  state_->sync = std::move(sync);
  state_->file = std::move(file);
}

SyncedWrites::~SyncedWrites() {
  try {
    const std::size_t unsaved = unsavedCount();
    if (unsaved == 0) return;
    std::string keys;
    for (const auto& [key, write] : state_->lastWrite) {
      if (write > state_->saved) keys += (keys.empty() ? "'" : ", '") + key + "'";
    }
    const std::string why = state_->lastProblem.empty()
                                ? std::string("the sync after them has not finished")
                                : "the last sync failed: " + state_->lastProblem;
    Log::error(fmt::format("Closing with {} value(s) not saved to '{}' ({}): {}.", unsaved,
                           state_->file, why, keys),
               state_->file);
  } catch (...) {  // NOLINT(bugprone-empty-catch): a closing store never throws
  }
}

void SyncedWrites::written(std::string_view key) {
  State& state = *state_;
  ++state.writes;
  // A key keeps only its latest number. If 'a' is write 1 and again write 3, a sync covering 1
  // leaves 'a' unsaved until one covers 3.
  if (const auto found = state.lastWrite.find(key); found != state.lastWrite.end()) {
    found->second = state.writes;
  } else {
    state.lastWrite.emplace(std::string(key), state.writes);
  }
  if (!state.running) Start(state_);
}

void SyncedWrites::whenSaved(std::string line) {
  State& state = *state_;
  if (state.saved >= state.writes) {
    Log::info(line, state.file);
    return;
  }
  // `writes` never decreases, so lines are queued in ascending order; `Finished` relies on this to
  // stop at the first one not yet due.
  state.lines.emplace_back(state.writes, std::move(line));
}

void SyncedWrites::flush() {
  // A failed sync leaves `saved` behind `writes` with `running` false, so this condition also
  // serves as the retry.
  if (!state_->running && state_->saved < state_->writes) Start(state_);
}

std::size_t SyncedWrites::unsavedCount() const {
  std::size_t count = 0;
  for (const auto& [key, write] : state_->lastWrite) count += write > state_->saved ? 1 : 0;
  return count;
}

void SyncedWrites::Start(const std::shared_ptr<State>& state) {
  // Both fields are set before `start`, so they are already right if the callback runs before that
  // call returns.
  state->running = true;
  state->covering = state->writes;
  // The callback holds the state weakly, so a pending sync doesn't keep it alive once the owner is
  // gone.
  const std::weak_ptr<State> weak = state;
  state->sync->start([weak](bool kept, const std::string& problem) {
    if (const std::shared_ptr<State> alive = weak.lock()) {
      Finished(*alive, kept, problem);
      // Writes that came while it ran wait for the next one.
      if (kept && alive->saved < alive->writes) Start(alive);
    }
  });
}

void SyncedWrites::Finished(State& state, bool kept, const std::string& problem) {
  state.running = false;
  if (!kept) {
    state.lastProblem = problem;
    Log::error(fmt::format("Could not keep the save file '{}' ({}): {} value(s) written to it are "
                           "not saved yet; they stay in memory and the next save tries again.",
                           state.file, problem, state.lastWrite.size()),
               state.file);
    return;
  }
  state.lastProblem.clear();
  // Uses `covering`, not `writes`: with 5 writes and a sync begun at 3, numbers 4 and 5 stay
  // unsaved.
  state.saved = state.covering;
  // Keys saved for good are forgotten.
  std::erase_if(state.lastWrite, [&](const auto& entry) { return entry.second <= state.saved; });
  std::size_t told = 0;
  for (; told < state.lines.size() && state.lines[told].first <= state.saved; ++told) {
    Log::info(state.lines[told].second, state.file);
  }
  state.lines.erase(state.lines.begin(), state.lines.begin() + static_cast<std::ptrdiff_t>(told));
  state.sync->saved(state.saved);
}

}  // namespace engine
