/*
 * Passes each log entry to the registered sinks, then to the world log bound at that moment, if
 * there is one. A single mutex guards the sink list and is held while the sinks write, so calls
 * made through Log reach them one at a time. The sinks below print to a stream, append to a file,
 * or keep the entries in memory to be queried.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/OutsideText.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/WorldLog.h"

namespace engine {

namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
};

LogState& state() {
  // Built on first use, so logging also works from the initialisers of other static objects.
  static LogState s;
  return s;
}

}  // namespace

void Log::write(LogLevel level, std::string_view message, std::string_view context) {
  LogEntry entry{level, std::string(message), std::string(context)};
  {
    LogState& s = state();
    // Held through the sinks' writes. A sink must not log or change the sink list from its own
    // write, because std::mutex cannot be locked again by the thread that holds it.
    std::lock_guard lock(s.mutex);
    for (const auto& sink : s.sinks) sink->write(entry);
  }
  // Runs after the lock is released, so this write does not hold up logging on other threads.
  if (WorldLog* world = WorldLog::bound()) world->write(entry);
}

void Log::info(std::string_view message, std::string_view context) {
  write(LogLevel::Info, message, context);
}
void Log::warning(std::string_view message, std::string_view context) {
  write(LogLevel::Warning, message, context);
}
void Log::error(std::string_view message, std::string_view context) {
  write(LogLevel::Error, message, context);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // Compares pointers, not contents, and removes each occurrence, so a sink added twice is gone
  // after one call.
  std::erase(s.sinks, sink);
}

void Log::clearSinks() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.clear();
}

ConsoleLogSink::ConsoleLogSink(std::FILE* out, LogLevel minimum) : out_(out), minimum_(minimum) {}

void ConsoleLogSink::write(const LogEntry& entry) {
  if (entry.level < minimum_) return;
  const std::string text = stripRichText(entry.message);
  // A view into text, which has to outlive it. Trimming only shortens the view, so the prints
  // below pass its length instead of relying on a terminator.
  std::string_view body = text;
  while (!body.empty() && (body.back() == '\n' || body.back() == ' ')) body.remove_suffix(1);
  // Indexed by the level's number, so the entries must follow the order of LogLevel. The padding
  // to five characters keeps the messages aligned.
  static constexpr const char* kTags[] = {"     ", "WARN ", "ERROR"};
  const char* tag = kTags[static_cast<int>(entry.level)];
  if (entry.context.empty()) {
    std::fprintf(out_, "%s %.*s\n", tag, static_cast<int>(body.size()), body.data());
  } else {
    std::fprintf(out_, "%s %.*s  [%s]\n", tag, static_cast<int>(body.size()), body.data(),
                 entry.context.c_str());
  }
  std::fflush(out_);
}

FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {
  // When a constructor throws, its destructor does not run, so fclose is never given the null
  // pointer.
  if (!file_) throw std::runtime_error("cannot open log file '" + path + "'");
}

FileLogSink::~FileLogSink() {
  std::fclose(file_);
}

void FileLogSink::write(const LogEntry& entry) {
  // One record per line, whatever the message holds: a line break, a tab
  // (the field separator) or a NUL inside it is written as an escape.
  const std::string line = std::string(nameOf(entry.level)) + "\t" +
                           OutsideText::OneLine(entry.message) + "\t" +
                           OutsideText::OneLine(entry.context) + "\n";
  std::fwrite(line.data(), 1, line.size(), file_);
  // Hands the record to the system at once, so it is not lost in the stream's buffer if the
  // process crashes.
  std::fflush(file_);
}

void CaptureLogSink::write(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}

std::vector<LogEntry> CaptureLogSink::entries() const {
  std::lock_guard lock(mutex_);
  // The copy is made while the lock is held, so the caller can read it while other threads go on
  // logging.
  return entries_;
}

std::vector<std::string> CaptureLogSink::messages() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.message);
  return out;
}

std::vector<std::string> CaptureLogSink::messages(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.level == level) out.push_back(e.message);
  return out;
}

bool CaptureLogSink::contains(std::string_view message) const {
  // Takes no lock itself, since count locks the same mutex.
  return count(message) > 0;
}

std::size_t CaptureLogSink::count(std::string_view message) const {
  std::lock_guard lock(mutex_);
  // Only whole messages match: "Saved" does not count an entry that reads "Saved game".
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.message == message; }));
}

void CaptureLogSink::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
