#include "game/content/LevelSelectContent.h"

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ads/AdType.h"
#include "ads/AdsManager.h"
#include "callerid/SyncMeUIController.h"
#include "callerid/SyncMeWeaponUI.h"
#include "core/Levels.h"
#include "game/content/ContentKit.h"
#include "game/content/InterfaceContent.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "platform/engine/UiRect.h"
#include "ui/LevelSelectLevel.h"
#include "ui/LevelSelectManager.h"
#include "ui/LevelStars.h"
#include "ui/LevelStarsManager.h"
#include "ui/LoadSceneButton.h"
#include "weapons/GrenadeTileLock.h"
#include "weapons/NewButtonWeapons.h"
#include "weapons/PowerUpElement.h"
#include "weapons/PowerUpReferences.h"
#include "weapons/PowerUpTable.h"
#include "weapons/PowerUps.h"
#include "weapons/WeaponType.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Ref;
using K = ContentKit;

// An unearned star: the stored count turns the first ones opaque white.
const glm::vec4 kUnearnedStar{0.25f, 0.25f, 0.3f, 1.0f};

constexpr float kEntryWidth = 440.0f;
constexpr float kEntryHeight = 300.0f;

Ref<GameObject> ObjectOf(const engine::Component& component) {
  return Ref<GameObject>(&component.gameObject());
}

std::string TwoDigits(int number) {
  return fmt::format("{:02d}", number);
}

// One level's entry: its face selects it, its "Start" button loads it.
LevelStars LevelEntry(engine::Engine& engine, GameObject* page, Levels level, int number, int slot,
                      const Ref<LevelSelectManager>& selection, const Ref<LoadSceneButton>& loads) {
  const std::string name = "Level" + TwoDigits(number);
  const float x = 210.0f + 530.0f * static_cast<float>(slot % 3);
  const float y = 380.0f * static_cast<float>(slot / 3);
  Ref<GameObject> entry =
      K::Backdrop(engine, name, page, x, y, kEntryWidth, kEntryHeight, K::kButton);
  GameObject* face = entry.tryGet();
  K::Label(engine, "Name", face, 0, 16, kEntryWidth, 64, "Stage " + std::to_string(number), 44);

  Ref<GameObject> stars = K::Panel(engine, "Stars", face, 70, 96, 300, 90);
  stars->getComponent<engine::UiRect>()->raycastTarget = false;
  LevelStars record;
  record.levelName = level;
  for (int i = 0; i < 3; ++i) {
    Ref<engine::Image> star = K::Picture(engine, "Star" + std::to_string(i + 1), stars.tryGet(),
                                         5.0f + 105.0f * static_cast<float>(i), 5, 80, 80, "Star");
    star->color = kUnearnedStar;
    record.levelStars.push_back(star);
  }

  auto animator = entry->addComponent<engine::Animator>();
  auto levelEntry = entry->addComponent<LevelSelectLevel>();
  levelEntry->level = level;
  levelEntry->animator = animator;
  selection->levelAnimators.at(static_cast<std::size_t>(level)) = levelEntry;

  // The selection first, so that the entry losing it plays "Reverse" before
  // this one plays its own animation.
  auto select = entry->addComponent<engine::Button>();
  const auto value = static_cast<std::int32_t>(level);
  select->onClick.add(
      K::On(selection, "select" + name, [value](LevelSelectManager& s) { s.SelectLevel(value); }));
  select->onClick.add(
      K::On(animator, "selected", [](engine::Animator& a) { a.setTrigger("Selected"); }));

  const std::string scene = LevelName(level);
  K::ButtonWithLabel(engine, "Start", face, 110, 206, 220, 76, "Start", 36)
      ->onClick.add(K::On(loads, "start" + scene,
                          [scene](LoadSceneButton& l) { l.LoadSceneWithLoader(scene); }));
  return record;
}

// The reward buttons of the weapons and power-ups panel.
struct TileDesign {
  const char* name;
  const char* caption;
  const char* sprite;
  PowerUps item;
  AdType reward;
  bool lockable;  // carries a lock image while not earned
  bool adLabel;   // says that it costs an ad
  bool weapon;    // a pistol or rifle variant, with its "equipped" label
};

// A button of the power-up table as its tile: a power-up pays as a
// power-up, a weapon variant as a weapon; what is locked until earned costs
// an ad and says so.
constexpr TileDesign TileOf(const PowerUpTable::Row& row) {
  const bool weapon = row.effect == PowerUpTable::Effect::Equips;
  const bool lockable = row.lockable();
  return {row.look.name,
          row.look.caption,
          row.look.sprite,
          row.item,
          weapon ? AdType::Weapon : AdType::PowerUp,
          lockable,
          lockable,
          weapon};
}

// The power-ups with a button, in the table's order.
constexpr std::array<TileDesign, 3> PowerUpTiles() {
  std::array<TileDesign, 3> tiles{};
  std::size_t count = 0;
  for (const PowerUpTable::Row& row : PowerUpTable::kRows) {
    if (row.button == nullptr || row.effect == PowerUpTable::Effect::Equips) continue;
    if (count == tiles.size()) throw "the panel's first row holds three power-ups";
    tiles[count++] = TileOf(row);
  }
  if (count != tiles.size()) throw "the panel's first row holds three power-ups";
  return tiles;
}

// A carried weapon's variants, the default first.
constexpr std::array<TileDesign, 3> VariantTiles(WeaponType weapon) {
  if (PowerUpTable::VariantCount(weapon) != 3) throw "the panel shows three variants a weapon";
  std::array<TileDesign, 3> tiles{};
  for (const PowerUpTable::Row& row : PowerUpTable::kRows) {
    if (row.effect != PowerUpTable::Effect::Equips || row.weapon != weapon) continue;
    tiles.at(static_cast<std::size_t>(row.variant)) = TileOf(row);
  }
  return tiles;
}

constexpr std::array<TileDesign, 3> kPowerUpTiles = PowerUpTiles();
constexpr std::array<TileDesign, 3> kPistolTiles = VariantTiles(WeaponType::Pistol);
constexpr std::array<TileDesign, 3> kRifleTiles = VariantTiles(WeaponType::Rifle);
constexpr TileDesign kGrenadeTile = {
    "GrenadeAdButton", "Get grenades", "Grenade", PowerUps::Grenade,
    AdType::Grenade,   false,          true,      false};
// The panel's grenade tile opens the grenade offer rather than paying itself.
constexpr TileDesign kGrenadeOfferTile = {"GrenadeButton", "Grenades", "Grenade", PowerUps::Grenade,
                                          AdType::Grenade, true,       true,      false};

struct Tile {
  Ref<GameObject> face;
  Ref<GameObject> lock;
  Ref<GameObject> equipped;
  Ref<engine::Text> adText;
  Ref<GameObject> adIcon;
};

// A tile's face: the item's picture, its name (two lines when it needs
// them), and where the design has them its lock (on the picture's corner),
// its "equipped" label and its price.
Tile TileFace(engine::Engine& engine, GameObject* parent, const TileDesign& design, float x,
              float y, float w, float h) {
  Tile tile;
  tile.face = K::Backdrop(engine, design.name, parent, x, y, w, h, K::kButton);
  GameObject* f = tile.face.tryGet();
  K::Picture(engine, "Icon", f, 20, 20, 120, 120, design.sprite);
  K::Label(engine, "Caption", f, 160, 16, w - 180, 90, design.caption, 34);
  if (design.lockable) tile.lock = ObjectOf(*K::Picture(engine, "Lock", f, 96, 96, 56, 56, "Lock"));
  if (design.weapon) {
    tile.equipped =
        ObjectOf(*K::Label(engine, "Equipped", f, 160, 106, w - 180, 40, "EQUIPPED", 26));
    tile.equipped->setActive(false);
  }
  if (design.adLabel) {
    tile.adText = K::Label(engine, "AdLabel", f, 20, h - 64, w - 100, 48, "Watch an ad", 24);
    tile.adIcon = ObjectOf(*K::Picture(engine, "AdIcon", f, w - 72, h - 64, 48, 48, "AdIcon"));
  }
  if (design.adLabel && !design.weapon) {
    // A power-up's price goes once the caller-ID service pays for it.
    auto adLabels = tile.face->addComponent<SyncMeUIController>();
    adLabels->_adText = ObjectOf(*tile.adText);
    adLabels->_adIcon = tile.adIcon;
  }
  return tile;
}

// A reward button: its face pays through its dispatcher; the element says
// what it grants. Power-up and grenade buttons show their own ad label; the
// weapon buttons' labels are kept by the panel's weapon label controller.
struct RewardTileOut {
  Ref<PowerUpElement> element;
  Ref<engine::Text> adText;
  Ref<GameObject> adIcon;
};

RewardTileOut RewardTile(engine::Engine& engine, GameObject* parent, const TileDesign& design,
                         float x, float y, float w, float h) {
  const Tile face = TileFace(engine, parent, design, x, y, w, h);
  Ref<engine::Button> button = face.face->addComponent<engine::Button>();
  K::RewardButton<&AdsManager::ShowAd>(button, design.reward);
  RewardTileOut tile;
  tile.element = face.face->addComponent<PowerUpElement>();
  tile.element->powerUpType = design.item;
  tile.element->powerUpImage = face.lock;
  tile.element->equipedObject = face.equipped;
  tile.adText = face.adText;
  tile.adIcon = face.adIcon;
  return tile;
}

// Keeps every direct child of a panel that stretches with the screen in the
// middle, together, whatever the screen's shape.
void CentreChildren(GameObject& panel) {
  for (const Ref<GameObject>& child : panel.children()) {
    if (auto rect = child->getComponent<engine::UiRect>()) rect->anchor = {0.5f, 0.5f};
  }
}

// The screen turns between its two pages with `LoadSceneButton`'s
// EnableFirst6Levels and EnableSecond6Levels, Arrow1 and Arrow2.
static_assert(LevelSelectContent::kPages == 2,
              "the level select shows the levels on two pages of "
              "LevelSelectContent::kLevelsPerPage (LoadSceneButton's first6Levels and "
              "second6Levels, turned by Arrow1 and Arrow2); another count of pages needs its "
              "pages and arrows there, in InvariantChecker::Panels and in "
              "GameDemo::StartFromLevelSelect");

struct LevelPages {
  std::array<Ref<GameObject>, LevelSelectContent::kPages> pages;
  Ref<engine::Button> arrow1;  // turns to the second page
  Ref<engine::Button> arrow2;  // turns back to the first
};

// The pages of level entries in play order, with their arrows; an entry
// for every level, at its value's index in the selection.
LevelPages BuildLevelPages(engine::Engine& engine, GameObject* top,
                           const Ref<LevelSelectManager>& selection,
                           const Ref<LevelStarsManager>& stars, const Ref<LoadSceneButton>& loads) {
  constexpr int kPerPage = LevelSelectContent::kLevelsPerPage;
  LevelPages out;
  for (std::size_t p = 0; p < out.pages.size(); ++p) {
    out.pages[p] = K::Panel(engine, "Page" + std::to_string(p + 1), top, 0, 200,
                            InterfaceContent::kScreenWidth, 720, p == 0);
    out.pages[p]->getComponent<engine::UiRect>()->raycastTarget = false;
  }
  for (std::size_t i = 0; i < kAllLevels.size(); ++i) {
    const int slot = static_cast<int>(i) % kPerPage;
    GameObject* page = out.pages[i / kPerPage].tryGet();
    stars->levelsStars.push_back(
        LevelEntry(engine, page, kAllLevels[i], static_cast<int>(i) + 1, slot, selection, loads));
  }
  out.arrow1 = K::ButtonWithLabel(engine, "Arrow1", top, 1760, 490, 120, 160, ">", 72);
  out.arrow1->onClick.add(
      engine::Callback<>::bind<&LoadSceneButton::EnableSecond6Levels>(loads.tryGet()));
  out.arrow2 = K::ButtonWithLabel(engine, "Arrow2", top, 40, 490, 120, 160, "<", 72);
  out.arrow2->onClick.add(
      engine::Callback<>::bind<&LoadSceneButton::EnableFirst6Levels>(loads.tryGet()));
  out.arrow2->gameObject().setActive(false);
  return out;
}

struct WeaponsPanel {
  Ref<GameObject> panel;
  std::array<RewardTileOut, 3> boosts;
  std::array<RewardTileOut, 3> pistols;
  std::array<RewardTileOut, 3> rifles;
};

// The button that opens the weapons and power-ups panel, with its "new"
// banner, and the panel: an opaque sheet over the whole screen, drawn over
// everything on it, its tiles kept together in the middle.
WeaponsPanel BuildWeaponsPanel(engine::Engine& engine, GameObject* top,
                               const Ref<PowerUpReferences>& powerUps) {
  constexpr float kWidth = InterfaceContent::kScreenWidth;
  constexpr float kHeight = InterfaceContent::kScreenHeight;
  Ref<engine::Button> weaponsButton =
      K::ButtonWithLabel(engine, "WeaponsButton", top, 1420, 940, 460, 110, "Weapons & power-ups");
  Ref<GameObject> banner = K::Backdrop(engine, "NewBanner", &weaponsButton->gameObject(), 320, -28,
                                       140, 56, K::kHighlight);
  banner->getComponent<engine::UiRect>()->raycastTarget = false;
  K::Label(engine, "Text", banner.tryGet(), 0, 0, 140, 56, "NEW", 32);
  auto newBanner = weaponsButton->gameObject().addComponent<NewButtonWeapons>();
  newBanner->newBannerObject = banner;

  WeaponsPanel out;
  out.panel = K::Backdrop(engine, "WeaponsPanel", top, 0, 0, kWidth, kHeight, K::kPanel, false);
  GameObject* panel = out.panel.tryGet();
  weaponsButton->onClick.add(K::Show(out.panel));
  weaponsButton->onClick.add(
      engine::Callback<>::bind<&NewButtonWeapons::DisableNewBanner>(newBanner.tryGet()));

  K::Label(engine, "Title", panel, 0, 40, kWidth, 90, "Weapons & power-ups", 56);
  for (std::size_t i = 0; i < kPowerUpTiles.size(); ++i) {
    out.boosts[i] = RewardTile(engine, panel, kPowerUpTiles[i],
                               100.0f + 440.0f * static_cast<float>(i), 150, 400, 220);
  }
  const Tile grenadeTile = TileFace(engine, panel, kGrenadeOfferTile, 1420, 150, 400, 220);
  grenadeTile.face->addComponent<engine::Button>()->onClick.add(
      engine::Callback<>::bind<&PowerUpReferences::EnablePowerPopUp>(powerUps.tryGet()));
  grenadeTile.face->addComponent<GrenadeTileLock>()->lock = grenadeTile.lock;
  for (std::size_t i = 0; i < 3; ++i) {
    const float x = 140.0f + 560.0f * static_cast<float>(i);
    out.pistols[i] = RewardTile(engine, panel, kPistolTiles[i], x, 410, 520, 220);
    out.rifles[i] = RewardTile(engine, panel, kRifleTiles[i], x, 670, 520, 220);
  }
  K::ButtonWithLabel(engine, "Close", panel, 1790, 30, 100, 100, "X", 48)
      ->onClick.add(K::Hide(out.panel));
  // The unlock buttons' labels follow the caller-ID partnership each time
  // the panel opens.
  auto weaponLabels = out.panel->addComponent<SyncMeWeaponUI>();
  for (const std::array<RewardTileOut, 3>* group : {&out.pistols, &out.rifles}) {
    for (const RewardTileOut& tile : *group) {
      if (!tile.adText) continue;
      weaponLabels->_adText.push_back(tile.adText);
      weaponLabels->_adIcon.push_back(tile.adIcon);
    }
  }
  return out;
}

struct GrenadeOffer {
  Ref<GameObject> popUp;
  Ref<GameObject> request;
  Ref<GameObject> received;
};

// The grenade offer, over the panel and the screen alike: the request page
// with its reward button, then the page telling that the grenades were
// received.
GrenadeOffer BuildGrenadeOffer(engine::Engine& engine, GameObject* top,
                               const Ref<PowerUpReferences>& powerUps) {
  constexpr float kWidth = InterfaceContent::kScreenWidth;
  constexpr float kHeight = InterfaceContent::kScreenHeight;
  GrenadeOffer out;
  out.popUp = K::Backdrop(engine, "GrenadePopUp", top, 0, 0, kWidth, kHeight, K::kPanel, false);
  out.request = K::Panel(engine, "RequestPage", out.popUp.tryGet(), 0, 0, kWidth, kHeight);
  K::Label(engine, "Text", out.request.tryGet(), 360, 300, 1200, 90, "Grenades for today's stages?",
           56);
  RewardTile(engine, out.request.tryGet(), kGrenadeTile, 740, 430, 440, 220);
  K::ButtonWithLabel(engine, "NoThanks", out.request.tryGet(), 810, 720, 300, 90, "No thanks")
      ->onClick.add(
          engine::Callback<>::bind<&PowerUpReferences::DisablePowerPopUp>(powerUps.tryGet()));
  out.received = K::Panel(engine, "ReceivedPage", out.popUp.tryGet(), 0, 0, kWidth, kHeight, false);
  K::Label(engine, "Text", out.received.tryGet(), 360, 440, 1200, 90, "Grenades received!", 56);
  K::ButtonWithLabel(engine, "Close", out.received.tryGet(), 810, 720, 300, 90, "Close")
      ->onClick.add(
          engine::Callback<>::bind<&PowerUpReferences::DisablePowerPopUp>(powerUps.tryGet()));
  return out;
}

}  // namespace

void LevelSelectContent::Build(engine::Engine& engine) {
  InterfaceContent::RegisterSprites(engine);
  constexpr float kWidth = InterfaceContent::kScreenWidth;
  constexpr float kHeight = InterfaceContent::kScreenHeight;

  Ref<GameObject> root =
      K::Backdrop(engine, "LevelSelect", nullptr, 0, 0, kWidth, kHeight, K::kBackdrop);
  GameObject* top = root.tryGet();
  root->addComponent<engine::Canvas>()->sortingOrder = kCanvasOrder;
  auto selection = root->addComponent<LevelSelectManager>();
  // An entry at every value's index, None's left empty.
  selection->levelAnimators.resize(kLevelValueCount);
  auto stars = root->addComponent<LevelStarsManager>();
  auto loads = root->addComponent<LoadSceneButton>();
  auto powerUps = root->addComponent<PowerUpReferences>();

  K::Label(engine, "Title", top, 0, 50, kWidth, 100, "Select a stage", 64);
  K::ButtonWithLabel(engine, "BackButton", top, 40, 50, 220, 100, "Back", 40)
      ->onClick.add(
          K::On(loads, "backToMenu", [](LoadSceneButton& l) { l.LoadSceneWithLoader("menu"); }));

  const LevelPages pages = BuildLevelPages(engine, top, selection, stars, loads);
  const WeaponsPanel weapons = BuildWeaponsPanel(engine, top, powerUps);
  const GrenadeOffer grenade = BuildGrenadeOffer(engine, top, powerUps);

  // The screen's own loading panel, above everything else on it.
  Ref<GameObject> loading =
      K::Backdrop(engine, "Loading", top, 0, 0, kWidth, kHeight, {0.0f, 0.0f, 0.0f, 1.0f}, false);
  K::Label(engine, "Text", loading.tryGet(), 660, 500, 600, 80, "Loading...", 44);

  loads->loading = loading;
  loads->weaponPowerupPopup = weapons.panel;
  loads->grenadePopup = grenade.popUp;
  loads->first6Levels = pages.pages[0];
  loads->second6Levels = pages.pages[1];
  loads->arrow1 = ObjectOf(*pages.arrow1);
  loads->arrow2 = ObjectOf(*pages.arrow2);

  // Each tile is its item's button on the controller, as the table says.
  for (const std::array<RewardTileOut, 3>* group :
       {&weapons.boosts, &weapons.pistols, &weapons.rifles}) {
    for (const RewardTileOut& tile : *group) {
      (*powerUps).*PowerUpTable::Find(tile.element->powerUpType)->button = tile.element;
    }
  }
  powerUps->grenadePopUp = grenade.popUp;
  powerUps->rewardRequestCanvas = grenade.request;
  powerUps->rewardRecievedCanvas = grenade.received;
  K::AnchorByPlace(engine, *top);
  CentreChildren(*weapons.panel);
  weapons.panel->findChild("Close")->getComponent<engine::UiRect>()->anchor = {1.0f, 0.0f};
  for (const Ref<GameObject>& page : {grenade.request, grenade.received}) CentreChildren(*page);
}

}  // namespace game
