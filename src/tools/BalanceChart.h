// One level's chart in the balance report, as SVG: the bot's clear times as
// a dot plot (one dot a fight, stacked in columns a dot wide, coloured
// by the stars it earned under the shipped times) over the three star zones,
// with the shipped star times as solid lines and the suggested ones dashed,
// and the median marked on the time axis. The heading says the median, the
// star shares and the verdict, so a level that is too hard (dots piled in
// the red one-star zone) or too easy (piled in the green) shows at a glance.
#pragma once

#include <string>

#include "tools/BalanceReport.h"

namespace game {

class BalanceChart {
 public:
  static constexpr int kWidth = 720;
  static constexpr int kHeight = 230;

  // The chart of `level`; `standalone` adds the XML declaration so that the
  // text is an .svg file of its own (without it, it goes inside HTML).
  static std::string Svg(const BalanceReport::LevelSummary& level, bool standalone);
};

}  // namespace game
