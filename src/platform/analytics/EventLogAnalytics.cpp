/*
 * Appends each event to a log file as one line of JSON, flushed as it is written.
 */
#include "platform/analytics/EventLogAnalytics.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace analytics {

namespace {

std::string eventLine(std::string_view name, const EventParameters& parameters, double time) {
  // The ordered variant keeps insertion order, giving
  // {"time":1.5,"event":"x","parameters":{"a":2}}. A repeated parameter name keeps its first
  // position and takes the last value.
  nlohmann::ordered_json line;
  line["time"] = time;
  line["event"] = std::string(name);
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parameters) values[key] = value;
  line["parameters"] = std::move(values);
  // A name that is not valid UTF-8 is written with replacement characters
  // rather than losing the event.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

EventLogAnalytics::EventLogAnalytics(const std::string& path)
    : file_(std::fopen(path.c_str(), "a")) {
  // Throwing here means the destructor never runs, so fclose is not given a null file.
  if (file_ == nullptr) throw std::runtime_error("cannot open the analytics log " + path);
}

EventLogAnalytics::~EventLogAnalytics() {
  std::fclose(file_);
}

void EventLogAnalytics::customEvent(std::string_view name) {
  customEvent(name, {});
}

void EventLogAnalytics::customEvent(std::string_view name, const EventParameters& parameters) {
  const std::string line = eventLine(name, parameters, eventTime()) + "\n";
  std::fwrite(line.data(), 1, line.size(), file_);
  // Pushes the line out of the process's buffer, so events already logged survive a crash of the
  // game.
  std::fflush(file_);
}

}  // namespace analytics
