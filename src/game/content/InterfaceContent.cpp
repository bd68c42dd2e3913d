#include "game/content/InterfaceContent.h"

// Sections of this file:
//   helpers             switches and ammunition bars (the rest is ContentKit)
//   assets              sprites and music tracks
//   services            locator, analytics, ads-off controller, ads client
//   menu                main menu, settings button and the settings panel
//   loading             the loading panel and its bar
//   HUD                 the in-level widgets, the pause control and its panel
//   rate-us, complete   the rate-us pages and the level-complete panel
//   back navigation     quit panel, privacy policy panel, back-key manager
//   ad pop-ups          ammunition, death and weapon-rental pop-ups
//   the interface root  wiring of everything above

#include <string>
#include <utility>
#include <vector>

#include "ads/AdType.h"
#include "ads/AdsManager.h"
#include "ads/AnalyticsManager.h"
#include "ads/GoogleMobAds.h"
#include "ads/UIAdManager.h"
#include "callerid/SyncMeController.h"
#include "callerid/SyncMeMenuController.h"
#include "callerid/SyncMeSettings.h"
#include "callerid/SyncMeSettingsController.h"
#include "core/Locator.h"
#include "core/StoredKeys.h"
#include "game/content/ContentKit.h"
#include "game/content/LevelSelectContent.h"
#include "game/content/TutorialContent.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/UiRect.h"
#include "platform/kit/AimStick.h"
#include "platform/kit/AmmoCounter.h"
#include "platform/kit/AmmoGauge.h"
#include "platform/kit/CharacterDriver.h"
#include "platform/kit/EnemyMarkerOverlay.h"
#include "platform/kit/GrenadeGauge.h"
#include "platform/kit/HealthGauge.h"
#include "platform/kit/MoveStick.h"
#include "ui/AudioToggle.h"
#include "ui/AudioToggleType.h"
#include "ui/BackButtonManager.h"
#include "ui/CanvasOrderManager.h"
#include "ui/GameMusic.h"
#include "ui/GameplayReferences.h"
#include "ui/LevelCompleteReferences.h"
#include "ui/LoadingReferences.h"
#include "ui/NextLevelButton.h"
#include "ui/PauseButton.h"
#include "ui/PrivacySettingsButton.h"
#include "ui/RateUsButtons.h"
#include "ui/UIManager.h"
#include "ui/bvcNumber.h"
#include "weapons/WeaponRentalPopUpReferences.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Ref;

// ---- helpers ----

static_assert(InterfaceContent::kLoadingCanvasOrder > TutorialContent::kCanvasOrder &&
                  InterfaceContent::kLoadingCanvasOrder > LevelSelectContent::kCanvasOrder,
              "the loading panel lies above the screens of every scene");

// The canvases' order values for CanvasOrderManager.
constexpr std::int32_t kRaiseBackButtonCanvas = 2;

// The level-complete panel; the rate-us panel, which can open over it, has
// its place and size.
constexpr float kCompleteX = 435;
constexpr float kCompleteY = 165;
constexpr float kCompleteWidth = 1050;
constexpr float kCompleteHeight = 750;

// An on/off switch with its label, showing `on` until the player taps it.
Ref<engine::Toggle> Switch(engine::Engine& engine, const std::string& name, GameObject* parent,
                           float x, float y, float w, float h, const std::string& text, bool on) {
  Ref<GameObject> object =
      ContentKit::Backdrop(engine, name, parent, x, y, w, h, ContentKit::kButton);
  ContentKit::Label(engine, name + "Label", object.tryGet(), 0, 0, w, h, text, 32);
  auto toggle = object->addComponent<engine::Toggle>();
  toggle->setIsOnWithoutNotify(on);
  return toggle;
}

std::shared_ptr<const engine::Sprite> SpriteNamed(engine::Engine& engine, const char* name) {
  return engine.assets().sprite(name);
}

Ref<kit::AmmoGauge> AmmoBar(engine::Engine& engine, const std::string& name, GameObject* parent,
                            float x, float y, const char* icon) {
  Ref<GameObject> bar = ContentKit::Panel(engine, name, parent, x, y, 270, 90);
  auto fill = bar->addComponent<engine::Image>();
  fill->type = engine::Image::Type::Filled;
  fill->color = {0.9f, 0.75f, 0.2f, 1.0f};
  Ref<GameObject> iconObject = ContentKit::Panel(engine, name + "Icon", bar.tryGet(), 0, 0, 90, 90);
  auto iconImage = iconObject->addComponent<engine::Image>();
  iconImage->sprite = SpriteNamed(engine, icon);
  auto gauge = bar->addComponent<kit::AmmoGauge>();
  gauge->icon = iconImage;
  return gauge;
}

constexpr const char* kMenuTracks[] = {"MenuTheme", "MenuThemeNight"};

// What the sections hand to the interface root and to each other.
struct Built {
  Ref<GameObject> mainMenu;
  Ref<engine::Button> play;
  Ref<engine::Button> howToPlay;
  Ref<engine::Button> settingsButton;
  Ref<GameObject> settingsReverse;
  Ref<GameObject> settingsPanel;
  Ref<engine::Button> privacyPolicyButton;
  Ref<GameObject> loading;
  Ref<GameplayReferences> gameplay;
  Ref<PauseButton> pause;
  Ref<engine::Button> pauseToLevelSelect;
  Ref<GameObject> rateUs;
  Ref<GameObject> levelComplete;
  Ref<engine::Button> completeToLevelSelect;
  Ref<GameObject> quitPanel;
  Ref<GameObject> privacyPolicy;
  Ref<UIAdManager> adManager;
  // Kept in the middle across a wider screen, together, whatever their place.
  std::vector<Ref<GameObject>> centredAcross;
};

// ---- menu ----

void BuildMainMenu(engine::Engine& engine, GameObject* layer, Built& built) {
  using C = InterfaceContent;
  Ref<GameObject> mainMenu = ContentKit::Backdrop(engine, "MainMenu", layer, 0, 0, C::kScreenWidth,
                                                  C::kScreenHeight, ContentKit::kBackdrop, false);
  GameObject* menu = mainMenu.tryGet();
  ContentKit::Label(engine, "Title", menu, 510, 180, 900, 150, "STAGE STRIKE", 96);
  built.play = ContentKit::ButtonWithLabel(engine, "PlayButton", menu, 810, 495, 300, 105, "Play");
  built.howToPlay = ContentKit::ButtonWithLabel(engine, "HowToPlayButton", menu, 760, 795, 400, 90,
                                                "How to play", 40);
  // The caller-ID offer: rewards without ads once the partner service is on.
  Ref<engine::Button> callerIdOffer = ContentKit::ButtonWithLabel(
      engine, "CallerIdOfferButton", menu, 660, 645, 600, 105, "No ads: turn on caller ID");
  auto callerIdMenu = mainMenu->addComponent<SyncMeMenuController>();
  callerIdMenu->_menuButton = engine::Ref<GameObject>(&callerIdOffer->gameObject());
  callerIdOffer->onClick.add(
      engine::Callback<>::bind<&SyncMeMenuController::StartSyncMeMenu>(callerIdMenu.tryGet()));
  // The app's version name, written on the label's first frame.
  Ref<engine::Text> version =
      ContentKit::Label(engine, "VersionLabel", menu, 1560, 1010, 330, 50, "", 30);
  version->alignment = engine::Text::Alignment::Right;
  version->gameObject().addComponent<bvcNumber>()->textBvc = version;
  built.mainMenu = mainMenu;
}

// The settings button (on the gameplay canvas, shown by the root in the menu)
// and its panel under the main menu, so that a level hides it with the menu.
void BuildSettings(engine::Engine& engine, GameObject* layer, Built& built) {
  Ref<GameObject> settings =
      ContentKit::Panel(engine, "Settings", layer, 1770, 30, 120, 120, false);
  settings->addComponent<engine::Image>()->sprite = SpriteNamed(engine, "Gear");
  built.settingsButton = settings->addComponent<engine::Button>();
  built.settingsReverse =
      ContentKit::Panel(engine, "SettingsReverse", layer, 1770, 30, 120, 120, false);
  built.settingsReverse->addComponent<engine::Image>()->sprite = SpriteNamed(engine, "Gear");

  Ref<GameObject> panel = ContentKit::Backdrop(engine, "SettingsPanel", built.mainMenu.tryGet(),
                                               560, 190, 800, 700, ContentKit::kPanel, false);
  GameObject* p = panel.tryGet();
  ContentKit::Label(engine, "SettingsTitle", p, 0, 20, 800, 90, "Settings", 60);

  // The sound-effects setting is not stored: each run starts with sound on.
  // The music switch shows the stored setting.
  Ref<engine::Toggle> sound = Switch(engine, "SoundToggle", p, 100, 140, 600, 90, "Sound", true);
  sound->gameObject().addComponent<AudioToggle>()->audioToggleType = AudioToggleType::SFX;
  Ref<engine::Toggle> music = Switch(engine, "MusicToggle", p, 100, 250, 600, 90, "Music",
                                     StoredKeys::BackgroundMusic.Read() != 0);
  music->gameObject().addComponent<AudioToggle>()->audioToggleType = AudioToggleType::Music;

  Ref<engine::Button> privacySettings = ContentKit::ButtonWithLabel(
      engine, "PrivacySettingsButton", p, 100, 360, 600, 90, "Privacy settings");
  auto privacy = privacySettings->gameObject().addComponent<PrivacySettingsButton>();
  privacySettings->onClick.add(
      engine::Callback<>::bind<&PrivacySettingsButton::ShowPrivacySettingsPopup>(privacy.tryGet()));
  built.privacyPolicyButton = ContentKit::ButtonWithLabel(engine, "PrivacyPolicyButton", p, 100,
                                                          470, 600, 90, "Privacy policy");

  // The caller-ID service: the button that matches the setup state (a tap
  // turns the service the other way) and whether its SDK is running.
  Ref<GameObject> callerId = ContentKit::Panel(engine, "CallerIdSettings", p, 100, 580, 600, 90);
  callerId->getComponent<engine::UiRect>()->raycastTarget = false;
  Ref<engine::Button> on = ContentKit::ButtonWithLabel(
      engine, "CallerIdOnButton", callerId.tryGet(), 0, 0, 440, 90, "Caller ID: on");
  Ref<engine::Button> off = ContentKit::ButtonWithLabel(
      engine, "CallerIdOffButton", callerId.tryGet(), 0, 0, 440, 90, "Caller ID: off");
  auto controller = callerId->addComponent<SyncMeSettingsController>();
  controller->_onButton = Ref<GameObject>(&on->gameObject());
  controller->_offButton = Ref<GameObject>(&off->gameObject());
  on->onClick.add(
      engine::Callback<>::bind<&SyncMeSettingsController::StopSyncMeMenu>(controller.tryGet()));
  off->onClick.add(
      engine::Callback<>::bind<&SyncMeSettingsController::StartSyncMeMenu>(controller.tryGet()));
  Ref<engine::Text> sdkOn =
      ContentKit::Label(engine, "CallerIdSdkOn", callerId.tryGet(), 460, 0, 140, 90, "SDK on", 30);
  sdkOn->color = {0.3f, 0.9f, 0.4f, 1.0f};
  Ref<engine::Text> sdkOff = ContentKit::Label(engine, "CallerIdSdkOff", callerId.tryGet(), 460, 0,
                                               140, 90, "SDK off", 30);
  sdkOff->color = {0.6f, 0.6f, 0.6f, 1.0f};
  auto indicator = callerId->addComponent<SyncMeSettings>();
  indicator->_settingsOn = Ref<GameObject>(&sdkOn->gameObject());
  indicator->_settingsOff = Ref<GameObject>(&sdkOff->gameObject());

  // Each tap of the settings button opens or closes the panel; the back-key
  // manager's own handler, added with it, follows the same taps.
  built.settingsButton->onClick.add(ContentKit::On(
      panel, "toggleSettings", [](GameObject& shown) { shown.setActive(!shown.activeSelf()); }));
  built.settingsPanel = panel;
}

// ---- loading ----

void BuildLoading(engine::Engine& engine, GameObject* layer, Built& built) {
  using C = InterfaceContent;
  Ref<GameObject> loading = ContentKit::Backdrop(engine, "Loading", layer, 0, 0, C::kScreenWidth,
                                                 C::kScreenHeight, {0.0f, 0.0f, 0.0f, 1.0f}, false);
  // Drawn and hit-tested above everything else, the HUD and the panels that
  // open over a level included: the whole screen is the panel's.
  auto canvas = loading->addComponent<engine::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = C::kLoadingCanvasOrder;
  ContentKit::Label(engine, "LoadingText", loading.tryGet(), 660, 450, 600, 90, "Loading...", 54);
  Ref<GameObject> bar =
      ContentKit::Panel(engine, "LoadingBar", loading.tryGet(), 510, 600, 900, 36);
  auto fill = bar->addComponent<engine::Image>();
  fill->type = engine::Image::Type::Filled;
  fill->setFillAmount(0.0f);
  loading->addComponent<LoadingReferences>()->fillBar = fill;
  built.loading = loading;
}

// ---- HUD ----

// The health bar in the top left corner, with the extra health's strip.
Ref<kit::HealthGauge> BuildHealthBar(engine::Engine& engine, GameObject* hud) {
  Ref<GameObject> health = ContentKit::Panel(engine, "HealthBar", hud, 30, 30, 450, 45);
  auto healthFill = health->addComponent<engine::Image>();
  healthFill->type = engine::Image::Type::Filled;
  healthFill->color = {0.8f, 0.15f, 0.15f, 1.0f};
  Ref<GameObject> extraHealth =
      ContentKit::Panel(engine, "ExtraHealthFill", health.tryGet(), 0, 48, 450, 12);
  extraHealth->addComponent<engine::Image>()->color = {0.2f, 0.9f, 0.3f, 1.0f};
  auto healthGauge = health->addComponent<kit::HealthGauge>();
  healthGauge->extraHealthFill = extraHealth;
  return healthGauge;
}

// The weapon slots along the bottom edge.
struct WeaponSlots {
  Ref<GameObject> grenades;
  Ref<kit::AmmoGauge> pistolBar, rifleBar, specialBar;
  Ref<kit::AmmoCounter> pistolAmmo, rifleAmmo;
};

// The weapon slots along the bottom edge, between the sticks and clear of
// the panels and pop-ups that open over a stage: the grenades, then the
// pistol, the rifle and a rented weapon, each gun's ammunition written under
// its slot.
WeaponSlots BuildWeaponSlots(engine::Engine& engine, GameObject* hud, Built& built) {
  constexpr float kSlotY = 920;
  constexpr float kSlotStep = 290;
  const auto slotX = [](int slot) { return 390.0f + kSlotStep * static_cast<float>(slot); };
  auto counter = [&](const char* name, int slot, int gun) {
    Ref<engine::Text> caption = ContentKit::Label(engine, std::string(name) + "Label", hud,
                                                  slotX(slot), kSlotY + 94, 120, 44, "Ammo", 26);
    caption->alignment = engine::Text::Alignment::Left;
    caption->color = {0.75f, 0.78f, 0.85f, 1.0f};
    Ref<engine::Text> text =
        ContentKit::Label(engine, name, hud, slotX(slot) + 120, kSlotY + 94, 150, 44, "", 34);
    text->alignment = engine::Text::Alignment::Right;
    auto c = text->gameObject().addComponent<kit::AmmoCounter>();
    c->slotIndex = gun;
    return c;
  };
  WeaponSlots slots;
  slots.grenades = ContentKit::Panel(engine, "GrenadeBar", hud, slotX(0), kSlotY, 270, 90);
  slots.grenades->addComponent<engine::Image>()->sprite = SpriteNamed(engine, "Grenade");
  slots.pistolBar = AmmoBar(engine, "PistolBar", hud, slotX(1), kSlotY, "PistolDefault");
  slots.pistolBar->gameObject().addComponent<engine::Button>();
  slots.pistolAmmo = counter("PistolAmmo", 1, 0);
  slots.rifleBar = AmmoBar(engine, "RifleBar", hud, slotX(2), kSlotY, "RifleDefault");
  slots.rifleBar->gameObject().addComponent<engine::Button>();
  slots.rifleAmmo = counter("RifleAmmo", 2, 1);
  slots.specialBar = AmmoBar(engine, "SpecialBar", hud, slotX(3), kSlotY, "EnergyGun");
  slots.specialBar->gameObject().addComponent<engine::Button>();
  slots.specialBar->gameObject().setActive(false);
  for (const char* slotPart : {"GrenadeBar", "PistolBar", "PistolAmmoLabel", "PistolAmmo",
                               "RifleBar", "RifleAmmoLabel", "RifleAmmo", "SpecialBar"}) {
    built.centredAcross.push_back(hud->findChild(slotPart));
  }
  return slots;
}

// A touch player switches guns with the bars: each asks the player's driver
// for its weapon number (pistol 1, rifle 2, the rented special weapon 3), as
// the weapon keys do.
void SelectWeaponsByTheBars(const WeaponSlots& slots, const Ref<GameplayReferences>& gameplay) {
  auto selects = [&](const Ref<kit::AmmoGauge>& bar, const char* tag, int weaponNumber) {
    bar->getComponent<engine::Button>()->onClick.add(
        ContentKit::On(gameplay, tag, [weaponNumber](GameplayReferences&) {
          Locator::Get<kit::CharacterDriver>()->selectWeapon(weaponNumber);
        }));
  };
  selects(slots.pistolBar, "selectPistol", 1);
  selects(slots.rifleBar, "selectRifle", 2);
  selects(slots.specialBar, "selectSpecial", 3);
}

// The top bar: the stage's name, the time, and the enemies still alive.
void BuildTopBar(engine::Engine& engine, GameObject* hud, GameplayReferences& gameplay,
                 Built& built) {
  gameplay.SetLevelName(ContentKit::Label(engine, "LevelName", hud, 560, 30, 300, 60, "", 48));
  gameplay.SetTimer(ContentKit::Label(engine, "Timer", hud, 880, 30, 160, 60, "0:00", 48));
  Ref<engine::Text> enemiesCaption =
      ContentKit::Label(engine, "EnemiesLeftLabel", hud, 1060, 30, 170, 60, "Enemies", 32);
  enemiesCaption->alignment = engine::Text::Alignment::Right;
  enemiesCaption->color = {0.75f, 0.78f, 0.85f, 1.0f};
  Ref<engine::Text> enemiesLeft =
      ContentKit::Label(engine, "EnemiesLeft", hud, 1245, 30, 100, 60, "0", 48);
  enemiesLeft->alignment = engine::Text::Alignment::Left;
  gameplay.SetEnemiesLeft(enemiesLeft);
  for (const char* barPart : {"LevelName", "Timer", "EnemiesLeftLabel", "EnemiesLeft"}) {
    built.centredAcross.push_back(hud->findChild(barPart));
  }
}

// The pictures of the guns' bars, one for each pistol, rifle and rented weapon.
void SetWeaponSprites(engine::Engine& engine, GameplayReferences& gameplay) {
  gameplay.defaultPistolSprite = SpriteNamed(engine, "PistolDefault");
  gameplay.pistolOneSprite = SpriteNamed(engine, "PistolTwo");
  gameplay.pistolTwoSprite = SpriteNamed(engine, "PistolThree");
  gameplay.defaultRifleSprite = SpriteNamed(engine, "RifleDefault");
  gameplay.rifleOneSprite = SpriteNamed(engine, "RifleTwo");
  gameplay.rifleTwoSprite = SpriteNamed(engine, "RifleThree");
  gameplay.energyGun = SpriteNamed(engine, "EnergyGun");
  gameplay.voidGun = SpriteNamed(engine, "VoidGun");
  gameplay.laserSniper = SpriteNamed(engine, "LaserSniper");
}

// The pause control and its panel. The control's component also answers
// the back key, only while the HUD (and so a level) is shown.
void BuildPause(engine::Engine& engine, GameObject* hud, GameplayReferences& gameplay,
                Built& built) {
  Ref<GameObject> pausePopUp = ContentKit::Backdrop(engine, "PausePopUp", hud, 585, 240, 750, 600,
                                                    ContentKit::kPanel, false);
  ContentKit::Label(engine, "PauseTitle", pausePopUp.tryGet(), 0, 30, 750, 90, "Paused", 60);
  gameplay.pausePopUp = pausePopUp;
  Ref<engine::Button> pauseButton =
      ContentKit::ButtonWithLabel(engine, "PauseButton", hud, 1770, 30, 120, 120, "II");
  auto pause = pauseButton->gameObject().addComponent<PauseButton>();
  pause->pausePanel = pausePopUp;
  pauseButton->onClick.add(engine::Callback<>::bind<&PauseButton::Pause>(pause.tryGet()));
  Ref<engine::Button> resume = ContentKit::ButtonWithLabel(
      engine, "ResumeButton", pausePopUp.tryGet(), 195, 210, 360, 105, "Resume");
  resume->onClick.add(engine::Callback<>::bind<&PauseButton::Unpause>(pause.tryGet()));
  // Leaving for the level select resumes first: the panel must not stay open
  // for the next level, and the load waits for game time to pass.
  built.pauseToLevelSelect = ContentKit::ButtonWithLabel(
      engine, "LevelSelectButton", pausePopUp.tryGet(), 195, 360, 360, 105, "Stage select");
  built.pauseToLevelSelect->onClick.add(
      engine::Callback<>::bind<&PauseButton::Unpause>(pause.tryGet()));
  built.pause = pause;
}

void BuildHud(engine::Engine& engine, GameObject* layer, Built& built) {
  using C = InterfaceContent;
  Ref<GameObject> hud =
      ContentKit::Panel(engine, "HUD", layer, 0, 0, C::kScreenWidth, C::kScreenHeight, false);
  hud->getComponent<engine::UiRect>()->raycastTarget = false;
  GameObject* hudObject = hud.tryGet();
  Ref<kit::HealthGauge> healthGauge = BuildHealthBar(engine, hudObject);
  const WeaponSlots slots = BuildWeaponSlots(engine, hudObject, built);

  // The sticks in the bottom corners, under the thumbs; the client draws
  // them faint, so what lies under them in the stage stays in sight.
  Ref<GameObject> moveStick = ContentKit::Panel(engine, "MoveStick", hudObject, 40, 740, 320, 320);
  Ref<GameObject> aimStick = ContentKit::Panel(engine, "AimStick", hudObject, 1560, 740, 320, 320);
  Ref<GameObject> markers =
      ContentKit::Panel(engine, "EnemyMarkers", hudObject, 0, 0, C::kScreenWidth, C::kScreenHeight);
  markers->getComponent<engine::UiRect>()->raycastTarget = false;

  auto gameplay = hud->addComponent<GameplayReferences>();
  gameplay->healthBar = healthGauge;
  gameplay->pistolAmmo = slots.pistolAmmo;
  gameplay->rifleAmmo = slots.rifleAmmo;
  gameplay->mobileController = moveStick->addComponent<kit::MoveStick>();
  gameplay->touchAiming = aimStick->addComponent<kit::AimStick>();
  gameplay->revolverAmmoBar = slots.pistolBar;
  gameplay->rifleAmmoBar = slots.rifleBar;
  SelectWeaponsByTheBars(slots, gameplay);
  gameplay->specialWeaponAmmoBar = slots.specialBar;
  gameplay->enemyDisplayManager = markers->addComponent<kit::EnemyMarkerOverlay>();
  gameplay->grenadeBar = slots.grenades->addComponent<kit::GrenadeGauge>();
  BuildTopBar(engine, hudObject, *gameplay, built);
  SetWeaponSprites(engine, *gameplay);
  BuildPause(engine, hudObject, *gameplay, built);
  built.gameplay = gameplay;
}

// ---- rate-us, complete ----

void BuildRateUs(engine::Engine& engine, GameObject* layer, Built& built) {
  Ref<GameObject> rateUs =
      ContentKit::Backdrop(engine, "RateUs", layer, kCompleteX, kCompleteY, kCompleteWidth,
                           kCompleteHeight, ContentKit::kPanel, false);
  // Above the level-complete panel while it is shown, and as large: it covers
  // it whole.
  rateUs->addComponent<CanvasOrderManager>()->canvasT = kRaiseBackButtonCanvas;
  Ref<GameObject> review = ContentKit::Panel(engine, "ReviewPage", rateUs.tryGet(), 0, 0,
                                             kCompleteWidth, kCompleteHeight);
  ContentKit::Label(engine, "RateUsTitle", review.tryGet(), 0, 60, kCompleteWidth, 90,
                    "Enjoying the game?", 54);
  Ref<GameObject> badReview = ContentKit::Panel(engine, "BadReviewPage", rateUs.tryGet(), 0, 0,
                                                kCompleteWidth, kCompleteHeight, false);
  ContentKit::Label(engine, "BadReviewText", badReview.tryGet(), 0, 240, kCompleteWidth, 90,
                    "Tell us what to do better", 45);
  Ref<GameObject> goodReview = ContentKit::Panel(engine, "GoodReviewPage", rateUs.tryGet(), 0, 0,
                                                 kCompleteWidth, kCompleteHeight, false);
  ContentKit::Label(engine, "GoodReviewText", goodReview.tryGet(), 0, 240, kCompleteWidth, 90,
                    "Thank you! Opening the store...", 45);
  auto rateButtons = rateUs->addComponent<RateUsButtons>();
  rateButtons->review = review;
  rateButtons->badReview = badReview;
  rateButtons->goodReview = goodReview;
  for (int star = 1; star <= 5; ++star) {
    Ref<engine::Button> button = ContentKit::ButtonWithLabel(
        engine, "RateStar" + std::to_string(star), review.tryGet(),
        165.0f + 150.0f * static_cast<float>(star - 1), 250, 120, 120, std::to_string(star));
    button->onClick.add(ContentKit::On(rateButtons, "star" + std::to_string(star),
                                       [star](RateUsButtons& rate) { rate.OnStarClicked(star); }));
  }
  ContentKit::ButtonWithLabel(engine, "RateUsSkip", review.tryGet(), 105, 560, 260, 90, "Later")
      ->onClick.add(engine::Callback<>::bind<&RateUsButtons::Skip>(rateButtons.tryGet()));
  ContentKit::ButtonWithLabel(engine, "RateUsClose", review.tryGet(), 395, 560, 260, 90, "Close")
      ->onClick.add(engine::Callback<>::bind<&RateUsButtons::Close>(rateButtons.tryGet()));
  // The panel opens again on the page of the last rating, so each of those
  // pages has its own way out.
  for (const auto& [page, prefix] :
       {std::pair{badReview, "BadReview"}, std::pair{goodReview, "GoodReview"}}) {
    ContentKit::ButtonWithLabel(engine, std::string(prefix) + "Skip", page.tryGet(), 240, 560, 260,
                                90, "Later")
        ->onClick.add(engine::Callback<>::bind<&RateUsButtons::Skip>(rateButtons.tryGet()));
    ContentKit::ButtonWithLabel(engine, std::string(prefix) + "Close", page.tryGet(), 550, 560, 260,
                                90, "Close")
        ->onClick.add(engine::Callback<>::bind<&RateUsButtons::Close>(rateButtons.tryGet()));
  }
  ContentKit::ButtonWithLabel(engine, "RateUsNever", review.tryGet(), 685, 560, 260, 90,
                              "Never ask")
      ->onClick.add(engine::Callback<>::bind<&RateUsButtons::NeverAskAgain>(rateButtons.tryGet()));
  built.rateUs = rateUs;
}

void BuildLevelComplete(engine::Engine& engine, GameObject* layer, Built& built) {
  Ref<GameObject> levelComplete =
      ContentKit::Backdrop(engine, "LevelComplete", layer, kCompleteX, kCompleteY, kCompleteWidth,
                           kCompleteHeight, ContentKit::kPanel, false);
  GameObject* panel = levelComplete.tryGet();
  ContentKit::Label(engine, "LevelCompleteTitle", panel, 0, 30, kCompleteWidth, 105,
                    "Stage complete", 66);
  auto completeRefs = levelComplete->addComponent<LevelCompleteReferences>();
  for (int i = 0; i < 3; ++i) {
    Ref<GameObject> star =
        ContentKit::Panel(engine, "Star" + std::to_string(i + 1), panel,
                          210.0f + 225.0f * static_cast<float>(i), 195, 180, 180, false);
    star->addComponent<engine::Image>()->sprite = SpriteNamed(engine, "Star");
    completeRefs->stars.push_back(star);
  }
  // Shown by its component, each time the panel opens, only when a scene
  // follows the active one in the build.
  Ref<engine::Button> next = ContentKit::ButtonWithLabel(engine, "NextLevelButton", panel, 270, 450,
                                                         510, 105, "Next stage");
  auto nextLevel = levelComplete->addComponent<NextLevelButton>();
  nextLevel->nextLevelButton = Ref<GameObject>(&next->gameObject());
  next->onClick.add(engine::Callback<>::bind<&NextLevelButton::LoadNextLevel>(nextLevel.tryGet()));
  built.completeToLevelSelect = ContentKit::ButtonWithLabel(engine, "LevelSelectButton", panel, 270,
                                                            585, 510, 105, "Stage select");
  built.levelComplete = levelComplete;
}

// ---- back navigation ----

void BuildBackPanels(engine::Engine& engine, GameObject* layer, Built& built) {
  // Opened by the back key in the menu when nothing else is open.
  // As large as the settings panel: it covers the menu's buttons whole.
  Ref<GameObject> quit = ContentKit::Backdrop(engine, "QuitPanel", layer, 560, 190, 800, 700,
                                              ContentKit::kPanel, false);
  quit->addComponent<CanvasOrderManager>()->canvasT = kRaiseBackButtonCanvas;
  ContentKit::Label(engine, "QuitTitle", quit.tryGet(), 0, 170, 800, 100, "Quit the game?", 60);
  built.quitPanel = quit;

  Ref<GameObject> policy = ContentKit::Backdrop(engine, "PrivacyPolicy", layer, 360, 140, 1200, 800,
                                                ContentKit::kPanel, false);
  policy->addComponent<CanvasOrderManager>()->canvasT = kRaiseBackButtonCanvas;
  ContentKit::Label(engine, "PrivacyPolicyTitle", policy.tryGet(), 0, 30, 1200, 90,
                    "Privacy policy", 60);
  Ref<engine::Text> body = ContentKit::Label(
      engine, "PrivacyPolicyText", policy.tryGet(), 60, 150, 1080, 450,
      "Stage Strike stores your progress and settings on this device only.\n"
      "Rewarded ads are served by our ads partner, who may use an advertising identifier; "
      "you can change your consent at any time under Privacy settings.\n"
      "The optional caller-ID service is offered by our partner and can be turned off in the "
      "settings.",
      33);
  body->alignment = engine::Text::Alignment::Left;
  ContentKit::ButtonWithLabel(engine, "PrivacyPolicyClose", policy.tryGet(), 420, 660, 360, 105,
                              "Close")
      ->onClick.add(ContentKit::Hide(policy));
  built.privacyPolicyButton->onClick.add(ContentKit::Show(policy));
  built.privacyPolicy = policy;
}

// The back-key manager on a root of its own, which it keeps across loads;
// a later load of the menu makes a copy that removes itself.
void BuildBackButtonManager(engine::Engine& engine, const Built& built) {
  Ref<GameObject> holder = engine.createObject("BackButton");
  auto back = holder->addComponent<BackButtonManager>();
  back->BackButtonPanel = built.quitPanel;
  back->rateUsPanel = built.rateUs;
  back->privacyPolicyPanel = built.privacyPolicy;
  back->settingsButton = built.settingsButton;
  built.settingsButton->onClick.add(
      engine::Callback<>::bind<&BackButtonManager::SettingEnabled>(back.tryGet()));
  GameObject* quit = built.quitPanel.tryGet();
  ContentKit::ButtonWithLabel(engine, "ExitButton", quit, 100, 400, 260, 105, "Yes")
      ->onClick.add(engine::Callback<>::bind<&BackButtonManager::ExitGame>(back.tryGet()));
  ContentKit::ButtonWithLabel(engine, "ContinueButton", quit, 440, 400, 260, 105, "No")
      ->onClick.add(engine::Callback<>::bind<&BackButtonManager::ContinuePlaying>(back.tryGet()));
}

// ---- ad pop-ups ----

void BuildAdPopUps(engine::Engine& engine, GameObject* layer, Built& built) {
  using C = InterfaceContent;
  Ref<GameObject> ads =
      ContentKit::Panel(engine, "AdPopUps", layer, 0, 0, C::kScreenWidth, C::kScreenHeight);
  ads->getComponent<engine::UiRect>()->raycastTarget = false;
  Ref<GameObject> ammoPopUp = ContentKit::Backdrop(engine, "AmmoPopUp", ads.tryGet(), 660, 360, 600,
                                                   360, ContentKit::kPanel, false);
  ContentKit::Label(engine, "AmmoPopUpText", ammoPopUp.tryGet(), 0, 30, 600, 90, "Out of ammo", 48);
  Ref<engine::Button> ammoButton = ContentKit::ButtonWithLabel(
      engine, "AmmoAdButton", ammoPopUp.tryGet(), 120, 180, 360, 105, "Watch ad: +15 shots");
  ContentKit::RewardButton<&AdsManager::ShowAd>(ammoButton, AdType::Ammo);

  Ref<GameObject> deathPopUp = ContentKit::Backdrop(engine, "DeathPopUp", ads.tryGet(), 585, 240,
                                                    750, 600, ContentKit::kPanel, false);
  ContentKit::Label(engine, "DeathPopUpText", deathPopUp.tryGet(), 0, 30, 750, 90, "You died", 60);
  Ref<engine::Button> reviveButton = ContentKit::ButtonWithLabel(
      engine, "ReviveButton", deathPopUp.tryGet(), 195, 195, 360, 105, "Watch ad: revive");
  ContentKit::RewardButton<&AdsManager::ShowAd>(reviveButton, AdType::Death);
  Ref<engine::Button> restartButton = ContentKit::ButtonWithLabel(
      engine, "RestartButton", deathPopUp.tryGet(), 195, 345, 360, 105, "Restart");
  ContentKit::RewardButton<&AdsManager::RestartLevel>(restartButton, AdType::Death);

  Ref<GameObject> rentalPopUp = ContentKit::Backdrop(engine, "RentalPopUp", ads.tryGet(), 585, 240,
                                                     750, 600, ContentKit::kPanel, false);
  ContentKit::Label(engine, "RentalPopUpText", rentalPopUp.tryGet(), 0, 30, 750, 90,
                    "Rent this weapon?", 54);
  Ref<GameObject> rentalIcon =
      ContentKit::Panel(engine, "RentalIcon", rentalPopUp.tryGet(), 285, 150, 180, 180);
  auto rentalIconImage = rentalIcon->addComponent<engine::Image>();
  Ref<engine::Button> rentButton = ContentKit::ButtonWithLabel(
      engine, "RentButton", rentalPopUp.tryGet(), 195, 405, 360, 105, "Watch ad: rent");
  Ref<AdsManager> rentAds =
      ContentKit::RewardButton<&AdsManager::ShowAd>(rentButton, AdType::PickupWeapon);
  auto rental = rentalPopUp->addComponent<WeaponRentalPopUpReferences>();
  rental->weaponIcon = rentalIconImage;
  rental->energyGun = SpriteNamed(engine, "EnergyGun");
  rental->voidGun = SpriteNamed(engine, "VoidGun");
  rental->laserSniper = SpriteNamed(engine, "LaserSniper");
  rental->rentalButtonAdManager = rentAds;

  auto adManager = ads->addComponent<UIAdManager>();
  adManager->ammoAdButton = ammoPopUp;
  adManager->deathAdButton = deathPopUp;
  adManager->pickupWeaponPopUp = rentalPopUp;
  built.adManager = adManager;
}

}  // namespace

// ---- assets ----

void InterfaceContent::RegisterSprites(engine::Engine& engine) {
  static constexpr const char* kSprites[] = {
      "PistolDefault", "PistolTwo", "PistolThree", "RifleDefault", "RifleTwo",   "RifleThree",
      "EnergyGun",     "VoidGun",   "LaserSniper", "RadarBlip",    "RadarArrow", "Star",
      "Heart",         "AmmoBox",   "Grenade",     "Gear"};
  for (const char* name : kSprites) {
    if (!engine.assets().hasSprite(name))
      engine.assets().addSprite(engine::Sprite{name, 64, 64, ""});
  }
}

void InterfaceContent::RegisterMusic(engine::Engine& engine) {
  // Without files the desktop client plays each as a tone of its own.
  static constexpr float kTones[] = {196.0f, 147.0f};
  for (std::size_t i = 0; i < std::size(kMenuTracks); ++i) {
    if (!engine.assets().hasAudioClip(kMenuTracks[i]))
      engine.assets().addAudioClip(engine::AudioClip{kMenuTracks[i], 60.0f, kTones[i], ""});
  }
}

// ---- services ----

void InterfaceContent::BuildServices(engine::Engine& engine) {
  // The locator first: everything created after it registers or looks up.
  // It is kept across loads with the analytics counters beside it, so a
  // later load of this scene makes none: a second copy would destroy itself
  // only at the end of the frame, after its counters had taken over as the
  // instance the levels report to.
  if (!Locator::Exists()) {
    Ref<GameObject> services = engine.createObject("Services");
    services->addComponent<Locator>();
    services->addComponent<AnalyticsManager>();
  }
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

// ---- the interface root ----

void InterfaceContent::BuildInterface(engine::Engine& engine) {
  RegisterSprites(engine);
  RegisterMusic(engine);
  Ref<GameObject> root = engine.createObject("Interface");
  GameObject* top = root.tryGet();

  auto canvas = [&](const char* name, int order) {
    Ref<GameObject> object =
        ContentKit::Panel(engine, name, top, 0, 0, kScreenWidth, kScreenHeight);
    object->getComponent<engine::UiRect>()->raycastTarget = false;
    auto c = object->addComponent<engine::Canvas>();
    c->sortingOrder = order;
    return c;
  };
  Ref<engine::Canvas> gameplayCanvas = canvas("GameplayCanvas", 90);
  Ref<engine::Canvas> adsCanvas = canvas("AdsCanvas", 0);
  Ref<engine::Canvas> backCanvas = canvas("BackButtonCanvas", 0);
  GameObject* gameplayLayer = &gameplayCanvas->gameObject();
  GameObject* backLayer = &backCanvas->gameObject();

  Built built;
  BuildMainMenu(engine, gameplayLayer, built);
  BuildSettings(engine, gameplayLayer, built);
  BuildLoading(engine, gameplayLayer, built);
  BuildHud(engine, gameplayLayer, built);
  BuildRateUs(engine, backLayer, built);
  BuildLevelComplete(engine, gameplayLayer, built);
  BuildBackPanels(engine, backLayer, built);
  BuildAdPopUps(engine, &adsCanvas->gameObject(), built);

  // The root last, so that every reference it holds is in place when it is created.
  auto ui = root->addComponent<UIManager>();
  ui->mainMenu = built.mainMenu;
  ui->uiAdManager = built.adManager;
  ui->settings = Ref<GameObject>(&built.settingsButton->gameObject());
  ui->settingsReverse = built.settingsReverse;
  ui->gameplay = built.gameplay;
  ui->rateUs = built.rateUs;
  ui->levelComplete = built.levelComplete;
  ui->loading = built.loading;
  ui->AdsCanvas = adsCanvas;
  ui->GameplayCanvas = gameplayCanvas;
  ui->BackButtonCanvas = backCanvas;
  built.play->onClick.add(engine::Callback<>::bind<&UIManager::PlayButtonLoadScene>(ui.tryGet()));
  built.howToPlay->onClick.add(ContentKit::On(
      ui, "loadTutorial", [](UIManager& root) { root.LoadLevelWithName("Tutorial"); }));
  for (const Ref<engine::Button>& toLevelSelect :
       {built.pauseToLevelSelect, built.completeToLevelSelect}) {
    toLevelSelect->onClick.add(ContentKit::On(
        ui, "loadLevelSelect", [](UIManager& root) { root.LoadLevelWithName("Lvl_Select"); }));
  }

  BuildBackButtonManager(engine, built);
  ContentKit::AnchorByPlace(engine, *top);
  for (const Ref<GameObject>& object : built.centredAcross) {
    object->getComponent<engine::UiRect>()->anchor.x = 0.5f;
  }

  // The menu's own music: a new track each time the scene loads, at the
  // stored setting's volume.
  Ref<GameObject> music = engine.createObject("Music");
  auto source = music->addComponent<engine::AudioSource>();
  source->loop = true;
  auto gameMusic = music->addComponent<GameMusic>();
  for (const char* track : kMenuTracks)
    gameMusic->audioClips.push_back(engine.assets().audioClip(track));
}

}  // namespace game
