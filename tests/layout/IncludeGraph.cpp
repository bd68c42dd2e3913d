/*
 * Finds circles of quoted includes among C++ sources. Files come from disk or from a map of texts,
 * and both roads scan the text line by line into one list of files and one of includes. The search
 * for circles turns these into a graph, splits it into strongly connected parts and reports one
 * shortest circle for each part that has one. The file list must stay sorted, since lookups in it
 * are binary searches.
 */
#include "layout/IncludeGraph.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <queue>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace layout {

namespace {

using Edges = std::map<std::string, std::set<std::string>>;

// The strongly connected parts of the graph (Tarjan), each sorted.
std::vector<std::vector<std::string>> Components(const std::vector<std::string>& nodes,
                                                 const Edges& edges) {
  std::map<std::string, std::size_t> index;
  std::map<std::string, std::size_t> low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::vector<std::string>> parts;
  std::function<void(const std::string&)> visit = [&](const std::string& node) {
    // The right side is evaluated first, so numbering starts at 0, before the node's own entry
    // enlarges the map.
    index[node] = low[node] = index.size();
    stack.push_back(node);
    onStack.insert(node);
    if (const auto out = edges.find(node); out != edges.end()) {
      for (const std::string& next : out->second) {
        if (!index.contains(next)) {
          visit(next);
          low[node] = std::min(low[node], low[next]);
        } else if (onStack.contains(next)) {
          // A numbered node that has left the stack belongs to a finished part and must not lower
          // this one.
          low[node] = std::min(low[node], index[next]);
        }
      }
    }
    // Only the first node reached in a part keeps low equal to index. With a->b, b->c, c->b the
    // indexes are 0, 1, 2; c's low drops to 1, so b pops {c, b} and a then forms a part alone.
    if (low[node] != index[node]) return;
    std::vector<std::string> part;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      onStack.erase(member);
      part.push_back(member);
    } while (member != node);
    std::sort(part.begin(), part.end());
    parts.push_back(std::move(part));
  };
  for (const std::string& node : nodes) {
    if (!index.contains(node)) visit(node);
  }
  return parts;
}

// The shortest way from `start` through `part` back to `start`.
std::vector<std::string> Circle(const std::string& start, const std::vector<std::string>& part,
                                const Edges& edges) {
  const std::set<std::string> inside(part.begin(), part.end());
  std::map<std::string, std::string> cameFrom;
  std::queue<std::string> next;
  next.push(start);
  cameFrom[start] = "";
  while (!next.empty()) {
    const std::string node = next.front();
    next.pop();
    for (const std::string& to : edges.at(node)) {
      if (to == start) {
        std::vector<std::string> path{start};
        // The trail runs backwards: for a->b->c->a it gives a, c, b; reversing all but the first
        // and adding the start yields a, b, c, a.
        for (std::string at = node; at != start; at = cameFrom.at(at)) path.push_back(at);
        std::reverse(path.begin() + 1, path.end());
        path.push_back(start);
        return path;
      }
      if (inside.contains(to) && !cameFrom.contains(to)) {
        cameFrom[to] = node;
        next.push(to);
      }
    }
  }
  return {};
}

}  // namespace

IncludeGraph IncludeGraph::Read(const std::filesystem::path& root) {
  std::map<std::string, std::string> texts;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that failed to open; an empty one sets the fail bit on `text` alone and is
    // kept as empty text.
    if (!in) throw std::runtime_error(entry.path().string() + ": cannot be read");
    texts.emplace(entry.path().lexically_relative(root).generic_string(), text.str());
  }
  return FromTexts(texts);
}

IncludeGraph IncludeGraph::FromTexts(const std::map<std::string, std::string>& files) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  IncludeGraph graph;
  for (const auto& [file, text] : files) {
    // The map iterates in key order, which leaves files_ sorted as holds() needs.
    graph.files_.push_back(file);
    std::istringstream lines(text);
    std::string line;
    std::size_t number = 0;
    while (std::getline(lines, line)) {
      ++number;
      std::smatch match;
      if (std::regex_search(line, match, kInclude)) {
        graph.includes_.push_back({file, number, match[1].str()});
      }
    }
  }
  return graph;
}

bool IncludeGraph::holds(const std::string& file) const {
  return std::binary_search(files_.begin(), files_.end(), file);
}

std::vector<std::vector<std::string>> IncludeGraph::cycles() const {
  Edges edges;
  // Gives even a file without includes an entry, because edges.at() throws on a missing key.
  for (const std::string& file : files_) edges[file];
  for (const Include& include : includes_) {
    if (holds(include.target)) edges[include.file].insert(include.target);
  }
  std::vector<std::vector<std::string>> circles;
  for (const std::vector<std::string>& part : Components(files_, edges)) {
    const std::string& first = part.front();
    // A part of one file is a circle only if the file includes itself.
    if (part.size() > 1 || edges.at(first).contains(first)) {
      circles.push_back(Circle(first, part, edges));
    }
  }
  std::sort(circles.begin(), circles.end());
  return circles;
}

}  // namespace layout
