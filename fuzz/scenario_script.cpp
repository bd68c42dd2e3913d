// The scenario script parser on any bytes: every error has a line number in
// the text, and the commands it keeps, written out again from their source,
// read back as the same commands with no error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/ScenarioScript.h"

namespace {

void Fault(const char* what) {
  std::fprintf(stderr, "scenario_script: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::ScenarioScript script = game::ScenarioScript::Parse(text);
  const long long lines = std::count(text.begin(), text.end(), '\n') + 1;
  for (const game::ScenarioScript::Error& error : script.errors()) {
    if (error.line < 1 || error.line > lines) Fault("an error outside the text");
    if (error.message.empty()) Fault("an error without a message");
  }
  std::string again;
  for (const game::ScenarioScript::Command& command : script.commands()) {
    if (!game::ScenarioScript::Find(command.name)) Fault("a command the table does not know");
    again += command.source + "\n";
  }
  const game::ScenarioScript reread = game::ScenarioScript::Parse(again);
  if (!reread.ok()) Fault("the kept commands do not read back");
  if (reread.commands().size() != script.commands().size()) Fault("a command lost on reading back");
  for (std::size_t i = 0; i < reread.commands().size(); ++i) {
    const auto& first = script.commands()[i];
    const auto& second = reread.commands()[i];
    if (first.name != second.name || first.args.size() != second.args.size()) {
      Fault("a command read back differently");
    }
    for (std::size_t a = 0; a < first.args.size(); ++a) {
      if (first.args[a].text != second.args[a].text ||
          first.args[a].quoted != second.args[a].quoted) {
        Fault("an argument read back differently");
      }
    }
  }
  return 0;
}
