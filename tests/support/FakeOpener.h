// A stand-in for the desktop's opener program: an executable script with the
// opener's name (SystemUrlOpener::DesktopProgram()) in a temporary folder put
// first on PATH for the object's life. Each call writes its arguments, as
// received, to a file of its own, so tests can read exactly what arrived.
#pragma once

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace testing_support {

class FakeOpener {
 public:
  FakeOpener();
  ~FakeOpener();
  FakeOpener(const FakeOpener&) = delete;
  FakeOpener& operator=(const FakeOpener&) = delete;

  // The calls finished so far, each as its argument list, in no set order.
  std::vector<std::vector<std::string>> calls() const;
  // Waits up to five seconds for `count` calls to have finished.
  std::vector<std::vector<std::string>> waitForCalls(std::size_t count) const;
  const std::filesystem::path& folder() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::string oldPath_;
  bool hadPath_ = false;
};

}  // namespace testing_support
