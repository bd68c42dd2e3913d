// The game's own screens pass the layout check: tests/client/
// layout.scenario walks every screen and panel a player meets, and at each of
// its pictures the interface is checked on the phone shapes the game is laid
// out for: 16:9 (1920 × 1080), 20:9 (2400 × 1080) and 19.5:9 at a smaller
// size (1560 × 720, where the text is drawn at two thirds).
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "LayoutCheck.h"
#include "ads/GoogleMobAds.h"
#include "client/TextCache.h"
#include "game/GameRunner.h"
#include "tools/ScenarioRunner.h"
#include "tools/ScenarioScript.h"

namespace client_test {
namespace {

// The scenario file is reached by going one level up from here, so this must stay a direct child
// of the directory that holds tests/.
const std::filesystem::path kAssets(STAGESTRIKE_ASSETS_DIR);

TEST(InterfaceLayoutTest, EveryScreenAPlayerMeetsIsLaidOutCleanlyOnEachPhoneShape) {
  const game::ScenarioScript script =
      game::ScenarioScript::Load(kAssets / ".." / "tests" / "client" / "layout.scenario");
  ASSERT_TRUE(script.ok());
  LayoutCheck check(client::TextCache::findFont());
  // Keyed by picture name. An entry has two uses: its list holds what was found wrong, and its
  // mere presence shows that the picture was taken, which the checks at the end rely on.
  std::map<std::string, std::vector<std::string>> faults;
  game::ScenarioRunner runner(kAssets / "settings.toml");
  runner.setScreenshotTaker([&](const std::string& name, game::GameRunner& game) {
    // The lookup creates the entry even when nothing is wrong, so a faultless picture can later be
    // told apart from one the scenario never showed.
    std::vector<std::string>& found = faults[name];
    for (const auto& [width, height] : {std::pair{1920, 1080}, {2400, 1080}, {1560, 720}}) {
      // The faults of the three sizes go into one list; each text ends with its size, which keeps
      // them apart.
      for (std::string& fault : check.check(game.engine(), width, height)) {
        found.push_back(std::move(fault));
      }
    }
    return std::string();
  });
  std::ostringstream out;
  // The callback above fills the map during this call, so the map is read only after it.
  const bool passed = runner.Run(script, out, "layout").passed;
  ASSERT_TRUE(passed) << out.str();

  const char* const screens[] = {"menu",
                                 "settings",
                                 "privacy-policy",
                                 "quit",
                                 "tutorial",
                                 "grenade-offer",
                                 "grenades-received",
                                 "level-select",
                                 "level-select-second-page",
                                 "weapons",
                                 "weapons-grenades",
                                 "hud",
                                 "pause",
                                 "ammo-popup",
                                 "rental-popup",
                                 "death-popup",
                                 "rate-us",
                                 "rate-us-over-complete",
                                 "bad-review",
                                 "level-complete"};
  for (const char* screen : screens) {
    SCOPED_TRACE(screen);
    const auto found = faults.find(screen);
    ASSERT_NE(found, faults.end()) << "the scenario never showed it";
    std::string listed;
    for (const std::string& fault : found->second) listed += "  " + fault + "\n";
    EXPECT_TRUE(found->second.empty()) << found->second.size() << " faults:\n" << listed;
  }
  // The loop has found each of the 20 distinct names by now, so an equal count means no others
  // were taken. A 21st picture in the scenario fails here until its name joins the list.
  EXPECT_EQ(faults.size(), std::size(screens)) << "a picture of the scenario goes unchecked";
}

}  // namespace
}  // namespace client_test
