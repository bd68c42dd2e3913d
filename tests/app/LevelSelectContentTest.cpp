// The level select and tutorial scenes as the game builds them: the build
// order, the two pages of level entries with their stars, selection and
// start buttons, the weapons and power-ups panel with its reward buttons and
// the grenade offer, the back key, the tutorial's way back to the menu, and a
// rectangle and a look for every interface object. Taps go through the
// host's hit test at the centre of each control, so a control hidden under
// another or off its page fails as it would for a player.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdType.h"
#include "ads/AdsManager.h"
#include "core/Levels.h"
#include "core/Locator.h"
#include "core/StoredKeys.h"
#include "game/SceneCatalogue.h"
#include "game/content/LevelSelectContent.h"
#include "level/LevelHooks.h"
#include "platform/ads/SimulatedMobileAds.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Layers.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/Text.h"
#include "platform/engine/UiRect.h"
#include "platform/kit/CombatHooks.h"
#include "platform/kit/PhysicsWorld.h"
#include "platform/net/HttpClient.h"
#include "support/EngineTest.h"
#include "support/Eventually.h"
#include "support/SimulatedAdsServices.h"
#include "ui/GameplayReferences.h"
#include "ui/LevelSelectLevel.h"
#include "ui/LevelSelectManager.h"
#include "ui/UIManager.h"
#include "weapons/PowerUpElement.h"
#include "weapons/PowerUpReferences.h"
#include "weapons/PowerUps.h"

namespace {

using engine::GameObject;
using engine::Ref;
using game::AdType;
using game::Levels;
using game::PowerUps;

// The day of the year that the host's clock is made to report, so the once-a-day offer and the
// stored day of the last ad do not depend on when the tests run.
constexpr int kToday = 120;

// Each test runs the whole game from its catalogue, with the interface root, the ads client and
// the stored keys working together. The tests count on the state of a fresh install: no stars,
// nothing unlocked and the grenade offer not yet seen.
class LevelSelectContentTest : public testing_support::EngineTest {
 protected:
  // The services and hooks are installed and the day is fixed before the catalogue is registered
  // and the host starts, so the first scene finds them in place. The interface root is looked up
  // last, once a frame has run. If it is absent, the fatal failure here keeps the test body from
  // running.
  void SetUp() override {
    analytics = std::make_shared<analytics::RecordingAnalytics>();
    analytics::AnalyticsService::install(analytics);
    kit::CombatHooks::install(std::make_shared<game::LevelHooks>());
    kit::PhysicsWorld::install(*host);
    host->time().setDayOfYearSource([] { return kToday; });
    adsServices = std::make_unique<testing_support::SimulatedAdsServices>(*host);
    game::SceneCatalogue::Register(*host);
    host->start();
    host->tick();
    Settle();
    ui = game::Locator::Get<game::UIManager>();
    ASSERT_TRUE(ui.exists());
  }
  // Pending ad work is finished first, while the services it uses are still there. The hooks and
  // the analytics are then taken out, so the next test does not inherit them, and the ads services
  // are destroyed last.
  void TearDown() override {
    Settle();
    kit::CombatHooks::install(nullptr);
    analytics::AnalyticsService::install(nullptr);
    adsServices.reset();
  }

  // Frames until the ads client's start-up is through: the SDK idle, its
  // events run, the EU check's transfers done.
  void Settle() {
    // All three conditions must hold in the same pass, because one kind of work can start another:
    // an SDK event waits in the dispatcher until a frame runs it, and running it may begin a
    // transfer. The wait of 5 ms bounds each pass, not the whole.
    const bool settled = testing_support::eventually([&] {
      const bool quiet = adsServices->sdk().waitForIdle(std::chrono::milliseconds(5)) &&
                         host->dispatcher().pendingCount() == 0 &&
                         net::HttpClient::current().activeTransfers() == 0;
      // Frames run only while something is pending, so a host that is already quiet is not moved
      // on.
      if (!quiet) host->tick();
      return quiet;
    });
    EXPECT_TRUE(settled) << "the ads client did not settle";
  }

  // The object at a path of names from a root of the loaded scenes.
  GameObject* At(const std::string& path) {
    std::vector<std::string> names;
    for (std::size_t start = 0;;) {
      const std::size_t slash = path.find('/', start);
      // On the last name the search gives npos, and the huge length that results makes substr take
      // the rest of the path. "LevelSelect/Page1/Level03" becomes three names.
      names.push_back(path.substr(start, slash - start));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    std::vector<engine::Scene> scenes = host->scenes().loadedScenes();
    // The kept scene is searched as well, after the loaded ones, so a root in a loaded scene wins
    // over a kept root of the same name.
    scenes.push_back(host->scenes().keptScene());
    for (const engine::Scene& scene : scenes) {
      if (!scene.isValid()) continue;
      for (const Ref<GameObject>& root : host->rootObjects(scene)) {
        if (!root || root->name() != names.front()) continue;
        GameObject* at = root.tryGet();
        // The root already matched the first name, so the walk begins with the second. A missing
        // child gives null and ends it.
        for (std::size_t i = 1; at && i < names.size(); ++i) {
          at = at->findChild(names[i]).tryGet();
        }
        // A root with the right name but without the rest of the path does not end the search;
        // another root may share its name.
        if (at) return at;
      }
    }
    // The failure is recorded here without stopping the test, so callers must still cope with
    // null.
    ADD_FAILURE() << "no object at " << path;
    return nullptr;
  }

  // False when the object or any ancestor is switched off. A wrong path also gives false, but At
  // has then recorded a failure, so an expectation that something is hidden cannot pass on a
  // misspelt name.
  bool Shown(const std::string& path) {
    GameObject* object = At(path);
    return object && object->activeInHierarchy();
  }

  // A tap at the centre of the object's rectangle; fails unless the host's
  // hit test gives the tap to that very object.
  void Tap(const std::string& path) {
    GameObject* object = At(path);
    // An assertion leaves only this helper and not the test that called it. Callers therefore wrap
    // the call in ASSERT_NO_FATAL_FAILURE where going on would make no sense.
    ASSERT_NE(object, nullptr);
    const engine::ScreenRect rect = object->getComponent<engine::UiRect>()->worldRect();
    // Read before the tap, since the button may no longer exist after it.
    const engine::ObjectId id = object->id();
    // The tap lands in the middle: a rectangle at x 40 that is 100 wide is tapped at x 90.
    Ref<GameObject> tapped = host->tapAt(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f);
    // A tap that loads a scene synchronously has destroyed its button by now:
    // compare identities.
    ASSERT_TRUE(tapped.isSet()) << "nothing tappable at " << path;
    ASSERT_EQ(tapped.identity(), id)
        << path << " is covered by " << (tapped ? tapped->name() : "an object now gone");
  }

  void PressBack() {
    // The key press only reaches the screens when a frame runs, hence the tick.
    host->input().pressBackKey();
    host->tick();
  }

  bool RunUntilActive(const std::string& scene) {
    // The scene is checked before each frame, so none runs if it is already active. The limit of
    // 200 frames turns a load that never comes into a failure instead of a hang.
    for (int i = 0; i < 200 && host->scenes().activeScene().name != scene; ++i) host->tick();
    return host->scenes().activeScene().name == scene;
  }

  // The level select as the menu's later Play presses open it, past its
  // first frame.
  void OpenLevelSelect() {
    // The interface root loads with a delay, so the scene is not active when this call returns and
    // frames must run until it is.
    ui->LoadLevelWithName("Lvl_Select");
    ASSERT_TRUE(RunUntilActive("Lvl_Select"));
    host->tick();
  }

  std::shared_ptr<analytics::RecordingAnalytics> analytics;
  // Held by pointer so that TearDown can destroy it at a chosen moment, while the host it was
  // built on still exists.
  std::unique_ptr<testing_support::SimulatedAdsServices> adsServices;
  // Found once in SetUp and used across scene changes, so the interface root has to outlive the
  // scenes it loads.
  Ref<game::UIManager> ui;
};

// Numbers count from 1. Subtracting 1 before the division keeps the last entry of a full page on
// that page. The object's name is padded to two digits, so stage 3 is "Level03" here, while its
// scene is called "Level3".
std::string EntryPath(int number) {
  const std::string page =
      "Page" + std::to_string((number - 1) / game::LevelSelectContent::kLevelsPerPage + 1);
  return "LevelSelect/" + page + "/Level" + (number < 10 ? "0" : "") + std::to_string(number);
}

TEST_F(LevelSelectContentTest, TheBuildPutsTheMenuTheLevelSelectAndTheTutorialBeforeTheLevels) {
  // The whole list is compared, so a scene that is missing, extra or out of place fails alike.
  std::vector<std::string> expected = {"menu", "Lvl_Select", "Tutorial"};
  for (Levels level : game::kAllLevels) expected.push_back(game::LevelName(level));
  std::vector<std::string> build;
  for (int i = 0; i < host->scenes().sceneCountInBuild(); ++i) {
    build.push_back(host->scenes().nameOfBuildIndex(i));
  }
  EXPECT_EQ(build, expected);
}

TEST_F(LevelSelectContentTest, EveryLevelHasAnEntryOnThePagesThatTheArrowsTurn) {
  ASSERT_NO_FATAL_FAILURE(OpenLevelSelect());
  // The offer a fresh install opens covers the whole screen.
  ASSERT_NO_FATAL_FAILURE(Tap("LevelSelect/GrenadePopUp/RequestPage/NoThanks"));
  auto selection = host->findObjectOfType<game::LevelSelectManager>();
  ASSERT_TRUE(selection.exists());
  // The array has a slot for each value of the enum, None included. The slot of None stays unset,
  // and a level is found by its value without any offset.
  ASSERT_EQ(selection->levelAnimators.size(), game::kLevelValueCount);
  EXPECT_FALSE(selection->levelAnimators[static_cast<int>(Levels::None)].isSet());
  for (std::size_t i = 0; i < game::kAllLevels.size(); ++i) {
    const Levels level = game::kAllLevels[i];
    GameObject* entry = At(EntryPath(static_cast<int>(i) + 1));
    ASSERT_NE(entry, nullptr);
    auto record = entry->getComponent<game::LevelSelectLevel>();
    ASSERT_TRUE(record.exists());
    EXPECT_EQ(record->level, level);
    EXPECT_EQ(record->animator, entry->getComponent<engine::Animator>());
    EXPECT_EQ(selection->levelAnimators[static_cast<std::size_t>(level)], record)
        << "the entry of " << game::LevelName(level) << " sits at its value's index";
    EXPECT_EQ(entry->findChild("Name")->getComponent<engine::Text>()->text,
              "Stage " + std::to_string(i + 1));
  }

  // The arrow to tap, or null to look at the screen as it opened, and whether the first page must
  // be the one shown afterwards.
  struct Page {
    const char* arrow;
    bool first;
  };
  // Forward, back and forward again, so that a turn which works only once is caught.
  const Page turns[] = {{nullptr, true}, {"Arrow1", false}, {"Arrow2", true}, {"Arrow1", false}};
  for (const Page& turn : turns) {
    if (turn.arrow) {
      ASSERT_NO_FATAL_FAILURE(Tap(std::string("LevelSelect/") + turn.arrow));
    }
    SCOPED_TRACE(turn.arrow ? turn.arrow : "as opened");
    EXPECT_EQ(Shown("LevelSelect/Page1"), turn.first);
    EXPECT_EQ(Shown("LevelSelect/Page2"), !turn.first);
    // Only the arrow that leads to the other page is shown, so the next tap in the list always
    // finds its arrow.
    EXPECT_EQ(Shown("LevelSelect/Arrow1"), turn.first);
    EXPECT_EQ(Shown("LevelSelect/Arrow2"), !turn.first);
  }
}

TEST_F(LevelSelectContentTest, TappingAnEntrySelectsItAndTheEntryThatLosesItPlaysReverse) {
  ASSERT_NO_FATAL_FAILURE(OpenLevelSelect());
  auto selection = host->findObjectOfType<game::LevelSelectManager>();
  // Looks the entry up anew on each call. The path search also reaches hidden objects, so the
  // animator of stage 3 can still be read after its page has been turned away.
  auto animatorOf = [&](int number) {
    return At(EntryPath(number))->getComponent<engine::Animator>();
  };
  // The offer a fresh install opens would cover the middle of the pages.
  ASSERT_NO_FATAL_FAILURE(Tap("LevelSelect/GrenadePopUp/RequestPage/NoThanks"));

  ASSERT_NO_FATAL_FAILURE(Tap(EntryPath(3)));
  EXPECT_EQ(selection->selectedLevel, Levels::Level3);
  // The complete list is compared, so a trigger fired when the screen opened, or a second one from
  // the same tap, would fail.
  EXPECT_EQ(animatorOf(3)->triggers(), std::vector<std::string>{"Selected"});

  ASSERT_NO_FATAL_FAILURE(Tap("LevelSelect/Arrow1"));
  ASSERT_NO_FATAL_FAILURE(Tap(EntryPath(8)));
  EXPECT_EQ(selection->selectedLevel, Levels::Level8);
  // Stage 3 was selected before, so its list already holds that trigger and only the newest one is
  // looked at.
  EXPECT_EQ(animatorOf(3)->lastTrigger(), "Reverse");
  EXPECT_EQ(animatorOf(8)->triggers(), std::vector<std::string>{"Selected"});
  EXPECT_THAT(errors(), ::testing::IsEmpty());
}

TEST_F(LevelSelectContentTest, TheStoredStarsOfALevelLightItsEntry) {
  // Written before the screen is opened, so the entries can pick the stars up while it is being
  // set up.
  game::StoredKeys::LevelStars(Levels::Level4).Write(2);
  game::StoredKeys::LevelStars(Levels::Level12).Write(3);
  ASSERT_NO_FATAL_FAILURE(OpenLevelSelect());
  const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
  struct Case {
    int number;
    int lit;
  };
  // Stage 1 has nothing stored and must show no star. Stage 12 is on the page not shown, so its
  // stars must be right before the page is turned. Nothing is tapped here, so the grenade offer
  // may stay open.
  for (const Case c : {Case{1, 0}, Case{4, 2}, Case{12, 3}}) {
    for (int star = 1; star <= 3; ++star) {
      GameObject* image = At(EntryPath(c.number) + "/Stars/Star" + std::to_string(star));
      ASSERT_NE(image, nullptr);
      const glm::vec4 color = image->getComponent<engine::Image>()->color;
      // Both sides are truth values, so this checks lit and unlit stars together. For stage 4 with
      // 2 stars, the first two must be white and the third any other colour.
      EXPECT_EQ(color == white, star <= c.lit) << "Level" << c.number << " star " << star;
    }
  }
}

TEST_F(LevelSelectContentTest, AStartButtonLoadsItsLevelAtOnce) {
  struct Case {
    int number;
    const char* arrow;
  };
  const int last = static_cast<int>(game::kLevelCount);
  // The second and third rounds open the level select from a running level, so the way back from
  // play is covered too. Both of their entries are on the second page.
  for (const Case c : {Case{1, nullptr}, Case{9, "Arrow1"}, Case{last, "Arrow1"}}) {
    SCOPED_TRACE(c.number);
    ASSERT_NO_FATAL_FAILURE(OpenLevelSelect());
    // The day's first visit opens the grenade offer over the whole screen.
    if (Shown("LevelSelect/GrenadePopUp")) {
      ASSERT_NO_FATAL_FAILURE(Tap("LevelSelect/GrenadePopUp/RequestPage/NoThanks"));
    }
    if (c.arrow) {
      ASSERT_NO_FATAL_FAILURE(Tap(std::string("LevelSelect/") + c.arrow));
    }
    ASSERT_NO_FATAL_FAILURE(Tap(EntryPath(c.number) + "/Start"));
    const std::string level = "Level" + std::to_string(c.number);
    // Loaded at once, not through the interface root's delayed load.
    EXPECT_EQ(host->scenes().loadHistory().back(), level);
    host->tick();
    EXPECT_EQ(host->scenes().activeScene().name, level);
    // Starting a level must also bring up the gameplay screen, with the stage number that was
    // chosen.
    EXPECT_TRUE(ui->Gameplay()->gameObject().activeSelf());
    EXPECT_EQ(ui->Gameplay()->LevelName()->text, "Stage " + std::to_string(c.number));
  }
  EXPECT_THAT(errors(), ::testing::IsEmpty());
}

// What one button of the weapons panel must carry. The name is that of its object under the panel.
struct RewardCase {
  const char* name;
  PowerUps item;
  AdType reward;
  bool locked;    // has a lock image
  bool equipped;  // has an "equipped" label
  // A pointer to a member, so that a single loop can look at a different field of the controller
  // for each button.
  Ref<game::PowerUpElement> game::PowerUpReferences::*field;
};

TEST_F(LevelSelectContentTest, TheNineRewardButtonsCarryTheirElementsAndDispatchers) {
  ASSERT_NO_FATAL_FAILURE(OpenLevelSelect());
  auto controller = game::Locator::Get<game::PowerUpReferences>();
  ASSERT_TRUE(controller.exists()) << "the screen's power-up controller registers";
  using R = game::PowerUpReferences;
  // The default guns have no lock, and the three power-ups have no label for being equipped. The
  // fields count the guns that can be unlocked, so the second pistol sits in the one named
  // pistolOnePowerUp and the third in pistolTwoPowerUp.
  const RewardCase cases[] = {
      {"ExtraHealth", PowerUps::ExtraHealth, AdType::PowerUp, true, false, &R::extraHealthPowerUp},
      {"Speed", PowerUps::Speed, AdType::PowerUp, true, false, &R::speedPowerUp},
      {"ExtraDamage", PowerUps::ExtraDamage, AdType::PowerUp, true, false, &R::extraDamagePowerUp},
      {"PistolDefault", PowerUps::DefaultPistol, AdType::Weapon, false, true,
       &R::pistolDefaultPowerUp},
      {"PistolTwo", PowerUps::SecondPistol, AdType::Weapon, true, true, &R::pistolOnePowerUp},
      {"PistolThree", PowerUps::ThirdPistol, AdType::Weapon, true, true, &R::pistolTwoPowerUp},
      {"RifleDefault", PowerUps::DefaultRifle, AdType::Weapon, false, true,
       &R::rifleDefaultPowerUp},
      {"RifleTwo", PowerUps::SecondRifle, AdType::Weapon, true, true, &R::rifleOnePowerUp},
      {"RifleThree", PowerUps::ThirdRifle, AdType::Weapon, true, true, &R::rifleTwoPowerUp},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* button = At(std::string("LevelSelect/WeaponsPanel/") + c.name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->getComponent<engine::Button>().exists());
    auto rewards = button->getComponent<game::AdsManager>();
    ASSERT_TRUE(rewards.exists());
    EXPECT_EQ(rewards->adType, c.reward);
    auto element = button->getComponent<game::PowerUpElement>();
    ASSERT_TRUE(element.exists());
    EXPECT_EQ(element->powerUpType, c.item);
    // The field must refer to the element on this very button, which catches two fields that were
    // swapped.
    EXPECT_EQ((*controller).*c.field, element);
    // Compared with the flag and not just required, so a lock on a default gun fails as well.
    EXPECT_EQ(element->powerUpImage.exists(), c.locked);
    if (c.locked) {
      // The lock must be a child of its own button; a reference to a neighbour's lock would hide
      // the wrong image.
      EXPECT_EQ(element->powerUpImage->parent().tryGet(), button);
    }
    EXPECT_EQ(element->equipedObject.exists(), c.equipped);
    if (c.equipped) {
      EXPECT_EQ(element->equipedObject->parent().tryGet(), button);
    }
  }
  // The grenade button lies in the offer and not on the panel, so it is checked apart from the
  // table, together with the offer's two pages.
  GameObject* grenade = At("LevelSelect/GrenadePopUp/RequestPage/GrenadeAdButton");
  ASSERT_NE(grenade, nullptr);
  EXPECT_EQ(grenade->getComponent<game::AdsManager>()->adType, AdType::Grenade);
  EXPECT_EQ(grenade->getComponent<game::PowerUpElement>()->powerUpType, PowerUps::Grenade);
  EXPECT_EQ(controller->grenadePopUp.tryGet(), At("LevelSelect/GrenadePopUp"));
  EXPECT_EQ(controller->rewardRequestCanvas.tryGet(), At("LevelSelect/GrenadePopUp/RequestPage"));
  EXPECT_EQ(controller->rewardRecievedCanvas.tryGet(), At("LevelSelect/GrenadePopUp/ReceivedPage"));
}

TEST_F(LevelSelectContentTest, RewardButtonsGrantTheirItemsOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(OpenLevelSelect());
  // A fresh install opens the grenade offer on the screen's first frame.
  ASSERT_TRUE(Shown("LevelSelect/GrenadePopUp/RequestPage"));
  ASSERT_NO_FATAL_FAILURE(Tap("LevelSelect/GrenadePopUp/RequestPage/GrenadeAdButton"));
  // Read straight after the tap, with no frame run by the test in between, so the reward has to be
  // stored before the tap returns.
  EXPECT_EQ(game::StoredKeys::GrenadeEnabled.Read(), 1);
  EXPECT_TRUE(Shown("LevelSelect/GrenadePopUp/ReceivedPage"));
  EXPECT_FALSE(Shown("LevelSelect/GrenadePopUp/RequestPage"));
  ASSERT_NO_FATAL_FAILURE(Tap("LevelSelect/GrenadePopUp/ReceivedPage/Close"));
  EXPECT_FALSE(Shown("LevelSelect/GrenadePopUp"));

  ASSERT_NO_FATAL_FAILURE(Tap("LevelSelect/WeaponsButton"));
  ASSERT_TRUE(Shown("LevelSelect/WeaponsPanel"));
  const std::string panel = "LevelSelect/WeaponsPanel/";
  EXPECT_TRUE(Shown(panel + "Speed/Lock"));
  EXPECT_TRUE(Shown(panel + "Speed/AdLabel")) << "off Android rewards always need an ad";
  EXPECT_EQ(At(panel + "RifleTwo/AdLabel")->getComponent<engine::Text>()->text,
            "Watch an ad to unlock");
  EXPECT_TRUE(Shown(panel + "PistolDefault/Equipped"));

  ASSERT_NO_FATAL_FAILURE(Tap(panel + "Speed"));
  EXPECT_EQ(game::StoredKeys::SpeedEnabled.Read(), 1);
  EXPECT_FALSE(Shown(panel + "Speed/Lock"));
  // The reward for one button must leave its neighbour locked.
  EXPECT_EQ(game::StoredKeys::ExtraHealthEnabled.Read(), 0);

  ASSERT_NO_FATAL_FAILURE(Tap(panel + "PistolThree"));
  EXPECT_EQ(game::StoredKeys::ThirdPistolUnlocked.Read(), 1);
  // One tap both unlocks the pistol and equips it. The stored choice counts from zero: the default
  // is 0 and the third is 2.
  EXPECT_EQ(game::StoredKeys::CurrentEquippedPistol.Read(), 2);
  EXPECT_TRUE(Shown(panel + "PistolThree/Equipped"));
  EXPECT_FALSE(Shown(panel + "PistolDefault/Equipped"));
  // Pistols and rifles keep separate choices, so equipping a pistol leaves the default rifle in
  // place.
  EXPECT_EQ(game::StoredKeys::CurrentEquippedRifle.Read(), 0);

  ASSERT_NO_FATAL_FAILURE(Tap(panel + "PistolDefault"));
  EXPECT_EQ(game::StoredKeys::CurrentEquippedPistol.Read(), 0);
  EXPECT_TRUE(Shown(panel + "PistolDefault/Equipped"));
  // The ads shown above store the day, which is the fixed one from SetUp.
  EXPECT_EQ(game::StoredKeys::LastDayWatched.Read(), kToday);
  // The desktop has no app-not-responding supervisor; each ad shown says so.
  EXPECT_THAT(errors(), ::testing::Each(std::string("ANR Supervisor is not initialized")));
}

TEST_F(LevelSelectContentTest, TheBackKeyClosesTheGrenadeOfferThenThePanelThenReturnsToTheMenu) {
  ASSERT_NO_FATAL_FAILURE(OpenLevelSelect());
  EXPECT_TRUE(Shown("LevelSelect/WeaponsButton/NewBanner"));
  ASSERT_TRUE(Shown("LevelSelect/GrenadePopUp"));
  // The offer covers the whole screen: closed, then opened again from the
  // weapons panel, over it.
  ASSERT_NO_FATAL_FAILURE(Tap("LevelSelect/GrenadePopUp/RequestPage/NoThanks"));
  ASSERT_NO_FATAL_FAILURE(Tap("LevelSelect/WeaponsButton"));
  ASSERT_TRUE(Shown("LevelSelect/WeaponsPanel"));
  ASSERT_NO_FATAL_FAILURE(Tap("LevelSelect/WeaponsPanel/GrenadeButton"));
  ASSERT_TRUE(Shown("LevelSelect/GrenadePopUp"));

  // Each press closes only what lies on top. The offer was opened over the panel, so the first
  // press must leave the panel showing and the second must leave the scene loaded.
  PressBack();
  EXPECT_FALSE(Shown("LevelSelect/GrenadePopUp"));
  EXPECT_TRUE(Shown("LevelSelect/WeaponsPanel"));
  PressBack();
  EXPECT_FALSE(Shown("LevelSelect/WeaponsPanel"));
  EXPECT_EQ(host->scenes().activeScene().name, "Lvl_Select");
  // With nothing left open, the same key now leaves the scene for the menu.
  PressBack();
  host->tick();
  EXPECT_EQ(host->scenes().activeScene().name, "menu");
  EXPECT_TRUE(ui->MainMenu()->activeSelf());
  EXPECT_FALSE(ui->Loading()->activeSelf());

  // The weapons button was pressed once: the banner stays away from now on.
  ASSERT_NO_FATAL_FAILURE(OpenLevelSelect());
  EXPECT_FALSE(Shown("LevelSelect/WeaponsButton/NewBanner"));
  EXPECT_THAT(errors(), ::testing::IsEmpty());
}

TEST_F(LevelSelectContentTest, TheTutorialHidesTheMenuAndReturnsToItFromItsButtonOrTheBackKey) {
  // The two ways to leave are run in turn within one test. The second round starts from the menu's
  // button again, which shows that the first return left the menu usable.
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"button", [this] { Tap("Tutorial/BackToMenu"); }},
      {"back key", [this] { PressBack(); }},
  };
  for (const auto& [way, leave] : ways) {
    SCOPED_TRACE(way);
    Tap("Interface/GameplayCanvas/MainMenu/HowToPlayButton");
    ASSERT_TRUE(RunUntilActive("Tutorial"));
    host->tick();
    EXPECT_FALSE(ui->MainMenu()->activeSelf()) << "no menu button can be tapped through";
    EXPECT_FALSE(ui->Loading()->activeSelf());
    EXPECT_EQ(At("Tutorial/Controls/Weapons/Control")->getComponent<engine::Text>()->text,
              "1  2  3");
    // The button's tap asserts inside the lambda, which would end only the lambda; this wrapper
    // carries the failure to the test.
    ASSERT_NO_FATAL_FAILURE(leave());
    host->tick();
    EXPECT_EQ(host->scenes().activeScene().name, "menu");
    EXPECT_TRUE(ui->MainMenu()->activeSelf());
  }
  EXPECT_THAT(errors(), ::testing::IsEmpty());
}

// Every object on the "UI" layer of the scene, shown or not.
void CollectInterface(GameObject& object, std::vector<GameObject*>& out) {
  if (object.layer() == engine::Layers::UI) out.push_back(&object);
  // Children are visited even when their parent is on another layer, so an interface object below
  // a plain one is still found.
  for (const Ref<GameObject>& child : object.children()) CollectInterface(*child, out);
}

TEST_F(LevelSelectContentTest, EveryInterfaceObjectHasARectangleAndEveryButtonALookAndAnAction) {
  for (const char* scene : {"Lvl_Select", "Tutorial"}) {
    SCOPED_TRACE(scene);
    ui->LoadLevelWithName(scene);
    ASSERT_TRUE(RunUntilActive(scene));
    // These raw pointers hold only while the scene stays loaded. The checks below run no frame,
    // and the return to the menu comes after the last use.
    std::vector<GameObject*> objects;
    for (const Ref<GameObject>& root : host->rootObjects(host->scenes().activeScene())) {
      // Each root must itself be on the interface layer; an object put on another layer by mistake
      // would otherwise be left out of the checks without a word.
      EXPECT_EQ(root->layer(), engine::Layers::UI) << root->name();
      CollectInterface(*root, objects);
    }
    // Guards against passing on a nearly empty list, in which case the loop would check next to
    // nothing.
    ASSERT_GT(objects.size(), 20u);
    int buttons = 0;
    for (GameObject* object : objects) {
      auto rect = object->getComponent<engine::UiRect>();
      // Fatal, because the size is read from the rectangle in the next lines.
      ASSERT_TRUE(rect.exists()) << object->name();
      EXPECT_GT(rect->size.x, 0.0f) << object->name();
      EXPECT_GT(rect->size.y, 0.0f) << object->name();
      // Not every object has a label. One that does needs some text and a font size above zero, or
      // it would show nothing.
      if (auto text = object->getComponent<engine::Text>()) {
        EXPECT_FALSE(text->text.empty()) << object->name();
        EXPECT_GT(text->fontSize, 0) << object->name();
      }
      if (auto button = object->getComponent<engine::Button>()) {
        ++buttons;
        EXPECT_TRUE(object->getComponent<engine::Image>().exists()) << object->name();
        EXPECT_FALSE(button->onClick.empty()) << object->name() << " does nothing";
      }
    }
    EXPECT_GT(buttons, 0);
    // Returning to the menu gives both scenes the same starting point.
    ui->LoadLevelWithName("menu");
    ASSERT_TRUE(RunUntilActive("menu"));
  }
}

}  // namespace
