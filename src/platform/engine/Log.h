// The host log: three levels, an optional context (the text form of the object
// a line is about), and any number of sinks. Any thread may log. A line goes
// to the process's sinks (`addSink`: every line of every game in the
// process; they are called under one lock, in the order they were added),
// then to the sinks of the game whose thread logged it (`WorldLog`, the
// engine's `log()`), when the thread is one of a game's.
//
// Sinks: `ConsoleLogSink` (a person reads it: rich-text markup removed, the
// level and the context shown), `FileLogSink` (one line per entry, markup
// kept, control characters in it escaped) and `CaptureLogSink` (keeps entries for tests to read).
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EnumNames.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Each level's word in log files, scenario scripts and the monkey's reports.
inline constexpr EnumNames<LogLevel, 3> kLogLevelNames = {{
    {LogLevel::Info, "info"},
    {LogLevel::Warning, "warning"},
    {LogLevel::Error, "error"},
}};
constexpr const auto& NamesOf(LogLevel) {
  return kLogLevelNames;
}

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string message;
  std::string context;  // empty when the line names no object
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(const LogEntry& entry) = 0;
};

class Log {
 public:
  static void info(std::string_view message, std::string_view context = {});
  static void warning(std::string_view message, std::string_view context = {});
  static void error(std::string_view message, std::string_view context = {});
  static void write(LogLevel level, std::string_view message, std::string_view context = {});

  static void addSink(std::shared_ptr<LogSink> sink);
  static void removeSink(const std::shared_ptr<LogSink>& sink);
  // Drops every sink; the log then writes nowhere until one is added.
  static void clearSinks();
};

class ConsoleLogSink final : public LogSink {
 public:
  explicit ConsoleLogSink(std::FILE* out = stdout, LogLevel minimum = LogLevel::Info);
  void write(const LogEntry& entry) override;

 private:
  std::FILE* out_;
  LogLevel minimum_;
};

class FileLogSink final : public LogSink {
 public:
  // Appends to `path`; throws std::runtime_error when it cannot be opened.
  explicit FileLogSink(const std::string& path);
  ~FileLogSink() override;
  FileLogSink(const FileLogSink&) = delete;
  FileLogSink& operator=(const FileLogSink&) = delete;
  void write(const LogEntry& entry) override;

 private:
  std::FILE* file_;
};

class CaptureLogSink final : public LogSink {
 public:
  void write(const LogEntry& entry) override;

  std::vector<LogEntry> entries() const;
  // Messages only, optionally of one level.
  std::vector<std::string> messages() const;
  std::vector<std::string> messages(LogLevel level) const;
  bool contains(std::string_view message) const;
  std::size_t count(std::string_view message) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

}  // namespace engine
