// The views of the level the client can show, by the name `play --view`
// takes: one row per view, the first row the default. Stateless; any thread.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "client/WorldLayer.h"

namespace client {

class WorldLayers {
 public:
  struct Kind {
    std::string_view name;
    std::string_view description;  // for --help
    std::unique_ptr<WorldLayer> (*make)();
  };

  WorldLayers() = delete;

  static std::span<const Kind> kinds();
  // The first row's name.
  static std::string_view defaultName();
  // "top" or "third, top": the names in the table's order.
  static std::string names();
  static bool known(std::string_view name);
  // The layer called `name`, or the default for "". Throws
  // std::invalid_argument naming --view and the names it takes.
  // Throws std::invalid_argument naming the option and the views there are
  // when `name` is none of them (empty is the default).
  static void check(std::string_view name);
  static std::unique_ptr<WorldLayer> make(std::string_view name);
};

}  // namespace client
