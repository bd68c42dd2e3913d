/*
 * Splits the log between two console sinks: entries of level Error go to one, those of other
 * levels to the other.
 */
#include "web/PageConsoleSink.h"

#include <cstdio>

namespace web {

PageConsoleSink::PageConsoleSink()
    : out_(stdout, engine::LogLevel::Info), errors_(stderr, engine::LogLevel::Error) {}

void PageConsoleSink::write(const engine::LogEntry& entry) {
  if (entry.level == engine::LogLevel::Error) {
    errors_.write(entry);
  } else {
    out_.write(entry);
  }
}

}  // namespace web
