// The layers of src/: every include of the real tree keeps the table written
// in docs/architecture.md, and the check finds each kind of fault in a small
// tree made up for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "layout/IncludeGraph.h"
#include "layout/LayerTable.h"
#include "layout/LayeringCheck.h"

using layout::IncludeGraph;
using layout::LayeringCheck;
using layout::LayerTable;

namespace {

std::string ReadPage(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that does not open leaves the stream failed. Without this check the page would come
  // back empty and Parse would blame a missing layers block.
  if (!in) throw std::runtime_error(path.string() + ": cannot be read");
  return text.str();
}

TEST(SourceLayeringTest, EveryIncludeUnderSrcKeepsTheLayersOfTheArchitecturePage) {
  const std::filesystem::path project(STAGESTRIKE_SOURCE_DIR);
  const LayerTable table =
      LayerTable::Parse(ReadPage(project / "docs/architecture.md"), "docs/architecture.md");
  const IncludeGraph graph = IncludeGraph::Read(project / "src");
  // An empty graph has no includes to fault and would show up only as rows without files, so the
  // test stops here with the likelier cause.
  ASSERT_TRUE(graph.holds("platform/engine/Engine.h")) << "src/ was not read";

  const std::vector<std::string> findings = LayeringCheck::Run(table, graph, "src/");
  // Each finding becomes a failure of its own, so one run shows them all, and the counts below are
  // printed either way.
  for (const std::string& finding : findings) ADD_FAILURE() << finding;
  std::cout << graph.files().size() << " files, " << graph.includes().size() << " quoted includes, "
            << table.exceptions().size() << " listed exceptions, " << findings.size()
            << " findings\n";
}

// A small tree: four layers with two side by side, and a deeper row.
constexpr const char* kLayers = R"(
```layers
# folder     sits on
platform
platform/kit platform
core         platform/kit
tools        core
client       core
main         tools client
```
)";

std::string Page(const std::string& exceptions) {
  return std::string(kLayers) + "\n```include-exceptions\n" + exceptions + "```\n";
}

// One variation of the plain tree that Check builds, with the findings it must bring; a case lists
// only what differs from that tree.
struct TreeCase {
  const char* what;
  // Files changed from the plain tree; an absent text removes the file.
  std::map<std::string, std::optional<std::string>> files;
  std::string exceptions;             // lines of the include-exceptions block
  std::vector<std::string> findings;  // exactly these, in order
};

std::vector<std::string> Check(const TreeCase& tree) {
  // Each of the six rows has a file here and no file has an include, so the plain tree brings no
  // findings and whatever a case reports comes from its own changes.
  std::map<std::string, std::string> files = {
      {"platform/Engine.h", ""}, {"platform/kit/Physics.h", ""}, {"core/Levels.h", ""},
      {"core/Levels.cpp", ""},   {"tools/Demo.h", ""},           {"client/View.h", ""},
      {"main/Main.cpp", ""}};
  for (const auto& [path, text] : tree.files) {
    // An empty text still counts as present: game/Scene.h with an empty text adds a file, while
    // client/View.h with no value is taken out.
    if (text) {
      files[path] = *text;
    } else {
      files.erase(path);
    }
  }
  return LayeringCheck::Run(LayerTable::Parse(Page(tree.exceptions), "page.md"),
                            IncludeGraph::FromTexts(files), "src/");
}

// The ending BrokenRule gives for core, with its reach in table order and its own row last.
constexpr const char* kCoreMay =
    "'core' may include only platform, platform/kit, core (or list the include, with its "
    "reason, under include-exceptions in page.md)";

TEST(LayeringCheckTest, FindsEachKindOfFaultAndNothingElse) {
  const std::vector<TreeCase> cases = {
      {"includes down the layers and within one",
       {{"main/Main.cpp",
         "#include \"tools/Demo.h\"\n#include \"client/View.h\"\n#include \"core/Levels.h\"\n"},
        {"core/Levels.cpp", "#include \"core/Levels.h\"\n  #  include \"platform/Engine.h\"\n"},
        {"platform/kit/Physics.h", "#include \"platform/Engine.h\"\n#include <vector>\n"}},
       "",
       {}},
      {"an include up the layers",
       {{"core/Levels.cpp", "#include \"core/Levels.h\"\n#include \"tools/Demo.h\"\n"}},
       "",
       {std::string("src/core/Levels.cpp:2: includes \"tools/Demo.h\": 'core' lies below "
                    "'tools': ") +
        kCoreMay}},
      {"an include up from a folder to a deeper row of its own",
       {{"platform/Engine.h", "// the physics\n#include \"platform/kit/Physics.h\"\n"}},
       "",
       {"src/platform/Engine.h:2: includes \"platform/kit/Physics.h\": 'platform' lies below "
        "'platform/kit': 'platform' may include only platform (or list the include, with its "
        "reason, under include-exceptions in page.md)"}},
      {"an include across to a folder standing side by side",
       {{"tools/Demo.h", "#include \"client/View.h\"\n"}},
       "",
       {"src/tools/Demo.h:1: includes \"client/View.h\": 'tools' and 'client' stand side by "
        "side: 'tools' may include only platform, platform/kit, core, tools (or list the "
        "include, with its reason, under include-exceptions in page.md)"}},
      {"an include up the layers that is a listed exception",
       {{"core/Levels.cpp", "#include \"tools/Demo.h\"\n"}},
       "core/Levels.cpp -> tools/Demo.h: the levels ask the demo\n",
       {}},
      {"an exception no include needs any more",
       {},
       "# an old one\ncore/Levels.cpp -> tools/Demo.h: the levels asked the demo\n"
       "main/Main.cpp -> core/Levels.h: this one goes down anyway\n",
       {"page.md:14: the exception core/Levels.cpp -> tools/Demo.h matches no include that "
        "goes against the layers (remove it)",
        "page.md:15: the exception main/Main.cpp -> core/Levels.h matches no include that goes "
        "against the layers (remove it)"}},
      {"a folder with no row and a row with no folder",
       {{"game/Scene.h", ""}, {"client/View.h", std::nullopt}},
       "",
       {"page.md:8: the layer 'client' holds no file under src/",
        "src/game/Scene.h: its folder is in no layer of page.md (give it a row in the layers "
        "block)"}},
      {"an include of a file the tree does not have",
       {{"core/Levels.h", "#include \"core/Gone.h\"\n"}},
       "",
       {"src/core/Levels.h:1: includes \"core/Gone.h\": no such file under src/"}},
      {"two headers including each other",
       {{"core/Levels.h", "#include \"core/Names.h\"\n"},
        {"core/Names.h", "#include \"core/Levels.h\"\n"}},
       "",
       {"src/core/Levels.h: include cycle src/core/Levels.h -> src/core/Names.h -> "
        "src/core/Levels.h (no files may include one another in a circle)"}},
      {"a circle of three across layers, and a header including itself",
       {{"core/Levels.h", "#include \"tools/Demo.h\"\n"},
        {"tools/Demo.h", "#include \"main/Main.h\"\n"},
        {"main/Main.h", "#include \"core/Levels.h\"\n"},
        {"client/View.h", "#include \"client/View.h\"\n"}},
       "core/Levels.h -> tools/Demo.h: a\ntools/Demo.h -> main/Main.h: b\n",
       {"src/client/View.h: include cycle src/client/View.h -> src/client/View.h (no files may "
        "include one another in a circle)",
        "src/core/Levels.h: include cycle src/core/Levels.h -> src/tools/Demo.h -> "
        "src/main/Main.h -> src/core/Levels.h (no files may include one another in a circle)"}},
  };
  for (const TreeCase& tree : cases) {
    EXPECT_EQ(Check(tree), tree.findings) << tree.what;
  }
}

TEST(LayerTableTest, ABadTableIsAnErrorNamingThePageAndTheLine) {
  // Each error is pinned to a line: a missing or unclosed block to the last line read, the others
  // to the row or entry at fault. In the third page core names tools one line too early; since
  // such forward names are refused, two rows can never sit on each other.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"no table here\n", "page.md:1: has no ```layers block"},
      {"```layers\ncore\n", "page.md:2: the ```layers block is not closed"},
      {"```layers\ncore tools\ntools core\n```\n",
       "page.md:2: 'core' sits on 'tools', which is not listed above it"},
      {"```layers\ncore\ncore\n```\n", "page.md:3: 'core' is listed twice"},
      {"```layers\ncore\n```\n", "page.md:3: has no ```include-exceptions block"},
      {"```layers\ncore\n```\n```include-exceptions\ncore/A.h core/B.h: why\n```\n",
       "page.md:5: an exception is written 'file -> header: reason'"},
      {"```layers\ncore\n```\n```include-exceptions\ncore/A.h -> core/B.h:\n```\n",
       "page.md:5: an exception needs its file, its header and its reason"},
  };
  for (const auto& [page, error] : cases) {
    try {
      LayerTable::Parse(page, "page.md");
      // Reached only when Parse accepted the page, which is a failure here.
      ADD_FAILURE() << "no error for: " << page;
    } catch (const std::runtime_error& thrown) {
      EXPECT_EQ(std::string(thrown.what()), error) << page;
    }
  }
}

TEST(LayerTableTest, AFileBelongsToTheDeepestRowThatHoldsIt) {
  const LayerTable table = LayerTable::Parse(Page(""), "page.md");
  EXPECT_EQ(table.layerOf("platform/kit/Physics.h"), "platform/kit");
  EXPECT_EQ(table.layerOf("platform/kit/deep/Part.h"), "platform/kit");
  // The text platform/kit is a prefix of this path too, but the next character is a c and not a
  // slash, so the file falls back to platform.
  EXPECT_EQ(table.layerOf("platform/kitchen/Sink.h"), "platform");
  EXPECT_EQ(table.layerOf("platform/Engine.h"), "platform");
  // A file beside the folders belongs to no row, even when its name starts with a folder's name.
  EXPECT_EQ(table.layerOf("core.h"), "");
  // The row of main names only tools and client; the rest comes through them. The result keeps
  // table order, where sorted names would put client first.
  EXPECT_EQ(table.reach("main"), (std::vector<std::string>{"platform", "platform/kit", "core",
                                                           "tools", "client", "main"}));
}

}  // namespace
