// Holds a source tree's includes against its layer table: every include
// names a file of the tree and runs down the layers or within one, or is a
// listed exception; every file sits in a layer; every exception is still
// needed; no files include one another in a circle.
//
// Each finding is one line that names the file (and its line), the include
// and the rule it breaks. Any thread.
#pragma once

#include <string>
#include <vector>

#include "layout/IncludeGraph.h"
#include "layout/LayerTable.h"

namespace layout {

class LayeringCheck {
 public:
  // The findings, none when the tree keeps the table: the table's rows that
  // hold no file, the files in no layer, the includes by file and line, the
  // exceptions no longer needed, the cycles. `root` is put before each
  // file's path in the findings ("src/").
  static std::vector<std::string> Run(const LayerTable& table, const IncludeGraph& graph,
                                      const std::string& root = "");
};

}  // namespace layout
