// Hands a web or mail address to the platform. The address is passed as one
// argument to the platform's opener program, never through a shell.
// Owned by the Application for the engine's life; main thread only.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Returns false when the platform could not take the address.
  virtual bool open(const std::string& address) = 0;
};

// Keeps the addresses and opens nothing: tests and headless runs.
class RecordingUrlOpener final : public UrlOpener {
 public:
  bool open(const std::string& address) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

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
