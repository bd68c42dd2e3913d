// The desktop's URL opener: the address is passed as one argument to the
// platform's opener program, never through a shell.
// Owned by the Application for the engine's life; main thread only.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/engine/UrlOpener.h"

namespace engine {

// Starts the desktop's opener (DesktopProgram() by default, looked up on
// PATH) with the address as its only argument and does not wait for it.
// Openers that have ended are reaped without blocking on the next call and
// when this is destroyed.
class SystemUrlOpener final : public UrlOpener {
 public:
  // The platform's own opener: "open" on macOS, "xdg-open" elsewhere.
  static std::string DesktopProgram();

  explicit SystemUrlOpener(std::string program = DesktopProgram());
  ~SystemUrlOpener() override;
  SystemUrlOpener(const SystemUrlOpener&) = delete;
  SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;
  // False when the program could not be started (not found, not runnable).
  bool open(const std::string& address) override;
  // Reaps the openers that have ended, then counts those still running.
  std::size_t runningCount();

 private:
  void reapEnded();

  std::string program_;
  std::vector<pid_t> children_;
};

}  // namespace engine
