/*
 * Compares an include graph with a layer table and returns each disagreement as one line of text.
 * The passes go through rows, files, includes, exceptions and cycles and append to one list, so
 * their order is the order of the findings. The include pass notes which exceptions it needed and
 * the exception pass reports the others, so the two cannot change places.
 */
#include "layout/LayeringCheck.h"

#include <algorithm>
#include <set>
#include <utility>

namespace layout {

namespace {

std::string Joined(const std::vector<std::string>& parts, const std::string& between) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
  return text;
}

// Why a file of `from` may not include one of `to`.
std::string BrokenRule(const LayerTable& table, const std::string& from, const std::string& to) {
  // Called only when 'from' may not include 'to', so the reverse question settles the wording: if
  // 'to' reaches 'from' the include goes up, otherwise neither reaches the other.
  const std::string where = table.mayInclude(to, from)
                                ? "'" + from + "' lies below '" + to + "'"
                                : "'" + from + "' and '" + to + "' stand side by side";
  return where + ": '" + from + "' may include only " + Joined(table.reach(from), ", ") +
         " (or list the include, with its reason, under include-exceptions in " + table.pageName() +
         ")";
}

}  // namespace

std::vector<std::string> LayeringCheck::Run(const LayerTable& table, const IncludeGraph& graph,
                                            const std::string& root) {
  std::vector<std::string> findings;
  for (const std::string& layer : table.layers()) {
    // A file counts for its longest row alone, so a row platform whose files all lie in
    // platform/kit, with that row listed too, holds none.
    const bool holdsFiles =
        std::any_of(graph.files().begin(), graph.files().end(),
                    [&](const std::string& file) { return table.layerOf(file) == layer; });
    if (!holdsFiles) {
      findings.push_back(table.pageName() + ":" + std::to_string(table.lineOf(layer)) +
                         ": the layer '" + layer + "' holds no file under " + root);
    }
  }
  for (const std::string& file : graph.files()) {
    if (table.layerOf(file).empty()) {
      findings.push_back(root + file + ": its folder is in no layer of " + table.pageName() +
                         " (give it a row in the layers block)");
    }
  }

  std::set<std::pair<std::string, std::string>> listed;
  for (const LayerTable::Exception& exception : table.exceptions()) {
    listed.emplace(exception.file, exception.include);
  }
  std::set<std::pair<std::string, std::string>> used;
  for (const IncludeGraph::Include& include : graph.includes()) {
    const std::string at = root + include.file + ":" + std::to_string(include.line) +
                           ": includes \"" + include.target + "\": ";
    if (!graph.holds(include.target)) {
      findings.push_back(at + "no such file under " + root);
      continue;
    }
    const std::string from = table.layerOf(include.file);
    const std::string to = table.layerOf(include.target);
    // A file without a layer was reported by the pass above. An allowed include leaves here before
    // the exceptions are looked at, so an exception written for it ends up reported as unneeded.
    if (from.empty() || to.empty() || table.mayInclude(from, to)) continue;
    const std::pair<std::string, std::string> key{include.file, include.target};
    if (listed.contains(key)) {
      used.insert(key);
    } else {
      findings.push_back(at + BrokenRule(table, from, to));
    }
  }
  for (const LayerTable::Exception& exception : table.exceptions()) {
    if (!used.contains({exception.file, exception.include})) {
      findings.push_back(table.pageName() + ":" + std::to_string(exception.line) +
                         ": the exception " + exception.file + " -> " + exception.include +
                         " matches no include that goes against the layers (remove it)");
    }
  }

  // Exceptions play no part here: a circle is reported even when each include in it is allowed or
  // listed.
  for (const std::vector<std::string>& circle : graph.cycles()) {
    std::vector<std::string> named;
    for (const std::string& file : circle) named.push_back(root + file);
    findings.push_back(named.front() + ": include cycle " + Joined(named, " -> ") +
                       " (no files may include one another in a circle)");
  }
  return findings;
}

}  // namespace layout
