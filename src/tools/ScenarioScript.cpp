/*
 * Turns script text into a list of checked commands. A constant table gives each command its
 * phase, its usage text and the argument lists it accepts. `Parse` cuts the text into lines,
 * splits each into words, looks the first word up in the table, fits the others to the entry's
 * forms and then checks where the line stands relative to `boot`. A line that fails a step adds
 * one error and is left out, and parsing goes on, so one pass reports the whole script. The public
 * list of commands is copied from the same table.
 */
#include "tools/ScenarioScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/engine/DoubleFromChars.h"

namespace game {

namespace {

using Phase = ScenarioScript::Phase;
using Word = ScenarioScript::Word;

// The shapes an argument can take.
enum class Kind {
  Word,      // any text, bare or quoted
  Path,      // object names joined by "/"
  Text,      // text in double quotes
  Choice,    // one of the words in `choices`, separated by "|"
  Integer,   // a 32-bit whole number
  Frames,    // a count of frames, 0 … kMostFrames
  Enemies,   // a count of enemies, 1 … kMostEnemies
  Day,       // a day of the year, 1 … 366
  Seconds,   // game time, 0 … kMostSeconds
  Amount,    // a hit's damage, 0 … kMostDamage
  Axis,      // a number, −1 … 1
  Stored,    // a 32-bit whole number or "absent"
  Pair,      // NAME=WHOLE-NUMBER
  Value,     // anything: the settings file decides
  FileName,  // letters, digits, "-" and "_": a file name without its extension
};

// The ranges of counts and times: long enough for any test of the game,
// short enough that a frame count never overflows.
constexpr long long kMostFrames = 1'000'000;
constexpr long long kMostEnemies = 1'000;
// The refusal texts for Seconds and Amount in `Misfit` spell out 3600 and 1000000, so changing
// this limit or the next means changing them too; those for frames and enemies are built from
// their constants.
constexpr double kMostSeconds = 3'600.0;
constexpr double kMostDamage = 1'000'000.0;

// `choices` is read only for Kind::Choice. It views a string literal in the table, so it needs no
// owner.
struct Arg {
  Kind kind;
  std::string_view choices = {};
};

// One accepted argument list; with `repeatLast` the last argument may occur
// any number of times, none included.
struct Form {
  // Must hold at least one argument when `repeatLast` is set: `CheckArguments` takes one off its
  // size.
  std::vector<Arg> args;
  bool repeatLast = false;
};

// A line fits when any one of `forms` does. An empty form is what lets a command stand without
// arguments, as for `kill-enemies`, where it comes beside the form with a count.
struct Entry {
  ScenarioScript::Syntax syntax;
  std::vector<Form> forms;
};

// Built at the first call and constant afterwards, so pointers to its entries stay valid. The
// braces after the syntax are, from the outside in, the forms, one form, its argument list and one
// argument. The order of the entries is the order `Commands` lists them in, and the order of a
// command's forms decides which complaint `CheckArguments` reports.
const std::vector<Entry>& Table() {
  static const std::vector<Entry> table = {
      {{"fresh", Phase::SetUp, "fresh"}, {{}}},
      {{"set-store", Phase::SetUp, "set-store KEY VALUE"}, {{{{Kind::Word}, {Kind::Integer}}}}},
      {{"day", Phase::SetUp, "day N"}, {{{{Kind::Day}}}}},
      {{"platform", Phase::SetUp, "platform android|desktop|web"},
       {{{{Kind::Choice, "android|desktop|web"}}}}},
      {{"setting", Phase::SetUp, "setting KEY VALUE"}, {{{{Kind::Word}, {Kind::Value}}}}},
      {{"ads", Phase::SetUp, "ads fill on|off | ads consent ok|error"},
       {{{{Kind::Choice, "fill"}, {Kind::Choice, "on|off"}}},
        {{{Kind::Choice, "consent"}, {Kind::Choice, "ok|error"}}}}},
      {{"callerid", Phase::SetUp, "callerid result -1|0|-2 | callerid unregister ok|error"},
       {{{{Kind::Choice, "result"}, {Kind::Choice, "-1|0|-2"}}},
        {{{Kind::Choice, "unregister"}, {Kind::Choice, "ok|error"}}}}},
      {{"boot", Phase::Boot, "boot"}, {{}}},
      {{"frames", Phase::Play, "frames N"}, {{{{Kind::Frames}}}}},
      {{"seconds", Phase::Play, "seconds S"}, {{{{Kind::Seconds}}}}},
      {{"until-scene", Phase::Play, "until-scene NAME [SECONDS]"},
       {{{{Kind::Word}}}, {{{Kind::Word}, {Kind::Seconds}}}}},
      {{"tap", Phase::Play, "tap PATH"}, {{{{Kind::Path}}}}},
      {{"tap-at", Phase::Play, "tap-at PATH"}, {{{{Kind::Path}}}}},
      {{"toggle", Phase::Play, "toggle PATH on|off"}, {{{{Kind::Path}, {Kind::Choice, "on|off"}}}}},
      {{"back", Phase::Play, "back"}, {{}}},
      {{"weapon-key", Phase::Play, "weapon-key 1|2|3"}, {{{{Kind::Choice, "1|2|3"}}}}},
      {{"move", Phase::Play, "move X Z SECONDS"},
       {{{{Kind::Axis}, {Kind::Axis}, {Kind::Seconds}}}}},
      {{"aim-fire", Phase::Play, "aim-fire PATH SECONDS"}, {{{{Kind::Path}, {Kind::Seconds}}}}},
      {{"touch", Phase::Play, "touch PATH"}, {{{{Kind::Path}}}}},
      {{"kill-enemies", Phase::Play, "kill-enemies [N]"}, {{}, {{{Kind::Enemies}}}}},
      {{"damage-player", Phase::Play, "damage-player AMOUNT"}, {{{{Kind::Amount}}}}},
      {{"empty-gun", Phase::Play, "empty-gun"}, {{}}},
      {{"expect-scene", Phase::Play, "expect-scene NAME"}, {{{{Kind::Word}}}}},
      {{"expect-active", Phase::Play, "expect-active PATH true|false"},
       {{{{Kind::Path}, {Kind::Choice, "true|false"}}}}},
      {{"expect-text", Phase::Play, "expect-text PATH \"TEXT\""}, {{{{Kind::Path}, {Kind::Text}}}}},
      {{"expect-store", Phase::Play, "expect-store KEY VALUE|absent"},
       {{{{Kind::Word}, {Kind::Stored}}}}},
      {{"expect-log", Phase::Play, "expect-log [info|warning|error] \"TEXT\""},
       {{{{Kind::Text}}}, {{{Kind::Choice, "info|warning|error"}, {Kind::Text}}}}},
      {{"expect-no-log", Phase::Play, "expect-no-log \"TEXT\""}, {{{{Kind::Text}}}}},
      {{"expect-event", Phase::Play, "expect-event NAME [PARAM=VALUE ...]"},
       {{{{Kind::Word}, {Kind::Pair}}, true}}},
      {{"expect-opened", Phase::Play, "expect-opened \"ADDRESS\""}, {{{{Kind::Text}}}}},
      {{"invariants", Phase::Play, "invariants on|off"}, {{{{Kind::Choice, "on|off"}}}}},
      {{"screenshot", Phase::Play, "screenshot NAME"}, {{{{Kind::FileName}}}}},
  };
  return table;
}

// The name must match exactly, letter case included; null for an unknown one.
const Entry* FindEntry(std::string_view name) {
  for (const Entry& entry : Table()) {
    if (entry.syntax.name == name) return &entry;
  }
  return nullptr;
}

// The whole text must be the number: "12x" stops before the end and is refused, as are "5.0", "+5"
// and an empty text. A number too large for 64 bits comes back as an error, not wrapped. `value`
// means something only when this returns true, since "12x" still leaves 12 in it.
bool ParseWhole(std::string_view text, long long& value) {
  if (text.starts_with('+')) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// Like `ParseWhole`, the number must use up the whole text. An infinity or a NaN is refused here,
// so the range checks only ever see finite values.
bool ParseNumber(std::string_view text, double& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = engine::doubleFromChars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(value);
}

// Compares whole choices: for "0" in "-1|0|-2", "-1" does not match, three characters are dropped
// and then "0" does. Without a further bar `substr` takes all that is left, so the last choice is
// compared before the loop ends.
bool IsChoice(std::string_view text, std::string_view choices) {
  while (!choices.empty()) {
    const std::size_t bar = choices.find('|');
    if (choices.substr(0, bar) == text) return true;
    if (bar == std::string_view::npos) break;
    choices.remove_prefix(bar + 1);
  }
  return false;
}

// Why `word` does not fit `arg`, or "" when it does.
std::string Misfit(const Word& word, const Arg& arg) {
  // Only Text and Choice look at the quotes: a text must have them and a choice must not. The
  // number kinds go by the text alone, so `frames "5"` fits just as `frames 5` does.
  const std::string shown = "'" + word.text + "'";
  long long whole = 0;
  double number = 0.0;
  switch (arg.kind) {
    // With neither a dot nor a separator allowed, the name can carry no extension and cannot point
    // into another folder.
    case Kind::FileName: {
      if (word.text.empty()) return "an empty file name";
      const bool plain = std::all_of(word.text.begin(), word.text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
      });
      return plain ? "" : "a file name of letters, digits, '-' and '_'";
    }
    case Kind::Word:
    case Kind::Value:
      // An empty value passes, so `setting KEY ""` is left for the settings to judge, but an empty
      // name does not.
      return word.text.empty() && arg.kind == Kind::Word ? "an empty name" : "";
    case Kind::Path: {
      if (word.text.empty()) return "an empty path";
      // Each of these forms, "/a", "a/" and "a//b", holds an empty object name. `front` and `back`
      // need a text that is not empty, hence the check before.
      if (word.text.front() == '/' || word.text.back() == '/' ||
          word.text.find("//") != std::string::npos) {
        return shown + " is not a path (object names joined by \"/\")";
      }
      return "";
    }
    case Kind::Text:
      return word.quoted ? "" : shown + " must be in double quotes";
    case Kind::Choice:
      return !word.quoted && IsChoice(word.text, arg.choices)
                 ? ""
                 : shown + " must be " + std::string(arg.choices);
    case Kind::Integer:
      // The number is read with 64 bits first, so 2147483648 is seen as too large instead of
      // turning negative.
      return ParseWhole(word.text, whole) && whole >= INT32_MIN && whole <= INT32_MAX
                 ? ""
                 : shown + " is not a 32-bit whole number";
    case Kind::Frames:
      return ParseWhole(word.text, whole) && whole >= 0 && whole <= kMostFrames
                 ? ""
                 : shown + " is not a whole number from 0 to " + std::to_string(kMostFrames);
    case Kind::Enemies:
      return ParseWhole(word.text, whole) && whole >= 1 && whole <= kMostEnemies
                 ? ""
                 : shown + " is not a whole number from 1 to " + std::to_string(kMostEnemies);
    case Kind::Day:
      return ParseWhole(word.text, whole) && whole >= 1 && whole <= 366
                 ? ""
                 : shown + " is not a day of the year (1 ... 366)";
    case Kind::Seconds:
      return ParseNumber(word.text, number) && number >= 0.0 && number <= kMostSeconds
                 ? ""
                 : shown + " is not a number of seconds from 0 to 3600";
    case Kind::Amount:
      return ParseNumber(word.text, number) && number >= 0.0 && number <= kMostDamage
                 ? ""
                 : shown + " is not a number from 0 to 1000000";
    case Kind::Axis:
      return ParseNumber(word.text, number) && number >= -1.0 && number <= 1.0
                 ? ""
                 : shown + " is not a number from -1 to 1";
    case Kind::Stored:
      return word.text == "absent" ||
                     (ParseWhole(word.text, whole) && whole >= INT32_MIN && whole <= INT32_MAX)
                 ? ""
                 : shown + " is neither a 32-bit whole number nor absent";
    case Kind::Pair: {
      // Splits at the first "=": "level=3" gives a name of five letters and 3. "=3" has no name,
      // "level=" no number, and "a=b=3" fails because "b=3" is not a whole number.
      const std::size_t equals = word.text.find('=');
      if (equals == std::string::npos || equals == 0 ||
          !ParseWhole(std::string_view(word.text).substr(equals + 1), whole) || whole < INT32_MIN ||
          whole > INT32_MAX) {
        return shown + " is not PARAM=VALUE with a whole-number value";
      }
      return "";
    }
  }
  return "";
}

// Why `words` fit none of `entry`'s forms, or "" when one fits.
std::string CheckArguments(const Entry& entry, const std::vector<Word>& words) {
  std::string firstMisfit;
  for (const Form& form : entry.forms) {
    // For `expect-event` the form has two arguments and repeats the last, so `fixed` is 1: the
    // event name is required and the pairs after it are optional.
    const std::size_t fixed = form.repeatLast ? form.args.size() - 1 : form.args.size();
    if (form.repeatLast ? words.size() < fixed : words.size() != fixed) continue;
    std::string misfit;
    for (std::size_t i = 0; i < words.size() && misfit.empty(); ++i) {
      // Words past the end of the form are held against its last argument, which happens only with
      // `repeatLast`. An empty form never gets here, because it accepts no words, so the size less
      // one does not wrap.
      misfit = Misfit(words[i], form.args[std::min(i, form.args.size() - 1)]);
    }
    if (misfit.empty()) return "";
    // When several forms have the right length, the first one's complaint is kept. It may not be
    // the form the writer meant, which is why the usage with every form is added.
    if (firstMisfit.empty()) firstMisfit = misfit;
  }
  const std::string usage = " (usage: " + std::string(entry.syntax.usage) + ")";
  if (!firstMisfit.empty()) return firstMisfit + usage;
  return "wrong number of arguments" + usage;
}

// Declared ahead because `SplitLine` calls it before its definition.
std::vector<Word> Split(std::string_view line, std::string* error, std::size_t& lastEnd);

// The result is a view into `text` and must not outlive it.
std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

// `error` may be null. It is written only on a failure, so pass an empty string to tell the two
// apart.
std::vector<Word> ScenarioScript::SplitLine(std::string_view line, std::string* error) {
  std::size_t lastEnd = 0;
  return Split(line, error, lastEnd);
}

namespace {

// SplitLine, also giving where the last word ends.
std::vector<Word> Split(std::string_view line, std::string* error, std::size_t& lastEnd) {
  // On an error the words finished so far are returned. `lastEnd` moves only when a word is
  // complete, so it leaves out trailing blanks and the comment: for `tap A/B  # go` it is 7.
  std::vector<Word> words;
  std::size_t i = 0;
  const auto space = [&](std::size_t at) {
    // The carriage return counts as a blank, so files with Windows line ends give the same words.
    return line[at] == ' ' || line[at] == '\t' || line[at] == '\r';
  };
  while (i < line.size()) {
    if (space(i)) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    Word word;
    if (line[i] == '"') {
      word.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // `i` already stands past the backslash, so this looks at the escaped character. A
          // backslash before anything else, or at the end of the line, is an error.
          if (i < line.size() && (line[i] == '"' || line[i] == '\\')) {
            word.text += line[i++];
            continue;
          }
          if (error) *error = "unknown escape in quotes (only \\\" and \\\\)";
          return words;
        }
        word.text += c;
      }
      if (!closed) {
        if (error) *error = "unterminated quote";
        return words;
      }
      // `"a"b` is refused, while `"a"#note` is accepted: a comment may follow directly.
      if (i < line.size() && !space(i) && line[i] != '#') {
        if (error) *error = "a closing quote must end its word";
        return words;
      }
    } else {
      // A "#" ends a bare word even without a blank before it: `a#b` gives "a". Text that holds
      // one must be quoted.
      while (i < line.size() && !space(i) && line[i] != '#') {
        if (line[i] == '"') {
          if (error) *error = "a quote inside a word";
          return words;
        }
        word.text += line[i++];
      }
    }
    // An empty pair of quotes still makes a word, so it counts as an argument.
    words.push_back(std::move(word));
    lastEnd = i;
  }
  return words;
}

}  // namespace

// The list is made once and kept, so the span stays valid for the rest of the program.
std::span<const ScenarioScript::Syntax> ScenarioScript::Commands() {
  static const std::vector<Syntax> syntax = [] {
    std::vector<Syntax> list;
    for (const Entry& entry : Table()) list.push_back(entry.syntax);
    return list;
  }();
  return syntax;
}

const ScenarioScript::Syntax* ScenarioScript::Find(std::string_view name) {
  for (const Syntax& syntax : Commands()) {
    if (syntax.name == name) return &syntax;
  }
  return nullptr;
}

// Malformed lines are recorded, not thrown. `commands()` then holds just the lines that passed, so
// ask `ok()` before running them.
ScenarioScript ScenarioScript::Parse(std::string_view text) {
  ScenarioScript script;
  int bootLine = 0;
  int number = 0;
  std::size_t start = 0;
  // `start` may equal the size once more: "boot\n" leaves it at 5 of 5, and the empty rest is
  // dropped by the break below instead of counting as a line.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (end == text.size() && line.empty()) break;

    std::string problem;
    std::size_t lastEnd = 0;
    std::vector<Word> words = Split(line, &problem, lastEnd);
    const auto fail = [&](std::string message) {
      script.errors_.push_back({number, std::move(message)});
    };
    if (!problem.empty()) {
      fail(problem);
      continue;
    }
    if (words.empty()) continue;
    if (words.front().quoted) {
      fail("a command name is never quoted");
      continue;
    }
    const Entry* entry = FindEntry(words.front().text);
    if (!entry) {
      fail("unknown command '" + words.front().text + "'");
      continue;
    }
    Command command;
    command.line = number;
    command.name = words.front().text;
    command.args.assign(std::make_move_iterator(words.begin() + 1),
                        std::make_move_iterator(words.end()));
    // Cut at the last word's end and not at the first "#", which may be part of a quoted text.
    command.source = std::string(Trim(line.substr(0, lastEnd)));

    // Checked before the phase, so `boot now` does not count as a boot and the play lines after it
    // are reported too.
    if (std::string misfit = CheckArguments(*entry, command.args); !misfit.empty()) {
      fail("'" + command.name + "': " + misfit);
      continue;
    }
    switch (entry->syntax.phase) {
      case Phase::SetUp:
        if (bootLine != 0) {
          fail("'" + command.name + "' is set-up: only before boot (line " +
               std::to_string(bootLine) + ")");
          // Inside the switch, `continue` goes on with the next line of the script, past the
          // `push_back` below.
          continue;
        }
        break;
      case Phase::Boot:
        if (bootLine != 0) {
          fail("boot comes once; the first is on line " + std::to_string(bootLine));
          continue;
        }
        // Lines count from 1, so 0 can stand for no boot yet.
        bootLine = number;
        break;
      case Phase::Play:
        if (bootLine == 0) {
          fail("'" + command.name + "' needs the running game: put it after boot");
          continue;
        }
        break;
    }
    script.commands_.push_back(std::move(command));
  }
  // A script without `boot`, or without any command, is not an error here; `Load` refuses the
  // latter.
  return script;
}

ScenarioScript ScenarioScript::Load(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // The status is taken with an error code, so a path that cannot be looked up ends in this
  // message and not in a filesystem exception.
  if (!std::filesystem::exists(status)) {
    throw std::runtime_error("cannot read the scenario " + path.string() + ": no such file");
  }
  if (std::filesystem::is_directory(status)) {
    throw std::runtime_error("cannot read the scenario " + path.string() +
                             ": it is a folder, not a file");
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // Copying an empty file marks `text` as failed, not `in`, so such a file passes here and is
  // refused below for having no command.
  if (!in || in.bad()) throw std::runtime_error("cannot read the scenario " + path.string());
  ScenarioScript script = Parse(text.str());
  // `ok()` comes first so that a script with nothing but malformed lines is returned with its
  // errors.
  if (script.ok() && script.commands().empty()) {
    throw std::runtime_error("the scenario " + path.string() +
                             " has no command: nothing to run or check");
  }
  return script;
}

}  // namespace game
