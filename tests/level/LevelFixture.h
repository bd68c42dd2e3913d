// Test fixture for the level's components: a fresh engine with the game's
// combat hooks installed, and builders for the pieces of a level scene (the
// locator, the pools, characters, the radar). Content is built inside a
// scene load, as a level scene is, so every component of the scene is
// created before any is enabled and a player's driver is flagged before its
// creation hook runs.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "ads/AdsManager.h"
#include "ads/AnalyticsManager.h"
#include "ads/UIAdManager.h"
#include "core/Locator.h"
#include "level/GameManager.h"
#include "level/LevelHooks.h"
#include "level/NewRadarScript.h"
#include "level/PoolingManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/kit/AmmoGauge.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/CharacterVitality.h"
#include "platform/kit/CombatActor.h"
#include "platform/kit/CombatHooks.h"
#include "platform/kit/EnemyBrain.h"
#include "platform/kit/Firearm.h"
#include "platform/kit/ProjectileMover.h"
#include "platform/kit/Rigidbody.h"
#include "support/EngineTest.h"
#include "ui/GameplayReferences.h"
#include "ui/LevelCompleteReferences.h"
#include "ui/UIManager.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponRentalPopUpReferences.h"

namespace level_testing {

using engine::GameObject;
using engine::Ref;
using Kind = game::PoolingManager::Kind;

// One pool kind as the scene fills it: its template, its parent and the
// amount field it is filled to.
struct PoolFields {
  Kind kind;
  const char* name;
  Ref<GameObject> game::PoolingManager::*original;
  Ref<engine::Transform> game::PoolingManager::*parent;
  std::int32_t game::PoolingManager::*amount;
  Ref<GameObject> (game::PoolingManager::*getter)();
  bool projectile;
};

using P = game::PoolingManager;
inline const std::array<PoolFields, 20> kPoolFields = {{
    {Kind::Bullet, "bullet", &P::bullet, &P::bulletPoolParent, &P::bulletPoolAmount, &P::GetBullet,
     true},
    {Kind::BulletSFX, "bulletSFX", &P::bulletSFX, &P::bulletSFXPoolParent, &P::bulletPoolAmount,
     &P::GetBulletSFX, false},
    {Kind::FootStep, "footStep", &P::footStep, &P::footStepsPoolParent, &P::footStepsPoolAmount,
     &P::GetFootStep, false},
    {Kind::Landing, "landing", &P::landing, &P::landingPoolParent, &P::landingPoolAmount,
     &P::GetLanding, false},
    {Kind::Hit, "hit", &P::hit, &P::hitPoolParent, &P::hitPoolAmount, &P::GetHit, false},
    {Kind::Dead, "dead", &P::dead, &P::deadPoolParent, &P::deadPoolAmount, &P::GetDead, false},
    {Kind::Jump, "jump", &P::jump, &P::jumpPoolParent, &P::jumpPoolAmount, &P::GetJump, false},
    {Kind::Shell, "shell", &P::shell, &P::shellPoolParent, &P::shellPoolAmount, &P::GetShell,
     false},
    {Kind::Effect, "effect", &P::effect, &P::effectPoolParent, &P::effectPoolAmount, &P::GetEffect,
     false},
    {Kind::BloodEffect, "bloodEffect", &P::bloodEffect, &P::bloodEffectPoolParent,
     &P::bloodEffectPoolAmount, &P::GetBloodEffect, false},
    {Kind::Arrow, "arrowBullet", &P::arrowBullet, &P::arrowBulletPoolParent,
     &P::arrowBulletPoolAmount, &P::GetArrow, true},
    {Kind::HeavyBullet, "heavyBullet", &P::heavyBullet, &P::heavyBulletPoolParent,
     &P::heavyBulletPoolAmount, &P::GetHeavyBullet, true},
    {Kind::ArrowSFX, "arrowBulletSFX", &P::arrowBulletSFX, &P::arrowBulletSFXPoolParent,
     &P::bulletPoolAmount, &P::GetArrowSFX, false},
    {Kind::HeavyBulletSFX, "heavyBulletSFX", &P::heavyBulletSFX, &P::heavyBulletSFXPoolParent,
     &P::bulletPoolAmount, &P::GetHeavyBulletSFX, false},
    {Kind::EnergyBullet, "energyBullet", &P::energyBullet, &P::energyBulletPoolParent,
     &P::energyBulletPoolAmount, &P::GetEnergyBullet, true},
    {Kind::EnergyBulletSFX, "energyBulletSFX", &P::energyBulletSFX, &P::energyBulletSFXPoolParent,
     &P::energyBulletPoolAmount, &P::GetEnergyBulletSFX, false},
    {Kind::LaserBullet, "laserBullet", &P::laserBullet, &P::laserBulletPoolParent,
     &P::laserBulletPoolAmount, &P::GetLaserBullet, true},
    {Kind::LaserBulletSFX, "laserBulletSFX", &P::laserBulletSFX, &P::laserBulletSFXPoolParent,
     &P::energyBulletPoolAmount, &P::GetLaserBulletSFX, false},
    {Kind::VoidBullet, "voidBullet", &P::voidBullet, &P::voidBulletPoolParent,
     &P::voidBulletPoolAmount, &P::GetVoidBullet, true},
    {Kind::VoidBulletSFX, "voidBulletSFX", &P::voidBulletSFX, &P::voidBulletSFXPoolParent,
     &P::energyBulletPoolAmount, &P::GetVoidBulletSFX, false},
}};

inline const PoolFields& FieldsOf(Kind kind) {
  return kPoolFields[static_cast<std::size_t>(kind)];
}

inline std::shared_ptr<const engine::Sprite> MakeSprite(const char* name) {
  engine::Sprite sprite;
  sprite.name = name;
  return std::make_shared<const engine::Sprite>(sprite);
}

// The parts of the interface root a level talks to.
struct InterfaceRig {
  Ref<game::UIManager> root;
  Ref<game::GameplayReferences> hud;
  Ref<kit::AmmoGauge> pistolBar;
  Ref<kit::AmmoGauge> rifleBar;
  Ref<kit::AmmoGauge> specialBar;
  Ref<GameObject> levelComplete;
  Ref<game::LevelCompleteReferences> stars;
  Ref<GameObject> rateUs;
  Ref<game::UIAdManager> popUps;
  Ref<game::WeaponRentalPopUpReferences> rental;
  Ref<game::AdsManager> rentButton;
  Ref<game::AnalyticsManager> analytics;
};

// A plain volume for contact and shot tests.
class TestCollider final : public engine::Collider {
 public:
  TestCollider() = default;
  TestCollider(const TestCollider&) = default;
};

// The player's loadout objects: three pistols, three rifles with holsters,
// the three special weapons (rentals), and the loadout component.
struct LoadoutRig {
  Ref<game::WeaponManager> manager;
  Ref<GameObject> defaultPistol, secondPistol, thirdPistol;
  Ref<GameObject> defaultRifle, secondRifle, thirdRifle;
  Ref<GameObject> defaultRifleHolder, secondRifleHolder, thirdRifleHolder;
  Ref<GameObject> energyGun, laserSniper, voidGun;
};

class LevelFixture : public testing_support::EngineTest {
 protected:
  void SetUp() override { kit::CombatHooks::install(std::make_shared<game::LevelHooks>()); }
  void TearDown() override { kit::CombatHooks::install(nullptr); }

  // Loads a scene whose objects `content` makes (with `make`), after a
  // locator object. The scene's components are created when `content`
  // returns, in the order they were attached.
  void loadScene(const std::function<void()>& content, const std::string& name = "Arena") {
    host->scenes().addToBuild(name, [this, content](engine::Engine&) {
      make("Services")->addComponent<game::Locator>();
      content();
    });
    host->scenes().load(name);
  }

  // The twenty pools, each template an inactive object named after its
  // kind (projectile templates carry a ProjectileMover) under a parent of
  // its own; every amount field set to `amount`.
  Ref<game::PoolingManager> makePools(std::int32_t amount) {
    Ref<GameObject> root = make("Pools");
    Ref<game::PoolingManager> pool = root->addComponent<game::PoolingManager>();
    Ref<GameObject> templates = make("Templates");
    for (const PoolFields& fields : kPoolFields) {
      Ref<GameObject> original = make(fields.name, &*templates);
      if (fields.projectile) {
        Ref<kit::ProjectileMover> mover = original->addComponent<kit::ProjectileMover>();
        mover->speed = 200.0f;
      }
      original->setActive(false);
      Ref<GameObject> parent = make(std::string(fields.name) + "Parent", &*root);
      (*pool).*fields.original = original;
      (*pool).*fields.parent = Ref<engine::Transform>(parent->transform());
      (*pool).*fields.amount = amount;
    }
    return pool;
  }

  // A character: driver, health, AI actor, rigid body and animator; an enemy
  // also carries an AI brain.
  Ref<GameObject> makeCharacter(const std::string& name, bool player, glm::vec3 at = {},
                                GameObject* parent = nullptr) {
    Ref<GameObject> body = make(name, parent);
    body->transform().setPosition(at);
    Ref<kit::CharacterDriver> driver = body->addComponent<kit::CharacterDriver>();
    driver->isPlayer = player;
    body->addComponent<kit::CharacterVitality>();
    body->addComponent<kit::CombatActor>();
    body->addComponent<kit::Rigidbody>();
    body->addComponent<engine::Animator>();
    if (!player) body->addComponent<kit::EnemyBrain>();
    return body;
  }

  // A gun object under `holder`, put into a new slot of `driver`'s list.
  Ref<kit::Firearm> addGun(const Ref<GameObject>& holder, const std::string& name,
                           std::int32_t weaponType) {
    Ref<GameObject> object = make(name, &*holder);
    Ref<kit::Firearm> gun = object->addComponent<kit::Firearm>();
    gun->weaponType = weaponType;
    gun->isPlayer = holder->getComponent<kit::CharacterDriver>()->isPlayer;
    holder->getComponent<kit::CharacterDriver>()->weapons.push_back(
        kit::WeaponSlot{object, nullptr});
    return gun;
  }

  // The interface root with its HUD (texts and ammunition bars), the rate-us
  // and level-complete panels (hidden), the three ad pop-ups (hidden), and
  // the analytics counters.
  InterfaceRig makeInterface() {
    InterfaceRig rig;
    Ref<GameObject> root = make("Interface");
    rig.root = root->addComponent<game::UIManager>();
    for (const char* panel : {"MainMenu", "Settings", "SettingsReverse", "Loading"}) {
      Ref<GameObject> object = make(panel, &*root);
      object->setActive(false);
      if (std::string(panel) == "MainMenu") rig.root->mainMenu = object;
      if (std::string(panel) == "Settings") rig.root->settings = object;
      if (std::string(panel) == "SettingsReverse") rig.root->settingsReverse = object;
      if (std::string(panel) == "Loading") rig.root->loading = object;
    }

    Ref<GameObject> hud = make("HUD", &*root);
    rig.hud = hud->addComponent<game::GameplayReferences>();
    rig.hud->timer = make("Timer", &*hud)->addComponent<engine::Text>();
    rig.hud->enemiesLeft = make("EnemiesLeft", &*hud)->addComponent<engine::Text>();
    rig.hud->levelName = make("LevelName", &*hud)->addComponent<engine::Text>();
    auto bar = [&](const char* name) {
      Ref<GameObject> object = make(name, &*hud);
      Ref<kit::AmmoGauge> gauge = object->addComponent<kit::AmmoGauge>();
      gauge->icon = make(std::string(name) + "Icon", &*object)->addComponent<engine::Image>();
      return gauge;
    };
    rig.pistolBar = rig.hud->revolverAmmoBar = bar("PistolBar");
    rig.rifleBar = rig.hud->rifleAmmoBar = bar("RifleBar");
    rig.specialBar = rig.hud->specialWeaponAmmoBar = bar("SpecialBar");
    rig.specialBar->gameObject().setActive(false);
    rig.hud->energyGun = MakeSprite("hudEnergyGun");
    rig.hud->voidGun = MakeSprite("hudVoidGun");
    rig.hud->laserSniper = MakeSprite("hudLaserSniper");
    rig.root->gameplay = rig.hud;

    rig.levelComplete = make("LevelComplete", &*root);
    rig.stars = rig.levelComplete->addComponent<game::LevelCompleteReferences>();
    for (int i = 0; i < 3; ++i) {
      Ref<GameObject> star = make("Star" + std::to_string(i + 1), &*rig.levelComplete);
      star->setActive(false);
      rig.stars->stars.push_back(star);
    }
    rig.levelComplete->setActive(false);
    rig.root->levelComplete = rig.levelComplete;
    rig.rateUs = make("RateUs", &*root);
    rig.rateUs->setActive(false);
    rig.root->rateUs = rig.rateUs;

    Ref<GameObject> ads = make("AdPopUps", &*root);
    rig.popUps = ads->addComponent<game::UIAdManager>();
    rig.popUps->ammoAdButton = make("AmmoPopUp", &*ads);
    rig.popUps->deathAdButton = make("DeathPopUp", &*ads);
    Ref<GameObject> rental = make("RentalPopUp", &*ads);
    rig.rental = rental->addComponent<game::WeaponRentalPopUpReferences>();
    rig.rental->weaponIcon = make("RentalIcon", &*rental)->addComponent<engine::Image>();
    rig.rental->energyGun = MakeSprite("energyGun");
    rig.rental->voidGun = MakeSprite("voidGun");
    rig.rental->laserSniper = MakeSprite("laserSniper");
    rig.rentButton = make("Rent", &*rental)->addComponent<game::AdsManager>();
    rig.rental->rentalButtonAdManager = rig.rentButton;
    rig.popUps->pickupWeaponPopUp = rental;
    for (const Ref<GameObject>& popUp :
         {rig.popUps->ammoAdButton, rig.popUps->deathAdButton, rig.popUps->pickupWeaponPopUp}) {
      popUp->setActive(false);
    }
    rig.root->uiAdManager = rig.popUps;

    rig.analytics = make("Analytics")->addComponent<game::AnalyticsManager>();
    return rig;
  }

  // The radar face with its compass, range 50; it starts itself after 1 s.
  Ref<game::NewRadarScript> makeRadar() {
    Ref<GameObject> face = make("Radar");
    Ref<engine::Image> image = face->addComponent<engine::Image>();
    Ref<game::NewRadarScript> radar = face->addComponent<game::NewRadarScript>();
    radar->navRadar = image;
    radar->navCompass = make("Compass")->addComponent<engine::Image>();
    radar->distance = 50;
    return radar;
  }

  // The loadout on `player` as a level places it: slot 0 the default pistol,
  // slot 1 the default rifle with its holster, slot 2 empty; those shown,
  // every other variant and the special weapons hidden.
  LoadoutRig makeLoadout(const Ref<GameObject>& player) {
    LoadoutRig rig;
    auto gun = [&](const char* name, std::int32_t type, bool rental) {
      Ref<GameObject> object = make(name, &*player);
      Ref<kit::Firearm> firearm = object->addComponent<kit::Firearm>();
      firearm->weaponType = type;
      firearm->isPlayer = true;
      firearm->isRental = rental;
      return object;
    };
    rig.defaultPistol = gun("DefaultPistol", 0, false);
    rig.secondPistol = gun("SecondPistol", 0, false);
    rig.thirdPistol = gun("ThirdPistol", 0, false);
    rig.defaultRifle = gun("DefaultRifle", 1, false);
    rig.secondRifle = gun("SecondRifle", 1, false);
    rig.thirdRifle = gun("ThirdRifle", 1, false);
    rig.defaultRifleHolder = make("DefaultRifleHolder", &*player);
    rig.secondRifleHolder = make("SecondRifleHolder", &*player);
    rig.thirdRifleHolder = make("ThirdRifleHolder", &*player);
    rig.energyGun = gun("EnergyGun", 0, true);
    rig.laserSniper = gun("LaserSniper", 1, true);
    rig.voidGun = gun("VoidGun", 0, true);
    for (const Ref<GameObject>& hidden :
         {rig.secondPistol, rig.thirdPistol, rig.secondRifle, rig.thirdRifle, rig.secondRifleHolder,
          rig.thirdRifleHolder, rig.energyGun, rig.laserSniper, rig.voidGun}) {
      hidden->setActive(false);
    }

    Ref<kit::CharacterDriver> driver = player->getComponent<kit::CharacterDriver>();
    driver->weapons = {kit::WeaponSlot{rig.defaultPistol, nullptr},
                       kit::WeaponSlot{rig.defaultRifle, rig.defaultRifleHolder},
                       kit::WeaponSlot{nullptr, nullptr}};

    rig.manager = player->addComponent<game::WeaponManager>();
    game::WeaponManager& m = *rig.manager;
    m.motor = driver;
    m.defaultPistol = rig.defaultPistol;
    m.secondPistol = rig.secondPistol;
    m.thirdPistol = rig.thirdPistol;
    m.defaultRifle = rig.defaultRifle;
    m.secondRifle = rig.secondRifle;
    m.thirdRifle = rig.thirdRifle;
    m.defaultRifleHolder = rig.defaultRifleHolder;
    m.secondRifleHolder = rig.secondRifleHolder;
    m.thirdRifleHolder = rig.thirdRifleHolder;
    m.energyGunWeapon = rig.energyGun;
    m.laserSniperWeapon = rig.laserSniper;
    m.voidGunWeapon = rig.voidGun;
    return rig;
  }

  // Every pooled copy of a kind that is active in the hierarchy.
  static int activeCopies(const game::PoolingManager& pool, Kind kind) {
    int active = 0;
    for (const Ref<GameObject>& copy : pool.List(kind)) active += copy->activeInHierarchy();
    return active;
  }
};

}  // namespace level_testing
