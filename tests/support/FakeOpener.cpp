/*
 * Puts a recording shell script first on PATH under the name of the desktop's opener program, so a
 * launch runs the script instead. Each run leaves its arguments in a file named after its process
 * id, which the test reads back. PATH is process-wide, so it stays changed until the destructor
 * restores it.
 */
#include "support/FakeOpener.h"

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/desktop/SystemUrlOpener.h"

namespace testing_support {

FakeOpener::FakeOpener() {
  const std::filesystem::path bin = dir_.path() / "bin";
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(dir_.path() / "calls");
  const std::filesystem::path program = bin / engine::SystemUrlOpener::DesktopProgram();
  {
    // The block closes the stream, so the script is complete before it is made executable.
    std::ofstream script(program);
    // Every argument ends in a NUL byte; the file appears whole or not at all.
    script << "#!/bin/sh\nout='" << (dir_.path() / "calls").string() << "/call-'$$\n"
           << "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out.tmp\"\n"
           << "mv \"$out.tmp\" \"$out\"\n";
  }
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  if (const char* path = getenv("PATH")) {
    // Tells an unset PATH from an empty one when restoring.
    hadPath_ = true;
    oldPath_ = path;
  }
  const std::string path = bin.string() + (hadPath_ ? ":" + oldPath_ : "");
  setenv("PATH", path.c_str(), 1);
}

FakeOpener::~FakeOpener() {
  if (hadPath_) {
    setenv("PATH", oldPath_.c_str(), 1);
  } else {
    unsetenv("PATH");
  }
}

// Directory order is unspecified, so the calls may not come in launch order.
std::vector<std::vector<std::string>> FakeOpener::calls() const {
  std::vector<std::vector<std::string>> calls;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "calls")) {
    if (entry.path().extension() == ".tmp") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::size_t start = 0;
    // "a\0\0" gives "a" and an empty argument; an empty file gives a call without arguments.
    for (std::size_t end = text.find('\0'); end != std::string::npos;
         end = text.find('\0', start)) {
      arguments.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    calls.push_back(std::move(arguments));
  }
  return calls;
}

// Polls for about 5 seconds (500 times 10 ms), then returns what there is, so callers must check
// the size.
std::vector<std::vector<std::string>> FakeOpener::waitForCalls(std::size_t count) const {
  for (int i = 0; i < 500; ++i) {
    std::vector<std::vector<std::string>> found = calls();
    if (found.size() >= count) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return calls();
}

}  // namespace testing_support
