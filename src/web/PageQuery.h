// What the page was asked for, read from its address's query (the text
// after "?", as the shell passes it):
//
//   (nothing)             the game, played in the page
//   demo                  the game's own demo (`stagestrike demo`) in the page,
//     levels=A-B | A        with these levels (every level by default)
//     seed=N                and this random seed (1 by default)
//   bench=LevelN          the headless bot fights the level in the 3D view
//     seed=N                and the page reports the frame times
//   view=NAME             the world layer the game or the bench draws
//   KEY.NAME=VALUE        a settings key as the settings file writes it
//                         (a dot in the key), laid over the shipped settings
//
// Keys and values are percent-decoded ("+" is a space). A key the page does
// not know, a key given twice, a value of the wrong form and a key that
// goes with nothing asked (levels without demo) are errors naming the key.
// Pure; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Levels.h"

namespace web {

class PageQuery {
 public:
  enum class Run { Game, Demo, Bench };

  struct Request {
    Run run = Run::Game;
    int firstLevel = 1;
    int lastLevel = int{game::kLevelCount};
    std::uint32_t seed = 1;
    game::Levels bench = game::Levels::Level12;
    std::string view;  // empty: the default world layer
    // Settings keys and their values, in the query's order.
    std::vector<std::pair<std::string, std::string>> settings;
  };

  PageQuery() = delete;

  // Throws std::invalid_argument naming the key and what it takes.
  static Request Parse(std::string_view query);
  // `text` percent-decoded, "+" as a space; throws std::invalid_argument
  // for a "%" not followed by two hexadecimal digits.
  static std::string Decode(std::string_view text);
};

}  // namespace web
