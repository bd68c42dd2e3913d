/*
 * Checks that one SetWeaponType call reaches the pop-up's current kind, the rent button's kind and
 * the icon. The constructor builds a pop-up with a differently named sprite for each special kind,
 * and the tests recognise the picture by that name. The kind is passed on even when it has no
 * picture, and the icon then stays as it was.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdsManager.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sprite.h"
#include "support/EngineTest.h"
#include "weapons/WeaponPickupType.h"
#include "weapons/WeaponRentalPopUpReferences.h"

namespace {

using game::WeaponPickupType;

// Only the name is set, which is enough to tell one picture from another.
std::shared_ptr<const engine::Sprite> Picture(const char* name) {
  engine::Sprite sprite;
  sprite.name = name;
  return std::make_shared<const engine::Sprite>(sprite);
}

class WeaponRentalPopUpReferencesTest : public testing_support::EngineTest {
 protected:
  WeaponRentalPopUpReferencesTest() {
    engine::Ref<engine::GameObject> popUp = make("RentalPopUp");
    rental = popUp->addComponent<game::WeaponRentalPopUpReferences>();
    rental->weaponIcon = make("Icon", &*popUp)->addComponent<engine::Image>();
    // Differs from the three weapon pictures, so an icon that was never changed cannot pass for
    // one of them.
    rental->weaponIcon->sprite = Picture("placeholder");
    rental->energyGun = Picture("energy");
    rental->voidGun = Picture("void");
    rental->laserSniper = Picture("laser");
    rentButton = make("Rent", &*popUp)->addComponent<game::AdsManager>();
    rental->rentalButtonAdManager = rentButton;
  }

  // Refers into the current sprite, so call it again after each SetWeaponType instead of keeping
  // the result.
  const std::string& icon() const { return rental->weaponIcon->sprite->name; }

  engine::Ref<game::WeaponRentalPopUpReferences> rental;
  engine::Ref<game::AdsManager> rentButton;
};

// The fixture never sets the kind, so None has to be the component's own starting value.
TEST_F(WeaponRentalPopUpReferencesTest, OffersNothingAtCreation) {
  EXPECT_EQ(rental->currentPopUpWeapon, WeaponPickupType::None);
}

TEST_F(WeaponRentalPopUpReferencesTest, EachOfferSetsTheRentButtonAndTheIcon) {
  struct Step {
    WeaponPickupType kind;
    const char* icon;
  };
  // EnergyGun comes a second time at the end to show that a picture already used replaces a later
  // one.
  for (const Step& step :
       {Step{WeaponPickupType::EnergyGun, "energy"}, Step{WeaponPickupType::VoidGun, "void"},
        Step{WeaponPickupType::LaserSniper, "laser"},
        Step{WeaponPickupType::EnergyGun, "energy"}}) {
    rental->SetWeaponType(step.kind);
    EXPECT_EQ(rental->currentPopUpWeapon, step.kind);
    EXPECT_EQ(rentButton->weaponPickup, step.kind);
    EXPECT_EQ(icon(), step.icon);
  }
}

TEST_F(WeaponRentalPopUpReferencesTest, NoneOrAnUnknownKindKeepsTheLastPicture) {
  // Puts a real weapon picture in place first, so a kept icon reads "void" and a reset one would
  // not.
  rental->SetWeaponType(WeaponPickupType::VoidGun);
  rental->SetWeaponType(WeaponPickupType::None);
  EXPECT_EQ(rentButton->weaponPickup, WeaponPickupType::None);
  EXPECT_EQ(rental->currentPopUpWeapon, WeaponPickupType::None);
  EXPECT_EQ(icon(), "void");

  const auto unknown = static_cast<WeaponPickupType>(7);
  rental->SetWeaponType(unknown);
  // The button receives the value 7 unchanged; it is not turned into None.
  EXPECT_EQ(rentButton->weaponPickup, unknown);
  EXPECT_EQ(icon(), "void");
}

}  // namespace
