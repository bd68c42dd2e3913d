// The character's motor: weapon switching over time with the right objects
// shown, movement with and without a body, turning, footsteps and the guns'
// owner.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KitTest.h"
#include "platform/kit/Rigidbody.h"

namespace {

using engine::GameObject;
using engine::Ref;

// A character with three guns, each with a holster object. Weapons are numbered from 1, with 0 for
// the empty hand, while the lists here start at 0: weapon 2 is guns[1] and slot 1.
class CharacterDriverTest : public kit_testing::KitTest {
 protected:
  CharacterDriverTest() {
    hero = character("Hero", {0.0f, 0.0f, 0.0f}, true);
    for (const char* name : {"Pistol", "Rifle", "Special"}) {
      guns.push_back(giveGun(hero, name));
      auto holster = make(std::string(name) + "Holster", hero.object.tryGet());
      // Takes the last entry for the gun just given, so the holster has to be set before the next
      // gun is added.
      hero.driver->weapons.back().holsterObject = holster;
    }
  }

  // Looks the slot up on each call, so it follows a test that replaces the object. The slot must
  // be 0 to 2 and must not be empty.
  GameObject& weaponObject(int slot) { return *hero.driver->weapons[slot].weaponObject; }
  GameObject& holster(int slot) { return *hero.driver->weapons[slot].holsterObject; }

  kit_testing::Character hero;
  std::vector<Ref<kit::Firearm>> guns;
};

TEST_F(CharacterDriverTest, TheCreationHookSeesTheDriver) {
  // Exactly one, so the hook is not raised again when the guns are added.
  EXPECT_EQ(hooks->count("driverCreated Hero"), 1);
}

TEST_F(CharacterDriverTest, ARequestIsClampedAtOnceAndCarriedOutAfterTheSwitchTime) {
  struct Case {
    int asked;
    int expected;
  };
  // With three weapons the range is 0 to 3: 7 becomes 3 and -4 becomes 0.
  for (const Case& c : {Case{2, 2}, Case{7, 3}, Case{-4, 0}, Case{1, 1}}) {
    SCOPED_TRACE("asked " + std::to_string(c.asked));
    draw(hero, 3);  // start from the special weapon in hand
    ASSERT_EQ(hero.driver->currentWeapon(), 3);

    hero.driver->selectWeapon(c.asked);
    EXPECT_EQ(hero.driver->requestedWeapon(), c.expected);
    host->runFor(0.2);                           // the switch takes 0.25 s
    EXPECT_EQ(hero.driver->currentWeapon(), 3);  // not yet
    host->runFor(0.1);
    EXPECT_EQ(hero.driver->currentWeapon(), c.expected);
    // Weapon 0 has no gun, so the hand must hold an empty reference; the others are one place
    // earlier in guns.
    EXPECT_EQ(hero.driver->gunInHand(),
              c.expected == 0 ? Ref<kit::Firearm>() : guns[c.expected - 1]);
  }
}

TEST_F(CharacterDriverTest, TheOldGunIsStowedAndTheNewOneDrawn) {
  draw(hero, 1);
  EXPECT_TRUE(weaponObject(0).activeSelf());
  EXPECT_FALSE(holster(0).activeSelf());

  draw(hero, 2);
  EXPECT_FALSE(weaponObject(0).activeSelf());
  EXPECT_TRUE(holster(0).activeSelf());
  EXPECT_TRUE(weaponObject(1).activeSelf());
  EXPECT_FALSE(holster(1).activeSelf());
  EXPECT_TRUE(holster(2).activeSelf());  // slot 3 is left alone

  // Weapon 0 puts away whatever is in hand and draws nothing.
  draw(hero, 0);
  for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(weaponObject(slot).activeSelf()) << slot;
  EXPECT_EQ(hero.driver->gunInHand(), Ref<kit::Firearm>());
}

TEST_F(CharacterDriverTest, AskingAgainForThePendingWeaponEveryFrameStillFinishesTheSwitch) {
  draw(hero, 1);
  hero.driver->selectWeapon(3);
  // Asks again before each frame. If a repeated request restarted the wait, the switch would never
  // end, and the limit of 20 frames turns that into a failure instead of an endless loop.
  for (int frame = 0; frame < 20 && hero.driver->currentWeapon() != 3; ++frame) {
    hero.driver->selectWeapon(3);
    host->tick();
  }
  EXPECT_EQ(hero.driver->currentWeapon(), 3) << "0.25 s is 15 frames";
}

TEST_F(CharacterDriverTest, AskingForTheWeaponInHandDuringASwitchCancelsIt) {
  draw(hero, 1);
  hero.driver->selectWeapon(2);
  host->runFor(0.1);
  hero.driver->selectWeapon(1);
  // Twice the switch time, so a switch that was still pending would have finished by now.
  host->runFor(0.5);
  EXPECT_EQ(hero.driver->currentWeapon(), 1);
  EXPECT_TRUE(weaponObject(0).activeSelf());
  EXPECT_FALSE(holster(0).activeSelf());
  EXPECT_TRUE(holster(1).activeSelf());
}

// The game may show the weapon on its way and hide the one in hand as soon
// as it asks for a switch (a rental does). Called off, or turned to another
// weapon, the switch puts the hand back: the gun in hand shown, the weapon
// given up on stowed.
TEST_F(CharacterDriverTest, ASwitchGivenUpOnPutsTheHandBackWhateverTheGameShowedMeanwhile) {
  // 1 is the gun in hand, which calls the switch off; 2 turns it to another weapon.
  for (int next : {1, 2}) {
    SCOPED_TRACE("then asked for " + std::to_string(next));
    draw(hero, 1);
    hero.driver->selectWeapon(3);
    // Plays the game's part: the gun in hand is hidden and the one on its way shown, before the
    // driver has switched.
    weaponObject(0).setActive(false);
    weaponObject(2).setActive(true);
    holster(2).setActive(false);
    host->tick();

    // The checks follow without a frame between, so the hand has to be put back inside this call.
    hero.driver->selectWeapon(next);
    EXPECT_TRUE(weaponObject(0).activeSelf());
    EXPECT_FALSE(holster(0).activeSelf());
    EXPECT_FALSE(weaponObject(2).activeSelf());
    EXPECT_TRUE(holster(2).activeSelf());
    host->runFor(0.5);
    EXPECT_EQ(hero.driver->gunInHand(), guns[next - 1]);
    EXPECT_TRUE(weaponObject(next - 1).activeSelf());
    EXPECT_FALSE(weaponObject(2).activeSelf());
  }
}

TEST_F(CharacterDriverTest, ASlotWithoutAGunOrWithOneTheGameRefusesIsNeverSwitchedTo) {
  struct Case {
    const char* name;
    std::function<void()> spoilSlot3;
  };
  const std::vector<Case> cases = {
      {"no weapon object", [&] { hero.driver->weapons[2].weaponObject = nullptr; }},
      {"an object without a gun",
       [&] { hero.driver->weapons[2].weaponObject = make("Bare", hero.object.tryGet()); }},
      {"a gun the game refuses", [&] { hooks->undrawable = guns[2]; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Repairs the slot that the case before spoiled. The refused gun is not cleared anywhere, so
    // that case has to stay last.
    hero.driver->weapons[2].weaponObject = guns[2]->gameObject();
    draw(hero, 1);
    c.spoilSlot3();

    hero.driver->selectWeapon(3);
    // The request is dropped at once: the requested weapon is still the one in hand.
    EXPECT_EQ(hero.driver->requestedWeapon(), 1);
    host->runFor(0.5);
    EXPECT_EQ(hero.driver->gunInHand(), guns[0]);

    // A switch under way goes on as asked.
    hero.driver->selectWeapon(2);
    host->tick();
    // Refused in the middle of a switch, this must leave the earlier request for weapon 2 in
    // place.
    hero.driver->selectWeapon(3);
    EXPECT_EQ(hero.driver->requestedWeapon(), 2);
    host->runFor(0.5);
    EXPECT_EQ(hero.driver->gunInHand(), guns[1]);
  }
}

TEST_F(CharacterDriverTest, EveryGunInTheListBelongsToTheDriverEvenOneSwappedInLater) {
  host->tick();
  for (const auto& gun : guns) EXPECT_EQ(gun->owner(), hero.driver) << gun->name();

  auto swapped = make("ThirdPistol", hero.object.tryGet());
  auto third = swapped->addComponent<kit::Firearm>();
  // Replaces the object in the list directly, without giveGun, so the driver has to notice the new
  // gun by itself in the next frame.
  hero.driver->weapons[0].weaponObject = swapped;
  host->tick();
  EXPECT_EQ(third->owner(), hero.driver);
}

class CharacterMovementTest : public kit_testing::KitTest {
 protected:
  kit_testing::Character hero = character("Hero", {0.0f, 0.0f, 0.0f}, true);
};

TEST_F(CharacterMovementTest, WithoutABodyTheCharacterWalksItsSpeedAlongTheWish) {
  hero.driver->moveSpeed = 4.0f;
  // Scaled to length 1 this is (0.6, 0.8), and at speed 4 one second gives 2.4 along x and 3.2
  // along z. The tolerance leaves room for a frame more or less.
  hero.driver->setMoveInput({3.0f, 4.0f});  // longer than 1: counts as length 1
  host->runFor(1.0);
  const glm::vec3 at = hero.object->transform().position();
  EXPECT_NEAR(at.x, 2.4f, 0.1f);
  EXPECT_NEAR(at.z, 3.2f, 0.1f);
  EXPECT_FLOAT_EQ(at.y, 0.0f);
}

TEST_F(CharacterMovementTest, WithABodyTheWishBecomesItsVelocityAndDisablingStopsIt) {
  auto body = hero.object->addComponent<kit::Rigidbody>();
  hero.driver->moveSpeed = 5.0f;
  // Shorter than 1, so the length is kept: half of speed 5 is 2.5. The second part of the input
  // goes to z.
  hero.driver->setMoveInput({0.0f, -0.5f});
  host->runFrames(3);
  EXPECT_FLOAT_EQ(body->velocity().x, 0.0f);
  EXPECT_FLOAT_EQ(body->velocity().z, -2.5f);

  // Checked with no frame in between: disabling has to stop the body itself, since a disabled
  // driver may get no further update.
  hero.driver->setEnabled(false);
  EXPECT_FLOAT_EQ(body->velocity().z, 0.0f);
}

TEST_F(CharacterMovementTest, ADeadCharacterNeitherMovesNorTurns) {
  auto body = hero.object->addComponent<kit::Rigidbody>();
  // The body is already moving, so it is not enough for a dead driver to ignore its input; it has
  // to bring the body to rest.
  body->setVelocity({3.0f, 0.0f, 3.0f});
  hero.driver->isAlive = false;
  hero.driver->setMoveInput({1.0f, 0.0f});
  hero.driver->setAimDirection({1.0f, 0.0f, 0.0f});
  host->runFor(0.5);
  EXPECT_FLOAT_EQ(body->velocity().x, 0.0f);
  EXPECT_FLOAT_EQ(body->velocity().z, 0.0f);
  EXPECT_NEAR(hero.object->transform().yaw(), 0.0f, 1e-3f);
}

TEST_F(CharacterMovementTest, TurnsAtItsTurnSpeedTowardTheAimOrElseTheWayItWalks) {
  hero.driver->turnSpeed = 90.0f;
  hero.driver->setAimDirection({1.0f, 0.0f, 0.0f});  // yaw 90
  // 90 degrees a second for half a second is 45. A frame turns 1.5 degrees, which the tolerance
  // covers.
  host->runFor(0.5);
  EXPECT_NEAR(hero.object->transform().yaw(), 45.0f, 2.0f);
  host->runFor(1.0);
  EXPECT_NEAR(hero.object->transform().yaw(), 90.0f, 1e-3f);  // no overshoot

  // Walking without holding the trigger: it faces the way it walks.
  hero.driver->turnSpeed = 720.0f;
  // The aim is still set to yaw 90, but without the trigger the walking direction wins. At 720
  // degrees a second the quarter turn fits easily into the half second.
  hero.driver->setMoveInput({0.0f, -1.0f});  // yaw 180
  host->runFor(0.5);
  EXPECT_NEAR(hero.object->transform().yaw(), 180.0f, 1e-3f);

  // Holding the trigger: it faces its aim while it walks.
  hero.driver->setTriggerHeld(true);
  host->runFor(0.5);
  EXPECT_NEAR(hero.object->transform().yaw(), 90.0f, 1e-3f);
}

TEST_F(CharacterMovementTest, RaisesAFootstepEveryTwoUnitsWalked) {
  hero.object->addComponent<kit::MotionEffects>();
  hero.object->addComponent<kit::MotionSounds>();
  hero.driver->moveSpeed = 4.0f;
  hero.driver->setMoveInput({1.0f, 0.0f});
  host->runFor(0.45);  // 1.8 units
  EXPECT_EQ(hooks->count("effect Footstep Hero"), 0);
  // Steps fall at 2 and 4 units, so 4.4 units give two; the distance left over from the first run
  // has to be carried on.
  host->runFor(0.65);  // 4.4 units in all
  EXPECT_EQ(hooks->count("effect Footstep Hero"), 2);
  EXPECT_EQ(hooks->count("sound Footstep Hero"), 2);

  hero.driver->setMoveInput({0.0f, 0.0f});
  // Standing still adds no distance, however long it lasts.
  host->runFor(2.0);
  EXPECT_EQ(hooks->count("effect Footstep Hero"), 2);
}

}  // namespace
