/*
 * Draws one level's fights as an SVG picture and returns its text. `Svg` first settles a single
 * `TimeAxis` from the level's times, then passes it to each writer that places something by time,
 * so zones, ticks, star lines, dots and the median mark agree on where a second lies. The writers
 * append to one stream, and SVG paints in that order: the zones must come before the lines and
 * dots that lie on them.
 */
#include "tools/BalanceChart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <map>
#include <sstream>

#include "level/GameManager.h"

namespace game {

namespace {

// The plot area inside the picture.
constexpr double kLeft = 44.0;
// The margins hold the text outside the plot: the heading above `kTop`, the tick labels and the
// legend below `kBottom`.
constexpr double kRight = BalanceChart::kWidth - 20.0;
constexpr double kTop = 58.0;
constexpr double kBottom = BalanceChart::kHeight - 40.0;
constexpr double kDot = 8.0;  // a dot's column width and its largest step upwards

// Formats in a stream of its own, so the fixed notation and precision never stick to the picture's
// stream.
std::string Fixed(double value, int decimals) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(decimals) << value;
  return text.str();
}

std::string Px(double value) {
  return Fixed(value, 1);
}

// A star time: whole seconds as such, else to the tenth.
std::string StarTime(float seconds) {
  // The margin absorbs float error: 20.004 reads "20 s", 20.5 reads "20.5 s".
  return Fixed(seconds, std::fabs(seconds - std::round(seconds)) < 0.01f ? 0 : 1) + " s";
}

// Each share is rounded by itself, so a row need not add up to 100: three equal thirds read 33%
// each.
std::string Percent(double share) {
  return std::to_string(static_cast<int>(std::lround(share * 100.0))) + "%";
}

// A tick step that puts at most ten ticks on an axis `span` long.
double TickStep(double span) {
  // The first step that fits wins: for a span of 54, 5 would give 10.8 steps, so 10 is taken.
  for (const double step : {1.0, 2.0, 5.0, 10.0, 15.0, 20.0, 30.0, 60.0, 120.0}) {
    if (span / step <= 10.0) return step;
  }
  // Reached above 1200 s, where even steps of 120 are more than ten; from here on the number of
  // ticks is no longer bounded.
  return 300.0;
}

const char* StarColour(int stars) {
  switch (stars) {
    case 3:
      return "#2e7d32";
    case 2:
      return "#e08600";
    default:
      return "#c62828";
  }
}

// The time axis: from 0 to `span` seconds, a tick every `step`.
struct TimeAxis {
  double step;
  double span;
  // Where `seconds` lies across the plot.
  double x(double seconds) const {
    // Times outside the axis land on its edge instead of outside the plot. `span` must be above
    // zero, which `AxisFor` ensures.
    return kLeft + (kRight - kLeft) * std::clamp(seconds / span, 0.0, 1.0);
  }
};

// An axis that holds the slowest fight and both sets of star times.
TimeAxis AxisFor(const BalanceReport::LevelSummary& level) {
  const BalanceReport::StarTimes& shipped = level.shipped;
  // Without suggested times the 0.0 drops out of the maximum.
  double longest = std::max({static_cast<double>(level.worst), static_cast<double>(shipped.two),
                             level.suggested ? static_cast<double>(level.suggested->two) : 0.0});
  // Leaves 8% free to the right of the slowest time, and at least one second so that `span` is
  // never zero. A longest time of 50 s becomes 54, the step 10 and the span 60.
  longest = std::max(longest * 1.08, 1.0);
  const double step = TickStep(longest);
  return {step, std::ceil(longest / step) * step};
}

// Heading: what the level's fights came to.
void WriteHeading(std::ostream& svg, const BalanceReport::LevelSummary& level,
                  const std::string& name) {
  const BalanceReport::StarTimes& shipped = level.shipped;
  // The colour below is chosen by comparing this text, so a change of wording in `Verdict` has to
  // be made here too; any other verdict is drawn red.
  const std::string verdict = BalanceReport::Verdict(level);
  svg << "<text x=\"" << kLeft << "\" y=\"20\" font-size=\"15\" font-weight=\"bold\">" << name
      << ": median " << Fixed(level.median, 1) << " s, " << level.wins << " of " << level.runs
      << " won</text>\n";
  svg << "<text x=\"" << kRight << "\" y=\"20\" font-size=\"15\" font-weight=\"bold\" "
      << "text-anchor=\"end\" fill=\""
      << (verdict == "about right" ? "#2e7d32"
          : verdict == "too easy"  ? "#0d47a1"
                                   : "#b71c1c")
      << "\">" << verdict << "</text>\n";
  svg << "<text x=\"" << kLeft << "\" y=\"38\">3★ " << Percent(level.threeStarShare) << " · 2★ "
      << Percent(level.twoStarShare) << " · 1★ " << Percent(level.oneStarShare);
  if (level.lostShare > 0.0) svg << " · lost " << Percent(level.lostShare);
  svg << " — shipped " << StarTime(shipped.three) << " / " << StarTime(shipped.two);
  if (level.suggested) {
    svg << ", suggested " << StarTime(level.suggested->three) << " / "
        << StarTime(level.suggested->two);
  }
  svg << "</text>\n";
}

// The star zones under the shipped times.
void WriteStarZones(std::ostream& svg, const BalanceReport::StarTimes& shipped,
                    const TimeAxis& axis) {
  // With shipped times of 20 and 30 s on a 60 s axis the zones run 0 to 20, 20 to 30 and 30 to 60.
  const std::array<double, 4> edges = {0.0, shipped.three, shipped.two, axis.span};
  const std::array<const char*, 3> fills = {"#e3f2e4", "#fdf1d6", "#fbe3df"};
  const std::array<const char*, 3> labels = {"3 stars", "2 stars", "1 star"};
  for (std::size_t zone = 0; zone < 3; ++zone) {
    const double from = axis.x(edges[zone]);
    // The maximum keeps the width from going negative, which SVG does not allow, should a later
    // edge be smaller than the one before.
    const double to = axis.x(std::max(edges[zone], edges[zone + 1]));
    svg << "<rect x=\"" << Px(from) << "\" y=\"" << Px(kTop) << "\" width=\"" << Px(to - from)
        << "\" height=\"" << Px(kBottom - kTop) << "\" fill=\"" << fills[zone] << "\"/>\n";
    // A narrower zone goes without its label, which would run into the next one.
    if (to - from > 44.0) {
      svg << "<text x=\"" << Px(from + 4.0) << "\" y=\"" << Px(kTop + 13.0) << "\" fill=\"#777\">"
          << labels[zone] << "</text>\n";
    }
  }
}

// The time axis, its ticks and the legend under it.
void WriteTimeAxis(std::ostream& svg, const TimeAxis& axis) {
  svg << "<line x1=\"" << kLeft << "\" y1=\"" << kBottom << "\" x2=\"" << kRight << "\" y2=\""
      << kBottom << "\" stroke=\"#444\"/>\n";
  // The tick at `span` itself is drawn too: a step of 10 and a span of 60 give seven ticks. Every
  // step is a whole number, so labels without decimals lose nothing.
  for (double tick = 0.0; tick <= axis.span + 1e-9; tick += axis.step) {
    const double at = axis.x(tick);
    svg << "<line x1=\"" << Px(at) << "\" y1=\"" << kBottom << "\" x2=\"" << Px(at) << "\" y2=\""
        << kBottom + 4 << "\" stroke=\"#444\"/><text x=\"" << Px(at) << "\" y=\"" << kBottom + 17
        << "\" text-anchor=\"middle\">" << Fixed(tick, 0) << "</text>\n";
  }
  svg << "<text x=\"" << kRight << "\" y=\"" << BalanceChart::kHeight - 6
      << "\" text-anchor=\"end\" fill=\"#555\">clear time, s (one dot a fight)</text>\n";
  svg << "<text x=\"" << kLeft << "\" y=\"" << BalanceChart::kHeight - 6
      << "\" fill=\"#555\">star times: shipped solid, suggested dashed; ▲ median</text>\n";
}

// Star times: shipped solid, suggested dashed.
void WriteStarTimes(std::ostream& svg, const BalanceReport::LevelSummary& level,
                    const TimeAxis& axis) {
  // The lines start 6 pixels above the plot, so they stand out over the zones.
  const auto mark = [&](double seconds, const char* colour, bool dashed) {
    svg << "<line x1=\"" << Px(axis.x(seconds)) << "\" y1=\"" << Px(kTop - 6.0) << "\" x2=\""
        << Px(axis.x(seconds)) << "\" y2=\"" << kBottom << "\" stroke=\"" << colour
        << "\" stroke-width=\"2\"" << (dashed ? " stroke-dasharray=\"5 4\"" : "") << "/>\n";
  };
  mark(level.shipped.three, StarColour(3), false);
  mark(level.shipped.two, StarColour(2), false);
  if (level.suggested) {
    mark(level.suggested->three, StarColour(3), true);
    mark(level.suggested->two, StarColour(2), true);
  }
}

// The fights, a dot each, stacked column by column; a tall pile squeezes
// every column alike.
void WriteFights(std::ostream& svg, const BalanceReport::LevelSummary& level,
                 const TimeAxis& axis) {
  std::map<int, int> columns;
  std::vector<std::pair<int, int>> dots;  // column, height in it
  for (const float time : level.clearTimes) {
    // Columns are `kDot` wide: a time 50 pixels into the plot gives 6.25, so column 6, whose
    // centre is drawn at 52. A dot may thus sit slightly off its exact time; its title carries the
    // time itself.
    const int column = static_cast<int>((axis.x(time) - kLeft) / kDot);
    // A column not seen yet starts at 0, so the value before the increment is the number of dots
    // already below this one.
    dots.emplace_back(column, columns[column]++);
  }
  // Starts at 1 so that the division below holds when no fight was won.
  int tallest = 1;
  for (const auto& [column, count] : columns) tallest = std::max(tallest, count);
  // If 200 pixels were free, a pile of 50 would get 4 pixels a dot instead of 8.
  const double rise = std::min(kDot, (kBottom - kTop - 4.0) / tallest);
  for (std::size_t i = 0; i < dots.size(); ++i) {
    // `dots` was filled in the order of `clearTimes`, so one index serves both.
    const float time = level.clearTimes[i];
    // Stars follow the game's own rule under the shipped times; the suggested times do not change
    // a dot's colour.
    const int stars = GameManager::StarsForTime(time, level.shipped.three, level.shipped.two);
    const double cx = kLeft + (dots[i].first + 0.5) * kDot;
    const double cy = kBottom - 2.0 - (dots[i].second + 0.5) * rise;
    // The radius shrinks with the rise, so squeezed dots in a column touch but do not overlap.
    svg << "<circle cx=\"" << Px(cx) << "\" cy=\"" << Px(cy) << "\" r=\""
        << Px(std::min(3.5, rise / 2.0)) << "\" fill=\"" << StarColour(stars) << "\"><title>"
        << Fixed(time, 2) << " s</title></circle>\n";
  }
}

}  // namespace

// `standalone` adds the XML declaration for a picture saved as its own file; it has to be the very
// first output, and does not belong in a picture embedded in an HTML page.
std::string BalanceChart::Svg(const BalanceReport::LevelSummary& level, bool standalone) {
  const TimeAxis axis = AxisFor(level);
  std::ostringstream svg;
  if (standalone) svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  const std::string name = LevelName(level.level);
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
      << "\" viewBox=\"0 0 " << kWidth << " " << kHeight
      << "\" font-family=\"sans-serif\" font-size=\"12\" role=\"img\" aria-label=\"" << name
      << " clear times\">\n";
  svg << "<rect width=\"" << kWidth << "\" height=\"" << kHeight << "\" fill=\"#ffffff\"/>\n";
  WriteHeading(svg, level, name);
  WriteStarZones(svg, level.shipped, axis);
  WriteTimeAxis(svg, axis);
  WriteStarTimes(svg, level, axis);
  WriteFights(svg, level, axis);
  // The median, as a mark under the axis.
  if (level.wins > 0) {
    // A triangle with its tip just below the axis, 8 pixels high and 10 wide; a level without wins
    // has no median to mark.
    const double at = axis.x(level.median);
    svg << "<path d=\"M" << Px(at) << " " << kBottom + 1 << " l-5 8 h10 z\" fill=\"#222\"/>\n";
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace game
