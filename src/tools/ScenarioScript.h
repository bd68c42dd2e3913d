// A scenario script: a plain-text list of commands that drives the whole
// game headless, one command per line, "#" starting a comment outside
// quotes. Parsing checks every line against the command table (name, number
// and shape of the arguments, and whether it belongs before or after
// `boot`) and collects every malformed line with its number, so a script is
// refused as a whole before any of it runs. The format and every command are
// described in docs/scenarios.md. Values only; any thread.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ScenarioScript {
 public:
  // Where a command may stand: before `boot`, as `boot` itself, or after it.
  enum class Phase { SetUp, Boot, Play };

  // One word of a line: its text with the quotes and escapes taken out.
  struct Word {
    std::string text;
    bool quoted = false;
  };

  struct Command {
    int line = 0;            // 1-based line number in the script
    std::string name;        // "tap", "expect-text" ...
    std::vector<Word> args;  // the words after the name
    std::string source;      // the line as written, comment and margins removed

    const std::string& arg(std::size_t index) const { return args.at(index).text; }
  };

  struct Error {
    int line = 0;
    std::string message;
  };

  // What a command's table entry says about it.
  struct Syntax {
    std::string_view name;
    Phase phase;
    std::string_view usage;  // "frames N"
  };

  static ScenarioScript Parse(std::string_view text);
  // Reads and parses a file; throws std::runtime_error when it cannot be
  // read (missing, a folder) or holds no command at all.
  static ScenarioScript Load(const std::filesystem::path& path);

  // Splits one line into words; `error` is set (and the words are partial)
  // for an unterminated quote, an unknown escape or a quote glued to a word.
  static std::vector<Word> SplitLine(std::string_view line, std::string* error);

  // Every command the scripts know, in the order the documentation lists them.
  static std::span<const Syntax> Commands();
  // The table entry for `name`, or null.
  static const Syntax* Find(std::string_view name);

  const std::vector<Command>& commands() const { return commands_; }
  const std::vector<Error>& errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }

 private:
  std::vector<Command> commands_;
  std::vector<Error> errors_;
};

}  // namespace game
