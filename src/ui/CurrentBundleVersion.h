// The internal build version quoted in feedback mails. A static holder with
// one read-only text, constant for the whole process; any thread may read it.
#pragma once

#include <string>

namespace game {

class CurrentBundleVersion {
 public:
  CurrentBundleVersion() = delete;

  static const std::string version;
};

}  // namespace game
