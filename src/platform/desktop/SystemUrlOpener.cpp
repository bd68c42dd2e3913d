#include "platform/desktop/SystemUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <utility>

extern char** environ;

namespace engine {

std::string SystemUrlOpener::DesktopProgram() {
#if defined(__APPLE__)
  return "open";
#else
  return "xdg-open";
#endif
}

SystemUrlOpener::SystemUrlOpener(std::string program) : program_(std::move(program)) {}

SystemUrlOpener::~SystemUrlOpener() {
  reapEnded();
}

bool SystemUrlOpener::open(const std::string& address) {
  reapEnded();
  // Own copies: the argument vector wants mutable strings.
  std::string program = program_;
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    return false;
  }
  children_.push_back(child);
  return true;
}

std::size_t SystemUrlOpener::runningCount() {
  reapEnded();
  return children_.size();
}

void SystemUrlOpener::reapEnded() {
  std::erase_if(children_, [](pid_t child) {
    int status = 0;
    pid_t result = 0;
    do {
      result = waitpid(child, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    // 0: still running. The child pid: it ended and is reaped now. An error
    // (ECHILD when children are reaped elsewhere): nothing left to wait for.
    return result != 0;
  });
}

}  // namespace engine
