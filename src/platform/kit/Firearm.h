// A gun. Every frame while its character holds the trigger and the gun is in
// hand, it fires at its fire rate: it casts the aim ray from its muzzle along
// its character's aim (with the gun's spread), asks the game's `mayShoot`
// hook, announces the shot (muzzle effect, shell, recoil) and hands the shot
// to the game's `shoot` hook. An empty clip asks for a reload; a reload takes
// `reloadSeconds` and then calls the game's `reload` hook. After its own
// late-frame work it calls the game's `firearmLateFrame` hook.
// Lives as long as its object. Main thread only.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kit {

class CharacterDriver;

class Firearm final : public engine::Component {
 public:
  Firearm() = default;
  Firearm(const Firearm&) = default;

  // A new gun's aim spread and reload time. A game that keeps its own gun
  // data takes these defaults from here.
  static constexpr float kDefaultSpreadDegrees = 1.0f;
  static constexpr float kDefaultReloadSeconds = 1.2f;

  std::int32_t weaponType = 0;  // the game's weapon type value (pistol, rifle)
  std::int32_t bulletType = 1;  // the game's bullet type value
  float fireRate = 4.0f;        // shots per second; 0 never fires
  float damage = 20.0f;
  float range = 40.0f;
  float spreadDegrees = kDefaultSpreadDegrees;  // aim spread of each shot
  float recoilDegrees = 2.0f;                   // kick added per shot, recovering over time
  float reloadSeconds = kDefaultReloadSeconds;
  std::int32_t clip = 12;
  std::int32_t clipSize = 12;
  std::int32_t ammoCount = 60;  // every shot carried, the clip included
  bool isPlayer = false;
  bool isRental = false;
  bool mayReload = false;  // set by each shot, cleared by each reload
  // Game references the hooks keep here (its pool manager, its interface root).
  engine::Ref<engine::Component> poolManager;
  engine::Ref<engine::Component> uiRoot;

  // The character holding this gun (set when it joins a weapon list), or empty.
  engine::Ref<CharacterDriver> owner() const { return owner_; }
  void setOwner(engine::Ref<CharacterDriver> owner) { owner_ = std::move(owner); }

  // Where shots leave the gun: the child named "Muzzle", or the gun itself.
  glm::vec3 muzzlePosition() const;

  // Asks for a reload; it completes after `reloadSeconds` unless one runs.
  void requestReload();
  bool reloading() const { return reloadTimer_ > 0.0f; }
  // Shots fired since the gun was created.
  long long shotsFired() const { return shotsFired_; }

 protected:
  void onFirstFrame() override;
  void onFrame() override;
  void onLateFrame() override;
  void onDisabled() override;

 private:
  // Owner alive, its driver enabled, and this the gun in its hand.
  bool readyInHand() const;
  // Fires one shot if the trigger, cooldown, reload and clip allow it.
  bool tryFire();
  // The owner's aim on the ground plane, turned by spread and recoil.
  glm::vec3 aimedDirection(const CharacterDriver& holder);

  engine::Ref<CharacterDriver> owner_;
  float cooldown_ = 0.0f;
  float reloadTimer_ = 0.0f;
  float recoil_ = 0.0f;
  long long shotsFired_ = 0;
};

}  // namespace kit
