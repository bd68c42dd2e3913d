/*
 * Connects the HUD widgets to the player's character, which is looked up in the locator on each
 * binding rather than kept here. Init binds the widgets that last the whole level and then draws
 * icons and bars from the stored settings. EquipSpecialWeapon binds the third ammunition bar on
 * demand, and ResetEquipWeapons hides it again. The scene-loaded handler clears that bar between
 * levels, so a gun of the old scene is not left as its target.
 */
#include "ui/GameplayReferences.h"

#include <optional>

#include "core/Locator.h"
#include "core/StoredKeys.h"
#include "platform/engine/Button.h"
#include "platform/engine/Callback.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/kit/AimStick.h"
#include "platform/kit/AmmoCounter.h"
#include "platform/kit/AmmoGauge.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/EnemyMarkerOverlay.h"
#include "platform/kit/GrenadeGauge.h"
#include "platform/kit/HealthGauge.h"
#include "platform/kit/MoveStick.h"
#include "platform/kit/TouchInputDriver.h"
#include "platform/kit/WeaponSlot.h"
#include "weapons/WeaponManager.h"

namespace game {

namespace {

using SceneLoadedCallback = engine::Callback<engine::Scene, engine::LoadMode>;

// Positions in the driver's weapon list: Init gives the pistol bar the gun in slot 0 and the rifle
// bar the one in slot 1, so the list must keep that order.
constexpr std::size_t kPistolSlot = 0;
constexpr std::size_t kRifleSlot = 1;

// The icon of a stored variant (0 default, 1 second, 2 third); nothing for
// any other value, which keeps the icon shown.
std::optional<std::shared_ptr<const engine::Sprite>> VariantIcon(
    std::int32_t variant, const std::shared_ptr<const engine::Sprite>& first,
    const std::shared_ptr<const engine::Sprite>& second,
    const std::shared_ptr<const engine::Sprite>& third) {
  switch (variant) {
    case 0:
      return first;
    case 1:
      return second;
    case 2:
      return third;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The HUD listens for its whole life, hidden or shown: a level won with a
// rental in hand hides the HUD, and the next level must not find the bar.
void GameplayReferences::onCreated() {
  engine().scenes().sceneLoaded().add(
      SceneLoadedCallback::bind<&GameplayReferences::OnLevelFinishedLoading>(this));
}

// Builds the callback from the same method and object as onCreated, since that pair is what
// identifies the entry to remove.
void GameplayReferences::onDestroyed() {
  engine().scenes().sceneLoaded().remove(
      SceneLoadedCallback::bind<&GameplayReferences::OnLevelFinishedLoading>(this));
}

void GameplayReferences::Init() {
  const engine::Ref<kit::CharacterDriver> driver = Locator::Get<kit::CharacterDriver>();
  if (!driver) return;
  const engine::Ref<engine::GameObject> player(driver->gameObject());

  // Comes before the bars read their slots below, so they take the guns as this set-up leaves
  // them.
  driver->getComponent<WeaponManager>()->SetUpWeapons();
  healthBar->target = player;
  pistolAmmo->driver = driver;
  rifleAmmo->driver = driver;
  const engine::Ref<kit::TouchInputDriver> input = driver->getComponent<kit::TouchInputDriver>();
  mobileController->input = input;
  touchAiming->input = input;
  revolverAmmoBar->driver = driver;
  revolverAmmoBar->target = driver->weapons.at(kPistolSlot).gun();
  rifleAmmoBar->driver = driver;
  rifleAmmoBar->target = driver->weapons.at(kRifleSlot).gun();
  enemyDisplayManager->player = player;
  grenadeBar->driver = driver;
  SetUpGameplayWeaponImages();
}

// Reads stored settings only, not the player. Init is the one caller, so a setting changed during
// a level shows at the next Init.
void GameplayReferences::SetUpGameplayWeaponImages() {
  // Shown again for a level started with the grenade power-up on.
  grenadeBar->gameObject().setActive(StoredKeys::GrenadeEnabled.Read() == 1);

  if (StoredKeys::ExtraHealthEnabled.Read() == 1) {
    engine::Log::info("Enabling extra health bar");
    healthBar->extraHealthFill->setActive(true);
  } else {
    engine::Log::info("Disabling extra health bar");
    healthBar->extraHealthFill->setActive(false);
  }

  // The condition tests the optional, not the sprite: a stored 1 assigns pistolOneSprite even if
  // that is null, while a stored 5 gives no value and skips the assignment.
  if (auto icon = VariantIcon(StoredKeys::CurrentEquippedPistol.Read(), defaultPistolSprite,
                              pistolOneSprite, pistolTwoSprite)) {
    revolverAmmoBar->icon->sprite = std::move(*icon);
  }
  if (auto icon = VariantIcon(StoredKeys::CurrentEquippedRifle.Read(), defaultRifleSprite,
                              rifleOneSprite, rifleTwoSprite)) {
    rifleAmmoBar->icon->sprite = std::move(*icon);
  }
}

void GameplayReferences::EquipSpecialWeapon(WeaponPickupType kind) {
  const engine::Ref<kit::CharacterDriver> driver = Locator::Get<kit::CharacterDriver>();
  specialWeaponAmmoBar->driver = driver;
  specialWeaponAmmoBar->target = driver->getComponent<WeaponManager>()->GetSpecialWeapon(kind);

  std::shared_ptr<const engine::Sprite> icon;
  switch (kind) {
    case WeaponPickupType::EnergyGun:
      icon = energyGun;
      break;
    case WeaponPickupType::VoidGun:
      icon = voidGun;
      break;
    case WeaponPickupType::LaserSniper:
      icon = laserSniper;
      break;
    // Returns early because no icon was chosen; falling through would show the bar and overwrite
    // its sprite with null.
    case WeaponPickupType::None:
      revolverAmmoBar->gameObject().setActive(true);
      rifleAmmoBar->gameObject().setActive(true);
      specialWeaponAmmoBar->gameObject().setActive(false);
      return;
    // Any other kind leaves the icon and the visibility of the three bars as they were.
    default:
      return;
  }
  revolverAmmoBar->gameObject().setActive(true);
  rifleAmmoBar->gameObject().setActive(true);
  specialWeaponAmmoBar->gameObject().setActive(true);
  specialWeaponAmmoBar->icon->sprite = std::move(icon);
}

// Touches no weapon itself: what follows from the tap is up to the button's handlers. The special
// bar is only hidden and keeps its target until the next equip or scene load.
void GameplayReferences::ResetEquipWeapons() {
  revolverAmmoBar->gameObject().setActive(true);
  rifleAmmoBar->gameObject().setActive(true);
  specialWeaponAmmoBar->gameObject().setActive(false);
  revolverAmmoBar->getComponent<engine::Button>()->onClick.raise();
  // Kept as spelt: this log line is looked for as it stands (tests, log readers).
  engine::Log::info("Clcik over weapon button");
}

void GameplayReferences::OnLevelFinishedLoading(engine::Scene scene, engine::LoadMode mode) {
  (void)scene;
  (void)mode;
  // The rented gun stayed in the scene before; a new rental binds the bar again.
  specialWeaponAmmoBar->target = nullptr;
  specialWeaponAmmoBar->gameObject().setActive(false);
}

}  // namespace game
