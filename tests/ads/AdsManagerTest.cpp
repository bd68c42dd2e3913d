/*
 * Presses the reward buttons through ShowAd, RewardWithoutAd and ShowInterstitialAd and checks
 * what is paid, logged and stored, and in which order. The store, the scripted ads SDK and the
 * supervisor's Java class write into one shared journal, so the order of events across them can be
 * compared line by line. A test opens a pop-up, sets the partnership or breaks something, calls
 * forget() where set-up traces would disturb the result, presses, then reads the journal, the log
 * and the World. The tables of kinds and cases feed parameterized tests, and the fixture builds
 * the interface once and the level on each load of "Level1".
 */
#include "ads/AdsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "ads/ANRSupervisorManager.h"
#include "ads/AnalyticsManager.h"
#include "ads/GoogleMobAds.h"
#include "ads/ScriptedAdsSdk.h"
#include "ads/UIAdManager.h"
#include "core/Locator.h"
#include "core/StoredKeys.h"
#include "level/GameManager.h"
#include "platform/ads/MobileAds.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/java/JavaClass.h"
#include "platform/java/JavaNames.h"
#include "platform/java/JavaVm.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/CombatActor.h"
#include "platform/kit/Rigidbody.h"
#include "platform/storage/MemoryIntStore.h"
#include "support/ANRSupervisorManagerTestPeer.h"
#include "support/CallerIdJavaSide.h"
#include "support/JournalStore.h"
#include "ui/InterfaceFixture.h"
#include "weapons/PowerUpElement.h"
#include "weapons/PowerUpReferences.h"
#include "weapons/PowerUps.h"

namespace ads_testing {
namespace {

using engine::GameObject;
using engine::Ref;
using game::AdsManager;
using game::AdType;
using game::PowerUps;
using game::StoredKeys;

// The day source returns this fixed day, so the expected journal lines can spell it out as
// "LastDayWatched=40". Change it and those literal strings must change too.
constexpr int kToday = 40;
// Differs from the 15 shots paid after an ad, so the ammo total tells which road paid: 60 + 15 =
// 75 after an ad, 60 + 30 = 90 for the free reward.
constexpr std::int32_t kClipSize = 30;
constexpr std::int32_t kStartAmmo = 60;

// The lines the reward buttons write; everything else in the log is left out.
const std::vector<std::string> kRewardLines = {
    "AD________",         "Ammo ad watched",   "Death ad watched",         "Grenade ad watched",
    "PowerUp ad watched", "Weapon ad watched", "Pickup Weapon ad watched", "Incorrect ad type"};
// Only the start of the line is matched by the log filter; the PickupWeapon entry of Kinds()
// compares the whole line.
constexpr std::string_view kInterfaceLinePrefix = "UI object: ";

using testing_support::JournalStore;

// A button of the power-up screen: its element, lock image, label and reward.
struct ScreenButton {
  Ref<GameObject> object;
  Ref<game::PowerUpElement> element;
  Ref<AdsManager> ads;
};

// Everything a press can reach. The level part is rebuilt by every load of
// "Level1"; the interface part lives for the whole test.
struct World {
  ui_testing::InterfaceRig ui;
  Ref<AdsManager> ammoButton, reviveButton, restartButton, rentButton;
  Ref<game::AnalyticsManager> analytics;
  Ref<game::GoogleMobAds> adsClient;

  // The handles from here down are replaced by buildLevel() on each load. Read them from the World
  // after a reload, since a copy taken earlier refers to the old level's objects.
  ui_testing::PlayerRig player;
  Ref<kit::CharacterVitality> vitality;
  Ref<kit::CombatActor> actor;
  Ref<kit::Firearm> pistol;
  Ref<game::GameManager> level;
  Ref<GameObject> enemy;
  Ref<game::PowerUpReferences> screen;
  std::map<PowerUps, ScreenButton> buttons;  // the nine buttons and the grenade offer
  Ref<GameObject> grenadePopUp, requestPage, receivedPage;

  // The player dies as the kit leaves a dead player: flags down, out of the
  // AI's list, no health; the death pop-up opens and pauses the level.
  void killPlayer() {
    vitality->health = 0.0f;
    vitality->isDead = true;
    player.driver->isAlive = false;
    // Takes the actor out of CombatActor::actors(), which Revive checks before the press and again
    // after it.
    actor->markDead();
    ui.popUps->EnableDeathPopUp();
  }
  bool levelPaused() const { return level->PauseTimer(); }
};

// The ways to press a button. Of the three, only ShowAd lets the partnership decide whether an ad
// is asked for.
enum class Entry { ShowAd, RewardWithoutAd, ShowInterstitialAd };

void Press(AdsManager& button, Entry entry) {
  switch (entry) {
    case Entry::ShowAd:
      button.ShowAd();
      break;
    case Entry::RewardWithoutAd:
      button.RewardWithoutAd();
      break;
    case Entry::ShowInterstitialAd:
      button.ShowInterstitialAd();
      break;
  }
}

const char* EntryName(Entry entry) {
  switch (entry) {
    case Entry::ShowAd:
      return "ShowAd";
    case Entry::RewardWithoutAd:
      return "RewardWithoutAd";
    case Entry::ShowInterstitialAd:
      return "ShowInterstitialAd";
  }
  // Reached only by a value outside the enumerators; it gives every path through the function a
  // return value.
  return "?";
}

// Where the caller-ID partnership stands when the button is pressed.
enum class Partnership {
  Desktop,            // no Java side: never set up
  NotSetUp,           // Android, setup not done, "SyncMeShowAds" 0
  NotSetUpAdsFlagOn,  // Android, setup not done, "SyncMeShowAds" 1
  SetUp,              // Android, setup done, "SyncMeShowAds" 0: ads are off
  SetUpAdsFlagOn,     // Android, setup done, "SyncMeShowAds" 1: ads come back
};

const char* PartnershipName(Partnership p) {
  switch (p) {
    case Partnership::Desktop:
      return "Desktop";
    case Partnership::NotSetUp:
      return "NotSetUp";
    case Partnership::NotSetUpAdsFlagOn:
      return "NotSetUpAdsFlagOn";
    case Partnership::SetUp:
      // The printed name differs from the enumerator SetUp, so a test filter has to ask for
      // "SetUpAdsOff", as in "Ammo_SetUpAdsOff_NoAd".
      return "SetUpAdsOff";
    case Partnership::SetUpAdsFlagOn:
      return "SetUpAdsFlagOn";
  }
  return "?";
}

// The fixture shared by all tests here. After SetUp() the level is loaded, the pistol is in hand,
// an ad is loaded and the journal, log and events are empty.
class AdsManagerTest : public ui_testing::InterfaceFixture {
 protected:
  // The order matters: the journal store goes in before anything is built that writes to it, the
  // Java VM with its supervisor class before Initialize(), and the ads SDK before the tick in
  // which the ads client starts up.
  void SetUp() override {
    host->setStore(std::make_unique<JournalStore>(journal));
    host->time().setDayOfYearSource([] { return kToday; });
    defineSupervisor();
    java::JavaVm::install(java.vm);
    // The supervisor's state is static and outlives a fixture, so it is put back to uninitialized
    // before each Initialize().
    game::ANRSupervisorManagerTestPeer::Reset();
    game::ANRSupervisorManager::Initialize();
    adsdk::MobileAds::install(sdk);
    analytics::AnalyticsService::install(events);

    buildInterface();
    // Registers the builder that runs on each load of "Level1", so a restart made by a button also
    // goes through buildLevel() and refreshes the World.
    content["Level1"] = [this] { buildLevel(); };
    host->tick();  // the ads client starts up and loads an ad; analytics counters ready
    openLevel();
  }

  // The installed services are static and would outlive the fixture. The supervisor's Java methods
  // capture the fixture's this pointer, so a VM left installed could call into a destroyed object.
  void TearDown() override {
    adsdk::MobileAds::install(nullptr);
    analytics::AnalyticsService::install(nullptr);
    java::JavaVm::install(nullptr);
    game::ANRSupervisorManagerTestPeer::Reset();
  }

  // Loads "Level1" (again), runs its first frame and forgets what the set-up wrote.
  void openLevel() {
    // Values put in the store before this call are there when the level and its power-up screen
    // start, which FreeGrant relies on. forget() comes last so that the first frame leaves no
    // traces either.
    host->scenes().load("Level1");
    host->tick();
    forget();
  }

  // Empties the journal, the log and the analytics events.
  void forget() {
    // Clears the shared vector in place instead of replacing it, because the store, the SDK and
    // the supervisor methods keep writing to the same one. Stored values and the SDK's script are
    // untouched.
    journal->clear();
    log->clear();
    events->clear();
  }

  // Call it before forget(), as the flag is written through the journaling store. The platform is
  // only ever switched to Android, so Desktop means leaving the host as it was and does not undo
  // an earlier call.
  void setPartnership(Partnership p) {
    if (p != Partnership::Desktop) {
      host->application().setPlatform(engine::RuntimePlatform::Android);
    }
    // The setup state and the stored flag vary independently: SetUpAdsFlagOn gives true and 1,
    // SetUp gives true and 0, NotSetUpAdsFlagOn gives false and 1.
    java.state.setupDone = p == Partnership::SetUp || p == Partnership::SetUpAdsFlagOn;
    const bool flagOn = p == Partnership::NotSetUpAdsFlagOn || p == Partnership::SetUpAdsFlagOn;
    StoredKeys::SyncMeShowAds.Write(flagOn ? 1 : 0);
  }

  // The ads client's next load fails, and the ad it holds goes: no ad to show.
  void loseTheAd() {
    // The failure stays scripted for the rest of the test, since nothing here turns it back on, so
    // loads requested later fail as well.
    sdk->script.loadSucceeds = false;
    game::GoogleMobAds::instance->LoadRewardedAd();
    // A fatal assertion leaves only this helper, not the test that called it; the test goes on but
    // is marked as failed.
    ASSERT_EQ(game::GoogleMobAds::instance->rewardedAd(), nullptr);
  }

  // The reward buttons' lines, in order (the interface line by its prefix).
  std::vector<std::string> rewardLines() {
    // Reads Info lines only and drops those it does not know. A new reward line has to be added to
    // kRewardLines, or the tests comparing this list will not notice it.
    std::vector<std::string> found;
    for (const std::string& line : log->messages(engine::LogLevel::Info)) {
      const bool known =
          std::find(kRewardLines.begin(), kRewardLines.end(), line) != kRewardLines.end();
      // rfind with position 0 can match only at the very start, so this is a "starts with" test
      // that does not search the rest of the line.
      if (known || line.rfind(kInterfaceLinePrefix, 0) == 0) found.push_back(line);
    }
    return found;
  }

  // The journal lines of the supervisor and of ad showings, in order.
  std::vector<std::string> showJournal() const {
    // "ad.show" is matched whole, so the SDK's other lines are left out. A journal of
    // supervisor.resume, ad.show, ad.reward, ad.closed, ads.load, supervisor.stop becomes resume,
    // show, stop.
    std::vector<std::string> found;
    for (const std::string& line : *journal) {
      if (line.rfind("supervisor.", 0) == 0 || line == "ad.show") found.push_back(line);
    }
    return found;
  }

  // Gives the first occurrence. A line that is not in the journal gets the journal's size, which
  // is larger than the index of any line that is.
  std::size_t journalIndex(const std::string& line) const {
    return static_cast<std::size_t>(std::find(journal->begin(), journal->end(), line) -
                                    journal->begin());
  }

  // Errors other than the EU detection's, which has no address to ask in tests.
  std::vector<std::string> gameErrors() {
    std::vector<std::string> found;
    for (const std::string& line : errors()) {
      if (line.rfind("EU detection", 0) != 0) found.push_back(line);
    }
    return found;
  }

  // Has to stay declared above sdk, because members are initialized in declaration order and the
  // SDK's initializer takes this pointer.
  Journal journal = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<ScriptedAdsSdk> sdk = std::make_shared<ScriptedAdsSdk>(journal);
  std::shared_ptr<analytics::RecordingAnalytics> events =
      std::make_shared<analytics::RecordingAnalytics>();
  callerid_testing::CallerIdJavaSide java;
  World world;

 private:
  // The app's supervisor class; its calls go into the shared journal.
  void defineSupervisor() {
    java::JavaClass supervisor{std::string(java::names::kAnrSupervisor)};
    for (const char* method : {"create", "resume", "stop"}) {
      // The lambda captures method by value; it points to a string literal, which lives as long as
      // the program, so the call stays valid after the loop ends.
      supervisor.addStaticMethod(method, {}, java::JavaType::voidType(),
                                 [this, method](const java::JavaArgs&) {
                                   journal->push_back(std::string("supervisor.") + method);
                                   return java::JavaValue();
                                 });
    }
    java.vm->define(std::move(supervisor));
  }

  // The interface root with the reward buttons of its pop-ups, the analytics
  // counters and the ads client, as the first scene places them.
  void buildInterface() {
    // Runs once per test, before the first level load. Later loads replace only the level part of
    // the World, so the buttons, counters and ads client made here are the same ones before and
    // after a restart.
    world.ui = makeInterface();
    auto button = [this](const char* name, const Ref<GameObject>& popUp, AdType kind) {
      Ref<AdsManager> ads = make(name, &*popUp)->addComponent<AdsManager>();
      ads->adType = kind;
      return ads;
    };
    world.ammoButton = button("AmmoAdButton", world.ui.ammoPopUp, AdType::Ammo);
    world.reviveButton = button("ReviveButton", world.ui.deathPopUp, AdType::Death);
    world.restartButton = button("RestartButton", world.ui.deathPopUp, AdType::Death);
    // The rental page from makeInterface() already has its AdsManager, so that one is used and
    // only its kind is set; a second button would not be the one the page refers to.
    world.rentButton = world.ui.rental->rentalButtonAdManager;
    world.rentButton->adType = AdType::PickupWeapon;
    world.analytics = make("Analytics", &*world.ui.object)->addComponent<game::AnalyticsManager>();
    world.adsClient = make("AdsClient")->addComponent<game::GoogleMobAds>();
  }

  // The level: the player with a pistol in hand (clip size 30, 60 shots), a
  // level controller with one enemy (hidden, so only its pause acts), and
  // the power-up screen with its nine buttons and the grenade offer.
  void buildLevel() {
    // Every level handle in the World is assigned anew here, with the clip full and the ammo at
    // 60, so each load starts from the same figures.
    World& w = world;
    w.player = makePlayer();
    w.vitality = w.player.object->addComponent<kit::CharacterVitality>();
    w.actor = w.player.object->addComponent<kit::CombatActor>();
    w.pistol = w.player.guns["DefaultPistol"];
    w.pistol->clipSize = kClipSize;
    w.pistol->clip = kClipSize;
    w.pistol->ammoCount = kStartAmmo;
    // With a switch time of zero no delay stands between the selection and the pistol being in
    // hand.
    w.player.driver->weaponSwitchSeconds = 0.0f;
    // Weapon numbers start at 1 here and 0 means empty hands, which the case AmmoWithNoGunInHand
    // uses.
    w.player.driver->selectWeapon(1);

    Ref<GameObject> levelObject = make("Level");
    // Switched off before the controller is added, so the component is not on an active object at
    // any point of the build.
    levelObject->setActive(false);
    w.enemy = make("Enemy");
    w.enemy->addComponent<kit::CharacterDriver>();
    w.enemy->addComponent<kit::Rigidbody>();
    w.enemy->addComponent<engine::Animator>();
    w.enemy->setActive(false);
    w.level = levelObject->addComponent<game::GameManager>();
    w.level->enemiesList.push_back(w.enemy);

    Ref<GameObject> screenObject = make("PowerUpScreen");
    w.screen = screenObject->addComponent<game::PowerUpReferences>();
    // Drops the entries of the previous level, whose objects do not survive a reload.
    w.buttons.clear();
    // Creates the button, files it in the map under its item and returns the element, so that the
    // caller can hand it to the matching field of the screen.
    auto screenButton = [&](PowerUps item, AdType kind, const char* name, GameObject* parent) {
      ScreenButton b;
      b.object = make(name, parent);
      b.element = b.object->addComponent<game::PowerUpElement>();
      b.element->powerUpType = item;
      b.element->powerUpImage = hidden(make(std::string(name) + "Lock", &*b.object));
      b.element->equipedObject = hidden(make(std::string(name) + "Equipped", &*b.object));
      b.ads = b.object->addComponent<AdsManager>();
      b.ads->adType = kind;
      w.buttons[item] = b;
      return b.element;
    };
    game::PowerUpReferences& s = *w.screen;
    GameObject* parent = &*screenObject;
    s.extraHealthPowerUp = screenButton(PowerUps::ExtraHealth, AdType::PowerUp, "Health", parent);
    s.extraDamagePowerUp = screenButton(PowerUps::ExtraDamage, AdType::PowerUp, "Damage", parent);
    s.speedPowerUp = screenButton(PowerUps::Speed, AdType::PowerUp, "Speed", parent);
    s.pistolDefaultPowerUp =
        screenButton(PowerUps::DefaultPistol, AdType::Weapon, "Pistol0", parent);
    s.pistolOnePowerUp = screenButton(PowerUps::SecondPistol, AdType::Weapon, "Pistol1", parent);
    s.pistolTwoPowerUp = screenButton(PowerUps::ThirdPistol, AdType::Weapon, "Pistol2", parent);
    s.rifleDefaultPowerUp = screenButton(PowerUps::DefaultRifle, AdType::Weapon, "Rifle0", parent);
    s.rifleOnePowerUp = screenButton(PowerUps::SecondRifle, AdType::Weapon, "Rifle1", parent);
    s.rifleTwoPowerUp = screenButton(PowerUps::ThirdRifle, AdType::Weapon, "Rifle2", parent);

    // The pop-up is hidden last, after its pages and button are attached. The tests ask the pages
    // with activeSelf(), the object's own flag, so a hidden parent does not change the answer.
    w.grenadePopUp = s.grenadePopUp = make("GrenadePopUp", parent);
    w.requestPage = s.rewardRequestCanvas = make("GrenadeRequest", &*w.grenadePopUp);
    w.receivedPage = s.rewardRecievedCanvas = hidden(make("GrenadeReceived", &*w.grenadePopUp));
    // The returned element is not used: the grenade offer is reached through the map and through
    // its two pages.
    screenButton(PowerUps::Grenade, AdType::Grenade, "GrenadeAdButton", &*w.requestPage);
    hidden(w.grenadePopUp);
  }
};

// ---- every reward kind, through every road ----

// One reward kind: its button, how its pop-up is opened before the press,
// the lines it writes, and what a paid reward looks like.
struct Kind {
  // Becomes the first part of the test name, so it must be unique in the table and contain only
  // letters and digits.
  const char* name;
  AdType type;
  // A function and not a stored Ref, because the table is built once for the whole program while
  // each test fills its own World.
  std::function<Ref<AdsManager>(World&)> button;
  std::function<void(World&)> open;
  std::vector<std::string> linesAfterAd;  // RewardCases
  std::vector<std::string> linesFree;     // RewardFunction
  // `afterAd`: paid by RewardCases (15 shots, 8 seconds), else by RewardFunction.
  std::function<void(World&, const analytics::RecordingAnalytics&, bool afterAd)> expectPaid;
};

// Expected only when a rented weapon is paid by RewardCases; the free road for the same button
// writes just "Pickup Weapon ad watched".
const std::string kInterfaceLine =
    "UI object: Interface (UIManager), UIAdManager AdPopUps (UIAdManager)";

// The position in this table is the test parameter. Both instantiations use Range(0, 6), so a kind
// added here is not tested until the end of those ranges is raised.
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"Death",
       AdType::Death,
       [](World& w) { return w.reviveButton; },
       [](World& w) { w.killPlayer(); },
       {"Death ad watched"},
       {"Death ad watched"},
       [](World& w, const analytics::RecordingAnalytics&, bool) {
         EXPECT_FALSE(w.vitality->isDead);
         EXPECT_TRUE(w.player.driver->isAlive);
         EXPECT_TRUE(w.actor->isAlive);
         EXPECT_EQ(w.vitality->health, w.vitality->maxHealth);
         // Only the start of the invincibility is checked here; Revive measures how long it lasts.
         EXPECT_FALSE(w.vitality->takesDamage) << "invincible for a while";
         EXPECT_FALSE(w.ui.deathPopUp->activeSelf());
         EXPECT_FALSE(w.levelPaused());
         EXPECT_EQ(w.analytics->m_NumberOfDeathWatches, 1);
       }},
      {"Ammo",
       AdType::Ammo,
       [](World& w) { return w.ammoButton; },
       [](World& w) { w.ui.popUps->EnableAmmoPopUp(); },
       {"Ammo ad watched"},
       {"Ammo ad watched"},
       [](World& w, const analytics::RecordingAnalytics&, bool afterAd) {
         // Starting from 60 shots, RewardCases leads to 75 and RewardFunction, which adds one
         // clip, to 90.
         EXPECT_EQ(w.pistol->ammoCount, kStartAmmo + (afterAd ? 15 : kClipSize));
         EXPECT_FALSE(w.ui.ammoPopUp->activeSelf());
         EXPECT_FALSE(w.ui.popUps->adDisplayed);
         EXPECT_EQ(w.analytics->m_NumberOfAmmoWatches, 1);
         EXPECT_EQ(StoredKeys::AmmoWatchTotal.Read(), 1);
       }},
      {"Grenade",
       AdType::Grenade,
       [](World& w) { return w.buttons.at(PowerUps::Grenade).ads; },
       [](World&) {},
       {"Grenade ad watched"},
       {"Grenade ad watched"},
       [](World& w, const analytics::RecordingAnalytics& events, bool) {
         EXPECT_EQ(StoredKeys::GrenadeEnabled.Read(), 1);
         // The day is stored next to the grant; an item earned today is granted again without an
         // ad.
         EXPECT_EQ(StoredKeys::LastDayWatched.Read(), kToday);
         EXPECT_FALSE(w.requestPage->activeSelf());
         EXPECT_TRUE(w.receivedPage->activeSelf());
         // The power-up grant's event, then the grenade button's own.
         EXPECT_EQ(events.names(),
                   (std::vector<std::string>{"GrenadeAdWatched", "Grenade ad Watched"}));
       }},
      {"PowerUp",
       AdType::PowerUp,
       [](World& w) { return w.buttons.at(PowerUps::Speed).ads; },
       [](World&) {},
       {"PowerUp ad watched"},
       {"PowerUp ad watched"},
       [](World& w, const analytics::RecordingAnalytics&, bool) {
         EXPECT_EQ(StoredKeys::SpeedEnabled.Read(), 1);
         EXPECT_EQ(StoredKeys::LastDayWatched.Read(), kToday);
         EXPECT_FALSE(w.buttons.at(PowerUps::Speed).element->powerUpImage->activeSelf());
         // True goes here with an item already earned today, and the next press on it shows no ad.
         // Do not read the name as saying that an ad is still due.
         EXPECT_TRUE(w.screen->ShouldWatchAdForThisPowerUp(PowerUps::Speed));
       }},
      {"Weapon",
       AdType::Weapon,
       [](World& w) { return w.buttons.at(PowerUps::SecondRifle).ads; },
       [](World&) {},
       {"Weapon ad watched", "PowerUp ad watched"},
       {"Weapon ad watched", "PowerUp ad watched"},
       [](World& w, const analytics::RecordingAnalytics& events, bool) {
         EXPECT_EQ(StoredKeys::SecondRifleUnlocked.Read(), 1);
         // The equipped index counts from 0 within the weapon family, so the second rifle is 1,
         // just as the default pistol is 0 and the third pistol 2.
         EXPECT_EQ(StoredKeys::CurrentEquippedRifle.Read(), 1);
         EXPECT_EQ(StoredKeys::LastDayWatched.Read(), kToday);
         EXPECT_FALSE(w.buttons.at(PowerUps::SecondRifle).element->powerUpImage->activeSelf());
         // A weapon sends a single event, from the grant; unlike the grenade, its button adds none
         // of its own.
         EXPECT_EQ(events.names(), std::vector<std::string>{"SecondRifleAdWatched"});
       }},
      {"PickupWeapon",
       AdType::PickupWeapon,
       [](World& w) { return w.rentButton; },
       [](World& w) { w.ui.popUps->EnableWeaponPickupPopUp(game::WeaponPickupType::VoidGun); },
       {"Pickup Weapon ad watched", kInterfaceLine},
       {"Pickup Weapon ad watched"},
       [](World& w, const analytics::RecordingAnalytics&, bool) {
         // The rented gun takes the third slot: index 2 in the list, and number 3 in
         // requestedWeapon(), which counts from 1.
         EXPECT_EQ(w.player.driver->weapons.at(2).weaponObject,
                   Ref<GameObject>(w.player.guns.at("VoidGun")->gameObject()));
         EXPECT_EQ(w.player.driver->requestedWeapon(), 3);
         EXPECT_FALSE(w.ui.rentalPopUp->activeSelf());
         EXPECT_FALSE(w.ui.popUps->adDisplayed);
         EXPECT_FALSE(w.levelPaused());
       }},
  };
  return kinds;
}

// Takes the first list by value, so it can be extended and returned without touching the caller's
// list.
std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

using PressParam = std::tuple<std::size_t, Partnership, bool>;  // kind, partnership, ad loaded

// Crosses 6 kinds with 5 partnership states and with an ad loaded or not, 60 tests in all.
class ShowAdRoads : public AdsManagerTest, public ::testing::WithParamInterface<PressParam> {};

TEST_P(ShowAdRoads, PaysOnceWithAnAdUnlessThePartnershipSwitchedAdsOff) {
  const auto& [kindIndex, partnership, adLoaded] = GetParam();
  const Kind& kind = Kinds().at(kindIndex);
  kind.open(world);
  host->tick();  // the pop-up's buttons get their first frame
  setPartnership(partnership);
  if (!adLoaded) loseTheAd();
  // Opening the pop-up, writing the flag and dropping the ad can all leave traces; after this line
  // the log, journal and events hold only what the press does.
  forget();

  Press(*kind.button(world), Entry::ShowAd);

  // Setup done with the flag at 0 is the one state that stops the ads. In the four others ShowAd
  // asks for an ad, whether or not one is loaded.
  const bool adsOff = partnership == Partnership::SetUp;
  // With ads off, items of the power-up screen are paid by the free road and the other kinds still
  // by RewardCases. A rented weapon therefore keeps its second line, the interface line, even
  // though no ad was asked for.
  const bool grantedByScreen = kind.type == AdType::PowerUp || kind.type == AdType::Weapon;
  const std::vector<std::string> payout =
      adsOff && grantedByScreen ? kind.linesFree : kind.linesAfterAd;
  // The request line comes first when an ad is asked for. The second rifle then gives
  // "AD________", "Weapon ad watched", "PowerUp ad watched"; with ads off only the last two
  // remain.
  EXPECT_EQ(rewardLines(), adsOff ? payout : Joined({"AD________"}, payout));

  std::vector<std::string> shows;
  if (!adsOff) {
    // Without a loaded ad the supervisor is still resumed and stopped around the request, nothing
    // is shown, and the reward is paid all the same.
    shows = adLoaded ? std::vector<std::string>{"supervisor.resume", "ad.show", "supervisor.stop"}
                     : std::vector<std::string>{"supervisor.resume", "supervisor.stop"};
  }
  EXPECT_EQ(showJournal(), shows);
  // Always the figures of a watched ad, also with ads off: ShowAd on the ammo button ends at 75
  // shots, not 90.
  kind.expectPaid(world, *events, true);
  EXPECT_EQ(gameErrors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ShowAdRoads,
    ::testing::Combine(::testing::Range<std::size_t>(0, 6),
                       ::testing::Values(Partnership::Desktop, Partnership::NotSetUp,
                                         Partnership::NotSetUpAdsFlagOn, Partnership::SetUp,
                                         Partnership::SetUpAdsFlagOn),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<PressParam>& info) {
      return std::string(Kinds().at(std::get<0>(info.param)).name) + "_" +
             PartnershipName(std::get<1>(info.param)) +
             (std::get<2>(info.param) ? "_AdLoaded" : "_NoAd");
    });

using EntryParam = std::tuple<std::size_t, Entry>;

// Runs the 6 kinds through the two entries that ShowAdRoads does not use, 12 tests in all.
class OtherEntries : public AdsManagerTest, public ::testing::WithParamInterface<EntryParam> {};

// With the partnership switching ads off: the free reward never asks for an
// ad, the interstitial always does, and neither looks at the partnership.
TEST_P(OtherEntries, IgnoreThePartnershipAndPayTheirOwnFigures) {
  const auto& [kindIndex, entry] = GetParam();
  const Kind& kind = Kinds().at(kindIndex);
  kind.open(world);
  host->tick();
  setPartnership(Partnership::SetUp);
  forget();

  Press(*kind.button(world), entry);

  // Selects both the expected lines and the figures: the ammo button ends at 75 shots through the
  // interstitial and at 90 through the free reward.
  const bool afterAd = entry == Entry::ShowInterstitialAd;
  EXPECT_EQ(rewardLines(), afterAd ? kind.linesAfterAd : kind.linesFree)
      << "the interstitial logs no \"AD________\"";
  const std::vector<std::string> shows = {"supervisor.resume", "ad.show", "supervisor.stop"};
  EXPECT_EQ(showJournal(), afterAd ? shows : std::vector<std::string>());
  kind.expectPaid(world, *events, afterAd);
  EXPECT_EQ(gameErrors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryKind, OtherEntries,
                         ::testing::Combine(::testing::Range<std::size_t>(0, 6),
                                            ::testing::Values(Entry::RewardWithoutAd,
                                                              Entry::ShowInterstitialAd)),
                         [](const ::testing::TestParamInfo<EntryParam>& info) {
                           return std::string(Kinds().at(std::get<0>(info.param)).name) + "_" +
                                  EntryName(std::get<1>(info.param));
                         });

// ---- figures ----

struct ReviveCase {
  const char* name;
  Entry entry;
  Partnership partnership;
  // Counted in game time from the press, not in real time.
  double invincibleSeconds;
};

class Revive : public AdsManagerTest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(Revive, BringsThePlayerBackInvincibleForExactlyTheStatedGameTime) {
  const ReviveCase& c = GetParam();
  world.killPlayer();
  host->tick();
  setPartnership(c.partnership);
  // These preconditions make the later checks meaningful: the level is paused and the actor is out
  // of the list, so the press must have changed both.
  ASSERT_TRUE(world.levelPaused());
  ASSERT_TRUE(std::find(kit::CombatActor::actors().begin(), kit::CombatActor::actors().end(),
                        world.actor) == kit::CombatActor::actors().end());

  Press(*world.reviveButton, c.entry);
  // No frame runs between the press and this reading, so it is the game time of the press itself.
  const double pressedAt = host->time().time();

  EXPECT_TRUE(world.player.driver->isAlive);
  EXPECT_FALSE(world.vitality->isDead);
  EXPECT_EQ(world.vitality->health, world.vitality->maxHealth);
  EXPECT_TRUE(std::find(kit::CombatActor::actors().begin(), kit::CombatActor::actors().end(),
                        world.actor) != kit::CombatActor::actors().end())
      << "back in the AI's list";
  EXPECT_FALSE(world.levelPaused());
  EXPECT_FALSE(world.ui.deathPopUp->activeSelf());
  EXPECT_FALSE(world.ui.popUps->adDisplayed);

  // A hit while invincible does nothing.
  kit::HitRecord hit;
  hit.damage = 25.0f;
  world.vitality->takeHit(hit);
  EXPECT_EQ(world.vitality->health, world.vitality->maxHealth);

  // Damage intake comes back at the first frame that reaches the stated time.
  const double frame = host->config().frameSeconds;
  while (!world.vitality->takesDamage && host->time().time() - pressedAt < 20.0) host->tick();
  // The loop gives up after 20 seconds of game time. If damage never comes back, this value lies
  // far above the upper limit of the longest case, so the test fails instead of hanging.
  const double back = host->time().time() - pressedAt;
  // Time moves in whole frames, so damage returns somewhere from the stated second up to one frame
  // later. The 1e-9 absorbs rounding in the summed frame times.
  EXPECT_GE(back, c.invincibleSeconds - 1e-9);
  EXPECT_LT(back, c.invincibleSeconds + frame + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, Revive,
    ::testing::Values(ReviveCase{"AfterAnAd", Entry::ShowAd, Partnership::NotSetUp, 8.0},
                      ReviveCase{"AdsOff", Entry::ShowAd, Partnership::SetUp, 8.0},
                      ReviveCase{"Interstitial", Entry::ShowInterstitialAd, Partnership::SetUp,
                                 8.0},
                      ReviveCase{"WithoutAd", Entry::RewardWithoutAd, Partnership::NotSetUp, 3.0}),
    [](const ::testing::TestParamInfo<ReviveCase>& info) { return info.param.name; });

// ---- free grants of the power-up screen ----

struct FreeGrantCase {
  const char* name;
  // Raw store keys and not StoredKeys members, in the same spelling as the journal lines in
  // writes.
  std::vector<std::pair<std::string, std::int32_t>> stored;  // before the screen opens
  PowerUps button;
  // Compared with the whole journal, so an extra write, a lost one or a changed order fails the
  // test.
  std::vector<std::string> writes;  // what the press writes, in order
  std::function<void(World&)> screenAfter;
};

class FreeGrant : public AdsManagerTest, public ::testing::WithParamInterface<FreeGrantCase> {};

TEST_P(FreeGrant, ReselectsWithoutAnAd) {
  const FreeGrantCase& c = GetParam();
  for (const auto& [key, value] : c.stored) host->store().setInt(key, value);
  // The level is loaded a second time so that the screen starts from the stored values. The same
  // call empties the journal, so the preparation above does not appear among the expected writes.
  openLevel();

  world.buttons.at(c.button).ads->ShowAd();

  EXPECT_EQ(showJournal(), std::vector<std::string>{}) << "no ad";
  EXPECT_EQ(*journal, c.writes);
  const std::vector<std::string> lines = rewardLines();
  EXPECT_TRUE(std::find(lines.begin(), lines.end(), "AD________") == lines.end());
  c.screenAfter(world);
}

INSTANTIATE_TEST_SUITE_P(
    Screen, FreeGrant,
    ::testing::Values(
        // Earned today: granted again; the grant and the button both write the day.
        FreeGrantCase{"SpeedEarnedToday",
                      {{"SpeedEnabled", 1}, {"LastDayWatched", kToday}},
                      PowerUps::Speed,
                      {"SpeedEnabled=1", "LastDayWatched=40", "LastDayWatched=40"},
                      [](World& w) {
                        EXPECT_FALSE(
                            w.buttons.at(PowerUps::Speed).element->powerUpImage->activeSelf());
                      }},
        // A default weapon is free: only the equipped pistol and the day change.
        FreeGrantCase{
            "DefaultPistol",
            {{"ThirdPistolUnlocked", 1}, {"CurrentEquipedPistol", 2}, {"LastDayWatched", kToday}},
            PowerUps::DefaultPistol,
            {"CurrentEquipedPistol=0", "LastDayWatched=40", "LastDayWatched=40"},
            [](World& w) {
              EXPECT_EQ(w.screen->currentPistol, 0);
              EXPECT_TRUE(
                  w.buttons.at(PowerUps::DefaultPistol).element->equipedObject->activeSelf());
              EXPECT_FALSE(
                  w.buttons.at(PowerUps::ThirdPistol).element->equipedObject->activeSelf());
              EXPECT_EQ(StoredKeys::ThirdPistolUnlocked.Read(), 1) << "unlock kept";
            }}),
    [](const ::testing::TestParamInfo<FreeGrantCase>& info) { return info.param.name; });

TEST_F(AdsManagerTest, AnItemPaidWithAnAdIsFreeOnTheNextPressTheSameDay) {
  // This handle stays valid for both presses because no level is loaded in between.
  Ref<AdsManager> speed = world.buttons.at(PowerUps::Speed).ads;
  speed->ShowAd();
  // The first press is the paid one; it stores the item and the day, and that is what makes the
  // second press free.
  EXPECT_EQ(sdk->count("ad.show"), 1);
  forget();

  speed->ShowAd();

  EXPECT_EQ(showJournal(), std::vector<std::string>{});
  EXPECT_EQ(rewardLines(), std::vector<std::string>{"PowerUp ad watched"});
  // The day appears twice because the grant writes it and then the button writes it again.
  EXPECT_EQ(*journal,
            (std::vector<std::string>{"SpeedEnabled=1", "LastDayWatched=40", "LastDayWatched=40"}));
}

// ---- the supervisor around the show ----

TEST_F(AdsManagerTest, TheSupervisorWatchesOnlyWhileTheShowRequestRunsAndPaysAfterIt) {
  world.ui.popUps->EnableAmmoPopUp();
  host->tick();

  // The journal is not emptied after the pop-up opens; the filter below keeps only supervisor and
  // ad lines, so other writes do not disturb the comparison.
  world.ammoButton->ShowAd();

  const std::vector<std::string> expected = {"supervisor.resume", "ad.show",  "ad.reward",
                                             "ad.closed",         "ads.load", "supervisor.stop"};
  std::vector<std::string> shown;
  for (const std::string& line : *journal) {
    // The prefix "ad" has no dot on purpose of matching, as it must take in both the "ad." lines
    // of one ad and the "ads." line of the next load.
    if (line.rfind("supervisor.", 0) == 0 || line.rfind("ad", 0) == 0) shown.push_back(line);
  }
  EXPECT_EQ(shown, expected) << "the next ad is loaded once this one closes";
  EXPECT_LT(journalIndex("supervisor.stop"), journalIndex("AVWTotal=1"))
      << "the reward is paid after the supervisor stopped";
  // The client now holds the newest ad of the SDK, the one loaded when the shown ad closed.
  EXPECT_EQ(game::GoogleMobAds::instance->rewardedAd(), sdk->ads.back());
}

TEST_F(AdsManagerTest, AnUninitializedSupervisorOnlyLogsAndTheAdAndRewardStillCome) {
  // Undoes the Initialize() of SetUp(), so the supervisor refuses both of its calls during the
  // press.
  game::ANRSupervisorManagerTestPeer::Reset();
  world.ui.popUps->EnableAmmoPopUp();
  host->tick();
  forget();

  world.ammoButton->ShowAd();

  // One error for the resume before the show and one for the stop after it.
  EXPECT_EQ(gameErrors(), (std::vector<std::string>{"ANR Supervisor is not initialized",
                                                    "ANR Supervisor is not initialized"}));
  EXPECT_EQ(showJournal(), std::vector<std::string>{"ad.show"});
  EXPECT_EQ(world.pistol->ammoCount, kStartAmmo + 15);
}

// ---- what the press cannot reach ----

struct MissingCase {
  const char* name;
  Entry entry;
  std::function<Ref<AdsManager>(World&)> button;
  // Removes something the press depends on. It runs after the button handle is taken and before
  // the frame that precedes the press.
  std::function<void(World&)> breakIt;  // after the pop-up opened
  std::vector<std::string> lines;       // the reward lines written before the error
  std::vector<std::string> shows;       // supervisor and show lines
  std::function<void(World&)> unpaid;   // what the remaining steps would have done
};

// Shows how far each press gets before it fails. Without the screen, ShowAd ends before
// "AD________", because the screen is asked first whether an ad is needed; without the ads client
// it fails only after the supervisor was resumed.
class MissingTarget : public AdsManagerTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingTarget, EndsThePressWithAnErrorTheHostLogs) {
  const MissingCase& c = GetParam();
  Ref<AdsManager> button = c.button(world);
  c.breakIt(world);
  host->tick();
  forget();

  // guarded() runs the press, logs the error that ends it and returns false, so the test itself
  // goes on and can inspect what was left behind.
  EXPECT_FALSE(host->guarded([&] { Press(*button, c.entry); }));

  ASSERT_EQ(gameErrors().size(), 1u);
  EXPECT_EQ(rewardLines(), c.lines);
  EXPECT_EQ(showJournal(), c.shows);
  c.unpaid(world);
  // Every case expects both counters at zero, so a press that fails is not counted as a watched
  // ad.
  EXPECT_EQ(world.analytics->m_NumberOfAmmoWatches + world.analytics->m_NumberOfDeathWatches, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Press, MissingTarget,
    ::testing::Values(MissingCase{"AmmoWithNoGunInHand",
                                  Entry::RewardWithoutAd,
                                  [](World& w) { return w.ammoButton; },
                                  [](World& w) {
                                    w.ui.popUps->EnableAmmoPopUp();
                                    // Weapon 0 is empty hands, so there is no gun to take the clip
                                    // size from; the tick before the press lets the change take
                                    // effect.
                                    w.player.driver->selectWeapon(0);
                                  },
                                  {},
                                  {},
                                  [](World& w) { EXPECT_TRUE(w.ui.ammoPopUp->activeSelf()); }},
                      MissingCase{"ReviveWithoutTheAiActor",
                                  Entry::RewardWithoutAd,
                                  [](World& w) { return w.reviveButton; },
                                  [](World& w) {
                                    w.killPlayer();
                                    engine::Engine::current().destroyImmediate(*w.actor);
                                  },
                                  {},
                                  {},
                                  [](World& w) {
                                    // The steps before the actor ran; none after it.
                                    EXPECT_FALSE(w.vitality->isDead);
                                    EXPECT_TRUE(w.player.driver->isAlive);
                                    EXPECT_EQ(w.vitality->health, 0.0f);
                                    EXPECT_TRUE(w.ui.deathPopUp->activeSelf());
                                    EXPECT_TRUE(w.levelPaused());
                                  }},
                      MissingCase{
                          "PowerUpWithoutTheScreen",
                          Entry::ShowAd,
                          [](World& w) { return w.buttons.at(PowerUps::Speed).ads; },
                          [](World& w) { engine::Engine::current().destroyImmediate(*w.screen); },
                          {},
                          {},
                          [](World&) { EXPECT_EQ(StoredKeys::SpeedEnabled.Read(), 0); }},
                      MissingCase{"AdWithoutTheAdsClient",
                                  Entry::ShowAd,
                                  [](World& w) { return w.ammoButton; },
                                  [](World& w) {
                                    w.ui.popUps->EnableAmmoPopUp();
                                    // The error falls between the supervisor's two calls, which is
                                    // why the expected list below has a resume and no stop.
                                    engine::Engine::current().destroyImmediate(*w.adsClient);
                                  },
                                  {"AD________"},
                                  {"supervisor.resume"},
                                  [](World& w) { EXPECT_EQ(w.pistol->ammoCount, kStartAmmo); }}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

// ---- a kind outside the list ----

struct UnknownKindCase {
  const char* name;
  Entry entry;
  Partnership partnership;
  std::vector<std::string> lines;
  std::vector<std::string> shows;
};

// Gives the ammo button a kind that no reward handles. On the ad road the ad is still shown, but
// nothing is paid and nothing is said about it; the pop-up stays open on all three roads.
class UnknownKind : public AdsManagerTest, public ::testing::WithParamInterface<UnknownKindCase> {};

TEST_P(UnknownKind, PaysNothingAndOnlyTheFreeRoadSaysSo) {
  const UnknownKindCase& c = GetParam();
  // 9 matches none of the kinds in the table above; the cast is needed because the enumeration has
  // no name for it.
  world.ammoButton->adType = static_cast<AdType>(9);
  world.ui.popUps->EnableAmmoPopUp();
  host->tick();
  setPartnership(c.partnership);
  forget();

  Press(*world.ammoButton, c.entry);

  EXPECT_EQ(rewardLines(), c.lines);
  EXPECT_EQ(showJournal(), c.shows);
  EXPECT_EQ(world.pistol->ammoCount, kStartAmmo);
  EXPECT_TRUE(world.ui.ammoPopUp->activeSelf());
  EXPECT_EQ(gameErrors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnknownKind,
    ::testing::Values(
        UnknownKindCase{
            "WithoutAd", Entry::RewardWithoutAd, Partnership::NotSetUp, {"Incorrect ad type"}, {}},
        UnknownKindCase{"AfterAnAd",
                        Entry::ShowAd,
                        Partnership::NotSetUp,
                        {"AD________"},
                        {"supervisor.resume", "ad.show", "supervisor.stop"}},
        UnknownKindCase{"AdsOff", Entry::ShowAd, Partnership::SetUp, {}, {}}),
    [](const ::testing::TestParamInfo<UnknownKindCase>& info) { return info.param.name; });

// ---- restarting ----

TEST_F(AdsManagerTest, RestartLevelReloadsTheLevelByIndexAndClosesTheDeathPopUp) {
  world.killPlayer();
  host->tick();
  // Copied before the press because the reload overwrites world.player with the new player.
  const Ref<GameObject> oldPlayer = world.player.object;
  const std::size_t loads = host->scenes().loadHistory().size();

  world.restartButton->RestartLevel();

  // No tick comes between the press and this check: the reload has to happen inside the call. The
  // assertion is fatal so that back() is read only once the history has grown.
  ASSERT_EQ(host->scenes().loadHistory().size(), loads + 1);
  EXPECT_EQ(host->scenes().loadHistory().back(), "Level1");
  EXPECT_FALSE(oldPlayer.exists()) << "a fresh level";
  EXPECT_FALSE(world.ui.deathPopUp->activeSelf());
  EXPECT_FALSE(world.ui.popUps->adDisplayed);
  EXPECT_EQ(gameErrors(), std::vector<std::string>{});
}

TEST_F(AdsManagerTest, HideAdButtonOnADeathButtonReloadsTheLevelTwoSecondsLater) {
  world.killPlayer();
  host->tick();
  // The history already holds the load made by SetUp(), so the tests compare against this count
  // and not against zero.
  const std::size_t loads = host->scenes().loadHistory().size();
  const Ref<GameObject> oldPlayer = world.player.object;

  world.restartButton->HideAdButton();
  const double pressedAt = host->time().time();
  // Stops at the first frame that shows a reload, or after 5 seconds of game time; in the latter
  // case the upper limit below fails.
  while (host->scenes().loadHistory().size() == loads && host->time().time() - pressedAt < 5.0) {
    host->tick();
  }

  const double reloadedAfter = host->time().time() - pressedAt;
  EXPECT_GE(reloadedAfter, 2.0 - 1e-9);
  EXPECT_LT(reloadedAfter, 2.0 + host->config().frameSeconds + 1e-9);
  ASSERT_EQ(host->scenes().loadHistory().size(), loads + 1);
  EXPECT_EQ(host->scenes().loadHistory().back(), "Level1");
  EXPECT_FALSE(oldPlayer.exists());
  // Runs longer than the two-second delay, so a second reload started by the same press would show
  // up.
  host->runFor(3.0);
  EXPECT_EQ(host->scenes().loadHistory().size(), loads + 1) << "one reload only";
}

TEST_F(AdsManagerTest, TheDelayedResetEndsWhenItsButtonIsHidden) {
  world.killPlayer();
  host->tick();
  const std::size_t loads = host->scenes().loadHistory().size();

  world.restartButton->HideAdButton();
  // Half of the two-second delay has passed, so the reset is still pending when the pop-up closes.
  host->runFor(1.0);
  world.ui.popUps->DisableDeathPopUp();  // the back key closed the pop-up meanwhile
  // Brings the total to 4 seconds, twice the delay, so a reset that was still alive would have
  // reloaded the level by now.
  host->runFor(3.0);

  EXPECT_EQ(host->scenes().loadHistory().size(), loads);
}

TEST_F(AdsManagerTest, HideAdButtonOnAnAmmoButtonOnlyHidesThatButton) {
  world.ui.popUps->EnableAmmoPopUp();
  host->tick();
  const std::size_t loads = host->scenes().loadHistory().size();

  world.ammoButton->HideAdButton();
  // Three seconds exceed the delay of a death button, so a reload wrongly started for this kind
  // would be counted below.
  host->runFor(3.0);

  EXPECT_FALSE(world.ammoButton->gameObject().activeSelf());
  EXPECT_TRUE(world.ui.ammoPopUp->activeSelf());
  EXPECT_TRUE(world.ui.popUps->adDisplayed) << "the pop-ups' flag is left alone";
  EXPECT_EQ(host->scenes().loadHistory().size(), loads);
}

TEST_F(AdsManagerTest, AButtonCopiedWithItsPopUpKeepsItsRewardAndWeapon) {
  world.rentButton->weaponPickup = game::WeaponPickupType::LaserSniper;
  const Ref<GameObject> copy = host->instantiate(world.ui.rentalPopUp.get());
  // The rental button is the last child of the pop-up, so it is found by position. A child added
  // behind it would make this lookup miss, and the assertion below would stop the test.
  const Ref<AdsManager> copied = copy->child(copy->childCount() - 1).getComponent<AdsManager>();
  ASSERT_TRUE(copied.exists());
  EXPECT_EQ(copied->adType, AdType::PickupWeapon);
  EXPECT_EQ(copied->weaponPickup, game::WeaponPickupType::LaserSniper);
}

}  // namespace
}  // namespace ads_testing
