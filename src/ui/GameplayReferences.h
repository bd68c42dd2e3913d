// The in-level HUD: the references to its widgets (health, ammunition
// counters and bars, grenades, sticks, enemy markers, texts, pause pop-up),
// their binding to the player character after each level load, the weapon
// icons of the loadout, and the special weapon's bar.
//
// Sits on the HUD's root object inside the interface root and lives for the
// whole process; shown while a level is played. Main thread only.
#pragma once

#include <memory>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "weapons/WeaponPickupType.h"

namespace kit {
class AimStick;
class AmmoCounter;
class AmmoGauge;
class EnemyMarkerOverlay;
class GrenadeGauge;
class HealthGauge;
class MoveStick;
}  // namespace kit

namespace game {

class GameplayReferences final : public engine::Component {
 public:
  GameplayReferences() = default;
  GameplayReferences(const GameplayReferences&) = default;

  engine::Ref<kit::HealthGauge> healthBar;
  engine::Ref<kit::AmmoCounter> pistolAmmo;
  engine::Ref<kit::AmmoCounter> rifleAmmo;
  engine::Ref<kit::MoveStick> mobileController;
  engine::Ref<kit::AimStick> touchAiming;
  engine::Ref<kit::AmmoGauge> revolverAmmoBar;  // its object also carries the pistol's button
  engine::Ref<kit::AmmoGauge> rifleAmmoBar;
  engine::Ref<kit::AmmoGauge> specialWeaponAmmoBar;
  engine::Ref<kit::EnemyMarkerOverlay> enemyDisplayManager;
  engine::Ref<kit::GrenadeGauge> grenadeBar;
  engine::Ref<engine::Text> timer;
  engine::Ref<engine::Text> enemiesLeft;
  engine::Ref<engine::Text> levelName;
  engine::Ref<engine::GameObject> pausePopUp;
  std::shared_ptr<const engine::Sprite> defaultPistolSprite;
  std::shared_ptr<const engine::Sprite> defaultRifleSprite;
  std::shared_ptr<const engine::Sprite> pistolOneSprite;
  std::shared_ptr<const engine::Sprite> pistolTwoSprite;
  std::shared_ptr<const engine::Sprite> rifleOneSprite;
  std::shared_ptr<const engine::Sprite> rifleTwoSprite;
  std::shared_ptr<const engine::Sprite> energyGun;
  std::shared_ptr<const engine::Sprite> laserSniper;
  std::shared_ptr<const engine::Sprite> voidGun;

  engine::Ref<kit::AimStick> TouchAiming() const { return touchAiming; }
  engine::Ref<engine::GameObject> PausePopUp() const { return pausePopUp; }
  // The labels themselves; the setters replace the reference, not the text.
  engine::Ref<engine::Text> Timer() const { return timer; }
  void SetTimer(engine::Ref<engine::Text> label) { timer = std::move(label); }
  engine::Ref<engine::Text> EnemiesLeft() const { return enemiesLeft; }
  void SetEnemiesLeft(engine::Ref<engine::Text> label) { enemiesLeft = std::move(label); }
  engine::Ref<engine::Text> LevelName() const { return levelName; }
  void SetLevelName(engine::Ref<engine::Text> label) { levelName = std::move(label); }

  // Binds every widget to the player registered in the locator and sets up
  // its weapons and icons; without a player nothing happens.
  void Init();
  // Shows the special weapon's bar with its icon, or hides it for `None`.
  void EquipSpecialWeapon(WeaponPickupType kind);
  // Back to pistol and rifle bars; taps the pistol's button.
  void ResetEquipWeapons();
  // Scene-loaded notification, on every load whether the HUD is shown or
  // not: hides the special weapon's bar and unbinds it from its gun.
  void OnLevelFinishedLoading(engine::Scene scene, engine::LoadMode mode);

 protected:
  void onCreated() override;
  void onDestroyed() override;

 private:
  void SetUpGameplayWeaponImages();
};

}  // namespace game
