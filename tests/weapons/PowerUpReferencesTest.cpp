/*
 * Opens the power-up screen through real scene loads and checks what it stores, reports and shows.
 * The store and the analytics service append to one shared journal, so a test can compare the
 * exact order of writes and events. Each openScreen call builds a new screen, while the store, the
 * journal and the day number live on in the fixture, so opening twice stands for leaving the
 * screen and coming back. Stored values, the day and the beforeFirstFrame hook must be set before
 * openScreen, because the controller settles locks, labels and the pop-up while it opens.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AnalyticsManager.h"
#include "core/Locator.h"
#include "core/StoredKeys.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Engine.h"
#include "platform/storage/MemoryIntStore.h"
#include "support/EngineTest.h"
#include "support/JournalStore.h"
#include "weapons/PowerUpElement.h"
#include "weapons/PowerUpReferences.h"
#include "weapons/PowerUpTable.h"
#include "weapons/PowerUps.h"
#include "weapons/WeaponElement.h"

namespace {

using engine::GameObject;
using engine::Ref;
using game::PowerUpElement;
using game::PowerUpReferences;
using game::PowerUps;
using game::PowerUpTable;
using game::StoredKeys;
using Journal = std::shared_ptr<std::vector<std::string>>;

using testing_support::JournalStore;

// An analytics service that writes "event:name" into the same journal.
class JournalAnalytics final : public analytics::AnalyticsService {
 public:
  explicit JournalAnalytics(Journal journal) : journal_(std::move(journal)) {}
  void customEvent(std::string_view name) override {
    journal_->push_back("event:" + std::string(name));
  }
  // The parameters are dropped, so an event with parameters leaves the same entry as one without:
  // the journal pins names and order only.
  void customEvent(std::string_view name, const analytics::EventParameters&) override {
    customEvent(name);
  }

 private:
  // Shared ownership keeps the list alive for as long as the service is installed.
  Journal journal_;
};

// A button of the screen and what it grants.
struct Button {
  // A pointer to member rather than a reference, so that one constant table serves whichever
  // controller the last openScreen built.
  Ref<PowerUpElement> PowerUpReferences::*field;
  PowerUps item;
};

// The nine buttons, in the controller's field order.
constexpr std::array<Button, 9> kButtons = {{
    {&PowerUpReferences::extraHealthPowerUp, PowerUps::ExtraHealth},
    {&PowerUpReferences::extraDamagePowerUp, PowerUps::ExtraDamage},
    {&PowerUpReferences::speedPowerUp, PowerUps::Speed},
    {&PowerUpReferences::pistolDefaultPowerUp, PowerUps::DefaultPistol},
    {&PowerUpReferences::pistolOnePowerUp, PowerUps::SecondPistol},
    {&PowerUpReferences::pistolTwoPowerUp, PowerUps::ThirdPistol},
    {&PowerUpReferences::rifleDefaultPowerUp, PowerUps::DefaultRifle},
    {&PowerUpReferences::rifleOnePowerUp, PowerUps::SecondRifle},
    {&PowerUpReferences::rifleTwoPowerUp, PowerUps::ThirdRifle},
}};

// The seven buttons with a lock.
struct Lockable {
  Ref<PowerUpElement> PowerUpReferences::*button;
  PowerUps item;
};
// These are the buttons above without the default pistol and default rifle, which are free from
// the start. Grenades also have a stored flag but no button on this screen, so tests follow them
// through the journal and ShouldWatchAdForThisPowerUp instead.
constexpr std::array<Lockable, 7> kLockables = {{
    {&PowerUpReferences::extraHealthPowerUp, PowerUps::ExtraHealth},
    {&PowerUpReferences::extraDamagePowerUp, PowerUps::ExtraDamage},
    {&PowerUpReferences::speedPowerUp, PowerUps::Speed},
    {&PowerUpReferences::pistolOnePowerUp, PowerUps::SecondPistol},
    {&PowerUpReferences::pistolTwoPowerUp, PowerUps::ThirdPistol},
    {&PowerUpReferences::rifleOnePowerUp, PowerUps::SecondRifle},
    {&PowerUpReferences::rifleTwoPowerUp, PowerUps::ThirdRifle},
}};

// The eleven writes of one reset, in order. Tests compare the whole list, so an extra, missing or
// reordered write fails. The spelling "Equiped" belongs to the stored key names and has to match
// them exactly. The final LastDayWatched=0 leaves no day marked as rewarded.
const std::vector<std::string> kResetWrites = {
    "ExtraHealthEnabled=0",  "SpeedEnabled=0",         "GrenadeEnabled=0",
    "ExtraDamageEnabled=0",  "SecondPistolUnlocked=0", "ThirdPistolUnlocked=0",
    "SecondRifleUnlocked=0", "ThirdRifleUnlocked=0",   "CurrentEquipedPistol=0",
    "CurrentEquipedRifle=0", "LastDayWatched=0"};

class PowerUpReferencesTest : public testing_support::EngineTest {
 protected:
  PowerUpReferencesTest() {
    // Member initialisers have already run here, so the journal exists and both recorders receive
    // the same list.
    host->setStore(std::make_unique<JournalStore>(journal));
    analytics::AnalyticsService::install(std::make_shared<JournalAnalytics>(journal));
    // The lambda reads the member on each call, so a test changes the date by assigning day,
    // without installing a new source.
    host->time().setDayOfYearSource([this] { return day; });
  }
  // The service is installed outside the fixture, so it is taken out here; otherwise it would stay
  // in place after the test and keep writing to this journal.
  ~PowerUpReferencesTest() override { analytics::AnalyticsService::install(nullptr); }

  // Loads the menu scene with the power-up screen as content sets it up
  // before the controller runs: every lock image and every label hidden,
  // the grenade pop-up hidden on its received page. Runs its first frames.
  void openScreen() {
    // A test may call this several times. The same name is registered and loaded again, and
    // screenRefs then points at the new controller, so element references taken from the earlier
    // screen should not be used afterwards.
    host->scenes().addToBuild("PowerUps", [this](engine::Engine&) { buildScreen(); });
    host->scenes().load("PowerUps");
    // One frame is enough for the controller to apply the stored values; the checks that directly
    // follow openScreen rely on that.
    host->runFrames(1);
  }

  void buildScreen() {
    make("Services")->addComponent<game::Locator>();
    make("Analytics")->addComponent<game::AnalyticsManager>();
    Ref<GameObject> screen = make("PowerUpScreen");
    // The controller is attached while its references are still empty and is wired below. That
    // works because it looks at its buttons only once the builder has finished.
    screenRefs = screen->addComponent<PowerUpReferences>();
    for (const Button& button : kButtons) {
      Ref<GameObject> object = make(std::string(engine::nameOf(button.item)), &*screen);
      Ref<PowerUpElement> element = object->addComponent<PowerUpElement>();
      element->powerUpType = button.item;
      element->powerUpImage = make("Lock", &*object);
      // Starting hidden means that a lock seen after opening was shown by the controller, not left
      // over from the build. The same holds for the label below.
      element->powerUpImage->setActive(false);
      element->equipedObject = make("Equipped", &*object);
      element->equipedObject->setActive(false);
      (*screenRefs).*button.field = element;
    }
    screenRefs->grenadePopUp = make("GrenadePopUp", &*screen);
    screenRefs->rewardRequestCanvas = make("Request", &*screenRefs->grenadePopUp);
    screenRefs->rewardRecievedCanvas = make("Received", &*screenRefs->grenadePopUp);
    // Only the request page is switched off, so reaching the request page later takes three
    // changes by the controller: pop-up on, request page on, received page off.
    screenRefs->rewardRequestCanvas->setActive(false);
    screenRefs->grenadePopUp->setActive(false);
    // The hook runs with every button wired and before the controller's first frame, so it can
    // remove or alter objects the controller is about to read. It stays set and runs again on
    // later openings within the same test.
    if (beforeFirstFrame) beforeFirstFrame();
  }

  // The button must have a lock image, as the image is followed without a check. A test that
  // clears one has to skip that button.
  bool lockShown(Ref<PowerUpElement> PowerUpReferences::*button) const {
    return ((*screenRefs).*button)->powerUpImage->activeSelf();
  }
  // Which of the default, second and third labels are shown, as "100" etc.
  std::string labels(Ref<PowerUpElement> PowerUpReferences::*first,
                     Ref<PowerUpElement> PowerUpReferences::*second,
                     Ref<PowerUpElement> PowerUpReferences::*third) const {
    // One character per button in argument order: variant 0 equipped gives "100", variant 2 gives
    // "001". Other patterns such as "011" are possible too, which is how a label that was left
    // alone becomes visible.
    std::string shown;
    for (auto button : {first, second, third}) {
      shown += ((*screenRefs).*button)->equipedObject->activeSelf() ? '1' : '0';
    }
    return shown;
  }
  std::string pistolLabels() const {
    return labels(&PowerUpReferences::pistolDefaultPowerUp, &PowerUpReferences::pistolOnePowerUp,
                  &PowerUpReferences::pistolTwoPowerUp);
  }
  std::string rifleLabels() const {
    return labels(&PowerUpReferences::rifleDefaultPowerUp, &PowerUpReferences::rifleOnePowerUp,
                  &PowerUpReferences::rifleTwoPowerUp);
  }
  // The pop-up is tested along with both pages, so a request page left on inside a hidden pop-up
  // does not count.
  bool popUpOnRequestPage() const {
    return screenRefs->grenadePopUp->activeSelf() &&
           screenRefs->rewardRequestCanvas->activeSelf() &&
           !screenRefs->rewardRecievedCanvas->activeSelf();
  }

  // Stands in for a finished ad. The element carries only an item, with no lock image or label of
  // its own, so whatever changes on the screen was found by the controller from the item.
  void grant(PowerUps item) {
    Ref<PowerUpElement> element = make("Grant")->addComponent<PowerUpElement>();
    element->powerUpType = item;
    screenRefs->RewardedScreen(*element);
  }

  Journal journal = std::make_shared<std::vector<std::string>>();
  // Tests use 40 and 41 as literals against this starting value, so changing it means changing
  // them as well.
  int day = 40;
  std::function<void()> beforeFirstFrame;
  Ref<PowerUpReferences> screenRefs;
};

TEST_F(PowerUpReferencesTest, FreshInstallResetsAndOffersGrenades) {
  openScreen();

  // The opening on an empty store produces the reset and nothing else: no event is reported and no
  // write follows the last one.
  EXPECT_EQ(*journal, kResetWrites);
  EXPECT_TRUE(popUpOnRequestPage());
  for (const Lockable& lockable : kLockables) EXPECT_TRUE(lockShown(lockable.button));
  EXPECT_EQ(pistolLabels(), "100");
  EXPECT_EQ(rifleLabels(), "100");
  EXPECT_FALSE(screenRefs->IsDayRewardEarned());
  // The text is matched as it is logged, including the spelling "PoweUp".
  EXPECT_TRUE(log->contains("PoweUp status updated"));
  // Compares identity, so the locator must hand out this very controller and not merely one of the
  // same type.
  EXPECT_EQ(game::Locator::Get<PowerUpReferences>().identity(), screenRefs.identity());
  EXPECT_TRUE(errors().empty());
}

// What a new day must wipe, read from the power-up table: every daily
// item's flag, its lock and its free re-selection, each carried weapon's
// variant and the day of the last reward. An item the reset leaves out, or
// a group of stored keys that misses one, fails here.
TEST_F(PowerUpReferencesTest, ANewDayWipesEveryItemTheTableSaysLastsADay) {
  // Everything earned and the third variants equipped the day before.
  StoredKeys::LastDayWatched.Write(day - 1);
  // A row may have no key when its item stores no flag, hence the check. The daily rows read
  // further down are expected to have one.
  for (const PowerUpTable::Row& row : PowerUpTable::kRows) {
    if (row.key) row.key->Write(1);
  }
  // Variants are numbered 0 for the default, 1 for the second and 2 for the third, so both weapons
  // start away from the value the reset must write.
  for (const PowerUpTable::Carried& carried : PowerUpTable::kCarried) carried.key->Write(2);
  openScreen();

  // Counted so that a table whose daily rows were lost cannot pass by never entering the checks.
  // Health, damage, speed and grenades plus the second and third pistol and rifle make 8.
  std::size_t daily = 0;
  for (const PowerUpTable::Row& row : PowerUpTable::kRows) {
    if (row.reset != PowerUpTable::Reset::Daily) continue;
    SCOPED_TRACE(engine::nameOf(row.item));
    ++daily;
    EXPECT_EQ(row.key->Read(), 0);
    // The result reads the other way round from the name: true means the item can be taken for
    // free, false means it needs an ad. The other tests use it in the same sense.
    EXPECT_FALSE(screenRefs->ShouldWatchAdForThisPowerUp(row.item)) << "costs an ad again";
    // A daily item need not have a button on this screen, and then there is no lock to look at.
    if (row.button) {
      EXPECT_TRUE(lockShown(row.button));
    }
  }
  EXPECT_EQ(daily, 8u) << "the four power-ups and the four unlocks last a day";
  for (const PowerUpTable::Carried& carried : PowerUpTable::kCarried) {
    EXPECT_EQ(carried.key->Read(), 0) << carried.key->name();
    // The controller keeps its own copy of the variant beside the stored one, and both must return
    // to the default.
    EXPECT_EQ((*screenRefs).*carried.current, 0) << carried.key->name();
  }
  EXPECT_EQ(pistolLabels(), "100");
  EXPECT_EQ(rifleLabels(), "100");
  EXPECT_EQ(StoredKeys::LastDayWatched.Read(), 0);
  // Walks the group separately from the table, so a key listed in the group but still holding a
  // value is caught even when no row mentions it.
  for (const game::StoredKey& key : StoredKeys::PowerUpGroup) {
    EXPECT_EQ(key.Read(), 0) << key.name() << " is in the group a new day wipes";
  }
}

// The screen's buttons are the table's: each button field belongs to the
// row of the item it grants.
TEST_F(PowerUpReferencesTest, EachButtonOfTheScreenIsItsItemsButtonInTheTable) {
  for (const Button& button : kButtons) {
    const PowerUpTable::Row* row = PowerUpTable::Find(button.item);
    // An assertion that stops the test, because the next line follows the pointer.
    ASSERT_NE(row, nullptr) << engine::nameOf(button.item);
    EXPECT_EQ(row->button, button.field) << engine::nameOf(button.item);
  }
  // Every value but None has its row: a new power-up without one would be
  // free and never wiped.
  for (const engine::EnumName<PowerUps>& entry : game::kPowerUpsNames) {
    // The comparison works both ways: a named item without a row fails, and so does a row for
    // None.
    EXPECT_EQ(PowerUpTable::Find(entry.value) != nullptr, entry.value != PowerUps::None)
        << entry.name;
  }
}

// An item locked until earned has both its stored flag and the controller's
// cache of it: a flag without its cache would never unlock on the screen, a
// cache without its flag would forget the reward on the next opening.
TEST(PowerUpTableTest, AnItemHasItsStoredFlagExactlyWhenItHasItsCache) {
  // Needs only the constant table, so it runs without the engine fixture and without opening a
  // screen.
  for (const PowerUpTable::Row& row : PowerUpTable::kRows) {
    EXPECT_EQ(row.key != nullptr, row.lockable()) << engine::nameOf(row.item);
  }
}

TEST_F(PowerUpReferencesTest, WithoutARewardEveryOpeningResetsAgain) {
  openScreen();
  // Drops the first reset so that the comparison sees only the second. The stored day is 0 after a
  // reset, which does not match day 40, so the same path is taken again.
  journal->clear();
  openScreen();

  EXPECT_EQ(*journal, kResetWrites);
  EXPECT_TRUE(popUpOnRequestPage());
}

TEST_F(PowerUpReferencesTest, RewardsLastForTheDayTheyWereEarned) {
  openScreen();
  grant(PowerUps::Speed);
  grant(PowerUps::ThirdPistol);
  grant(PowerUps::SecondRifle);
  // The openings and grants so far are removed; what is left afterwards is only what the second
  // opening writes.
  journal->clear();

  openScreen();  // later on day 40
  // The first entry is read only when the check fails, and then the journal is not empty, so the
  // index is valid.
  EXPECT_TRUE(journal->empty()) << (*journal)[0];
  EXPECT_FALSE(screenRefs->grenadePopUp->activeSelf());
  EXPECT_TRUE(screenRefs->IsDayRewardEarned());
  EXPECT_FALSE(lockShown(&PowerUpReferences::speedPowerUp));
  EXPECT_FALSE(lockShown(&PowerUpReferences::pistolTwoPowerUp));
  EXPECT_FALSE(lockShown(&PowerUpReferences::rifleOnePowerUp));
  EXPECT_TRUE(lockShown(&PowerUpReferences::extraHealthPowerUp));
  // The labels come from the stored variants: the third pistol is 2 and gives "001", the second
  // rifle is 1 and gives "010".
  EXPECT_EQ(pistolLabels(), "001");
  EXPECT_EQ(rifleLabels(), "010");
  EXPECT_EQ(screenRefs->currentPistol, 2);
  EXPECT_EQ(screenRefs->currentRifle, 1);
  EXPECT_TRUE(screenRefs->ShouldWatchAdForThisPowerUp(PowerUps::Speed));
  EXPECT_FALSE(screenRefs->ShouldWatchAdForThisPowerUp(PowerUps::ExtraDamage));

  // The grants were stamped with 40, so on day 41 the stamp no longer matches and the opening
  // wipes flags, equipped variants and the stamp itself.
  day = 41;
  openScreen();
  EXPECT_EQ(*journal, kResetWrites);
  EXPECT_TRUE(popUpOnRequestPage());
  for (const Lockable& lockable : kLockables) EXPECT_TRUE(lockShown(lockable.button));
  EXPECT_EQ(pistolLabels(), "100");
  EXPECT_EQ(rifleLabels(), "100");
  EXPECT_EQ(screenRefs->currentPistol, 0);
  EXPECT_EQ(screenRefs->currentRifle, 0);
  EXPECT_FALSE(screenRefs->ShouldWatchAdForThisPowerUp(PowerUps::Speed));
  EXPECT_EQ(StoredKeys::SpeedEnabled.Read(), 0);
  EXPECT_EQ(StoredKeys::CurrentEquippedPistol.Read(), 0);
}

TEST_F(PowerUpReferencesTest, StoredFlagsDecideTheLocksOnOpening) {
  // Earned earlier today (the first grants came from another screen).
  StoredKeys::LastDayWatched.Write(40);
  // The flags are written directly, without RewardedScreen, so the locks can only follow from what
  // is stored.
  StoredKeys::ExtraDamageEnabled.Write(1);
  StoredKeys::ThirdRifleUnlocked.Write(1);
  StoredKeys::SecondPistolUnlocked.Write(2);  // only 1 counts as earned
  StoredKeys::CurrentEquippedRifle.Write(2);
  // The speed button has no lock image: it is skipped.
  beforeFirstFrame = [this] { screenRefs->speedPowerUp->powerUpImage = nullptr; };
  openScreen();

  EXPECT_TRUE(screenRefs->IsDayRewardEarned());
  EXPECT_FALSE(screenRefs->grenadePopUp->activeSelf());
  for (const Lockable& lockable : kLockables) {
    // Its lock image was removed by the hook, and lockShown would follow the missing reference.
    if (lockable.item == PowerUps::Speed) continue;
    const bool earned =
        lockable.item == PowerUps::ExtraDamage || lockable.item == PowerUps::ThirdRifle;
    EXPECT_EQ(lockShown(lockable.button), !earned) << engine::nameOf(lockable.item);
  }
  EXPECT_EQ(pistolLabels(), "100");
  EXPECT_EQ(rifleLabels(), "001");
  EXPECT_FALSE(screenRefs->ShouldWatchAdForThisPowerUp(PowerUps::SecondPistol));
  EXPECT_TRUE(screenRefs->ShouldWatchAdForThisPowerUp(PowerUps::ThirdRifle));
  // The missing lock image on the speed button must not have been logged as an error.
  EXPECT_TRUE(errors().empty());
}

TEST_F(PowerUpReferencesTest, AVariantOutsideTheThreeLeavesItsLabelsAlone) {
  StoredKeys::LastDayWatched.Write(40);
  StoredKeys::CurrentEquippedPistol.Write(3);
  StoredKeys::CurrentEquippedRifle.Write(1);
  beforeFirstFrame = [this] {
    // The second and third labels are switched on beforehand so that untouched labels can be told
    // apart. Clearing them would give "000" and falling back to the default would give "100"; only
    // leaving them alone gives "011".
    screenRefs->pistolOnePowerUp->equipedObject->setActive(true);
    screenRefs->pistolTwoPowerUp->equipedObject->setActive(true);
  };
  openScreen();

  // The stored number is kept as it is, not clamped to a known variant. The rifle, stored as 1,
  // shows that its labels are still set normally in the same opening.
  EXPECT_EQ(screenRefs->currentPistol, 3);
  EXPECT_EQ(pistolLabels(), "011");
  EXPECT_EQ(rifleLabels(), "010");
}

// Each grant from a freshly reset screen on day 40: the writes and events in
// order, the lock hidden, and the item free from then on.
TEST_F(PowerUpReferencesTest, EachGrantWritesItsKeysInOrder) {
  struct Case {
    PowerUps item;
    std::vector<std::string> steps;
    const char* pistols;
    const char* rifles;
  };
  // The order within a grant differs by item and is pinned as it is: the second pistol stores its
  // flag before reporting, while the third pistol and both rifles report first. Equipping comes
  // last. Health, speed and damage report no event, and the defaults only equip.
  const std::vector<Case> cases = {
      {PowerUps::ExtraHealth, {"ExtraHealthEnabled=1"}, "100", "100"},
      {PowerUps::Speed, {"SpeedEnabled=1"}, "100", "100"},
      {PowerUps::Grenade, {"GrenadeEnabled=1", "event:GrenadeAdWatched"}, "100", "100"},
      {PowerUps::ExtraDamage, {"ExtraDamageEnabled=1"}, "100", "100"},
      {PowerUps::SecondPistol,
       {"SecondPistolUnlocked=1", "event:SecondPistolAdWatched", "CurrentEquipedPistol=1"},
       "010",
       "100"},
      {PowerUps::ThirdPistol,
       {"event:ThirdPistolAdWatched", "ThirdPistolUnlocked=1", "CurrentEquipedPistol=2"},
       "001",
       "100"},
      {PowerUps::SecondRifle,
       {"event:SecondRifleAdWatched", "SecondRifleUnlocked=1", "CurrentEquipedRifle=1"},
       "100",
       "010"},
      {PowerUps::ThirdRifle,
       {"event:ThirdRifleAdWatched", "ThirdRifleUnlocked=1", "CurrentEquipedRifle=2"},
       "100",
       "001"},
      {PowerUps::DefaultPistol, {"CurrentEquipedPistol=0"}, "100", "100"},
      {PowerUps::DefaultRifle, {"CurrentEquipedRifle=0"}, "100", "100"},
      {PowerUps::None, {}, "100", "100"},
      {static_cast<PowerUps>(42), {}, "100", "100"},
  };
  for (const Case& c : cases) {
    // The number is traced rather than the name, because 42 has no name to print.
    SCOPED_TRACE(static_cast<int>(c.item));
    // Going back to day 40 forces a reset for each case: the case before was stamped 41, which
    // does not match, so its flags and equipped variants are wiped.
    day = 40;
    openScreen();
    EXPECT_FALSE(screenRefs->ShouldWatchAdForThisPowerUp(PowerUps::Grenade));
    journal->clear();

    day = 41;  // the grant is stamped with the day it happens
    grant(c.item);

    std::vector<std::string> expected = c.steps;
    // Expected for every case, even None and the unknown 42: a grant marks the day as rewarded
    // whether or not the item stores anything.
    expected.push_back("LastDayWatched=41");
    EXPECT_EQ(*journal, expected);
    EXPECT_TRUE(screenRefs->IsDayRewardEarned());
    // Holds for None and 42 as well, since an item without a row is free.
    EXPECT_TRUE(screenRefs->ShouldWatchAdForThisPowerUp(c.item));
    for (const Lockable& lockable : kLockables) {
      // For grenades, the defaults, None and 42 no entry matches, so all seven locks must still be
      // shown.
      EXPECT_EQ(lockShown(lockable.button), lockable.item != c.item)
          << engine::nameOf(lockable.item);
    }
    EXPECT_EQ(pistolLabels(), c.pistols);
    EXPECT_EQ(rifleLabels(), c.rifles);
  }
}

TEST_F(PowerUpReferencesTest, GrantingSecondRifleEquipsItAndReportsIt) {
  openScreen();
  // Passes the screen's own button instead of a bare element, as a press on the screen would.
  screenRefs->RewardedScreen(*screenRefs->rifleOnePowerUp);

  EXPECT_EQ(StoredKeys::SecondRifleUnlocked.Read(), 1);
  EXPECT_EQ(StoredKeys::CurrentEquippedRifle.Read(), 1);
  EXPECT_EQ(StoredKeys::LastDayWatched.Read(), 40);
  EXPECT_EQ(StoredKeys::CurrentEquippedPistol.Read(), 0);
  EXPECT_EQ(screenRefs->currentRifle, 1);
  EXPECT_EQ(rifleLabels(), "010");
  EXPECT_FALSE(lockShown(&PowerUpReferences::rifleOnePowerUp));
  const std::vector<std::string> events = [&] {
    std::vector<std::string> found;
    for (const std::string& entry : *journal) {
      // Searching backwards from position 0 can only match at the start, so this is a prefix test.
      // It leaves out the store writes, including those of the reset at opening.
      if (entry.rfind("event:", 0) == 0) found.push_back(entry);
    }
    return found;
  }();
  EXPECT_EQ(events, std::vector<std::string>{"event:SecondRifleAdWatched"});

  // Back to the default rifle, which stays unlocked, for free.
  EXPECT_TRUE(screenRefs->ShouldWatchAdForThisPowerUp(PowerUps::DefaultRifle));
  screenRefs->RewardedScreen(*screenRefs->rifleDefaultPowerUp);
  EXPECT_EQ(StoredKeys::CurrentEquippedRifle.Read(), 0);
  // Switching to the default changes only what is equipped; the earned rifle stays unlocked.
  EXPECT_EQ(StoredKeys::SecondRifleUnlocked.Read(), 1);
  EXPECT_EQ(rifleLabels(), "100");
}

TEST_F(PowerUpReferencesTest, DefaultsAndNothingAreAlwaysFree) {
  openScreen();
  // Asked straight after a reset with no reward earned, so these items are free regardless of the
  // day.
  for (PowerUps item : {PowerUps::None, PowerUps::DefaultPistol, PowerUps::DefaultRifle}) {
    EXPECT_TRUE(screenRefs->ShouldWatchAdForThisPowerUp(item)) << engine::nameOf(item);
  }
  for (const Lockable& lockable : kLockables) {
    EXPECT_FALSE(screenRefs->ShouldWatchAdForThisPowerUp(lockable.item))
        << engine::nameOf(lockable.item);
  }
}

TEST_F(PowerUpReferencesTest, RewardedScreenHidesTheElementsOwnLock) {
  openScreen();
  // The grenade pop-up's ad button has its own lock image.
  Ref<GameObject> button = make("GrenadeAdButton");
  Ref<PowerUpElement> element = button->addComponent<PowerUpElement>();
  element->powerUpType = PowerUps::Grenade;
  element->powerUpImage = make("GrenadeLock", &*button);

  // The screen has no grenade button, so this lock can be reached only through the element that is
  // passed in.
  screenRefs->RewardedScreen(*element);

  EXPECT_FALSE(element->powerUpImage->activeSelf());
  EXPECT_EQ(StoredKeys::GrenadeEnabled.Read(), 1);
}

TEST_F(PowerUpReferencesTest, WeaponElementGrantsItsItem) {
  openScreen();
  Ref<game::WeaponElement> element = make("Weapon")->addComponent<game::WeaponElement>();
  element->powerUpType = PowerUps::ThirdPistol;

  // Weapon elements enter through their own method but must end in the same state as a grant
  // through RewardedScreen: flag stored, label moved and the screen button's lock hidden.
  screenRefs->RewardedScreenWeapon(*element);

  EXPECT_EQ(StoredKeys::ThirdPistolUnlocked.Read(), 1);
  EXPECT_EQ(pistolLabels(), "001");
  EXPECT_FALSE(lockShown(&PowerUpReferences::pistolTwoPowerUp));
}

TEST_F(PowerUpReferencesTest, GrenadePopUpPages) {
  openScreen();
  // Without an element nothing is granted here; the call turns the pop-up from its request page to
  // its received page.
  screenRefs->RewardedScreen();
  EXPECT_TRUE(screenRefs->grenadePopUp->activeSelf());
  EXPECT_FALSE(screenRefs->rewardRequestCanvas->activeSelf());
  EXPECT_TRUE(screenRefs->rewardRecievedCanvas->activeSelf());

  screenRefs->DisablePowerPopUp();
  EXPECT_FALSE(screenRefs->grenadePopUp->activeSelf());

  // Opening the screen logged the same line, so without clearing, the last check would find the
  // old entry.
  log->clear();
  screenRefs->EnablePowerPopUp();
  EXPECT_TRUE(popUpOnRequestPage());
  EXPECT_TRUE(log->contains("PoweUp status updated"));
}

}  // namespace
