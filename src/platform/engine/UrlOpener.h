// Hands a web or mail address to the platform (the desktop's opener program:
// platform/desktop/SystemUrlOpener.h).
// Owned by the Application for the engine's life; main thread only.
#pragma once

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

}  // namespace engine
