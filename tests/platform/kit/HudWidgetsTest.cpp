// The HUD widgets show what they are bound to, fall back to an empty state
// when it is unbound or destroyed, and the sticks and input reach the
// player's driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "KitTest.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "platform/kit/AimStick.h"
#include "platform/kit/AmmoCounter.h"
#include "platform/kit/AmmoGauge.h"
#include "platform/kit/EnemyMarkerOverlay.h"
#include "platform/kit/GrenadeGauge.h"
#include "platform/kit/HealthGauge.h"
#include "platform/kit/MoveStick.h"
#include "platform/kit/TouchInputDriver.h"

namespace {

using engine::Ref;
using ::testing::IsEmpty;

class HudWidgetsTest : public kit_testing::KitTest {
 protected:
  HudWidgetsTest() {
    pistol = giveGun(hero, "Pistol");
    rifle = giveGun(hero, "Rifle");
    hero.driver->weapons.emplace_back();  // an empty special slot
    hud = make("Hud");
  }

  // A widget on its own object under the HUD, with an Image and a Text there.
  template <typename Widget>
  Ref<Widget> widget(const std::string& name) {
    // The Image and Text are added before the widget, so they are there from its first moment.
    auto object = make(name, hud.tryGet());
    object->addComponent<engine::Image>();
    object->addComponent<engine::Text>();
    return object->addComponent<Widget>();
  }

  // The hero with an input driver, and the HUD's two sticks bound to it.
  struct BoundSticks {
    Ref<kit::TouchInputDriver> input;
    Ref<kit::MoveStick> move;
    Ref<kit::AimStick> aim;
  };
  BoundSticks heroWithSticks() {
    auto input = hero.object->addComponent<kit::TouchInputDriver>();
    draw(hero, 1);
    auto moveStick = widget<kit::MoveStick>("MoveStick");
    auto aimStick = widget<kit::AimStick>("AimStick");
    moveStick->input = input;
    aimStick->input = input;
    return {input, moveStick, aimStick};
  }

  template <typename Widget>
  static float imageFill(const Ref<Widget>& w) {
    // The object's type depends on the template parameter, so the compiler needs the template
    // keyword to read the angle brackets as arguments.
    return w->gameObject().template getComponent<engine::Image>()->fillAmount();
  }
  template <typename Widget>
  static std::string text(const Ref<Widget>& w) {
    return w->gameObject().template getComponent<engine::Text>()->text;
  }

  kit_testing::Character hero = character("Hero", {0.0f, 0.0f, 0.0f}, true);
  Ref<kit::Firearm> pistol;
  Ref<kit::Firearm> rifle;
  Ref<engine::GameObject> hud;
};

TEST_F(HudWidgetsTest, TheHealthBarFollowsItsTargetsHealthWithinZeroAndOne) {
  auto bar = widget<kit::HealthGauge>("HealthBar");
  bar->target = hero.object;
  struct Case {
    float health, maxHealth, fill;
  };
  // 150 of 120 would be 1.25 and is cut to 1, and negative health is raised to 0. A maximum of
  // zero must give an empty bar and not the result of a division by zero.
  for (const Case& c : {Case{40.0f, 100.0f, 0.4f}, Case{150.0f, 120.0f, 1.0f},
                        Case{-20.0f, 100.0f, 0.0f}, Case{10.0f, 0.0f, 0.0f}}) {
    SCOPED_TRACE(std::to_string(c.health) + " of " + std::to_string(c.maxHealth));
    hero.vitality->health = c.health;
    hero.vitality->maxHealth = c.maxHealth;
    host->tick();
    EXPECT_FLOAT_EQ(bar->fill(), c.fill);
    EXPECT_FLOAT_EQ(imageFill(bar), c.fill);
  }
}

TEST_F(HudWidgetsTest, TheAmmoCounterShowsTheCountOfItsSlotsGun) {
  auto counter = widget<kit::AmmoCounter>("RifleAmmo");
  counter->driver = hero.driver;
  // Slot indexes start at zero, unlike the weapon numbers given to draw, so 1 is the rifle.
  counter->slotIndex = 1;
  rifle->ammoCount = 37;
  host->tick();
  EXPECT_EQ(counter->shown(), "37");
  EXPECT_EQ(text(counter), "37");
  rifle->ammoCount = 136;
  host->tick();
  EXPECT_EQ(text(counter), "136");

  // The hero has three slots, so 3 is the first index past the end. All three cases show empty
  // text and not a zero.
  for (int slot : {2, 3, -1}) {  // an empty slot, and slots that are not there
    SCOPED_TRACE("slot " + std::to_string(slot));
    counter->slotIndex = slot;
    host->tick();
    EXPECT_EQ(counter->shown(), "");
    EXPECT_EQ(text(counter), "");
  }
}

TEST_F(HudWidgetsTest, TheAmmoBarShowsTheClipAndTheCountOfItsTarget) {
  auto bar = widget<kit::AmmoGauge>("PistolBar");
  bar->driver = hero.driver;
  bar->target = pistol;
  pistol->clip = 6;
  pistol->clipSize = 12;
  pistol->ammoCount = 40;
  host->tick();
  // The bar shows the clip, 6 of 12, while the text shows the whole ammunition count of 40.
  EXPECT_FLOAT_EQ(bar->fill(), 0.5f);
  EXPECT_FLOAT_EQ(imageFill(bar), 0.5f);
  EXPECT_EQ(bar->ammo(), 40);
  EXPECT_EQ(text(bar), "40");
  // The pistol is in the weapon list, but the hero has not drawn it yet.
  EXPECT_FALSE(bar->inHand());

  draw(hero, 1);
  EXPECT_TRUE(bar->inHand());
  // The pistol stays drawn. Only the bar's target moves, so being in hand is judged for the gun
  // the bar shows.
  bar->target = rifle;
  host->tick();
  EXPECT_FALSE(bar->inHand());

  bar->target = Ref<kit::Firearm>();  // the special bar with no special weapon
  host->tick();
  EXPECT_FLOAT_EQ(bar->fill(), 0.0f);
  EXPECT_EQ(bar->ammo(), 0);
  // Without a target the text is empty, although the number behind it is 0.
  EXPECT_EQ(text(bar), "");
}

TEST_F(HudWidgetsTest, TheGrenadeBarShowsItsDriversGrenades) {
  auto bar = widget<kit::GrenadeGauge>("Grenades");
  bar->driver = hero.driver;
  hero.driver->grenades = 3;
  host->tick();
  EXPECT_EQ(bar->grenades(), 3);
  EXPECT_EQ(text(bar), "3");
}

TEST_F(HudWidgetsTest, EveryWidgetShowsItsEmptyStateOnceWhatItShowsIsDestroyed) {
  auto health = widget<kit::HealthGauge>("HealthBar");
  auto counter = widget<kit::AmmoCounter>("PistolAmmo");
  auto ammoBar = widget<kit::AmmoGauge>("PistolBar");
  auto grenades = widget<kit::GrenadeGauge>("Grenades");
  auto markers = widget<kit::EnemyMarkerOverlay>("Markers");
  auto grunt = character("Grunt", {0.0f, 0.0f, 5.0f}, false);
  health->target = hero.object;
  counter->driver = hero.driver;
  ammoBar->target = pistol;
  ammoBar->driver = hero.driver;
  grenades->driver = hero.driver;
  hero.driver->grenades = 2;
  markers->player = hero.object;
  host->tick();
  // These checks make sure the widgets had something to show, so the empty values later are a real
  // change. The 60 is the count a new gun starts with, as nothing here sets it.
  ASSERT_EQ(text(counter), "60");
  ASSERT_EQ(markers->markers().size(), 1u);

  // The guns are children of the hero and go with it, so the ammo bar loses its driver and its
  // target at once.
  host->destroy(*hero.object);
  host->runFrames(2);
  EXPECT_FLOAT_EQ(health->fill(), 0.0f);
  EXPECT_EQ(counter->shown(), "");
  EXPECT_FLOAT_EQ(ammoBar->fill(), 0.0f);
  EXPECT_EQ(text(ammoBar), "");
  EXPECT_EQ(grenades->grenades(), 0);
  EXPECT_EQ(text(grenades), "");
  // The grunt is still alive, but without a player there is nothing to measure a marker from.
  EXPECT_THAT(markers->markers(), IsEmpty());
  EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(HudWidgetsTest, MarkersCoverLivingEnemiesInRangeWithHealthOffsetAndBearing) {
  auto overlay = widget<kit::EnemyMarkerOverlay>("Markers");
  overlay->player = hero.object;
  overlay->range = 30.0f;
  hero.object->transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});  // facing +x
  hero.driver->setAimDirection({1.0f, 0.0f, 0.0f});                   // and staying so
  auto ahead = character("Ahead", {10.0f, 0.0f, 0.0f}, false);
  auto left = character("Left", {0.0f, 0.0f, 10.0f}, false);
  auto behind = character("Behind", {-5.0f, 0.0f, 0.0f}, false);
  // This one is 40 units away, outside the range of 30. The two after it are well within range and
  // must be left out for being dead and for being a player.
  auto far = character("Far", {0.0f, 0.0f, -40.0f}, false);
  auto dead = character("Dead", {3.0f, 0.0f, 3.0f}, false);
  auto friendBody = character("Friend", {2.0f, 0.0f, 0.0f}, true);  // another player
  left.vitality->health = 25.0f;
  dead.actor->markDead();
  host->tick();

  struct Expected {
    const kit_testing::Character* enemy;
    float health, bearing;
    // The world x and z distance from the player, not turned with its view: the enemy straight
    // ahead is at {10, 0} although the player faces +x.
    glm::vec2 offset;
  };
  const Expected expected[] = {
      {&ahead, 1.0f, 0.0f, {10.0f, 0.0f}},
      {&left, 0.25f, -90.0f, {0.0f, 10.0f}},
      {&behind, 1.0f, 180.0f, {-5.0f, 0.0f}},
  };
  const auto& markers = overlay->markers();
  ASSERT_EQ(markers.size(), std::size(expected));
  for (std::size_t i = 0; i < markers.size(); ++i) {
    SCOPED_TRACE(expected[i].enemy->object->name());
    EXPECT_EQ(markers[i].enemy, expected[i].enemy->object);
    EXPECT_FLOAT_EQ(markers[i].health, expected[i].health);
    // Straight behind may come out as 180 or -180, so the size is compared first and the sign only
    // for the other bearings.
    EXPECT_NEAR(std::abs(markers[i].bearing), std::abs(expected[i].bearing), 1e-3f);
    if (std::abs(expected[i].bearing) < 179.0f) {
      EXPECT_NEAR(markers[i].bearing, expected[i].bearing, 1e-3f);
    }
    EXPECT_NEAR(markers[i].offset.x, expected[i].offset.x, 1e-4f);
    EXPECT_NEAR(markers[i].offset.y, expected[i].offset.y, 1e-4f);
  }
}

TEST_F(HudWidgetsTest, TheSticksSteerThePlayerThroughItsInputDriver) {
  const auto [input, moveStick, aimStick] = heroWithSticks();

  moveStick->touch({3.0f, 4.0f});  // beyond the rim: on the rim
  aimStick->touch({0.0f, -0.5f});
  host->tick();
  EXPECT_FLOAT_EQ(moveStick->value().x, 0.6f);
  EXPECT_FLOAT_EQ(hero.driver->moveInput().x, 0.6f);
  EXPECT_FLOAT_EQ(hero.driver->moveInput().y, 0.8f);
  EXPECT_FLOAT_EQ(hero.driver->aimDirection().x, 0.0f);
  EXPECT_FLOAT_EQ(hero.driver->aimDirection().z, -0.5f);
  EXPECT_TRUE(hero.driver->triggerHeld());  // aiming is firing
  host->tick();
  EXPECT_GT(pistol->shotsFired(), 0);

  moveStick->release();
  aimStick->release();
  host->tick();
  EXPECT_FALSE(aimStick->touched());
  EXPECT_FLOAT_EQ(hero.driver->moveInput().x, 0.0f);
  EXPECT_FALSE(hero.driver->triggerHeld());
  EXPECT_FLOAT_EQ(hero.driver->aimDirection().z, -0.5f);  // the last aim stays

  // Unbound sticks, or a driver that is gone, are touched without harm.
  auto loose = widget<kit::MoveStick>("Loose");
  loose->touch({1.0f, 0.0f});
  host->destroy(*hero.object);
  host->tick();
  moveStick->touch({0.0f, 1.0f});
  host->tick();
  EXPECT_THAT(errors(), IsEmpty());
}

// A view that turns (a camera looking along +x: its right is −z) gives the
// sticks its directions: the move stick walks the way the view looks now,
// the aim stick keeps the directions it was touched under until let go.
TEST_F(HudWidgetsTest, SticksTakeTheTurningViewsDirectionsTheAimStickThoseOfItsTouch) {
  const auto [input, moveStick, aimStick] = heroWithSticks();
  const auto expectMove = [&](glm::vec2 want) {
    EXPECT_NEAR(hero.driver->moveInput().x, want.x, 1e-6f);
    EXPECT_NEAR(hero.driver->moveInput().y, want.y, 1e-6f);
  };
  const auto expectAim = [&](glm::vec2 want) {
    EXPECT_NEAR(hero.driver->aimDirection().x, want.x, 1e-6f);
    EXPECT_NEAR(hero.driver->aimDirection().z, want.y, 1e-6f);
  };

  input->setStickFrame({0.0f, -1.0f}, {1.0f, 0.0f});
  moveStick->touch({0.0f, 1.0f});
  aimStick->touch({1.0f, 0.0f});
  host->tick();
  expectMove({1.0f, 0.0f});  // up: along +x, where the view looks
  expectAim({0.0f, -1.0f});  // right: the view's right

  // The view turns after the player to look along −z.
  input->setStickFrame({-1.0f, 0.0f}, {0.0f, -1.0f});
  host->tick();
  expectMove({0.0f, -1.0f});  // the move stick follows the view
  expectAim({0.0f, -1.0f});   // the held aim stays where it pointed

  aimStick->release();
  aimStick->touch({1.0f, 0.0f});
  host->tick();
  expectAim({-1.0f, 0.0f});  // a new touch takes the view as it is now
  EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(HudWidgetsTest, WithoutTouchesTheInputAxesAndButtonsDriveThePlayer) {
  hero.object->addComponent<kit::TouchInputDriver>();
  draw(hero, 1);
  engine::Input& in = host->input();
  in.setAxis("MoveX", -1.0f);
  in.setAxis("MoveY", 0.0f);
  in.setAxis("AimX", 1.0f);
  in.setAxis("AimY", 1.0f);
  in.setButton("Fire", true);
  host->tick();
  EXPECT_FLOAT_EQ(hero.driver->moveInput().x, -1.0f);
  // Equal axes must give equal x and z. The length is left open, as only the direction matters
  // here.
  EXPECT_NEAR(hero.driver->aimDirection().x, hero.driver->aimDirection().z, 1e-6f);
  EXPECT_GT(hero.driver->aimDirection().x, 0.0f);
  EXPECT_TRUE(hero.driver->triggerHeld());

  in.setButton("Fire", false);
  in.setButton("Weapon2", true);
  host->tick();
  EXPECT_FALSE(hero.driver->triggerHeld());
  EXPECT_EQ(hero.driver->requestedWeapon(), 2);
  // Released before the wait, so the switch has to finish from the single request.
  in.setButton("Weapon2", false);
  host->runFor(0.5);
  EXPECT_EQ(hero.driver->currentWeapon(), 2);

  rifle->clip = 3;
  // The rifle has not fired, so the flag that a shot would set is set by hand. The button must
  // then reach the gun in hand and leave the pistol alone.
  rifle->mayReload = true;
  in.setButton("Reload", true);
  host->tick();
  EXPECT_TRUE(rifle->reloading());
  EXPECT_FALSE(pistol->reloading());
}

}  // namespace
