// Opening addresses: the record kept by the application, the recording opener
// and the system opener that starts a program without a shell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/SystemUrlOpener.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "support/FakeOpener.h"

namespace {

using engine::Application;
using engine::LogLevel;
using engine::RecordingUrlOpener;
using engine::RuntimePlatform;
using engine::SystemUrlOpener;

// Addresses with characters a shell would act on.
const std::vector<std::string> kTrickyAddresses = {
    "https://stagestrike.example/privacy policy?a=1&b=2",
    "mailto:\"support\"@stagestrike.example?subject='Hi there'",
    "https://x.example/;rm -rf ~",
    "https://x.example/$(touch pwned)`id`",
    "https://x.example/ back\\slash | pipe > out",
    "",
};

// Answers false for whatever address it gets, the result that makes openUrl write its warning.
class RefusingOpener final : public engine::UrlOpener {
 public:
  bool open(const std::string&) override { return false; }
};

// GoogleTest builds a new fixture for each test, so app starts with an empty record and no opener,
// and log holds just what was written while this one test ran.
class ApplicationTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so log already points at a capture here.
  // Anything app logged while it was being constructed is not in it.
  ApplicationTest() { engine::Log::addSink(log); }
  ~ApplicationTest() override { engine::Log::removeSink(log); }

  std::shared_ptr<engine::CaptureLogSink> log = std::make_shared<engine::CaptureLogSink>();
  Application app{"com.stagestrike.game", "1.2.3", RuntimePlatform::Android};
};

// The first address comes back a third time on purpose: the record is a history, not a set, so
// repeats stay. With no opener set there is nothing that could refuse, and so no warning either.
TEST_F(ApplicationTest, RecordsEveryAddressInOrderWithoutAnOpener) {
  app.openUrl("https://a.example");
  app.openUrl("https://b.example");
  app.openUrl("https://a.example");

  EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{"https://a.example", "https://b.example",
                                                        "https://a.example"}));
  EXPECT_TRUE(log->messages(LogLevel::Warning).empty());
}

TEST_F(ApplicationTest, OpenerReceivesTheExactText) {
  auto opener = std::make_unique<RecordingUrlOpener>();
  // The reference has to be taken before the move. Afterwards the local pointer is null, the
  // application owns the recorder, and seen is the test's only way to read it.
  RecordingUrlOpener& seen = *opener;
  app.setUrlOpener(std::move(opener));

  for (const std::string& address : kTrickyAddresses) app.openUrl(address);

  // Comparing whole vectors checks text, order and count together, so an address that was trimmed,
  // escaped or skipped would show.
  EXPECT_EQ(seen.opened(), kTrickyAddresses);
  EXPECT_EQ(app.openedUrls(), kTrickyAddresses);
  EXPECT_TRUE(log->messages(LogLevel::Warning).empty());
}

TEST_F(ApplicationTest, RefusedAddressIsRecordedAndWarned) {
  app.setUrlOpener(std::make_unique<RefusingOpener>());
  app.openUrl("https://stagestrike.example/rate");

  // A refusal does not undo the record: the address is listed whatever the opener answered.
  EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{"https://stagestrike.example/rate"}));
  EXPECT_EQ(log->messages(LogLevel::Warning),
            (std::vector<std::string>{"could not open address https://stagestrike.example/rate"}));
}

// open answers whether the program could be started, not how it ended. A name with a slash is used
// as a path and a bare name is looked up, so each way has one case that starts and one that fails.
TEST(SystemUrlOpenerTest, ReportsWhetherTheProgramStarted) {
  const struct {
    const char* program;
    bool started;
  } cases[] = {
      {"/bin/true", true},
      {"true", true},  // found on the search path
      {"/nonexistent/stagestrike-opener", false},
      {"stagestrike-no-such-opener", false},
  };
  for (const auto& c : cases) {
    SystemUrlOpener opener(c.program);
    EXPECT_EQ(opener.open("https://stagestrike.example"), c.started) << c.program;
  }
}

// Waits until `done` holds or about five seconds passed.
template <typename Condition>
bool eventually(Condition done) {
  // 500 rounds of 10 ms make the five seconds. The check after the loop catches a condition that
  // became true during the last sleep.
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

TEST(SystemUrlOpenerTest, PassesTheAddressAsOneArgumentWithoutAShell) {
  // The process id keeps two runs at the same time out of each other's folder. Removing the folder
  // first clears what an earlier process with the same id may have left.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("stagestrike-opener-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path script = dir / "opener.sh";
  const std::filesystem::path out = dir / "argument";
  {
    // The inner block closes the stream before the script is started. That flushes the text, and
    // Linux refuses to execute a file that is still open for writing.
    std::ofstream file(script);
    // Writes its argument count and first argument, then marks that it finished.
    file << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > '" << out.string() << ".tmp'\nmv '"
         << out.string() << ".tmp' '" << out.string() << "'\n";
  }
  // A file made by a stream has no execute permission, and without it open could not start the
  // script.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // A shell would cut this at the blanks, end the command at the semicolon and run both touch
  // commands. Their targets lie in dir, where the checks below look for them.
  const std::string address = "https://x.example/a b;touch '" + (dir / "pwned").string() +
                              "' $(touch " + (dir / "pwned2").string() + ")";

  SystemUrlOpener opener(script.string());
  ASSERT_TRUE(opener.open(address));
  // The script writes to a .tmp file and then renames it, so once out exists its content is
  // complete and can be read without a further wait.
  ASSERT_TRUE(eventually([&] { return std::filesystem::exists(out); }));

  std::ifstream file(out);
  std::stringstream content;
  content << file.rdbuf();
  // The first line is the script's argument count. An address split at its blanks would give a
  // number above 1 and only its first piece after it.
  EXPECT_EQ(content.str(), "1\n" + address);
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned2"));
  // The renamed file can appear before the script itself has exited, so the count may still be 1
  // for a moment and has to be polled.
  EXPECT_TRUE(eventually([&] { return opener.runningCount() == 0; }));  // reaped
  std::filesystem::remove_all(dir);
}

TEST(SystemUrlOpenerTest, TheDesktopsOpenerIsFoundOnPathAndGetsEachAddressUnchanged) {
  const testing_support::FakeOpener fake;
  Application application{"com.stagestrike.game", "1.2.3", RuntimePlatform::Desktop};
  application.setUrlOpener(std::make_unique<SystemUrlOpener>());
  for (const std::string& address : kTrickyAddresses) application.openUrl(address);

  const auto calls = fake.waitForCalls(kTrickyAddresses.size());
  ASSERT_EQ(calls.size(), kTrickyAddresses.size());
  std::vector<std::string> arrived;
  for (const std::vector<std::string>& call : calls) {
    // This has to be an ASSERT: it leaves the test before front() could be called on an empty
    // argument list.
    ASSERT_EQ(call.size(), 1U) << "one argument per address";
    arrived.push_back(call.front());
  }
  std::vector<std::string> sent = kTrickyAddresses;
  // Each address goes to a process of its own, and these may finish in another order than they
  // were started. Sorting both sides still compares text and number of copies.
  std::sort(sent.begin(), sent.end());
  std::sort(arrived.begin(), arrived.end());
  EXPECT_EQ(arrived, sent);
  // Nothing a shell would have run: "$(touch pwned)" made no file.
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  // A relative file name lands in the working directory of whichever process ran the command, so
  // the fake's folder is checked as well as the test's own.
  EXPECT_FALSE(std::filesystem::exists(fake.folder() / "pwned"));
}

// The program ends at once, so the count can reach zero only when the opener notices that all
// three children have ended. That takes a moment, hence the polling.
TEST(SystemUrlOpenerTest, EndedOpenersAreReaped) {
  SystemUrlOpener opener("/bin/true");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(opener.open("https://stagestrike.example"));

  EXPECT_TRUE(eventually([&] { return opener.runningCount() == 0; }));
}

}  // namespace
