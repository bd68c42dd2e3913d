// The "menu" scene as the game builds it, with the levels of the real build
// list: the settings panel and its switches, the back key's chain in the
// menu, the privacy settings button reaching the consent service, the
// caller-ID pair off Android, the pause and level-complete controls in a
// level, every interface rectangle on the reference canvas, and every path
// that docs/objects.md lists resolving to an object.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/Levels.h"
#include "core/Locator.h"
#include "core/StoredKeys.h"
#include "game/SceneCatalogue.h"
#include "game/content/InterfaceContent.h"
#include "level/GameManager.h"
#include "level/LevelHooks.h"
#include "platform/ads/SimulatedMobileAds.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Button.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/UiRect.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/CombatHooks.h"
#include "platform/kit/Firearm.h"
#include "platform/kit/PhysicsWorld.h"
#include "support/EngineTest.h"
#include "support/SimulatedAdsServices.h"
#include "tools/ReachableControls.h"
#include "ui/BackButtonManager.h"
#include "ui/GameMusic.h"
#include "ui/GameplayReferences.h"

namespace {

using engine::GameObject;
using engine::Ref;

// The macro has to be a string literal, because it is joined to the rest by literal concatenation.
// The document is found relative to the assets folder, so the test does not depend on the working
// directory.
constexpr const char* kObjectsDoc = STAGESTRIKE_ASSETS_DIR "/../docs/objects.md";

// The paths in the first column of the table under the heading `section`.
std::vector<std::string> DocumentedPaths(const std::string& section) {
  // If the document cannot be opened, the first getline fails and the list comes back empty.
  // Callers therefore assert that the list is not empty before they loop over it.
  std::ifstream in(kObjectsDoc);
  std::vector<std::string> paths;
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    // The blank after the two signs keeps deeper headings, which start with three, from ending the
    // section. The heading must equal the section's name exactly.
    if (line.starts_with("## ")) {
      inSection = line == "## " + section;
      continue;
    }
    // Only rows whose first cell starts with a backtick hold a path; the table's header and its
    // separator row fall out here.
    if (!inSection || !line.starts_with("| `")) continue;
    // The path begins at index 3, after the bar, the blank and the backtick. For a row starting "|
    // `Music` |" the closing backtick is at 8, so substr(3, 5) yields Music.
    const std::size_t end = line.find('`', 3);
    paths.push_back(line.substr(3, end - 3));
  }
  return paths;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. Level<N>/<N> with 1 becomes Level1/1. The searched text must not be empty,
// as an empty one is found at every position.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// Tests call Boot first and then work on objects by their path from a scene root. The helpers look
// through the loaded scenes and the kept one together, since the interface outlives a scene change
// while a level's objects do not. Tap presses a control directly, whereas tests about covered
// controls go through the host's hit test.
class InterfaceContentTest : public testing_support::EngineTest {
 protected:
  // The game's build list with "menu" loaded and its first frame run.
  void Boot(const adsdk::SimulatedAdsOptions& options =
                testing_support::SimulatedAdsServices::Immediate()) {
    // Analytics, combat hooks, physics and ads are installed before the scenes are registered and
    // the host starts, so that they are in place for the first scene's components.
    analytics::AnalyticsService::install(std::make_shared<analytics::RecordingAnalytics>());
    kit::CombatHooks::install(std::make_shared<game::LevelHooks>());
    kit::PhysicsWorld::install(*host);
    adsServices = std::make_unique<testing_support::SimulatedAdsServices>(*host, options);
    game::SceneCatalogue::Register(*host);
    host->start();
    host->tick();
  }
  // Left to the destructors, adsServices would go first, since a derived class's members are
  // destroyed before those of its base, which holds host. Resetting both here by hand reverses
  // that order.
  void TearDown() override {
    // The engine goes while the HTTP client is still installed: the ads
    // client's EU check may still be waiting on a request when a test ends.
    // What was installed in its world goes with it.
    host.reset();
    adsServices.reset();
  }

  std::vector<engine::Scene> Scenes() const {
    std::vector<engine::Scene> scenes = host->scenes().loadedScenes();
    const engine::Scene kept = host->scenes().keptScene();
    // The kept scene may be invalid, or be in the loaded list already. Adding it twice would make
    // ForEachObject visit its objects twice and spoil the counts that tests take.
    if (kept.isValid() && std::find(scenes.begin(), scenes.end(), kept) == scenes.end()) {
      scenes.push_back(kept);
    }
    return scenes;
  }

  // The object at `path` (names from a scene root joined by "/"), or null.
  GameObject* Find(const std::string& path) const {
    // The path is split at each slash and must hold at least one name, since the first is compared
    // with the roots. Hidden objects are found as well, which is what lets Shown answer false for
    // a closed panel instead of failing.
    std::vector<std::string> names;
    std::stringstream in(path);
    for (std::string name; std::getline(in, name, '/');) names.push_back(name);
    for (const engine::Scene& scene : Scenes()) {
      for (const Ref<GameObject>& root : host->rootObjects(scene)) {
        // If several roots share the first name, each is tried until one has the whole path. Below
        // a root there is no such retry: the child that findChild returns is followed even if a
        // sibling of the same name would have led further.
        if (!root || root->name() != names.front()) continue;
        GameObject* at = root.tryGet();
        for (std::size_t i = 1; at != nullptr && i < names.size(); ++i) {
          at = at->findChild(names[i]).tryGet();
        }
        if (at != nullptr) return at;
      }
    }
    return nullptr;
  }
  // Throwing ends the test with the path in the message, where a null pointer would bring the
  // whole test program down. Use Find instead when absence is a result to be checked.
  GameObject& At(const std::string& path) const {
    GameObject* object = Find(path);
    if (object == nullptr) throw std::runtime_error("no object at " + path);
    return *object;
  }
  // The whole chain of parents counts, so an active object under a hidden panel is not shown.
  bool Shown(const std::string& path) const { return At(path).activeInHierarchy(); }
  // The click goes straight to the button, without asking whether something covers it on the
  // screen. The ASSERT leaves only this helper; the calling test carries on after a refused tap.
  void Tap(const std::string& path) {
    ASSERT_TRUE(At(path).getComponent<engine::Button>()->click()) << path << " took no tap";
  }
  void TapToggle(const std::string& path) {
    ASSERT_TRUE(At(path).getComponent<engine::Toggle>()->click()) << path << " took no tap";
  }
  // A key press is input for a frame, so its effect can be checked only after the tick.
  void Back() {
    host->input().pressBackKey();
    host->tick();
  }
  // Visits each parent before its children. The lambda is held in a std::function so that it has a
  // name by which it can call itself.
  void ForEachObject(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& object) {
      visit(object);
      for (const Ref<GameObject>& child : object.children()) walk(*child);
    };
    for (const engine::Scene& scene : Scenes()) {
      for (const Ref<GameObject>& root : host->rootObjects(scene)) {
        if (root) walk(*root);
      }
    }
  }
  void LoadLevel1() {
    host->scenes().load("Level1");
    host->tick();
    ASSERT_EQ(host->scenes().activeScene().name, "Level1");
  }

  // Made by Boot and held by pointer, so that TearDown can choose the moment it is destroyed.
  std::unique_ptr<testing_support::SimulatedAdsServices> adsServices;
};

const std::string kSettingsPanel = "Interface/GameplayCanvas/MainMenu/SettingsPanel";
const std::string kSettingsButton = "Interface/GameplayCanvas/Settings";
const std::string kQuitPanel = "Interface/BackButtonCanvas/QuitPanel";
const std::string kPrivacyPolicy = "Interface/BackButtonCanvas/PrivacyPolicy";
// This is built from kSettingsPanel when the program starts. Within one source file such constants
// are initialised from top to bottom, so it must stay below the one it uses.
const std::string kCallerId = kSettingsPanel + "/CallerIdSettings";
const std::string kPausePanel = "Interface/GameplayCanvas/HUD/PausePopUp";

TEST_F(InterfaceContentTest, SettingsButtonOpensThePanelAndItsSwitchesSetSoundAndStoreMusic) {
  Boot();
  ASSERT_TRUE(Shown(kSettingsButton));
  ASSERT_FALSE(Shown(kSettingsPanel));
  Tap(kSettingsButton);
  EXPECT_TRUE(Shown(kSettingsPanel));
  EXPECT_TRUE(game::BackButtonManager::instance->settingsEnabled);
  host->tick();  // the switches listen from their first frame on

  // The first tap turns the switch off and stores 0, the second stores 1 again. The switch has to
  // write through at once, as no frame runs between the tap and the read.
  TapToggle(kSettingsPanel + "/MusicToggle");
  EXPECT_EQ(game::StoredKeys::BackgroundMusic.Read(), 0);
  TapToggle(kSettingsPanel + "/MusicToggle");
  EXPECT_EQ(game::StoredKeys::BackgroundMusic.Read(), 1);
  TapToggle(kSettingsPanel + "/SoundToggle");
  // The sound switch acts on the listener, so a volume of 0 there would silence every source that
  // heeds it. The music's effective volume staying above 0 is what shows that it does not.
  EXPECT_EQ(host->audio().listenerVolume(), 0.0f);
  // The music ignores the sound-effects switch.
  auto music = At("Music").getComponent<engine::AudioSource>();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_GT(music->effectiveVolume(), 0.0f);
  TapToggle(kSettingsPanel + "/SoundToggle");
  EXPECT_EQ(host->audio().listenerVolume(), 1.0f);

  Tap(kSettingsButton);
  EXPECT_FALSE(Shown(kSettingsPanel));
  EXPECT_FALSE(game::BackButtonManager::instance->settingsEnabled);
}

TEST_F(InterfaceContentTest, MusicSwitchShowsTheStoredSettingAndTheMenuMusicStartsMuted) {
  // The value is stored before Boot because the test is about what the menu reads when it starts,
  // not about a change made while it runs.
  game::StoredKeys::BackgroundMusic.Write(0);
  Boot();
  host->tick();
  EXPECT_FALSE(At(kSettingsPanel + "/MusicToggle").getComponent<engine::Toggle>()->isOn());
  EXPECT_TRUE(At(kSettingsPanel + "/SoundToggle").getComponent<engine::Toggle>()->isOn());
  auto music = At("Music").getComponent<engine::AudioSource>();
  // Muted music is still playing, only at volume 0.
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->effectiveVolume(), 0.0f);
}

// Each press closes one thing, the one on top: first the policy, then the settings.
TEST_F(InterfaceContentTest, BackKeyClosesThePrivacyPolicyThenTheSettings) {
  Boot();
  Tap(kSettingsButton);
  Tap(kSettingsPanel + "/PrivacyPolicyButton");
  ASSERT_TRUE(Shown(kPrivacyPolicy));

  Back();
  EXPECT_FALSE(Shown(kPrivacyPolicy));
  EXPECT_TRUE(Shown(kSettingsPanel));
  Back();  // a tap on the settings button
  EXPECT_FALSE(Shown(kSettingsPanel));
  EXPECT_FALSE(game::BackButtonManager::instance->settingsEnabled);
  // The press that closed the settings must be used up by it and not go on to offer quitting.
  EXPECT_FALSE(Shown(kQuitPanel));

  Tap(kSettingsButton);
  Tap(kSettingsPanel + "/PrivacyPolicyButton");
  Tap(kPrivacyPolicy + "/PrivacyPolicyClose");
  EXPECT_FALSE(Shown(kPrivacyPolicy));
}

// The same key both opens and closes the offer, and neither the key nor the continue button may
// ask the application to quit. Only the exit button does.
TEST_F(InterfaceContentTest, BackKeyWithNothingOpenOffersToQuitAndNoClosesTheOffer) {
  Boot();
  Back();
  ASSERT_TRUE(Shown(kQuitPanel));
  Back();
  EXPECT_FALSE(Shown(kQuitPanel));

  Back();
  ASSERT_TRUE(Shown(kQuitPanel));
  Tap(kQuitPanel + "/ContinueButton");
  EXPECT_FALSE(Shown(kQuitPanel));
  EXPECT_FALSE(host->application().quitRequested());

  Back();
  Tap(kQuitPanel + "/ExitButton");
  EXPECT_TRUE(host->application().quitRequested());
  // The front of the list is read only if the check fails, since GoogleTest evaluates the streamed
  // message in the failing branch alone. An empty list is therefore no problem here.
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// Building the menu scene a second time would bring a second interface and a second back-key
// manager beside the ones that were kept. One of each must remain, and it must be the first,
// because other code may still refer to it.
TEST_F(InterfaceContentTest, MenuLoadedAgainKeepsTheFirstInterfaceAndBackKeyManager) {
  Boot();
  GameObject* interface = &At("Interface");
  Ref<game::BackButtonManager> back = game::BackButtonManager::instance;
  host->scenes().load("Lvl_Select");
  host->tick();
  host->scenes().load("menu");
  host->tick();
  host->tick();
  ASSERT_EQ(host->scenes().activeScene().name, "menu");
  EXPECT_TRUE(errors().empty()) << errors().front();

  int interfaces = 0;
  int backKeyManagers = 0;
  // The walk covers the kept scene as well as the loaded ones, so a duplicate is counted wherever
  // it was built.
  ForEachObject([&](GameObject& object) {
    if (object.name() == "Interface") ++interfaces;
    if (object.getComponent<game::BackButtonManager>()) ++backKeyManagers;
  });
  EXPECT_EQ(interfaces, 1);
  EXPECT_EQ(backKeyManagers, 1);
  // A count of one would also hold if the new interface had replaced the old; comparing the
  // address rules that out.
  EXPECT_EQ(&At("Interface"), interface);
  EXPECT_EQ(game::BackButtonManager::instance, back);
  // The menu's music is the scene's own: a new one plays.
  EXPECT_TRUE(At("Music").getComponent<engine::AudioSource>()->isPlaying());

  // The surviving manager must still react to the key, not merely exist.
  Back();
  EXPECT_TRUE(Shown(kQuitPanel));
}

// Whether the simulated consent service shows the privacy options form.
class PrivacySettingsButtonTest : public InterfaceContentTest,
                                  public testing::WithParamInterface<bool> {};

// With the parameter true the form succeeds and nothing may be logged; with false exactly one
// error line is expected. The press is the same both times, so the logged error is how the test
// sees that it reached the consent service.
TEST_P(PrivacySettingsButtonTest, PressOpensTheConsentServicesPrivacyOptionsForm) {
  const bool formShown = GetParam();
  adsdk::SimulatedAdsOptions options = testing_support::SimulatedAdsServices::Immediate();
  options.privacyFormSucceeds = formShown;
  Boot(options);
  for (int i = 0; i < 5; ++i) host->tick();
  // The log has to be empty before the press, or an error from start-up could be taken for one the
  // button caused.
  ASSERT_TRUE(errors().empty()) << errors().front();

  Tap(kSettingsButton);
  Tap(kSettingsPanel + "/PrivacySettingsButton");
  // Each round waits up to five seconds for the simulated SDK to fall idle and then runs a frame
  // in which the game can take the answer. Several rounds leave room for an answer that starts
  // another request.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(adsServices->sdk().waitForIdle(std::chrono::seconds(5)));
    host->tick();
  }
  const std::vector<std::string> expected =
      formShown ? std::vector<std::string>{}
                : std::vector<std::string>{
                      "Error showing privacy options form with error: The privacy options form "
                      "could not be shown."};
  // The whole list is compared, so an additional error fails the test as well as a missing one.
  EXPECT_EQ(errors(), expected);
}

// testing::Bool() supplies false and true, which makes two tests out of the one above.
INSTANTIATE_TEST_SUITE_P(FormShownOrFailing, PrivacySettingsButtonTest, testing::Bool());

// Off Android the pair of buttons and the pair of SDK labels must each show their off half and
// hide the other. Both halves are checked, since showing the two together would be just as wrong.
TEST_F(InterfaceContentTest, CallerIdSettingsOffAndroidShowTheOffButtonAndTheSdkOff) {
  Boot();
  EXPECT_TRUE(Shown("Interface/GameplayCanvas/MainMenu/CallerIdOfferButton"));
  Tap(kSettingsButton);
  host->tick();
  EXPECT_TRUE(Shown(kCallerId + "/CallerIdOffButton"));
  EXPECT_FALSE(Shown(kCallerId + "/CallerIdOnButton"));
  EXPECT_TRUE(Shown(kCallerId + "/CallerIdSdkOff"));
  EXPECT_FALSE(Shown(kCallerId + "/CallerIdSdkOn"));
}

TEST_F(InterfaceContentTest, VersionLabelShowsTheAppsVersionName) {
  Boot();
  host->tick();
  auto label = At("Interface/GameplayCanvas/MainMenu/VersionLabel").getComponent<engine::Text>();
  // This is checked first because two empty texts would be equal and let an unset label pass.
  EXPECT_FALSE(host->application().versionName().empty());
  EXPECT_EQ(label->text, host->application().versionName());
}

// Pausing does two things besides showing the panel: the player stops taking damage and the
// level's timer stands still. Each way out of the panel has to undo both.
TEST_F(InterfaceContentTest, PauseControlsInALevelPauseResumeAndLeaveForTheLevelSelect) {
  Boot();
  LoadLevel1();
  auto player = game::Locator::Get<kit::CharacterDriver>()->getComponent<kit::CharacterVitality>();
  auto level = game::Locator::Get<game::GameManager>();

  Tap("Interface/GameplayCanvas/HUD/PauseButton");
  EXPECT_TRUE(Shown(kPausePanel));
  EXPECT_FALSE(player->takesDamage);
  EXPECT_TRUE(level->PauseTimer());
  Tap(kPausePanel + "/ResumeButton");
  EXPECT_FALSE(Shown(kPausePanel));
  EXPECT_TRUE(player->takesDamage);
  EXPECT_FALSE(level->PauseTimer());

  Back();  // the back key pauses too, while the HUD is shown
  EXPECT_TRUE(Shown(kPausePanel));
  Tap(kPausePanel + "/LevelSelectButton");
  EXPECT_FALSE(Shown(kPausePanel));
  // Leaving for the level select must restore the player and the timer as resuming does, although
  // the level is about to go.
  EXPECT_TRUE(player->takesDamage);
  EXPECT_FALSE(level->PauseTimer());
  EXPECT_TRUE(Shown("Interface/GameplayCanvas/Loading"));
}

TEST_F(InterfaceContentTest, PistolAndRifleButtonsOnTheHudPutThatGunInHand) {
  Boot();
  LoadLevel1();
  auto player = game::Locator::Get<kit::CharacterDriver>();
  // Changing guns takes game time, so half a second is run before the hand is looked at. An empty
  // hand yields a text of its own, which keeps a failed comparison readable and avoids a null
  // access.
  auto inHand = [&] {
    host->runFor(0.5);  // the kit's switch
    auto gun = player->gunInHand();
    return gun ? gun->gameObject().name() : std::string("nothing");
  };
  ASSERT_EQ(inHand(), "Pistol");

  Tap("Interface/GameplayCanvas/HUD/RifleBar");
  EXPECT_EQ(inHand(), "Rifle");
  Tap("Interface/GameplayCanvas/HUD/PistolBar");
  EXPECT_EQ(inHand(), "Pistol");

  // Putting the bars back taps the pistol's button too.
  Tap("Interface/GameplayCanvas/HUD/RifleBar");
  // The rifle has to be in hand first, otherwise the reset would have nothing to change and the
  // last check would prove nothing.
  ASSERT_EQ(inHand(), "Rifle");
  At("Interface/GameplayCanvas/HUD").getComponent<game::GameplayReferences>()->ResetEquipWeapons();
  EXPECT_EQ(inHand(), "Pistol");
}

const std::string kLevelComplete = "Interface/GameplayCanvas/LevelComplete";

// The panel is switched on directly, without winning the level. No frame runs before the check, so
// the decision about the next-level button has to be made at the moment the panel is shown.
TEST_F(InterfaceContentTest, LevelCompletePanelOffersTheNextLevelOnlyWhenOneFollows) {
  struct Case {
    std::string level;
    bool nextShown;
  };
  Boot();
  // The first level, the one before the last, and the last.
  const std::string beforeTheLast = game::LevelName(game::kAllLevels[game::kLevelCount - 2]);
  const std::string last = game::LevelName(game::kAllLevels.back());
  for (const Case& c : {Case{"Level1", true}, Case{beforeTheLast, true}, Case{last, false}}) {
    SCOPED_TRACE(c.level);
    host->scenes().load(c.level);
    host->tick();
    ASSERT_EQ(host->scenes().activeScene().name, c.level);
    At(kLevelComplete).setActive(true);
    EXPECT_EQ(Shown(kLevelComplete + "/NextLevelButton"), c.nextShown);
    EXPECT_TRUE(Shown(kLevelComplete + "/LevelSelectButton"));
  }
}

// The two buttons load differently. The next level is there after a single tick, while the level
// select first puts up the loading panel and arrives some frames later.
TEST_F(InterfaceContentTest, LevelCompleteControlsLoadTheNextLevelAndTheLevelSelect) {
  Boot();
  LoadLevel1();
  At(kLevelComplete).setActive(true);
  Tap(kLevelComplete + "/NextLevelButton");
  host->tick();
  EXPECT_EQ(host->scenes().activeScene().name, "Level2");
  EXPECT_FALSE(Shown(kLevelComplete));

  At(kLevelComplete).setActive(true);
  Tap(kLevelComplete + "/LevelSelectButton");
  EXPECT_TRUE(Shown("Interface/GameplayCanvas/Loading"));
  // The loop ends as soon as the scene has changed; 100 frames are only the limit after which the
  // check below reports a load that never came.
  for (int i = 0; i < 100 && host->scenes().activeScene().name != "Lvl_Select"; ++i) host->tick();
  EXPECT_EQ(host->scenes().activeScene().name, "Lvl_Select");
}

// For each screen a control that asks for a load is tapped, and then every control that had been
// reachable is tapped again at its old place. None of those taps may land, and just one load may
// follow.
TEST_F(InterfaceContentTest, NothingUnderTheLoadingPanelTakesATapOrCountsAsReachable) {
  struct Case {
    const char* screen;
    std::function<void()> show;
    std::string asksForTheLoad;
    const char* loads;
  };
  const std::string loading = "Interface/GameplayCanvas/Loading";
  const auto centreOf = [](const GameObject& object) {
    const engine::ScreenRect rect = object.getComponent<engine::UiRect>()->worldRect();
    return std::pair{rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
  };
  const auto reachable = [&] {
    std::vector<std::string> paths;
    for (const game::ReachableControls::Control& c : game::ReachableControls::Find(*host)) {
      paths.push_back(c.path);
    }
    return paths;
  };
  Boot();
  // The functions run inside the loop, one after another on the same host. The menu case needs no
  // preparation because Boot has just shown it; the other two load Level1 themselves, whatever
  // scene the case before left active.
  const std::vector<Case> cases{
      {"main menu", [] {}, "Interface/GameplayCanvas/MainMenu/PlayButton", "Level1"},
      {"pause panel",
       [&] {
         LoadLevel1();
         Tap("Interface/GameplayCanvas/HUD/PauseButton");
       },
       kPausePanel + "/LevelSelectButton", "Lvl_Select"},
      {"level-complete panel",
       [&] {
         LoadLevel1();
         At(kLevelComplete).setActive(true);
       },
       kLevelComplete + "/LevelSelectButton", "Lvl_Select"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    c.show();
    host->tick();
    // References are kept instead of plain pointers, so that a control destroyed in the meantime
    // can be recognised and skipped in the loop further down.
    std::vector<Ref<GameObject>> before;
    for (const game::ReachableControls::Control& control : game::ReachableControls::Find(*host)) {
      before.emplace_back(control.object);
    }
    // More than one control must be reachable beforehand, or finding none later would say little.
    ASSERT_GT(before.size(), 1u);
    const std::size_t loadsBefore = host->scenes().loadHistory().size();

    // The player's tap on the control that asks for the load, through the hit test.
    const auto [x, y] = centreOf(At(c.asksForTheLoad));
    // tapAt returns the object that took the tap. Comparing it with the intended control proves
    // that nothing covered that control before the loading panel came up.
    ASSERT_EQ(host->tapAt(x, y).tryGet(), &At(c.asksForTheLoad));
    ASSERT_TRUE(Shown(loading));

    // The panel covers the whole screen: nothing is reachable, and a tap on
    // any control that was reaches nothing.
    EXPECT_EQ(reachable(), std::vector<std::string>{});
    for (const Ref<GameObject>& control : before) {
      if (!control) continue;
      const std::string name = control->name();
      const auto [cx, cy] = centreOf(*control);
      EXPECT_FALSE(host->tapAt(cx, cy).isSet()) << name << " took a tap under the loading panel";
    }
    for (int i = 0; i < 120 && host->scenes().activeScene().name != c.loads; ++i) host->tick();
    EXPECT_EQ(host->scenes().activeScene().name, c.loads);
    // One more entry than before means the taps under the panel started no load of their own.
    EXPECT_EQ(host->scenes().loadHistory().size(), loadsBefore + 1);
    // A second load might be waiting on a delay, so two more seconds are run before the scene is
    // checked again.
    host->runFor(2.0);
    EXPECT_EQ(host->scenes().activeScene().name, c.loads) << "a second load followed";
  }
}

// Two rules are checked together: whatever lies below Interface is on the UI layer, and whatever
// is on that layer, wherever it lies, has a rectangle of positive size that fits wholly inside the
// canvas.
TEST_F(InterfaceContentTest, EveryInterfaceObjectHasARectangleOnTheReferenceCanvas) {
  Boot();
  const GameObject& root = At("Interface");
  ForEachObject([&](GameObject& object) {
    bool underInterface = false;
    // The climb starts at the parent, so the Interface root does not count as lying under itself.
    for (Ref<GameObject> at = object.parent(); at; at = at->parent()) {
      underInterface = underInterface || at.tryGet() == &root;
    }
    if (underInterface) {
      EXPECT_EQ(object.layer(), engine::Layers::UI) << object.name();
    }
    if (object.layer() != engine::Layers::UI) return;
    auto rect = object.getComponent<engine::UiRect>();
    // Inside the lambda an ASSERT returns from the visit of this one object; the walk goes on and
    // reports the others too.
    ASSERT_TRUE(rect.exists()) << object.name() << " has no rectangle";
    EXPECT_GT(rect->size.x, 0.0f) << object.name();
    EXPECT_GT(rect->size.y, 0.0f) << object.name();
    const engine::ScreenRect on = rect->worldRect();
    EXPECT_GE(on.x, 0.0f) << object.name();
    EXPECT_GE(on.y, 0.0f) << object.name();
    EXPECT_LE(on.x + on.width, game::InterfaceContent::kScreenWidth) << object.name();
    EXPECT_LE(on.y + on.height, game::InterfaceContent::kScreenHeight) << object.name();
  });
  EXPECT_EQ(game::InterfaceContent::kScreenWidth, 1920.0f);
  EXPECT_EQ(game::InterfaceContent::kScreenHeight, 1080.0f);
}

// The screen grows from 1920 to 2400, by 480. A control held to the left edge moves by 0, one in
// the centre by half of that, 240, and one held to the right edge by the full 480. Sizes and
// heights on the screen stay the same.
TEST_F(InterfaceContentTest, OnAWiderScreenCornerControlsKeepToTheirCornersAndTheMenuStaysCentred) {
  Boot();
  // How far each object moves along x when the screen is 480 wider.
  const std::vector<std::pair<std::string, float>> menu = {
      {"Interface/GameplayCanvas/MainMenu/PlayButton", 240.0f},
      {"Interface/GameplayCanvas/MainMenu/VersionLabel", 480.0f},
      {kSettingsButton, 480.0f},
      {kQuitPanel, 240.0f},
  };
  const std::vector<std::pair<std::string, float>> level = {
      {"Interface/GameplayCanvas/HUD/MoveStick", 0.0f},
      {"Interface/GameplayCanvas/HUD/HealthBar", 0.0f},
      {"Interface/GameplayCanvas/HUD/AimStick", 480.0f},
      {"Interface/GameplayCanvas/HUD/PauseButton", 480.0f},
      {"Interface/GameplayCanvas/HUD/Timer", 240.0f},
  };
  const auto check = [&](const std::vector<std::pair<std::string, float>>& objects) {
    for (const auto& [path, shift] : objects) {
      GameObject* object = Find(path);
      ASSERT_NE(object, nullptr) << path;
      auto rect = object->getComponent<engine::UiRect>();
      // Both layouts are measured for each object in turn, so the result does not depend on the
      // canvas that the object before left behind.
      host->setInterfaceCanvas({1920.0f, 1080.0f});
      const engine::ScreenRect laidOut = rect->worldRect();
      host->setInterfaceCanvas({2400.0f, 1080.0f});
      const engine::ScreenRect wide = rect->worldRect();
      EXPECT_FLOAT_EQ(wide.x - laidOut.x, shift) << path;
      EXPECT_FLOAT_EQ(wide.y, laidOut.y) << path;
      EXPECT_FLOAT_EQ(wide.width, laidOut.width) << path;
      EXPECT_LE(wide.x + wide.width, 2400.0f) << path;
    }
  };
  check(menu);
  // This relies on check leaving the canvas at 2400 wide. Unlike the controls, the menu itself
  // stretches.
  EXPECT_FLOAT_EQ(
      Find("Interface/GameplayCanvas/MainMenu")->getComponent<engine::UiRect>()->worldRect().width,
      2400.0f)
      << "the menu's backdrop fills the wider screen";
  LoadLevel1();
  check(level);
  // Puts the reference canvas back after the last measurement.
  host->setInterfaceCanvas({1920.0f, 1080.0f});
}

TEST_F(InterfaceContentTest, EveryDocumentedPathResolvesInItsScene) {
  Boot();
  const std::vector<std::string> menu = DocumentedPaths("menu");
  // Without this, a document that could not be read or a renamed heading would give an empty list,
  // and the loop would pass without looking at anything.
  ASSERT_FALSE(menu.empty()) << "no menu paths read from " << kObjectsDoc;
  for (const std::string& path : menu) EXPECT_NE(Find(path), nullptr) << path;

  for (const char* scene : {"Lvl_Select", "Tutorial"}) {
    SCOPED_TRACE(scene);
    host->scenes().load(scene);
    host->tick();
    ASSERT_EQ(host->scenes().activeScene().name, scene);
    const std::vector<std::string> paths = DocumentedPaths(scene);
    ASSERT_FALSE(paths.empty()) << "no paths read from " << kObjectsDoc;
    for (const std::string& path : paths) EXPECT_NE(Find(path), nullptr) << path;
  }

  LoadLevel1();
  const std::vector<std::string> level = DocumentedPaths("Level scenes");
  ASSERT_FALSE(level.empty()) << "no level paths read from " << kObjectsDoc;
  for (const std::string& path : level) {
    // The level table is written once for all levels with <N> in place of the number, so it is
    // filled in with 1 for the level loaded here.
    EXPECT_NE(Find(Replaced(path, "<N>", "1")), nullptr) << path;
  }
}

}  // namespace

namespace {

// Each number the HUD shows has its label beside it, and each gun's
// ammunition is written under its own slot, on a 16:9 and on a wider screen.
TEST_F(InterfaceContentTest, EveryHudNumberHasItsLabelAndEachGunsAmmunitionSitsUnderItsSlot) {
  Boot();
  LoadLevel1();
  const std::string hud = "Interface/GameplayCanvas/HUD/";
  const auto rect = [&](const std::string& name) {
    return At(hud + name).getComponent<engine::UiRect>()->worldRect();
  };
  const auto text = [&](const std::string& name) {
    return At(hud + name).getComponent<engine::Text>()->text;
  };
  // Each rule is checked on both canvases because the controls shift with the width: number, label
  // and slot have to move together.
  for (const glm::vec2 canvas : {glm::vec2(1920, 1080), glm::vec2(2400, 1080)}) {
    SCOPED_TRACE(canvas.x);
    host->setInterfaceCanvas(canvas);
    for (const auto& [counter, slot] :
         {std::pair{"PistolAmmo", "PistolBar"}, std::pair{"RifleAmmo", "RifleBar"}}) {
      SCOPED_TRACE(counter);
      const engine::ScreenRect number = rect(counter);
      const engine::ScreenRect label = rect(std::string(counter) + "Label");
      const engine::ScreenRect under = rect(slot);
      EXPECT_EQ(text(std::string(counter) + "Label"), "Ammo");
      // Number and label must both lie within the slot's width and start no more than 10 units
      // from its lower edge. That edge is y plus height, since y grows downwards on this canvas.
      for (const engine::ScreenRect& part : {number, label}) {
        EXPECT_GE(part.x, under.x);
        EXPECT_LE(part.x + part.width, under.x + under.width);
        EXPECT_NEAR(part.y, under.y + under.height, 10.0f) << "right under the slot";
      }
      EXPECT_LE(label.x + label.width, number.x) << "the label comes first";
    }
    const engine::ScreenRect enemies = rect("EnemiesLeft");
    const engine::ScreenRect caption = rect("EnemiesLeftLabel");
    EXPECT_EQ(text("EnemiesLeftLabel"), "Enemies");
    EXPECT_FLOAT_EQ(caption.y, enemies.y);
    EXPECT_LE(caption.x + caption.width, enemies.x);
    // With the check before it, this leaves a gap of 0 to 30 units between the caption's right
    // edge and the count. If the count starts at x = 500, the caption must end between 470 and
    // 500.
    EXPECT_GE(caption.x + caption.width, enemies.x - 30.0f) << "beside the count";
  }
  host->setInterfaceCanvas({1920.0f, 1080.0f});
}

}  // namespace
