// Fixture for store tests that touch files: each test gets its own empty
// temporary folder (removed afterwards) and a capture of the host log.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"
#include "support/LogCapture.h"

class StoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path file(std::string_view name) const { return dir_ / name; }
  engine::CaptureLogSink& log() { return log_.sink(); }
  // Messages of one level that contain `text`.
  std::vector<std::string> logged(engine::LogLevel level, std::string_view text) const;

 public:
  static std::string readBytes(const std::filesystem::path& path);
  static void writeBytes(const std::filesystem::path& path, std::string_view bytes);
  // Runs the statements in `sql` on a connection of its own to `path`
  // (created if missing) and returns the first column of every row as text; a failure fails the
  // test and is returned as a single row starting with "error: ".
  static std::vector<std::string> query(const std::filesystem::path& path, const std::string& sql);
  // Runs `body` in a child process and returns what it returned. When the
  // tests run as root, the child first becomes the unprivileged user
  // `nobody` (uid and gid 65534), because root reads and writes files
  // whatever their permissions say; when it cannot, `skipped` says why and
  // nothing is returned. A failure in the child is returned as text
  // starting with "child: ".
  static std::string inChildAsOrdinaryUser(const std::function<std::string()>& body,
                                           std::string& skipped);

 private:
  std::filesystem::path dir_;
  testing_support::LogCapture log_;
};
