/*
 * Builds the objects of the menu scene in code: the services that outlive it and the whole
 * interface, from the main menu through the HUD to the pop-ups. BuildServices has to run first,
 * since what follows relies on the locator. BuildInterface registers the sprites, creates three
 * canvases under one root, fills them with panels, many of which start hidden, and wires button
 * taps to component methods. References flow upwards: small widgets go into the reference
 * components of their panel, and those into UIManager on the root, which is added last.
 */
#include "app/content/InterfaceContent.h"

#include <string>

#include "ads/AdType.h"
#include "ads/AdsManager.h"
#include "ads/AnalyticsManager.h"
#include "ads/GoogleMobAds.h"
#include "ads/UIAdManager.h"
#include "callerid/SyncMeController.h"
#include "callerid/SyncMeMenuController.h"
#include "core/Locator.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Text.h"
#include "platform/engine/UiRect.h"
#include "platform/kit/AimStick.h"
#include "platform/kit/AmmoCounter.h"
#include "platform/kit/AmmoGauge.h"
#include "platform/kit/EnemyMarkerOverlay.h"
#include "platform/kit/GrenadeGauge.h"
#include "platform/kit/HealthGauge.h"
#include "platform/kit/MoveStick.h"
#include "ui/GameplayReferences.h"
#include "ui/LevelCompleteReferences.h"
#include "ui/LoadingReferences.h"
#include "ui/RateUsButtons.h"
#include "ui/UIManager.h"
#include "weapons/WeaponRentalPopUpReferences.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Ref;

// An interface object on the "UI" layer covering (x, y, w, h) of its parent.
Ref<GameObject> Panel(engine::Engine& engine, const std::string& name, GameObject* parent, float x,
                      float y, float w, float h, bool shown = true) {
  Ref<GameObject> object = engine.createObject(name, parent);
  object->setLayer(engine::Layers::UI);
  auto rect = object->addComponent<engine::UiRect>();
  rect->position = {x, y};
  rect->size = {w, h};
  // Runs after the rectangle is set, so a hidden panel is already laid out when something shows
  // it.
  object->setActive(shown);
  return object;
}

Ref<engine::Text> Label(engine::Engine& engine, const std::string& name, GameObject* parent,
                        float x, float y, float w, float h, const std::string& text,
                        int size = 28) {
  Ref<GameObject> object = Panel(engine, name, parent, x, y, w, h);
  // Text is left out of the hit test, so that a tap on a button's caption reaches the button.
  object->getComponent<engine::UiRect>()->raycastTarget = false;
  auto label = object->addComponent<engine::Text>();
  label->text = text;
  label->fontSize = size;
  return label;
}

Ref<engine::Button> ButtonWithLabel(engine::Engine& engine, const std::string& name,
                                    GameObject* parent, float x, float y, float w, float h,
                                    const std::string& text) {
  Ref<GameObject> object = Panel(engine, name, parent, x, y, w, h);
  object->addComponent<engine::Image>()->color = {0.15f, 0.2f, 0.3f, 0.9f};
  // Child coordinates start at the parent's corner: 0, 0 with the button's own w and h makes the
  // caption fill it. The name is derived, so PlayButton holds a PlayButtonLabel.
  Label(engine, name + "Label", object.tryGet(), 0, 0, w, h, text, 24);
  return object->addComponent<engine::Button>();
}

// A reward dispatcher of `type` on `button`, whose tap calls `Press`.
template <auto Press>
Ref<AdsManager> RewardButton(const Ref<engine::Button>& button, AdType type) {
  // The dispatcher sits on the button's own object, so the raw pointer bound below belongs to a
  // component that shares that object with the button. Press is a template argument, which lets
  // the same helper serve both ShowAd and RestartLevel.
  Ref<AdsManager> rewards = button->gameObject().addComponent<AdsManager>();
  rewards->adType = type;
  button->onClick.add(engine::Callback<>::bind<Press>(rewards.tryGet()));
  return rewards;
}

std::shared_ptr<const engine::Sprite> SpriteNamed(engine::Engine& engine, const char* name) {
  return engine.assets().sprite(name);
}

Ref<kit::AmmoGauge> AmmoBar(engine::Engine& engine, const std::string& name, GameObject* parent,
                            float x, float y, const char* icon) {
  Ref<GameObject> bar = Panel(engine, name, parent, x, y, 180, 60);
  auto fill = bar->addComponent<engine::Image>();
  fill->type = engine::Image::Type::Filled;
  fill->color = {0.9f, 0.75f, 0.2f, 1.0f};
  Ref<GameObject> iconObject = Panel(engine, name + "Icon", bar.tryGet(), 0, 0, 60, 60);
  auto iconImage = iconObject->addComponent<engine::Image>();
  iconImage->sprite = SpriteNamed(engine, icon);
  auto gauge = bar->addComponent<kit::AmmoGauge>();
  gauge->icon = iconImage;
  return gauge;
}

}  // namespace

// Gives the names passed to SpriteNamed an entry before the first lookup. An icon under a new name
// needs that name added to this list.
void InterfaceContent::RegisterSprites(engine::Engine& engine) {
  static constexpr const char* kSprites[] = {
      "PistolDefault", "PistolTwo", "PistolThree", "RifleDefault", "RifleTwo",
      "RifleThree",    "EnergyGun", "VoidGun",     "LaserSniper",  "RadarBlip",
      "RadarArrow",    "Star",      "Heart",       "AmmoBox",      "Grenade"};
  for (const char* name : kSprites) {
    // The menu scene can be built again in the same run, and sprites registered the first time are
    // kept.
    if (!engine.assets().hasSprite(name))
      engine.assets().addSprite(engine::Sprite{name, 64, 64, ""});
  }
}

void InterfaceContent::BuildServices(engine::Engine& engine) {
  // The locator first: everything created after it registers or looks up.
  Ref<GameObject> services = engine.createObject("Services");
  // Unlike the two controllers further down, these two components are created anew on each build
  // of the scene, without a search for an earlier copy.
  services->addComponent<Locator>();
  services->addComponent<AnalyticsManager>();
  // The ads-off controller of the caller-ID partnership, for the whole run.
  // It has no guard against a second copy, so a later load of this scene
  // (back from the level select) must not make one.
  if (!engine.findObjectOfType<SyncMeController>(true)) {
    engine.createObject("CallerId")->addComponent<SyncMeController>();
  }
  // The ads client, likewise made once per run: it keeps a rewarded ad
  // loaded from its first frame on and starts the EU detection.
  if (!engine.findObjectOfType<GoogleMobAds>(true)) {
    engine.createObject("Ads")->addComponent<GoogleMobAds>();
  }
}

// Everything hangs below the one Interface object. Screens are made from the outside in, since a
// child needs its parent's pointer, and parts that other code has to reach are stored in reference
// components along the way.
void InterfaceContent::BuildInterface(engine::Engine& engine) {
  RegisterSprites(engine);
  Ref<GameObject> root = engine.createObject("Interface");
  GameObject* top = root.tryGet();

  // Makes a full-screen layer under the root. It takes no hits itself, as it would otherwise lie
  // across the whole screen and could catch taps meant for another layer.
  auto canvas = [&](const char* name, int order) {
    Ref<GameObject> object = Panel(engine, name, top, 0, 0, kScreenWidth, kScreenHeight);
    object->getComponent<engine::UiRect>()->raycastTarget = false;
    auto c = object->addComponent<engine::Canvas>();
    c->sortingOrder = order;
    return c;
  };
  // Only the gameplay layer gets a raised order, 90; the ad and back-button layers both start at
  // 0.
  Ref<engine::Canvas> gameplayCanvas = canvas("GameplayCanvas", 90);
  Ref<engine::Canvas> adsCanvas = canvas("AdsCanvas", 0);
  Ref<engine::Canvas> backCanvas = canvas("BackButtonCanvas", 0);
  GameObject* gameplayLayer = &gameplayCanvas->gameObject();
  GameObject* adsLayer = &adsCanvas->gameObject();

  // Menu panels.
  Ref<GameObject> mainMenu =
      Panel(engine, "MainMenu", gameplayLayer, 0, 0, kScreenWidth, kScreenHeight, false);
  Label(engine, "Title", mainMenu.tryGet(), 340, 120, 600, 100, "STAGE STRIKE", 64);
  Ref<engine::Button> play =
      ButtonWithLabel(engine, "PlayButton", mainMenu.tryGet(), 540, 330, 200, 70, "Play");
  // The caller-ID offer: rewards without ads once the partner service is on.
  Ref<engine::Button> callerIdOffer =
      ButtonWithLabel(engine, "CallerIdOfferButton", mainMenu.tryGet(), 440, 430, 400, 70,
                      "No ads: turn on caller ID");
  // The controller lives on the menu panel and holds the offer button by reference, while the
  // button calls back into the controller: each needs the other, so both exist before they are
  // linked.
  auto callerIdMenu = mainMenu->addComponent<SyncMeMenuController>();
  callerIdMenu->_menuButton = engine::Ref<GameObject>(&callerIdOffer->gameObject());
  callerIdOffer->onClick.add(
      engine::Callback<>::bind<&SyncMeMenuController::StartSyncMeMenu>(callerIdMenu.tryGet()));
  Ref<GameObject> settings = Panel(engine, "Settings", gameplayLayer, 1180, 20, 80, 80, false);
  settings->addComponent<engine::Button>();
  // Shares its rectangle with Settings; shown together, the two would lie on top of each other.
  // Both start hidden.
  Ref<GameObject> settingsReverse =
      Panel(engine, "SettingsReverse", gameplayLayer, 1180, 20, 80, 80, false);

  // Loading panel with its bar.
  Ref<GameObject> loading =
      Panel(engine, "Loading", gameplayLayer, 0, 0, kScreenWidth, kScreenHeight, false);
  loading->addComponent<engine::Image>()->color = {0.0f, 0.0f, 0.0f, 1.0f};
  Label(engine, "LoadingText", loading.tryGet(), 440, 300, 400, 60, "Loading...", 36);
  Ref<GameObject> bar = Panel(engine, "LoadingBar", loading.tryGet(), 340, 400, 600, 24);
  auto fill = bar->addComponent<engine::Image>();
  fill->type = engine::Image::Type::Filled;
  fill->setFillAmount(0.0f);
  loading->addComponent<LoadingReferences>()->fillBar = fill;

  // The in-level HUD.
  Ref<GameObject> hud =
      Panel(engine, "HUD", gameplayLayer, 0, 0, kScreenWidth, kScreenHeight, false);
  // The HUD spans the screen, so its own rectangle must not take hits; the sticks and bars inside
  // it are separate objects with their own.
  hud->getComponent<engine::UiRect>()->raycastTarget = false;
  GameObject* hudObject = hud.tryGet();
  Ref<GameObject> health = Panel(engine, "HealthBar", hudObject, 20, 20, 300, 30);
  auto healthFill = health->addComponent<engine::Image>();
  healthFill->type = engine::Image::Type::Filled;
  healthFill->color = {0.8f, 0.15f, 0.15f, 1.0f};
  // Placed at y 32 under a bar 30 high, which leaves a gap of 2 above a strip 8 high.
  Ref<GameObject> extraHealth = Panel(engine, "ExtraHealthFill", health.tryGet(), 0, 32, 300, 8);
  extraHealth->addComponent<engine::Image>()->color = {0.2f, 0.9f, 0.3f, 1.0f};
  auto healthGauge = health->addComponent<kit::HealthGauge>();
  healthGauge->extraHealthFill = extraHealth;

  auto counter = [&](const char* name, float x, int slot) {
    Ref<engine::Text> text = Label(engine, name, hudObject, x, 660, 120, 40, "", 24);
    auto c = text->gameObject().addComponent<kit::AmmoCounter>();
    c->slotIndex = slot;
    return c;
  };
  Ref<kit::AmmoCounter> pistolAmmo = counter("PistolAmmo", 1000, 0);
  Ref<kit::AmmoCounter> rifleAmmo = counter("RifleAmmo", 1140, 1);
  Ref<kit::AmmoGauge> pistolBar =
      AmmoBar(engine, "PistolBar", hudObject, 1080, 440, "PistolDefault");
  pistolBar->gameObject().addComponent<engine::Button>();
  Ref<kit::AmmoGauge> rifleBar = AmmoBar(engine, "RifleBar", hudObject, 1080, 510, "RifleDefault");
  rifleBar->gameObject().addComponent<engine::Button>();
  Ref<kit::AmmoGauge> specialBar = AmmoBar(engine, "SpecialBar", hudObject, 1080, 580, "EnergyGun");
  // AmmoBar builds its bar shown and has no parameter to change that, so this one is hidden
  // afterwards; its icon goes with it as a child.
  specialBar->gameObject().setActive(false);

  Ref<GameObject> moveStick = Panel(engine, "MoveStick", hudObject, 40, 460, 220, 220);
  Ref<GameObject> aimStick = Panel(engine, "AimStick", hudObject, 820, 460, 220, 220);
  Ref<GameObject> markers =
      Panel(engine, "EnemyMarkers", hudObject, 0, 0, kScreenWidth, kScreenHeight);
  // Spans the whole HUD and is created after the sticks, so with hit testing on it could take the
  // taps meant for them.
  markers->getComponent<engine::UiRect>()->raycastTarget = false;
  Ref<GameObject> grenades = Panel(engine, "GrenadeBar", hudObject, 1080, 370, 180, 60);
  grenades->addComponent<engine::Image>()->sprite = SpriteNamed(engine, "Grenade");

  // Gathers the HUD's parts in one component, so that UIManager needs to be given only this one. A
  // part added to it must be built before its line here, or in that line, as the components of the
  // sticks are.
  auto gameplay = hud->addComponent<GameplayReferences>();
  gameplay->healthBar = healthGauge;
  gameplay->pistolAmmo = pistolAmmo;
  gameplay->rifleAmmo = rifleAmmo;
  gameplay->mobileController = moveStick->addComponent<kit::MoveStick>();
  gameplay->touchAiming = aimStick->addComponent<kit::AimStick>();
  gameplay->revolverAmmoBar = pistolBar;
  gameplay->rifleAmmoBar = rifleBar;
  gameplay->specialWeaponAmmoBar = specialBar;
  gameplay->enemyDisplayManager = markers->addComponent<kit::EnemyMarkerOverlay>();
  gameplay->grenadeBar = grenades->addComponent<kit::GrenadeGauge>();
  gameplay->SetTimer(Label(engine, "Timer", hudObject, 590, 20, 100, 40, "0:00", 32));
  gameplay->SetEnemiesLeft(Label(engine, "EnemiesLeft", hudObject, 700, 20, 100, 40, "0", 32));
  gameplay->SetLevelName(Label(engine, "LevelName", hudObject, 380, 20, 200, 40, "", 32));
  Ref<GameObject> pausePopUp = Panel(engine, "PausePopUp", hudObject, 390, 160, 500, 400, false);
  Label(engine, "PauseTitle", pausePopUp.tryGet(), 0, 20, 500, 60, "Paused", 40);
  gameplay->pausePopUp = pausePopUp;
  gameplay->defaultPistolSprite = SpriteNamed(engine, "PistolDefault");
  // The fields count from the default and the sprite names from one, so pistolOneSprite takes
  // PistolTwo and pistolTwoSprite takes PistolThree; the rifles follow the same pattern.
  gameplay->pistolOneSprite = SpriteNamed(engine, "PistolTwo");
  gameplay->pistolTwoSprite = SpriteNamed(engine, "PistolThree");
  gameplay->defaultRifleSprite = SpriteNamed(engine, "RifleDefault");
  gameplay->rifleOneSprite = SpriteNamed(engine, "RifleTwo");
  gameplay->rifleTwoSprite = SpriteNamed(engine, "RifleThree");
  gameplay->energyGun = SpriteNamed(engine, "EnergyGun");
  gameplay->voidGun = SpriteNamed(engine, "VoidGun");
  gameplay->laserSniper = SpriteNamed(engine, "LaserSniper");

  // Rate-us and level complete.
  Ref<GameObject> rateUs =
      Panel(engine, "RateUs", &backCanvas->gameObject(), 340, 160, 600, 400, false);
  // The dark card stays behind all three pages, which are children of the same size and position.
  rateUs->addComponent<engine::Image>()->color = {0.05f, 0.08f, 0.12f, 0.95f};
  // Of the three pages only this one starts shown, so opening the panel for the first time lands
  // on the stars.
  Ref<GameObject> review = Panel(engine, "ReviewPage", rateUs.tryGet(), 0, 0, 600, 400);
  Label(engine, "RateUsTitle", review.tryGet(), 0, 20, 600, 60, "Enjoying the game?", 36);
  Ref<GameObject> badReview =
      Panel(engine, "BadReviewPage", rateUs.tryGet(), 0, 0, 600, 400, false);
  Label(engine, "BadReviewText", badReview.tryGet(), 0, 120, 600, 60, "Tell us what to do better",
        30);
  Ref<GameObject> goodReview =
      Panel(engine, "GoodReviewPage", rateUs.tryGet(), 0, 0, 600, 400, false);
  Label(engine, "GoodReviewText", goodReview.tryGet(), 0, 120, 600, 60,
        "Thank you! Opening the store...", 30);
  auto rateButtons = rateUs->addComponent<RateUsButtons>();
  rateButtons->review = review;
  rateButtons->badReview = badReview;
  rateButtons->goodReview = goodReview;
  for (int star = 1; star <= 5; ++star) {
    // Stars are 80 wide and 100 apart: star 1 starts at 60 and star 5 at 460, ending at 540, which
    // leaves the same 60 free on the right of the 600 wide page.
    Ref<engine::Button> button = ButtonWithLabel(
        engine, "RateStar" + std::to_string(star), review.tryGet(),
        60.0f + 100.0f * static_cast<float>(star - 1), 140, 80, 80, std::to_string(star));
    RateUsButtons* target = rateButtons.tryGet();
    // The handler needs a number, so a lambda carries it in place of bind. It copies star, because
    // the loop variable is gone by the time of the tap, and each callback gets its own name, star1
    // to star5.
    button->onClick.add(engine::Callback<>(target, "star" + std::to_string(star),
                                           [target, star] { target->OnStarClicked(star); }));
  }
  // Three buttons of 160 at 40, 220 and 400 leave gaps of 20 and a margin of 40 on both sides.
  // They sit on the review page, so they disappear with it.
  ButtonWithLabel(engine, "RateUsSkip", review.tryGet(), 40, 300, 160, 60, "Later")
      ->onClick.add(engine::Callback<>::bind<&RateUsButtons::Skip>(rateButtons.tryGet()));
  ButtonWithLabel(engine, "RateUsClose", review.tryGet(), 220, 300, 160, 60, "Close")
      ->onClick.add(engine::Callback<>::bind<&RateUsButtons::Close>(rateButtons.tryGet()));
  ButtonWithLabel(engine, "RateUsNever", review.tryGet(), 400, 300, 160, 60, "Never ask")
      ->onClick.add(engine::Callback<>::bind<&RateUsButtons::NeverAskAgain>(rateButtons.tryGet()));

  Ref<GameObject> levelComplete =
      Panel(engine, "LevelComplete", gameplayLayer, 290, 110, 700, 500, false);
  Label(engine, "LevelCompleteTitle", levelComplete.tryGet(), 0, 20, 700, 70, "Level complete", 44);
  auto completeRefs = levelComplete->addComponent<LevelCompleteReferences>();
  for (int i = 0; i < 3; ++i) {
    // Each star starts hidden and has to be switched on through the list in completeRefs. With 120
    // wide stars 150 apart the row runs from 140 to 560, centred in the 700 of the panel.
    Ref<GameObject> star = Panel(engine, "Star" + std::to_string(i + 1), levelComplete.tryGet(),
                                 140.0f + 150.0f * static_cast<float>(i), 130, 120, 120, false);
    star->addComponent<engine::Image>()->sprite = SpriteNamed(engine, "Star");
    completeRefs->stars.push_back(star);
  }

  // The ad pop-ups.
  Ref<GameObject> ads = Panel(engine, "AdPopUps", adsLayer, 0, 0, kScreenWidth, kScreenHeight);
  // Stays shown while the pop-ups inside start hidden; being as wide as the screen, it must not
  // take hits itself.
  ads->getComponent<engine::UiRect>()->raycastTarget = false;
  Ref<GameObject> ammoPopUp = Panel(engine, "AmmoPopUp", ads.tryGet(), 440, 240, 400, 240, false);
  Label(engine, "AmmoPopUpText", ammoPopUp.tryGet(), 0, 20, 400, 60, "Out of ammo", 32);
  Ref<engine::Button> ammoButton = ButtonWithLabel(engine, "AmmoAdButton", ammoPopUp.tryGet(), 80,
                                                   120, 240, 70, "Watch ad: +15 shots");
  RewardButton<&AdsManager::ShowAd>(ammoButton, AdType::Ammo);

  Ref<GameObject> deathPopUp = Panel(engine, "DeathPopUp", ads.tryGet(), 390, 160, 500, 400, false);
  Label(engine, "DeathPopUpText", deathPopUp.tryGet(), 0, 20, 500, 60, "You died", 40);
  Ref<engine::Button> reviveButton = ButtonWithLabel(engine, "ReviveButton", deathPopUp.tryGet(),
                                                     130, 130, 240, 70, "Watch ad: revive");
  RewardButton<&AdsManager::ShowAd>(reviveButton, AdType::Death);
  Ref<engine::Button> restartButton =
      ButtonWithLabel(engine, "RestartButton", deathPopUp.tryGet(), 130, 230, 240, 70, "Restart");
  // Restart carries the same Death type as revive but is bound to RestartLevel in place of ShowAd.
  RewardButton<&AdsManager::RestartLevel>(restartButton, AdType::Death);

  Ref<GameObject> rentalPopUp =
      Panel(engine, "RentalPopUp", ads.tryGet(), 390, 160, 500, 400, false);
  Label(engine, "RentalPopUpText", rentalPopUp.tryGet(), 0, 20, 500, 60, "Rent this weapon?", 36);
  Ref<GameObject> rentalIcon =
      Panel(engine, "RentalIcon", rentalPopUp.tryGet(), 190, 100, 120, 120);
  auto rentalIconImage = rentalIcon->addComponent<engine::Image>();
  Ref<engine::Button> rentButton = ButtonWithLabel(engine, "RentButton", rentalPopUp.tryGet(), 130,
                                                   270, 240, 70, "Watch ad: rent");
  // This dispatcher is kept, unlike the others, because the pop-up's component needs it below.
  Ref<AdsManager> rentAds = RewardButton<&AdsManager::ShowAd>(rentButton, AdType::PickupWeapon);
  auto rental = rentalPopUp->addComponent<WeaponRentalPopUpReferences>();
  rental->weaponIcon = rentalIconImage;
  rental->energyGun = SpriteNamed(engine, "EnergyGun");
  rental->voidGun = SpriteNamed(engine, "VoidGun");
  rental->laserSniper = SpriteNamed(engine, "LaserSniper");
  rental->rentalButtonAdManager = rentAds;

  // Refers to the whole pop-up panels, even though two of the fields are named after buttons;
  // switching one hides the text along with the button.
  auto adManager = ads->addComponent<UIAdManager>();
  adManager->ammoAdButton = ammoPopUp;
  adManager->deathAdButton = deathPopUp;
  adManager->pickupWeaponPopUp = rentalPopUp;

  // The root last, so that every reference it holds is in place when it is created.
  auto ui = root->addComponent<UIManager>();
  ui->mainMenu = mainMenu;
  ui->uiAdManager = adManager;
  ui->settings = settings;
  ui->settingsReverse = settingsReverse;
  ui->gameplay = gameplay;
  ui->rateUs = rateUs;
  ui->levelComplete = levelComplete;
  ui->loading = loading;
  ui->AdsCanvas = adsCanvas;
  ui->GameplayCanvas = gameplayCanvas;
  ui->BackButtonCanvas = backCanvas;
  // Bound at the end because the target, UIManager, did not exist when the play button was made.
  play->onClick.add(engine::Callback<>::bind<&UIManager::PlayButtonLoadScene>(ui.tryGet()));
}

}  // namespace game
