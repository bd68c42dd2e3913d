// Reading scenario scripts: words, quotes, comments, the command table and
// the lines it refuses, all reported with their numbers before anything runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

#include "support/TempDir.h"
#include "tools/ScenarioScript.h"

using ::testing::HasSubstr;

namespace {

using game::ScenarioScript;

// Reduces a command to the text of its argument words, so that it compares with a plain list of
// strings. The command's name is not among them: "day 366" gives just {"366"}.
std::vector<std::string> Texts(const ScenarioScript::Command& command) {
  std::vector<std::string> texts;
  for (const auto& word : command.args) texts.push_back(word.text);
  return texts;
}

// One valid line with the name and words it must be read into. The words are expected after
// unquoting, so "real" in quotes is listed as the bare text real.
struct GoodLine {
  const char* line;  // placed after "boot" unless it is set-up
  const char* name;
  std::vector<std::string> args;
};

class ScenarioScriptGoodLineTest : public ::testing::TestWithParam<GoodLine> {};

// Wraps each row in the smallest script that may hold it, then checks that the line comes back at
// the right place with its name and words apart.
TEST_P(ScenarioScriptGoodLineTest, IsReadIntoItsNameAndWords) {
  const GoodLine& c = GetParam();
  // The table entry is fetched before parsing because its phase decides where the line may stand.
  // The null check has to be fatal, as the entry is dereferenced next.
  const ScenarioScript::Syntax* syntax = ScenarioScript::Find(c.name);
  ASSERT_NE(syntax, nullptr);
  const bool setUp = syntax->phase == ScenarioScript::Phase::SetUp;
  const std::string text =
      setUp ? std::string(c.line) + "\nboot\n" : "boot\n" + std::string(c.line) + "\n";
  const ScenarioScript script = ScenarioScript::Parse(text);
  // The streamed message is evaluated only when the check fails, so front() is not called on the
  // empty error list of a good script.
  ASSERT_TRUE(script.ok()) << script.errors().front().message;
  // boot is itself a command, hence two. The check is fatal because the next line indexes the
  // list.
  ASSERT_EQ(script.commands().size(), 2u);
  const ScenarioScript::Command& command = script.commands()[setUp ? 0 : 1];
  EXPECT_EQ(command.line, setUp ? 1 : 2);
  EXPECT_EQ(command.name, c.name);
  EXPECT_EQ(Texts(command), c.args);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCommandShape, ScenarioScriptGoodLineTest,
    ::testing::Values(
        GoodLine{"fresh", "fresh", {}},
        GoodLine{"set-store RateUs -1", "set-store", {"RateUs", "-1"}},
        GoodLine{"day 366", "day", {"366"}}, GoodLine{"platform android", "platform", {"android"}},
        GoodLine{"platform web", "platform", {"web"}},
        GoodLine{"setting ads.sdk.show_clock \"real\"", "setting", {"ads.sdk.show_clock", "real"}},
        GoodLine{"ads fill off", "ads", {"fill", "off"}},
        GoodLine{"ads consent error", "ads", {"consent", "error"}},
        GoodLine{"callerid result -2", "callerid", {"result", "-2"}},
        GoodLine{"callerid unregister ok", "callerid", {"unregister", "ok"}},
        GoodLine{"frames 0", "frames", {"0"}}, GoodLine{"seconds 2.5", "seconds", {"2.5"}},
        GoodLine{"until-scene Level1", "until-scene", {"Level1"}},
        GoodLine{"until-scene Level1 30", "until-scene", {"Level1", "30"}},
        GoodLine{"  tap A/B/C  # the button", "tap", {"A/B/C"}},
        GoodLine{"tap \"Top/Two words\"", "tap", {"Top/Two words"}},
        GoodLine{"tap-at Interface/GameplayCanvas/HUD/PauseButton",
                 "tap-at",
                 {"Interface/GameplayCanvas/HUD/PauseButton"}},
        GoodLine{"toggle A/Sound off", "toggle", {"A/Sound", "off"}}, GoodLine{"back", "back", {}},
        GoodLine{"weapon-key 3", "weapon-key", {"3"}},
        GoodLine{"move -1 0.5 2", "move", {"-1", "0.5", "2"}},
        GoodLine{"aim-fire Enemies/Enemy1 1", "aim-fire", {"Enemies/Enemy1", "1"}},
        GoodLine{"touch Pickup1", "touch", {"Pickup1"}},
        GoodLine{"kill-enemies", "kill-enemies", {}},
        GoodLine{"kill-enemies 2", "kill-enemies", {"2"}},
        GoodLine{"damage-player 30", "damage-player", {"30"}},
        GoodLine{"empty-gun", "empty-gun", {}},
        GoodLine{"expect-scene menu", "expect-scene", {"menu"}},
        GoodLine{"expect-active A/B false", "expect-active", {"A/B", "false"}},
        GoodLine{R"(expect-text A/B "say \"hi\" \\ # not a comment")",
                 "expect-text",
                 {"A/B", R"(say "hi" \ # not a comment)"}},
        GoodLine{"expect-store Level1 absent", "expect-store", {"Level1", "absent"}},
        GoodLine{"expect-log \"\"", "expect-log", {""}},
        GoodLine{"expect-log warning \"x\"", "expect-log", {"warning", "x"}},
        GoodLine{"expect-no-log \"failed\"", "expect-no-log", {"failed"}},
        GoodLine{"expect-event Level1Started", "expect-event", {"Level1Started"}},
        GoodLine{"expect-event Level1Completed NumberOfDeaths=0 NumberOfAmmoWatches=-1",
                 "expect-event",
                 {"Level1Completed", "NumberOfDeaths=0", "NumberOfAmmoWatches=-1"}},
        GoodLine{"expect-opened \"mailto:a@b.c\"", "expect-opened", {"mailto:a@b.c"}}));

// The usage text is quoted in messages about a wrong number of arguments, so it has to open with
// the command's own name to be of use there.
TEST(ScenarioScriptTest, EveryCommandOfTheTableHasAUsageStartingWithItsName) {
  for (const ScenarioScript::Syntax& syntax : ScenarioScript::Commands()) {
    EXPECT_TRUE(syntax.usage.starts_with(syntax.name)) << syntax.name;
    // Compares addresses, not contents: Find must point into the same table that Commands()
    // exposes. Two entries sharing a name would fail here as well, since one lookup cannot return
    // both.
    EXPECT_EQ(ScenarioScript::Find(syntax.name), &syntax);
  }
  // An unknown name gives a null pointer and no exception, so a caller has to test the result
  // before using it.
  EXPECT_EQ(ScenarioScript::Find("jump"), nullptr);
}

TEST(ScenarioScriptTest, KeepsEachCommandAsWrittenWithoutItsComment) {
  const ScenarioScript script =
      ScenarioScript::Parse("# set-up\n\nboot   # start\n  expect-text A \"#1\"  # the label\n");
  ASSERT_TRUE(script.ok());
  ASSERT_EQ(script.commands().size(), 2u);
  EXPECT_EQ(script.commands()[0].line, 3);
  // The blanks between the command and its comment are dropped together with the comment.
  EXPECT_EQ(script.commands()[0].source, "boot");
  EXPECT_EQ(script.commands()[1].line, 4);
  // The indentation is gone but the quotes stay, unlike in the words of a command, and the #
  // between them does not start a comment.
  EXPECT_EQ(script.commands()[1].source, "expect-text A \"#1\"");
}

// A whole script, unlike the single line of GoodLine, because many refusals depend on what comes
// before or after boot. `line` counts from 1, and `mentions` is a fragment of the message, not all
// of it.
struct BadLine {
  const char* script;
  int line;
  const char* mentions;
};

class ScenarioScriptBadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScenarioScriptBadLineTest, IsRefusedWithItsNumber) {
  const BadLine& c = GetParam();
  const ScenarioScript script = ScenarioScript::Parse(c.script);
  // Exactly one error is expected: a bad line must not be reported twice or make the good lines
  // around it fail too. The check is fatal because the error is indexed below.
  ASSERT_EQ(script.errors().size(), 1u) << c.script;
  EXPECT_EQ(script.errors()[0].line, c.line);
  EXPECT_THAT(script.errors()[0].message, HasSubstr(c.mentions));
}

// Many rows sit just past a limit: day 0 and 367, kill-enemies 0 and 1001, frames 1000001, and
// 2147483648, one more than a signed 32-bit number holds. The twenty nines do not fit 64 bits
// either and must be refused, not wrapped into range. nan needs care when the range check is
// changed: it compares false with everything, so a test for "below 0 or above 3600" alone would
// let it pass. The last rows cover the order around boot, whose messages name the line of the
// first boot.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ScenarioScriptBadLineTest,
    ::testing::Values(
        BadLine{"boot\njump 3\n", 2, "unknown command 'jump'"},
        BadLine{"boot\nframes\n", 2, "wrong number of arguments (usage: frames N)"},
        BadLine{"boot\nframes 1 2\n", 2, "usage: frames N"},
        BadLine{"boot\nframes -1\n", 2, "'-1' is not a whole number from 0 to 1000000"},
        BadLine{"boot\nframes 1000001\n", 2, "from 0 to 1000000"},
        BadLine{"boot\nframes 99999999999999999999\n", 2, "from 0 to 1000000"},
        BadLine{"boot\nframes 1.5\n", 2, "'1.5' is not a whole number"},
        BadLine{"boot\nseconds -0.5\n", 2, "not a number of seconds from 0 to 3600"},
        BadLine{"boot\nseconds inf\n", 2, "not a number of seconds from 0 to 3600"},
        BadLine{"boot\nseconds nan\n", 2, "from 0 to 3600"},
        BadLine{"boot\nseconds 40000000\n", 2, "'40000000' is not a number of seconds"},
        BadLine{"boot\nseconds 3600.5\n", 2, "from 0 to 3600"},
        BadLine{"boot\nuntil-scene Level1 1e9\n", 2, "from 0 to 3600"},
        BadLine{"boot\nmove 0 1 4000\n", 2, "from 0 to 3600"},
        BadLine{"boot\naim-fire A 5000\n", 2, "from 0 to 3600"},
        BadLine{"boot\ndamage-player 1e7\n", 2, "not a number from 0 to 1000000"},
        BadLine{"boot\ndamage-player -1\n", 2, "not a number from 0 to 1000000"},
        BadLine{"day 0\nboot\n", 1, "not a day of the year"},
        BadLine{"day 367\nboot\n", 1, "not a day of the year"},
        BadLine{"platform ios\nboot\n", 1, "must be android|desktop|web"},
        BadLine{"ads fill maybe\nboot\n", 1, "must be on|off"},
        BadLine{"ads volume on\nboot\n", 1, "must be fill"},
        BadLine{"callerid result 1\nboot\n", 1, "must be -1|0|-2"},
        BadLine{"set-store Key 2147483648\nboot\n", 1, "not a 32-bit whole number"},
        BadLine{"boot\nmove 2 0 1\n", 2, "'2' is not a number from -1 to 1"},
        BadLine{"boot\nweapon-key 4\n", 2, "'4' must be 1|2|3"},
        BadLine{"boot\nweapon-key\n", 2, "usage: weapon-key 1|2|3"},
        BadLine{"weapon-key 1\nboot\n", 1, "needs the running game"},
        BadLine{"boot\ntap A//B\n", 2, "is not a path"},
        BadLine{"boot\ntap /A\n", 2, "is not a path"},
        BadLine{"boot\nkill-enemies 0\n", 2, "from 1 to 1000"},
        BadLine{"boot\nkill-enemies 1001\n", 2, "from 1 to 1000"},
        BadLine{"boot\nexpect-text A Play\n", 2, "'Play' must be in double quotes"},
        BadLine{"boot\nexpect-text A \"Play\n", 2, "unterminated quote"},
        BadLine{"boot\nexpect-text A \"a\\nb\"\n", 2, "unknown escape"},
        BadLine{"boot\nexpect-text A \"a\"b\n", 2, "a closing quote must end its word"},
        BadLine{"boot\nexpect-text A b\"c\"\n", 2, "a quote inside a word"},
        BadLine{"boot\n\"tap\" A\n", 2, "never quoted"},
        BadLine{"boot\nexpect-log loud \"x\"\n", 2, "must be info|warning|error"},
        BadLine{"boot\nexpect-store Key some\n", 2, "neither a 32-bit whole number nor absent"},
        BadLine{"boot\nexpect-event Done Deaths\n", 2, "'Deaths' is not PARAM=VALUE"},
        BadLine{"boot\nexpect-event Done =1\n", 2, "is not PARAM=VALUE"},
        BadLine{"boot\nexpect-event Done Deaths=x\n", 2, "is not PARAM=VALUE"},
        BadLine{"tap A\nboot\n", 1, "'tap' needs the running game: put it after boot"},
        BadLine{"boot\nday 3\n", 2, "'day' is set-up: only before boot (line 1)"},
        BadLine{"boot\nads fill off\n", 2, "only before boot"},
        BadLine{"boot\nframes 1\nboot\n", 3, "boot comes once; the first is on line 1"}));

// Parsing goes on after an error. Of the eight lines, 2, 5 and 7 are refused, 6 is a comment, and
// fresh, boot, frames 2 and the last expect-scene are kept.
TEST(ScenarioScriptTest, CollectsEveryMalformedLineInOrderAndKeepsTheGoodOnes) {
  const ScenarioScript script = ScenarioScript::Parse(
      "fresh\r\nday 400\nboot\nframes 2\nfly\n# fine\nexpect-scene\nexpect-scene menu");
  // ok() is false although four commands were kept, so a filled command list alone does not mean
  // that the script may run.
  EXPECT_FALSE(script.ok());
  ASSERT_EQ(script.errors().size(), 3u);
  EXPECT_EQ(script.errors()[0].line, 2);
  EXPECT_EQ(script.errors()[1].line, 5);
  EXPECT_EQ(script.errors()[2].line, 7);
  ASSERT_EQ(script.commands().size(), 4u);
  EXPECT_EQ(script.commands()[0].source, "fresh");
  EXPECT_EQ(script.commands()[3].line, 8);  // the last line needs no line break
}

// The upper limits are inclusive. Each value here is the last one accepted, next to rows such as
// 1000001, 3600.5 and 1001 in the malformed table; a limit that is moved has to be changed in both
// places. Zero is accepted for frames and seconds.
TEST(ScenarioScriptTest, TheLongestCountsAndTimesAreAccepted) {
  const ScenarioScript script = ScenarioScript::Parse(
      "boot\nframes 1000000\nseconds 3600\nuntil-scene Level1 3600\nmove 1 -1 3600\n"
      "aim-fire A 3600\nkill-enemies 1000\ndamage-player 1000000\nframes 0\nseconds 0\n");
  EXPECT_TRUE(script.ok()) << script.errors().front().message;
  EXPECT_EQ(script.commands().size(), 10u);
}

TEST(ScenarioScriptTest, AFileWithNothingToRunOrThatIsNoFileIsAnErrorWithTheReason) {
  testing_support::TempDir dir;
  // The stream is a temporary, closed at the end of the statement, so the file is complete on disk
  // before Load opens it.
  std::ofstream(dir.path() / "empty.scenario") << "";
  std::ofstream(dir.path() / "comments.scenario") << "# only a comment\n\n   \n";
  const struct {
    std::filesystem::path path;
    const char* reason;
  } cases[] = {
      {dir.path() / "empty.scenario", "has no command"},
      {dir.path() / "comments.scenario", "has no command"},
      {dir.path(), "is a folder"},
      {dir.path() / "absent.scenario", "no such file"},
  };
  for (const auto& c : cases) {
    // Caught by hand and not with EXPECT_THROW because the text is checked too: it must name both
    // the path and the reason. An exception of another type is not caught here and fails the test.
    try {
      ScenarioScript::Load(c.path);
      // Records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "loaded " << c.path;
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.path.string()));
      EXPECT_THAT(error.what(), HasSubstr(c.reason));
    }
  }
}

// Here the folder is missing as well, whereas absent.scenario above lies in a folder that exists.
// Only the path is required in the message, not a particular reason.
TEST(ScenarioScriptTest, AnUnreadableFileIsAnErrorNamingIt) {
  try {
    ScenarioScript::Load("/nonexistent/first.scenario");
    ADD_FAILURE() << "read a file that is not there";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr("/nonexistent/first.scenario"));
  }
}

}  // namespace
