// The quoted includes of a source tree: every `#include "..."` of every
// header and source file under it, with the line it stands on, and the
// include cycles they make between files.
//
// Paths are relative to the tree's root, as the includes write them
// ("platform/engine/Engine.h"). Plain data; any thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace layout {

class IncludeGraph {
 public:
  struct Include {
    std::string file;    // the including file
    std::size_t line;    // its line
    std::string target;  // as written between the quotes
  };

  // Every .h and .cpp file under `root`, read from the disk. Throws
  // std::runtime_error naming a file that cannot be read.
  static IncludeGraph Read(const std::filesystem::path& root);
  // The same from file texts in memory, keyed by path from the root.
  static IncludeGraph FromTexts(const std::map<std::string, std::string>& files);

  // The files, sorted.
  const std::vector<std::string>& files() const { return files_; }
  bool holds(const std::string& file) const;
  // Every include, by file and then line.
  const std::vector<Include>& includes() const { return includes_; }
  // Each circle of files that include one another, as one path through it
  // that ends where it starts ("a.h", "b.h", "a.h"); a file including itself
  // is a circle of one. Circles are found among the includes that name a
  // file of the tree, each reported once, in order of their first file.
  std::vector<std::vector<std::string>> cycles() const;

 private:
  std::vector<std::string> files_;
  std::vector<Include> includes_;
};

}  // namespace layout
