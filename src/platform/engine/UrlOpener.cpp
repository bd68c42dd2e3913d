/*
 * Appends each address, duplicates included, in call order and reports success every time.
 */
#include "platform/engine/UrlOpener.h"

namespace engine {

bool RecordingUrlOpener::open(const std::string& address) {
  opened_.push_back(address);
  return true;
}

}  // namespace engine
