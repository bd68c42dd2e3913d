/*
 * Captures both standard streams around three writes and checks which stream each log level lands
 * on.
 */
#include "web/PageConsoleSink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace web {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// The shell shows the standard error with console.error, the standard
// output with console.log.
TEST(PageConsoleSinkTest, ErrorsGoToTheStandardErrorAndTheRestToTheOutput) {
  PageConsoleSink sink;
  // Capturing must begin before the first write, or that text would be missing from the strings
  // compared below.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  sink.write({engine::LogLevel::Info, "Saved the 2 value(s)", ""});
  sink.write({engine::LogLevel::Warning, "could not open address", ""});
  sink.write({engine::LogLevel::Error, "Level1: no level controller", ""});
  // Fetching the text also ends the capture, so it is done once per stream and kept for both
  // checks.
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_THAT(out, AllOf(HasSubstr("Saved the 2 value(s)"), HasSubstr("could not open address"),
                         Not(HasSubstr("no level controller"))));
  EXPECT_THAT(errors, AllOf(HasSubstr("Level1: no level controller"), Not(HasSubstr("Saved"))));
}

}  // namespace
}  // namespace web
