/*
 * Reads a layer table out of a page's text and answers which folder a file belongs to and which
 * folders it may include from. Parse goes over the page once for each of the two fenced blocks and
 * works out each row's full reach while reading it, so the later queries follow no chains. The
 * first problem met throws with the page name and line, so a caller gets a complete table or none.
 */
#include "layout/LayerTable.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace layout {

namespace {

struct Line {
  std::size_t number;
  std::string text;
};

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

[[noreturn]] void Fail(const std::string& pageName, std::size_t line, const std::string& what) {
  throw std::runtime_error(pageName + ":" + std::to_string(line) + ": " + what);
}

// The lines of the fenced block tagged `tag`, without blank and comment lines.
std::vector<Line> Block(std::string_view page, const std::string& pageName,
                        const std::string& tag) {
  std::istringstream in{std::string(page)};
  std::string text;
  std::size_t number = 0;
  bool inside = false;
  bool found = false;
  std::vector<Line> lines;
  while (std::getline(in, text)) {
    ++number;
    const std::string trimmed = Trimmed(text);
    if (!inside) {
      if (trimmed == "```" + tag) {
        if (found) Fail(pageName, number, "a second ```" + tag + " block");
        inside = found = true;
      }
      continue;
    }
    if (trimmed == "```") {
      inside = false;
    } else if (!trimmed.empty() && trimmed.front() != '#') {
      lines.push_back({number, trimmed});
    }
  }
  if (!found) Fail(pageName, number, "has no ```" + tag + " block");
  if (inside) Fail(pageName, number, "the ```" + tag + " block is not closed");
  return lines;
}

}  // namespace

LayerTable LayerTable::Parse(std::string_view page, const std::string& pageName) {
  LayerTable table;
  table.pageName_ = pageName;
  for (const Line& row : Block(page, pageName, "layers")) {
    std::istringstream words(row.text);
    std::string folder;
    words >> folder;
    if (table.below_.contains(folder))
      Fail(pageName, row.number, "'" + folder + "' is listed twice");
    std::set<std::string> reach{folder};
    std::string under;
    while (words >> under) {
      if (!table.below_.contains(under)) {
        Fail(pageName, row.number,
             "'" + folder + "' sits on '" + under + "', which is not listed above it");
      }
      // The rows named here are already complete, so one copy of their sets carries the indirect
      // folders too: 'main' on 'tools' and 'client' gets 'core' without naming it. A row enters
      // below_ only after this loop, so it cannot sit on itself.
      const std::set<std::string>& theirs = table.below_.at(under);
      reach.insert(theirs.begin(), theirs.end());
    }
    table.order_.push_back(folder);
    table.below_.emplace(folder, std::move(reach));
    table.rowLines_.emplace(folder, row.number);
  }
  for (const Line& entry : Block(page, pageName, "include-exceptions")) {
    const auto arrow = entry.text.find(" -> ");
    // Searching from the arrow on keeps a colon in the file's path from counting, and later colons
    // stay in the reason.
    const auto colon = entry.text.find(':', arrow == std::string::npos ? 0 : arrow);
    if (arrow == std::string::npos || colon == std::string::npos) {
      Fail(pageName, entry.number, "an exception is written 'file -> header: reason'");
    }
    Exception exception;
    exception.file = Trimmed(std::string_view(entry.text).substr(0, arrow));
    // The arrow is four characters and holds no colon, so the length cannot drop below zero.
    exception.include = Trimmed(std::string_view(entry.text).substr(arrow + 4, colon - arrow - 4));
    exception.reason = Trimmed(std::string_view(entry.text).substr(colon + 1));
    exception.line = entry.number;
    if (exception.file.empty() || exception.include.empty() || exception.reason.empty()) {
      Fail(pageName, entry.number, "an exception needs its file, its header and its reason");
    }
    table.exceptions_.push_back(std::move(exception));
  }
  return table;
}

std::string LayerTable::layerOf(std::string_view file) const {
  std::string best;
  for (const std::string& folder : order_) {
    // The size test comes first so that the index is in range, and the slash keeps
    // platform/kitchen out of platform/kit.
    const bool holds =
        file.size() > folder.size() && file.starts_with(folder) && file[folder.size()] == '/';
    if (holds && folder.size() > best.size()) best = folder;
  }
  return best;
}

bool LayerTable::mayInclude(const std::string& from, const std::string& to) const {
  const auto found = below_.find(from);
  return found != below_.end() && found->second.contains(to);
}

std::vector<std::string> LayerTable::reach(const std::string& layer) const {
  std::vector<std::string> folders;
  std::copy_if(order_.begin(), order_.end(), std::back_inserter(folders),
               [&](const std::string& folder) { return mayInclude(layer, folder); });
  return folders;
}

}  // namespace layout
