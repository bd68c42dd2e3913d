// The layering of src/ as docs/architecture.md writes it down: the folders
// in layers, each naming the folders it sits on, and the includes that go
// up the layers on purpose, each with its reason.
//
// The page holds two fenced blocks the table is read from:
//
//   ```layers
//   platform
//   core      platform
//   tools     core
//   client    core
//   main      tools client
//   ```
//   ```include-exceptions
//   core/Levels.cpp -> tools/Demo.h: why the design wants it
//   ```
//
// A row is a folder under src/ (a deeper folder, like platform/kit, may have
// a row of its own: a file belongs to the longest row that holds it) and the
// rows it sits on, each listed above it. A folder may include its own files
// and those of every folder under it, directly or through others; two
// folders that sit on the same one, and neither on the other, stand side by
// side and include nothing of each other. An exception is one include, by
// the including file and the included header (both as written in an
// include, from src/), and the reason it goes up.
//
// Plain data, read once; any thread.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace layout {

class LayerTable {
 public:
  struct Exception {
    std::string file;     // the including file, from src/
    std::string include;  // the included header, as the include names it
    std::string reason;
    std::size_t line = 0;  // on the page
  };

  // Reads the two blocks of `page`; `pageName` names the page in errors.
  // Throws std::runtime_error naming the page and the line for a missing
  // block, a row that sits on a folder not listed above it, a folder listed
  // twice, or an exception without its arrow, its header or its reason.
  static LayerTable Parse(std::string_view page, const std::string& pageName);

  // The row that holds `file` (a path from src/): the longest row folder
  // that is `file`'s folder or one above it. Empty when no row holds it.
  std::string layerOf(std::string_view file) const;
  // Whether a file of layer `from` may include one of layer `to`.
  bool mayInclude(const std::string& from, const std::string& to) const;
  // The folders `layer` may include, its own among them, in table order.
  std::vector<std::string> reach(const std::string& layer) const;

  const std::vector<std::string>& layers() const { return order_; }
  // The page's line of the row of `layer`.
  std::size_t lineOf(const std::string& layer) const { return rowLines_.at(layer); }
  const std::vector<Exception>& exceptions() const { return exceptions_; }
  const std::string& pageName() const { return pageName_; }

 private:
  std::string pageName_;
  std::vector<std::string> order_;                      // rows as listed, lowest first
  std::map<std::string, std::set<std::string>> below_;  // each row's reach, itself included
  std::map<std::string, std::size_t> rowLines_;
  std::vector<Exception> exceptions_;
};

}  // namespace layout
