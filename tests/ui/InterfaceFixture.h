// A small game world for the interface tests: the locator, a build list of
// empty scenes ("menu", "Lvl_Select", "Tutorial", "Level1", "Level12") whose
// factories run whatever a test puts in `content`, the interface root with
// every panel, the HUD with its widgets, the ad pop-ups and the three
// canvases, and a player character with its loadout for the level scenes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/UIAdManager.h"
#include "core/Locator.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/kit/AimStick.h"
#include "platform/kit/AmmoCounter.h"
#include "platform/kit/AmmoGauge.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/EnemyMarkerOverlay.h"
#include "platform/kit/Firearm.h"
#include "platform/kit/GrenadeGauge.h"
#include "platform/kit/HealthGauge.h"
#include "platform/kit/MoveStick.h"
#include "platform/kit/TouchInputDriver.h"
#include "platform/kit/WeaponSlot.h"
#include "support/EngineTest.h"
#include "ui/GameplayReferences.h"
#include "ui/LevelCompleteReferences.h"
#include "ui/LoadingReferences.h"
#include "ui/UIManager.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponRentalPopUpReferences.h"

namespace ui_testing {

using engine::GameObject;
using engine::Ref;

// Only the name is filled in, since the tests recognise a sprite by it through SpriteName.
inline std::shared_ptr<const engine::Sprite> MakeSprite(const std::string& name) {
  engine::Sprite sprite;
  sprite.name = name;
  return std::make_shared<const engine::Sprite>(sprite);
}

// Handles to the HUD's parts, filled by makeHud. They refer to the same objects as the fields of
// the HUD component, so a test can call the component and read the outcome here.
struct HudRig {
  Ref<GameObject> object;
  Ref<game::GameplayReferences> refs;
  Ref<kit::HealthGauge> health;
  // Belongs to the health gauge, which holds the reference; the HUD component has no field of its
  // own for it.
  Ref<GameObject> extraHealthFill;
  Ref<kit::AmmoCounter> pistolCounter;
  Ref<kit::AmmoCounter> rifleCounter;
  Ref<kit::MoveStick> moveStick;
  Ref<kit::AimStick> aimStick;
  Ref<kit::AmmoGauge> pistolBar;
  Ref<kit::AmmoGauge> rifleBar;
  Ref<kit::AmmoGauge> specialBar;
  // Sits on the pistol bar's own object, so hiding the bar hides the button too.
  Ref<engine::Button> pistolButton;
  Ref<kit::EnemyMarkerOverlay> markers;
  Ref<kit::GrenadeGauge> grenades;
};

// Handles to the interface root and its panels, filled by makeInterface. Most are also assigned to
// fields of the root, so both sides see the same objects.
struct InterfaceRig {
  Ref<GameObject> object;
  Ref<game::UIManager> root;
  Ref<GameObject> mainMenu;
  Ref<GameObject> settings;
  Ref<GameObject> settingsReverse;
  Ref<GameObject> rateUs;
  Ref<GameObject> levelComplete;
  // The component on the levelComplete panel, with its three stars already listed.
  Ref<game::LevelCompleteReferences> stars;
  Ref<GameObject> loading;
  Ref<engine::Image> fillBar;
  Ref<engine::Canvas> adsCanvas;
  Ref<engine::Canvas> gameplayCanvas;
  Ref<engine::Canvas> backButtonCanvas;
  HudRig hud;
  Ref<game::UIAdManager> popUps;
  Ref<GameObject> ammoPopUp;
  Ref<GameObject> deathPopUp;
  Ref<GameObject> rentalPopUp;
  // The component on rentalPopUp, carrying the icon image, the three rental sprites and the rent
  // button's ad manager.
  Ref<game::WeaponRentalPopUpReferences> rental;
};

// Handles to a player built by makePlayer. The components all sit on one object, and the guns are
// children of it.
struct PlayerRig {
  Ref<GameObject> object;
  Ref<kit::CharacterDriver> driver;
  Ref<kit::TouchInputDriver> input;
  Ref<game::WeaponManager> loadout;
  std::map<std::string, Ref<kit::Firearm>> guns;  // by object name
};

class InterfaceFixture : public testing_support::EngineTest {
 protected:
  // Sets up the locator and the build list before a derived SetUp runs, so tests can load scenes
  // and register players straight away.
  InterfaceFixture() {
    make("Locator")->addComponent<game::Locator>();
    for (const char* name : {"menu", "Lvl_Select", "Tutorial", "Level1", "Level12"}) {
      // Copied into a string for the factory to keep, as it runs long after this loop.
      const std::string scene = name;
      host->scenes().addToBuild(scene, [this, scene](engine::Engine&) {
        // Looked up at load time, so a test may add or replace content after construction. A scene
        // without an entry loads empty.
        if (auto it = content.find(scene); it != content.end()) it->second();
      });
    }
  }

  // The interface root as the menu scene places it: the main menu and both
  // settings objects shown, every other panel, the HUD and the pop-ups hidden.
  InterfaceRig makeInterface() {
    InterfaceRig rig;
    rig.object = make("Interface");
    rig.root = rig.object->addComponent<game::UIManager>();
    // make takes the parent as a plain pointer; the rig's reference still names the same object.
    GameObject* root = &*rig.object;

    rig.mainMenu = rig.root->mainMenu = make("MainMenu", root);
    rig.settings = rig.root->settings = make("Settings", root);
    rig.settingsReverse = rig.root->settingsReverse = make("SettingsReverse", root);
    rig.rateUs = rig.root->rateUs = hidden(make("RateUs", root));

    rig.levelComplete = rig.root->levelComplete = make("LevelComplete", root);
    rig.stars = rig.levelComplete->addComponent<game::LevelCompleteReferences>();
    for (int i = 1; i <= 3; ++i) {
      // Added in order, so Star1 is at index 0 and Star3 at index 2, all starting hidden.
      rig.stars->stars.push_back(hidden(make("Star" + std::to_string(i), &*rig.levelComplete)));
    }
    // Hidden once its component and stars are in place; the loading panel and the rental pop-up
    // follow the same order.
    hidden(rig.levelComplete);

    rig.loading = rig.root->loading = make("Loading", root);
    Ref<game::LoadingReferences> loadingParts =
        rig.loading->addComponent<game::LoadingReferences>();
    rig.fillBar = make("FillBar", &*rig.loading)->addComponent<engine::Image>();
    // A filled image draws part of itself according to its fill amount, as a progress bar needs.
    rig.fillBar->type = engine::Image::Type::Filled;
    loadingParts->fillBar = rig.fillBar;
    hidden(rig.loading);

    rig.adsCanvas = rig.root->AdsCanvas = make("AdsCanvas", root)->addComponent<engine::Canvas>();
    rig.gameplayCanvas = rig.root->GameplayCanvas =
        make("GameplayCanvas", root)->addComponent<engine::Canvas>();
    rig.backButtonCanvas = rig.root->BackButtonCanvas =
        make("BackButtonCanvas", root)->addComponent<engine::Canvas>();
    for (const Ref<engine::Canvas>& canvas :
         {rig.adsCanvas, rig.gameplayCanvas, rig.backButtonCanvas}) {
      // All three canvases start from the same order, so a test can tell one that was moved from
      // those left alone.
      canvas->sortingOrder = 5;
    }

    // The HUD is built as a child of the root before its component is handed to the gameplay
    // field.
    rig.hud = makeHud(root);
    rig.root->gameplay = rig.hud.refs;

    Ref<GameObject> ads = make("AdPopUps", root);
    // The pop-up manager's object stays active; the three pop-ups below it are hidden one by one.
    rig.popUps = rig.root->uiAdManager = ads->addComponent<game::UIAdManager>();
    rig.ammoPopUp = rig.popUps->ammoAdButton = hidden(make("AmmoPopUp", &*ads));
    rig.deathPopUp = rig.popUps->deathAdButton = hidden(make("DeathPopUp", &*ads));
    rig.rentalPopUp = rig.popUps->pickupWeaponPopUp = make("RentalPopUp", &*ads);
    rig.rental = rig.rentalPopUp->addComponent<game::WeaponRentalPopUpReferences>();
    rig.rental->weaponIcon = make("RentalIcon", &*rig.rentalPopUp)->addComponent<engine::Image>();
    rig.rental->energyGun = MakeSprite("rentEnergyGun");
    rig.rental->voidGun = MakeSprite("rentVoidGun");
    rig.rental->laserSniper = MakeSprite("rentLaserSniper");
    // The ad manager sits on the button object, a child of the pop-up, and the pop-up's component
    // points to it.
    rig.rental->rentalButtonAdManager =
        make("RentButton", &*rig.rentalPopUp)->addComponent<game::AdsManager>();
    hidden(rig.rentalPopUp);
    return rig;
  }

  // The player as a level places it: a driver with three weapon slots
  // (default pistol, default rifle, an empty special slot), its touch input
  // and its loadout with every variant and special gun. Registered in the
  // locator as the game's combat hooks would.
  PlayerRig makePlayer() {
    PlayerRig rig;
    rig.object = make("Player");
    rig.input = rig.object->addComponent<kit::TouchInputDriver>();
    rig.loadout = rig.object->addComponent<game::WeaponManager>();
    for (const char* name : {"DefaultPistol", "SecondPistol", "ThirdPistol", "DefaultRifle",
                             "SecondRifle", "ThirdRifle", "EnergyGun", "LaserSniper", "VoidGun"}) {
      // The object name doubles as the map key, which is how tests look up a gun.
      rig.guns[name] = make(name, &*rig.object)->addComponent<kit::Firearm>();
    }
    auto gunObject = [&](const char* name) {
      // Works just for names from the list above. Any other name would add an empty reference to
      // the map and then dereference it.
      return Ref<GameObject>(rig.guns[name]->gameObject());
    };
    game::WeaponManager& loadout = *rig.loadout;
    loadout.defaultPistol = gunObject("DefaultPistol");
    loadout.secondPistol = gunObject("SecondPistol");
    loadout.thirdPistol = gunObject("ThirdPistol");
    loadout.defaultRifle = gunObject("DefaultRifle");
    loadout.secondRifle = gunObject("SecondRifle");
    loadout.thirdRifle = gunObject("ThirdRifle");
    // Only rifles have holders here, one per variant; pistols and special guns have none.
    loadout.defaultRifleHolder = make("DefaultRifleHolder", &*rig.object);
    loadout.secondRifleHolder = make("SecondRifleHolder", &*rig.object);
    loadout.thirdRifleHolder = make("ThirdRifleHolder", &*rig.object);
    loadout.energyGunWeapon = gunObject("EnergyGun");
    loadout.laserSniperWeapon = gunObject("LaserSniper");
    loadout.voidGunWeapon = gunObject("VoidGun");

    rig.driver = rig.object->addComponent<kit::CharacterDriver>();
    rig.driver->isPlayer = true;
    // Copies from the loadout's fields, so those have to be assigned first. Slot 0 is the pistol
    // without a holder, slot 1 the rifle with its holder, and slot 2 is left empty for a rented
    // weapon.
    rig.driver->weapons = {kit::WeaponSlot{loadout.defaultPistol, nullptr},
                           kit::WeaponSlot{loadout.defaultRifle, loadout.defaultRifleHolder},
                           kit::WeaponSlot{}};
    // Links the loadout to the driver whose slots it changes. This waits until the driver exists.
    loadout.motor = rig.driver;
    game::Locator::Add(&*rig.driver, false);
    return rig;
  }

  // Returns the same object it hides, so the call can wrap make inside an assignment.
  static Ref<GameObject> hidden(Ref<GameObject> object) {
    object->setActive(false);
    return object;
  }

  // Extra objects each scene's factory builds, by scene name.
  std::map<std::string, std::function<void()>> content;

 private:
  // Builds the HUD under the root with its widgets, bars and sprites. makeInterface calls it once,
  // and the HUD comes back hidden until a test or a level load shows it.
  HudRig makeHud(GameObject* root) {
    HudRig rig;
    rig.object = make("HUD", root);
    rig.refs = rig.object->addComponent<game::GameplayReferences>();
    game::GameplayReferences& hud = *rig.refs;
    GameObject* parent = &*rig.object;

    rig.health = hud.healthBar = make("HealthBar", parent)->addComponent<kit::HealthGauge>();
    rig.extraHealthFill = rig.health->extraHealthFill = make("ExtraHealth", parent);
    rig.pistolCounter = hud.pistolAmmo =
        make("PistolAmmo", parent)->addComponent<kit::AmmoCounter>();
    rig.rifleCounter = hud.rifleAmmo = make("RifleAmmo", parent)->addComponent<kit::AmmoCounter>();
    // Points this counter at the rifle's slot in makePlayer; the pistol counter keeps its default
    // index.
    rig.rifleCounter->slotIndex = 1;
    rig.moveStick = hud.mobileController =
        make("MoveStick", parent)->addComponent<kit::MoveStick>();
    rig.aimStick = hud.touchAiming = make("AimStick", parent)->addComponent<kit::AimStick>();
    // Makes a bar with an icon on a child object. The starting sprite is named after the bar, for
    // example "PistolBar" gives "PistolBarSceneIcon", so a test can tell an untouched icon from a
    // replaced one.
    auto bar = [&](const char* name) {
      Ref<GameObject> object = make(name, parent);
      Ref<kit::AmmoGauge> gauge = object->addComponent<kit::AmmoGauge>();
      gauge->icon = make(std::string(name) + "Icon", &*object)->addComponent<engine::Image>();
      gauge->icon->sprite = MakeSprite(std::string(name) + "SceneIcon");
      return gauge;
    };
    rig.pistolBar = hud.revolverAmmoBar = bar("PistolBar");
    rig.pistolButton = rig.pistolBar->gameObject().addComponent<engine::Button>();
    rig.rifleBar = hud.rifleAmmoBar = bar("RifleBar");
    rig.specialBar = hud.specialWeaponAmmoBar = bar("SpecialBar");
    // Starts hidden, as no special weapon is equipped yet.
    rig.specialBar->gameObject().setActive(false);
    rig.markers = hud.enemyDisplayManager =
        make("EnemyMarkers", parent)->addComponent<kit::EnemyMarkerOverlay>();
    rig.grenades = hud.grenadeBar = make("GrenadeBar", parent)->addComponent<kit::GrenadeGauge>();
    hud.timer = make("Timer", parent)->addComponent<engine::Text>();
    hud.enemiesLeft = make("EnemiesLeft", parent)->addComponent<engine::Text>();
    hud.levelName = make("LevelName", parent)->addComponent<engine::Text>();
    hud.pausePopUp = hidden(make("PausePopUp", parent));

    // Sprites are named after their fields without the "Sprite" ending, so the name read from a
    // bar tells which field was used.
    hud.defaultPistolSprite = MakeSprite("defaultPistol");
    hud.pistolOneSprite = MakeSprite("pistolOne");
    hud.pistolTwoSprite = MakeSprite("pistolTwo");
    hud.defaultRifleSprite = MakeSprite("defaultRifle");
    hud.rifleOneSprite = MakeSprite("rifleOne");
    hud.rifleTwoSprite = MakeSprite("rifleTwo");
    hud.energyGun = MakeSprite("energyGun");
    hud.laserSniper = MakeSprite("laserSniper");
    hud.voidGun = MakeSprite("voidGun");
    // Hidden last, with all widgets attached, so activating the HUD later reveals a complete one.
    hidden(rig.object);
    return rig;
  }
};

// The name of the sprite an image shows, "" when it shows none.
inline std::string SpriteName(const Ref<engine::Image>& image) {
  // An unnamed sprite also gives "", and the image reference itself must be set.
  return image->sprite ? image->sprite->name : std::string();
}

}  // namespace ui_testing
