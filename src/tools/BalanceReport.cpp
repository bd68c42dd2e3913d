#include "tools/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "level/GameManager.h"
#include "tools/BalanceChart.h"

namespace game {

namespace {

std::string Fixed(double value, int decimals) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(decimals) << value;
  return text.str();
}

std::string Percent(double share) {
  return std::to_string(static_cast<int>(std::lround(share * 100.0))) + "%";
}

// A star time: whole seconds as such, else to the tenth.
std::string Seconds(float value) {
  return Fixed(value, std::fabs(value - std::round(value)) < 0.01f ? 0 : 1);
}

std::string SuggestedText(const BalanceReport::LevelSummary& level) {
  if (!level.suggested) return "-";
  return Seconds(level.suggested->three) + "/" + Seconds(level.suggested->two);
}

std::string HtmlEscape(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace

float BalanceReport::Percentile(const std::vector<float>& sorted, double share) {
  if (sorted.empty()) throw std::invalid_argument("a percentile of no values");
  const double rank = std::clamp(share, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
  const std::size_t below = static_cast<std::size_t>(std::floor(rank));
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  const double part = rank - static_cast<double>(below);
  return static_cast<float>(sorted[below] + part * (sorted[above] - sorted[below]));
}

float BalanceReport::RoundingStep(float seconds) {
  if (seconds < 20.0f) return 0.1f;
  return seconds < 60.0f ? 0.5f : 1.0f;
}

BalanceReport::StarTimes BalanceReport::Suggest(const std::vector<float>& sorted) {
  // The first step above `seconds`, counted in whole steps, with a little
  // slack for a time that sits on a step but not quite in binary.
  const auto above = [](double seconds) {
    const double step = RoundingStep(static_cast<float>(seconds));
    return (std::floor(seconds / step + 1e-3) + 1.0) * step;
  };
  const double three = std::max(1.0, above(Percentile(sorted, 0.25)));
  const double two =
      std::max(three + RoundingStep(static_cast<float>(three)), above(Percentile(sorted, 0.90)));
  return {static_cast<float>(three), static_cast<float>(two)};
}

std::string BalanceReport::Verdict(const LevelSummary& summary) {
  if (summary.runs == 0) return "no runs";
  if (summary.threeStarShare > 0.5) return "too easy";
  if (summary.lostShare > 0.1 || summary.threeStarShare < 0.1 ||
      summary.threeStarShare + summary.twoStarShare < 0.75) {
    return "too hard";
  }
  return "about right";
}

BalanceReport::LevelSummary BalanceReport::Summarise(Levels level, StarTimes shipped,
                                                     std::vector<Run> runs) {
  LevelSummary summary;
  summary.level = level;
  summary.shipped = shipped;
  summary.runs = static_cast<int>(runs.size());
  std::vector<float> health;
  int stars[4] = {0, 0, 0, 0};
  for (const Run& run : runs) {
    if (run.died) ++summary.deaths;
    summary.errorsLogged += run.errorsLogged;
    if (!run.won) {
      ++stars[0];
      continue;
    }
    ++summary.wins;
    summary.clearTimes.push_back(run.clearSeconds);
    health.push_back(run.playerHealth);
    ++stars[GameManager::StarsForTime(run.clearSeconds, shipped.three, shipped.two)];
  }
  std::sort(summary.clearTimes.begin(), summary.clearTimes.end());
  std::sort(health.begin(), health.end());
  if (summary.runs > 0) {
    const double all = summary.runs;
    summary.threeStarShare = stars[3] / all;
    summary.twoStarShare = stars[2] / all;
    summary.oneStarShare = stars[1] / all;
    summary.lostShare = stars[0] / all;
  }
  if (!summary.clearTimes.empty()) {
    const std::vector<float>& times = summary.clearTimes;
    summary.best = times.front();
    summary.p10 = Percentile(times, 0.10);
    summary.median = Percentile(times, 0.50);
    summary.p90 = Percentile(times, 0.90);
    summary.worst = times.back();
    summary.healthMedian = Percentile(health, 0.50);
    summary.healthLeast = health.front();
    summary.suggested = Suggest(times);
  }
  return summary;
}

BalanceReport::BalanceReport(std::vector<LevelSummary> levels, std::string seeds)
    : levels_(std::move(levels)), seeds_(std::move(seeds)) {}

void BalanceReport::WriteText(std::ostream& out) const {
  out << "The bot's clear times in seconds, seeds " << seeds_
      << "; stars under the shipped times (three/two); health left after a win\n";
  out << "level    runs  median   p10   p90  worst   3*   2*   1*  lost  deaths  health"
         "     shipped   suggested  verdict\n";
  for (const LevelSummary& level : levels_) {
    out << std::left << std::setw(8) << LevelName(level.level) << std::right << std::setw(5)
        << level.runs << std::setw(8) << Fixed(level.median, 1) << std::setw(6)
        << Fixed(level.p10, 1) << std::setw(6) << Fixed(level.p90, 1) << std::setw(7)
        << Fixed(level.worst, 1) << std::setw(5) << Percent(level.threeStarShare) << std::setw(5)
        << Percent(level.twoStarShare) << std::setw(5) << Percent(level.oneStarShare)
        << std::setw(6) << Percent(level.lostShare) << std::setw(8) << level.deaths << std::setw(8)
        << Fixed(level.healthMedian, 0) << std::setw(12)
        << (Seconds(level.shipped.three) + "/" + Seconds(level.shipped.two)) << std::setw(12)
        << SuggestedText(level) << "  " << Verdict(level) << "\n";
  }
}

void BalanceReport::WriteCsv(std::ostream& out) const {
  out << "level,runs,wins,deaths,median_s,p10_s,p90_s,worst_s,three_star_share,two_star_share,"
         "one_star_share,lost_share,health_median,health_least,shipped_three_s,shipped_two_s,"
         "suggested_three_s,suggested_two_s,verdict\n";
  for (const LevelSummary& level : levels_) {
    out << LevelName(level.level) << "," << level.runs << "," << level.wins << "," << level.deaths
        << "," << Fixed(level.median, 2) << "," << Fixed(level.p10, 2) << "," << Fixed(level.p90, 2)
        << "," << Fixed(level.worst, 2) << "," << Fixed(level.threeStarShare, 3) << ","
        << Fixed(level.twoStarShare, 3) << "," << Fixed(level.oneStarShare, 3) << ","
        << Fixed(level.lostShare, 3) << "," << Fixed(level.healthMedian, 1) << ","
        << Fixed(level.healthLeast, 1) << "," << Seconds(level.shipped.three) << ","
        << Seconds(level.shipped.two) << ","
        << (level.suggested ? Seconds(level.suggested->three) : "") << ","
        << (level.suggested ? Seconds(level.suggested->two) : "") << "," << Verdict(level) << "\n";
  }
}

void BalanceReport::WriteHtml(std::ostream& out) const {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<title>Stage Strike balance, seeds " << HtmlEscape(seeds_) << "</title>\n"
      << "<style>\n"
         "body{font-family:sans-serif;margin:2em;color:#222;max-width:780px}\n"
         "table{border-collapse:collapse;font-size:14px}\n"
         "th,td{padding:3px 8px;border-bottom:1px solid #ddd;text-align:right}\n"
         "th:first-child,td:first-child,td.verdict{text-align:left}\n"
         "td.too-hard{color:#b71c1c;font-weight:bold}td.too-easy{color:#0d47a1;font-weight:bold}\n"
         "section{margin-top:1.5em}\n"
         "</style>\n</head>\n<body>\n";
  out << "<h1>Stage Strike balance</h1>\n<p>The headless bot fought each level once per seed ("
      << HtmlEscape(seeds_)
      << ") on a fresh save. Clear times are in seconds of level time; the star shares count "
         "the fights under the shipped star times. Suggested: three stars at the 25th "
         "percentile, two at the 90th.</p>\n";
  out << "<table>\n<tr><th>level</th><th>runs</th><th>median</th><th>p10</th><th>p90</th>"
         "<th>worst</th><th>3★</th><th>2★</th><th>1★</th><th>lost</th><th>deaths</th>"
         "<th>health</th><th>shipped</th><th>suggested</th><th>verdict</th></tr>\n";
  for (const LevelSummary& level : levels_) {
    std::string verdict = Verdict(level);
    std::string style = verdict;
    std::replace(style.begin(), style.end(), ' ', '-');
    out << "<tr><td><a href=\"#" << LevelName(level.level) << "\">" << LevelName(level.level)
        << "</a></td><td>" << level.runs << "</td><td>" << Fixed(level.median, 1) << "</td><td>"
        << Fixed(level.p10, 1) << "</td><td>" << Fixed(level.p90, 1) << "</td><td>"
        << Fixed(level.worst, 1) << "</td><td>" << Percent(level.threeStarShare) << "</td><td>"
        << Percent(level.twoStarShare) << "</td><td>" << Percent(level.oneStarShare) << "</td><td>"
        << Percent(level.lostShare) << "</td><td>" << level.deaths << "</td><td>"
        << Fixed(level.healthMedian, 0) << "</td><td>" << Seconds(level.shipped.three) << " / "
        << Seconds(level.shipped.two) << "</td><td>" << SuggestedText(level)
        << "</td><td class=\"verdict " << style << "\">" << verdict << "</td></tr>\n";
  }
  out << "</table>\n";
  for (const LevelSummary& level : levels_) {
    out << "<section id=\"" << LevelName(level.level) << "\">\n"
        << BalanceChart::Svg(level, /*standalone=*/false) << "</section>\n";
  }
  out << "</body>\n</html>\n";
}

}  // namespace game
