// What `stagestrike balance` found: the headless bot's fights, one per level
// and seed, summed up per level against the star times the levels ship with,
// and the star times the fights suggest. Written as a text table, a CSV file
// and a self-contained HTML page with one chart per level (BalanceChart).
//
// Statistics. Percentiles interpolate linearly between the two nearest of
// the sorted clear times (the p-th percentile of n times sits at rank
// p * (n - 1), counted from 0), so the 50th of an even count is the mean of
// the middle two. Clear times and health are over the fights the bot won; a
// lost fight earns no star and counts in the star shares as "lost".
//
// The suggestion: three stars at the 25th percentile of the clear times and
// two at the 90th, each moved up to the next step above it, so that the
// fight at the percentile earns the stars (a clear must be faster than a
// star time) and so do at least a quarter, and at least nine in ten, of the
// fights. Clear times fall on frames, so many fights share a time; a
// rounding down would drop such a pile below the line. A step is a tenth of
// a second below 20 s (the bot clears the early levels within a second of
// its median), half a second up to a minute and a whole second from there
// on. The two-star time stays at least a step above the three-star time,
// and the three-star time at least a second.
//
// Everything here is a function of the fights handed in: the same fights
// give the same report, byte for byte.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Levels.h"

namespace game {

class BalanceReport {
 public:
  struct StarTimes {
    float three = 0.0f;  // a clear faster than this earns three stars
    float two = 0.0f;    // faster than this, two; one otherwise
    bool operator==(const StarTimes&) const = default;
  };

  // One fight of the bot: a level on a fresh save with one seed.
  struct Run {
    Levels level = Levels::Level1;
    std::uint32_t seed = 1;
    bool won = false;
    bool died = false;          // the player was killed
    float clearSeconds = 0.0f;  // level time at the last kill; 0 when not won
    float playerHealth = 0.0f;  // health left at the end
    int enemiesLeft = 0;
    int errorsLogged = 0;  // error lines the game logged during the run
    bool operator==(const Run&) const = default;
  };

  struct LevelSummary {
    Levels level = Levels::Level1;
    StarTimes shipped;
    std::optional<StarTimes> suggested;  // none when the bot never won
    int runs = 0;
    int wins = 0;
    int deaths = 0;
    int errorsLogged = 0;
    // Clear times of the won fights, in seconds; 0 without a win.
    float best = 0.0f;
    float p10 = 0.0f;
    float median = 0.0f;
    float p90 = 0.0f;
    float worst = 0.0f;
    // Shares of all the fights, 0 … 1: by stars earned under the shipped
    // times, and lost.
    double threeStarShare = 0.0;
    double twoStarShare = 0.0;
    double oneStarShare = 0.0;
    double lostShare = 0.0;
    // Health left after the won fights (the player starts with 100).
    float healthMedian = 0.0f;
    float healthLeast = 0.0f;
    std::vector<float> clearTimes;  // of the won fights, sorted
  };

  // The `share`-th percentile (0 … 1) of `sorted`, which must not be empty.
  static float Percentile(const std::vector<float>& sorted, double share);
  // The step a star time of about `seconds` is rounded to.
  static float RoundingStep(float seconds);
  // The star times suggested by the sorted clear times (not empty).
  static StarTimes Suggest(const std::vector<float>& sorted);
  // A judgement of the shipped times at a glance: "too easy" when more than
  // half of the fights earn three stars; "too hard" when fewer than one in
  // ten do, fewer than three in four earn two or more, or more than one in
  // ten are lost; "about right" otherwise.
  static std::string Verdict(const LevelSummary& summary);
  // The fights of one level summed up against its shipped star times.
  static LevelSummary Summarise(Levels level, StarTimes shipped, std::vector<Run> runs);

  // `seeds` says which seeds were fought ("1-60"), for the headings.
  BalanceReport(std::vector<LevelSummary> levels, std::string seeds);

  const std::vector<LevelSummary>& levels() const { return levels_; }

  void WriteText(std::ostream& out) const;
  void WriteCsv(std::ostream& out) const;
  void WriteHtml(std::ostream& out) const;

 private:
  std::vector<LevelSummary> levels_;
  std::string seeds_;
};

}  // namespace game
