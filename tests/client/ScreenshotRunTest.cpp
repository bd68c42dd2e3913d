// The desktop client's pictures of the screenshot scenario, checked for what
// must be in them: each `screenshot NAME` line of tests/client/
// screenshots.scenario is drawn by the client on OpenGL ES (the offscreen
// driver, as `play --script` draws) in the 3D view, saved as NAME.png, and
// in the top-down view, saved as NAME-top.png; the checks read the saved
// files back and compare pixels with what the game's own objects (their
// rectangles and colours, recorded at the moment of the picture) say must
// be there.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "SoftwareCanvas.h"
#include "client/GameView.h"
#include "client/GlCanvas.h"
#include "client/GlContext.h"
#include "client/InterfaceView.h"
#include "client/ReferenceViewport.h"
#include "client/SceneView.h"
#include "client/ScreenshotWriter.h"
#include "client/SdkScreens.h"
#include "client/SpritePainter.h"
#include "client/TextCache.h"
#include "client/ThirdPersonView.h"
#include "game/GameRunner.h"
#include "game/content/ContentKit.h"
#include "main/PlayCommand.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/UiRect.h"
#include "support/TempDir.h"
#include "tools/ScenarioRunner.h"
#include "tools/ScenarioScript.h"

namespace client {
namespace {

using client_test::Describe;
using client_test::Near;
using client_test::SoftwareCanvas;

// Built from the assets directory fixed at compile time, so the script is found without regard to
// where the test binary lies.
const std::filesystem::path kScript = std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / ".." /
                                      "tests" / "client" / "screenshots.scenario";
const std::filesystem::path kSettings =
    std::filesystem::path(STAGESTRIKE_ASSETS_DIR) / "settings.toml";
// Two thirds of the 1920 x 1080 layout in both directions, so the canvas is exactly the layout and
// reference pixels shrink by 2/3.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The objects the checks look at, recorded at every picture.
const char* const kPaths[] = {
    "Interface/GameplayCanvas/MainMenu/PlayButton",
    "LevelSelect/Page1/Level01/Stars/Star1",
    "LevelSelect/Page1/Level01/Stars/Star2",
    "LevelSelect/Page1/Level01/Stars/Star3",
    "LevelSelect/WeaponsPanel/PistolTwo/Lock",
    "LevelSelect/WeaponsPanel/PistolDefault/Equipped",
    "Interface/GameplayCanvas/HUD/HealthBar",
    "Interface/AdsCanvas/AdPopUps/AmmoPopUp",
    "Interface/GameplayCanvas/HUD/PausePopUp",
    "Interface/GameplayCanvas/LevelComplete/Star1",
    "Interface/GameplayCanvas/LevelComplete/Star2",
    "Interface/GameplayCanvas/LevelComplete/Star3",
};

// Values copied from one game object when the picture is taken. The checks run after the scenario
// has ended, when the objects themselves can no longer be asked.
struct Seen {
  engine::ScreenRect rect;
  bool shown = false;
  std::optional<SDL_Color> color;  // the object's picture's colour, if it has one
  // The filled share of the image, from 0 to 1; it stays 1 for an object without an image.
  float fill = 1.0f;
};

// One saved picture and the objects recorded with it. The surface stays null when the file could
// not be loaded, and TearDownTestSuite() frees it.
struct Picture {
  SDL_Surface* surface = nullptr;  // ARGB8888, read back from the PNG
  std::map<std::string, Seen> seen;
};

// Finds an object by its path: the first name must be a root object, and each further name a child
// of the one before. The path needs at least one name, because names.front() is read without a
// check. Returns null when no root leads to the whole path.
engine::GameObject* Resolve(engine::Engine& host, const std::string& path) {
  std::vector<std::string> names;
  std::stringstream split(path);
  for (std::string name; std::getline(split, name, '/');) names.push_back(name);
  std::vector<engine::Scene> scenes = host.scenes().loadedScenes();
  // The kept scene is searched last, so a full match in a loaded scene wins over one there.
  scenes.push_back(host.scenes().keptScene());
  for (const engine::Scene& scene : scenes) {
    if (!scene.isValid()) continue;
    for (const engine::Ref<engine::GameObject>& root : host.rootObjects(scene)) {
      if (!root || root->name() != names.front()) continue;
      engine::GameObject* at = root.tryGet();
      // A missing child makes `at` null and ends the walk; the outer loops then go on with the
      // next root of the same name.
      for (std::size_t i = 1; at && i < names.size(); ++i) at = at->findChild(names[i]).tryGet();
      if (at) return at;
    }
  }
  return nullptr;
}

class ScreenshotRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing_support::TempDir();
    pictures_ = new std::map<std::string, Picture>();
    const game::ScenarioScript script = game::ScenarioScript::Load(kScript);
    ASSERT_TRUE(script.ok());
    const GlContext gl(GlContext::Mode::Offscreen, kWidth, kHeight);
    GlCanvas canvas(gl);
    GameView third(canvas, TextCache::findFont(), std::make_unique<ThirdPersonView>());
    GameView top(canvas, TextCache::findFont(), std::make_unique<SceneView>());
    std::ostringstream out;
    game::ScenarioRunner runner(kSettings);
    const auto save = [&](GameView& view, game::GameRunner& game, const std::string& name) {
      view.draw(game);
      SDL_Surface* drawn = gl.readPixels();
      std::string problem = ScreenshotWriter::save(drawn, folder_->path() / (name + ".png"));
      SDL_FreeSurface(drawn);
      return problem;
    };
    runner.setScreenshotTaker([&](const std::string& name, game::GameRunner& game) {
      Picture& picture = (*pictures_)[name];
      for (const char* path : kPaths) {
        engine::GameObject* object = Resolve(game.engine(), path);
        if (!object) continue;
        Seen seen;
        seen.shown = object->activeInHierarchy();
        if (auto rect = object->getComponent<engine::UiRect>()) seen.rect = rect->worldRect();
        if (auto image = object->getComponent<engine::Image>()) {
          seen.color = SpritePainter::toColor(image->color);
          seen.fill = image->fillAmount();
        }
        picture.seen[path] = seen;
      }
      (*pictures_)[name + "-top"].seen = picture.seen;
      std::string problem = save(third, game, name);
      if (problem.empty()) problem = save(top, game, name + "-top");
      return problem;
    });
    const game::ScenarioRunner::Outcome outcome = runner.Run(script, out, "screenshots");
    passed_ = outcome.passed;
    log_ = new std::string(out.str());
    for (auto& [name, picture] : *pictures_) {
      SDL_Surface* loaded = IMG_Load((folder_->path() / (name + ".png")).c_str());
      if (!loaded) continue;
      picture.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }

  static void TearDownTestSuite() {
    // Surfaces are raw pointers that the map does not free itself, so they go before it.
    // SDL_FreeSurface accepts null, which covers pictures that failed to load.
    for (auto& [name, picture] : *pictures_) SDL_FreeSurface(picture.surface);
    delete pictures_;
    delete folder_;
    delete log_;
  }

  // The picture called `name`; fails the test when it was not taken.
  static const Picture& Shot(const std::string& name) {
    // Static, so the returned reference stays valid. ADD_FAILURE does not end the test; At() and
    // Count() therefore cope with the null surface of this empty picture.
    static const Picture none;
    const auto found = pictures_->find(name);
    if (found == pictures_->end() || !found->second.surface) {
      ADD_FAILURE() << "no picture " << name << "\n" << *log_;
      return none;
    }
    return found->second;
  }

  static const Seen& Object(const Picture& picture, const std::string& path) {
    // Its `shown` is false and its `color` empty, so an ASSERT on either stops the test before it
    // looks at pixels that mean nothing.
    static const Seen none;
    const auto found = picture.seen.find(path);
    if (found == picture.seen.end()) {
      ADD_FAILURE() << "no object " << path;
      return none;
    }
    return found->second;
  }

  // The pixel at a share (u, v) of an object's rectangle.
  static SDL_Color At(const Picture& picture, const Seen& seen, float u, float v) {
    // Gives black with zero alpha for a picture that is not there; Shot() has already recorded
    // that failure.
    if (!picture.surface) return {};
    const ReferenceViewport view(picture.surface->w, picture.surface->h);
    // A share below 0 or above 1 is a point beside the object, as with u = -0.2 for a fifth of its
    // width to the left. The result must still lie in the picture, because PixelOf() does not
    // check bounds.
    const glm::vec2 p = view.toOutput(
        glm::vec2(seen.rect.x + seen.rect.width * u, seen.rect.y + seen.rect.height * v));
    return SoftwareCanvas::PixelOf(picture.surface, static_cast<int>(p.x), static_cast<int>(p.y));
  }

  // Pixels of a reference rectangle that `match`.
  template <typename Match>
  static int Count(const Picture& picture, const engine::ScreenRect& rect, Match match) {
    if (!picture.surface) return 0;
    const ReferenceViewport view(picture.surface->w, picture.surface->h);
    const SDL_FRect out = view.toOutput(rect);
    int count = 0;
    // Both edges are cut to whole pixels and the far one is left out. A rectangle at x 950 with
    // width 20 covers 633.3 to 646.7 at a scale of 2/3, so columns 633 to 645 are counted, 13 in
    // all. The rectangle must lie inside the picture.
    for (int y = static_cast<int>(out.y); y < static_cast<int>(out.y + out.h); ++y) {
      for (int x = static_cast<int>(out.x); x < static_cast<int>(out.x + out.w); ++x) {
        if (match(SoftwareCanvas::PixelOf(picture.surface, x, y))) ++count;
      }
    }
    return count;
  }

  // The star picture's colour before an object's own colour tints it.
  static SDL_Color Gold() { return SpritePainter::baseColorOf("Star"); }

  // Raw pointers because SetUpTestSuite() makes the objects and TearDownTestSuite() deletes them;
  // they are null outside that span.
  static testing_support::TempDir* folder_;
  static std::map<std::string, Picture>* pictures_;
  static std::string* log_;
  static bool passed_;
};

testing_support::TempDir* ScreenshotRunTest::folder_ = nullptr;
std::map<std::string, Picture>* ScreenshotRunTest::pictures_ = nullptr;
std::string* ScreenshotRunTest::log_ = nullptr;
bool ScreenshotRunTest::passed_ = false;

TEST_F(ScreenshotRunTest, TheScenarioPassesAndEveryPictureIsSavedAtItsSize) {
  // The runner's log is the failure message, so the scenario line that failed can be read there.
  EXPECT_TRUE(passed_) << *log_;
  for (const char* name :
       {"menu", "level-select", "power-ups", "level", "pause", "popup", "ad", "level-complete"}) {
    const Picture& picture = Shot(name);
    // Shot() has already failed the test for this name; going on lets the remaining pictures be
    // checked as well.
    if (!picture.surface) continue;
    EXPECT_EQ(picture.surface->w, kWidth) << name;
    EXPECT_EQ(picture.surface->h, kHeight) << name;
  }
}

TEST_F(ScreenshotRunTest, TheMenuShowsThePlayButtonsFace) {
  const Picture& menu = Shot("menu");
  const Seen& play = Object(menu, "Interface/GameplayCanvas/MainMenu/PlayButton");
  ASSERT_TRUE(play.shown);
  ASSERT_TRUE(play.color);
  // The face over the menu's backdrop, as its alpha blends them.
  const SDL_Color backdrop = SpritePainter::toColor(game::ContentKit::kBackdrop);
  const SDL_Color face = *play.color;
  // The alpha as a share of 1, used as the weight of the face; the backdrop gets the rest.
  const float a = static_cast<float>(face.a) / 255.0f;
  // Blends one channel and rounds it. With a = 0.5, a top of 200 over 100 gives 150. The tolerance
  // of 3 below leaves room for the renderer's own rounding.
  const auto mix = [a](Uint8 top, Uint8 under) {
    return static_cast<Uint8>(std::lround(top * a + under * (1.0f - a)));
  };
  const SDL_Color expected{mix(face.r, backdrop.r), mix(face.g, backdrop.g),
                           mix(face.b, backdrop.b), 255};
  // Two points near opposite corners, clear of the label in the middle, so only the face's own
  // colour is read.
  for (const auto& [u, v] : {std::pair{0.05f, 0.1f}, std::pair{0.95f, 0.9f}}) {
    const SDL_Color got = At(menu, play, u, v);
    EXPECT_TRUE(Near(got, expected, 3)) << Describe(got) << " instead of " << Describe(expected);
  }
  // Outside the button: the backdrop.
  const SDL_Color beside = At(menu, play, -0.2f, 0.5f);
  EXPECT_TRUE(Near(beside, backdrop, 3)) << Describe(beside);
  // The label is written on it.
  EXPECT_GT(Count(menu, play.rect, [](SDL_Color c) { return c.r > 200 && c.g > 200; }), 30);
}

TEST_F(ScreenshotRunTest, TheLevelSelectLightsTheStoredStars) {
  const Picture& select = Shot("level-select");
  // The save holds two stars for the first stage.
  for (const char* path :
       {"LevelSelect/Page1/Level01/Stars/Star1", "LevelSelect/Page1/Level01/Stars/Star2"}) {
    const SDL_Color got = At(select, Object(select, path), 0.5f, 0.5f);
    EXPECT_TRUE(Near(got, Gold(), 4)) << path << ": " << Describe(got);
  }
  const Seen& third = Object(select, "LevelSelect/Page1/Level01/Stars/Star3");
  ASSERT_TRUE(third.color);
  const SDL_Color got = At(select, third, 0.5f, 0.5f);
  // An unearned star is the same picture darkened or coloured by its image's tint, so the expected
  // colour is computed from the recorded one.
  EXPECT_TRUE(Near(got, SpritePainter::tinted(Gold(), *third.color), 4)) << Describe(got);
  // Guards the check above: if the tint left the star gold, that check would still pass. Near() is
  // false as soon as one channel differs by more than 60.
  EXPECT_FALSE(Near(got, Gold(), 60)) << "the unearned star is not lit";
}

TEST_F(ScreenshotRunTest, ThePowerUpPanelShowsLocksAndTheEquippedLabel) {
  const Picture& panel = Shot("power-ups");
  const Seen& lock = Object(panel, "LevelSelect/WeaponsPanel/PistolTwo/Lock");
  ASSERT_TRUE(lock.shown);
  // Left of the middle and low down, where the lock's picture shows its plain base colour.
  const SDL_Color body = At(panel, lock, 0.3f, 0.8f);
  EXPECT_TRUE(Near(body, SpritePainter::baseColorOf("Lock"), 4)) << Describe(body);
  const Seen& equipped = Object(panel, "LevelSelect/WeaponsPanel/PistolDefault/Equipped");
  ASSERT_TRUE(equipped.shown);
  // Looks for pixels high in both red and blue, which is how the label's letters are told from
  // what lies behind them.
  EXPECT_GT(Count(panel, equipped.rect, [](SDL_Color c) { return c.r > 200 && c.b > 200; }), 30);
}

TEST_F(ScreenshotRunTest, TheLevelShowsTheHealthFillTheRadarAndThePlayer) {
  const Picture& level = Shot("level");
  const Seen& health = Object(level, "Interface/GameplayCanvas/HUD/HealthBar");
  ASSERT_TRUE(health.shown);
  ASSERT_TRUE(health.color);
  ASSERT_GT(health.fill, 0.5f);
  ASSERT_LT(health.fill, 0.9f) << "the scenario hurts the player first";
  const SDL_Color inside = At(level, health, health.fill * 0.5f, 0.5f);
  EXPECT_TRUE(Near(inside, *health.color, 3)) << Describe(inside);
  const SDL_Color past = At(level, health, (health.fill + 1.0f) * 0.5f, 0.5f);
  EXPECT_FALSE(Near(past, *health.color, 60)) << "the lost health is not filled";

  // The radar: its rim and at least one enemy's blip.
  const engine::ScreenRect radar{InterfaceView::kRadarX, InterfaceView::kRadarY,
                                 InterfaceView::kRadarSize, InterfaceView::kRadarSize};
  EXPECT_GT(Count(level, radar, [](SDL_Color c) { return c.g > 150 && c.r < 130 && c.b < 150; }),
            100)
      << "the rim";
  EXPECT_GE(Count(level, radar, [](SDL_Color c) { return c.r > 180 && c.g < 110 && c.b < 110; }), 4)
      << "an enemy's blip";
}

// The player's blue, the enemies' red and a tracer's core, as the 3D view
// lights them: a tracer's light is added to the picture and burns out to
// white (the crosshair's white is dimmer).
bool PlayerBlue(SDL_Color c) {
  return c.b > 170 && c.r < 110 && c.g < 150;
}
bool EnemyRed(SDL_Color c) {
  return c.r > 110 && c.g < 70 && c.b < 70;
}
bool TracerHot(SDL_Color c) {
  return c.r >= 250 && c.g >= 250 && c.b >= 200;
}

TEST_F(ScreenshotRunTest, TheTopViewFollowsThePlayerAtTheCentre) {
  const Picture& level = Shot("level-top");
  EXPECT_GT(Count(level, {950, 530, 20, 20}, [](SDL_Color c) { return c.b > 200 && c.r < 120; }),
            100);
}

TEST_F(ScreenshotRunTest, TheThirdPersonCameraHasThePlayerNearTheLowerMiddle) {
  const Picture& level = Shot("level");
  // The player's body fills much of the lower middle, and none of it shows
  // in the top half or at the sides.
  EXPECT_GT(Count(level, {760, 560, 400, 360}, PlayerBlue), 4000);
  // (The radar's blip for the player is blue too.)
  EXPECT_EQ(Count(level, {0, 0, 1600, 480}, PlayerBlue), 0);
  EXPECT_LT(Count(level, {0, 480, 600, 600}, PlayerBlue) +
                Count(level, {1320, 480, 600, 600}, PlayerBlue),
            50);
}

TEST_F(ScreenshotRunTest, InTheFightTheEnemiesStandAheadAndATracerFlies) {
  const Picture& fight = Shot("fight");
  const Picture& before = Shot("level");
  // Ahead: the band over the player's head, up to the horizon.
  const engine::ScreenRect ahead{300, 330, 1320, 220};
  EXPECT_GT(Count(fight, ahead, EnemyRed), 400) << "the enemies' bodies";
  // The player turned to the first enemy and fired: a hot tracer between
  // them that the picture before the shots does not have.
  const engine::ScreenRect between{560, 380, 800, 150};
  EXPECT_GT(Count(fight, between, TracerHot), 3);
  EXPECT_EQ(Count(before, between, TracerHot), 0);
}

TEST_F(ScreenshotRunTest, TheHudAndThePopUpsAreDrawnOverThe3DView) {
  // The top-down and the 3D pictures of the same moment share the interface
  // pixel for pixel where it is opaque: the health bar, the pause panel.
  const Picture& level = Shot("level");
  const Picture& levelTop = Shot("level-top");
  const Seen& health = Object(level, "Interface/GameplayCanvas/HUD/HealthBar");
  ASSERT_TRUE(health.shown);
  EXPECT_TRUE(Near(At(level, health, 0.2f, 0.5f), At(levelTop, health, 0.2f, 0.5f), 2));
  const Picture& pause = Shot("pause");
  const Picture& pauseTop = Shot("pause-top");
  const Seen& panel = Object(pause, "Interface/GameplayCanvas/HUD/PausePopUp");
  ASSERT_TRUE(panel.shown);
  for (const float u : {0.05f, 0.5f, 0.95f}) {
    EXPECT_TRUE(Near(At(pause, panel, u, 0.97f), At(pauseTop, panel, u, 0.97f), 2)) << u;
  }
  const Picture& popup = Shot("popup");
  const Seen& ammo = Object(popup, "Interface/AdsCanvas/AdPopUps/AmmoPopUp");
  ASSERT_TRUE(ammo.shown);
  EXPECT_EQ(Count(popup, ammo.rect, PlayerBlue), 0) << "nothing of the player shows through";
}

TEST_F(ScreenshotRunTest, ThePausePanelListsTheKeysUnderItsButtons) {
  const Picture& pause = Shot("pause");
  const Seen& panel = Object(pause, "Interface/GameplayCanvas/HUD/PausePopUp");
  ASSERT_TRUE(panel.shown);
  // Offsets are in reference pixels from the panel's top left corner, with 30 left free at each
  // side. The band runs from 480 to 570 below the panel's top.
  const engine::ScreenRect keys{panel.rect.x + 30, panel.rect.y + 480, panel.rect.width - 60, 90};
  EXPECT_GT(Count(pause, keys, [](SDL_Color c) { return c.r > 150 && c.g > 150 && c.b > 150; }),
            150);
  // Nothing written in the panel's empty band above the keys.
  const engine::ScreenRect gap{panel.rect.x + 30, panel.rect.y + 465, panel.rect.width - 60, 12};
  EXPECT_EQ(Count(pause, gap, [](SDL_Color c) { return c.r > 150 && c.g > 150 && c.b > 150; }), 0);
}

TEST_F(ScreenshotRunTest, ThePopUpsPanelIsOverTheLevel) {
  const Picture& popup = Shot("popup");
  const Seen& panel = Object(popup, "Interface/AdsCanvas/AdPopUps/AmmoPopUp");
  ASSERT_TRUE(panel.shown);
  ASSERT_TRUE(panel.color);
  // Near the bottom left corner, away from the panel's text, so the panel's own colour is read.
  const SDL_Color corner = At(popup, panel, 0.03f, 0.95f);
  EXPECT_TRUE(Near(corner, *panel.color, 12)) << Describe(corner);
  EXPECT_GT(Count(popup, panel.rect, [](SDL_Color c) { return c.r > 200 && c.g > 200; }), 100)
      << "its text";
}

TEST_F(ScreenshotRunTest, TheAdOnScreenHasItsCountdownAndItsCloseControl) {
  const Picture& ad = Shot("ad");
  // The close control is not among the game objects recorded in `seen`, so a Seen is filled in by
  // hand; At() reads only its rectangle.
  Seen close;
  close.rect = SdkScreens::kAdClose;
  EXPECT_TRUE(Near(At(ad, close, 0.15f, 0.5f), {60, 60, 75, 255}, 3));
  // High red with low blue selects the countdown's letters and leaves out white or grey ones.
  EXPECT_GT(Count(ad, {360, 800, 1200, 90}, [](SDL_Color c) { return c.r > 200 && c.b < 150; }),
            100)
      << "the countdown";
}

TEST_F(ScreenshotRunTest, TheLevelCompletePanelLightsItsStars) {
  const Picture& complete = Shot("level-complete");
  // All three must be gold, so this also depends on the scenario finishing the level with three
  // stars.
  for (const char* path : {"Interface/GameplayCanvas/LevelComplete/Star1",
                           "Interface/GameplayCanvas/LevelComplete/Star2",
                           "Interface/GameplayCanvas/LevelComplete/Star3"}) {
    const Seen& star = Object(complete, path);
    ASSERT_TRUE(star.shown) << path;
    const SDL_Color got = At(complete, star, 0.5f, 0.5f);
    EXPECT_TRUE(Near(got, Gold(), 4)) << path << ": " << Describe(got);
  }
}

// ---- the command itself ----

class PlayCommandScriptTest : public ::testing::Test {
 protected:
  // Writes `text` to a script file, runs the play command on it and returns the exit code; what
  // the command prints collects in `out`. Without `withFolder` the screenshot directory stays
  // unset.
  int run(const std::string& text, bool withFolder) {
    const std::filesystem::path script = folder.path() / "run.scenario";
    // The stream is a temporary that closes at the end of this statement, so the whole script is
    // on disk before the command reads it.
    std::ofstream(script) << text;
    PlayCommand::Options options;
    options.settingsFile = kSettings;
    options.scriptFile = script;
    if (withFolder) options.screenshotDir = folder.path() / "shots";
    // A 4:3 size, unlike the layout's 16:9, so the canvas has to grow in height.
    options.width = 640;
    options.height = 480;
    options.quiet = true;
    return PlayCommand::Run(options, out);
  }

  testing_support::TempDir folder;
  std::ostringstream out;
};

TEST_F(PlayCommandScriptTest, SavesEachScreenshotAsAPngOfTheGivenSize) {
  EXPECT_EQ(run("platform desktop\nboot\nframes 2\nscreenshot first\nscreenshot second\n", true), 0)
      << out.str();
  for (const char* name : {"first", "second"}) {
    // The test never creates "shots"; the command has to do so itself.
    SDL_Surface* saved = IMG_Load((folder.path() / "shots" / (std::string(name) + ".png")).c_str());
    ASSERT_NE(saved, nullptr) << name;
    EXPECT_EQ(saved->w, 640);
    EXPECT_EQ(saved->h, 480);
    // A 4:3 picture: the menu's backdrop stretches to the top edge, and the
    // Play button, centred in the layout, stays centred in the taller
    // canvas (1920 x 1440 reference pixels at a third of the size): its
    // face is at y 242, where the 16:9 layout alone would put it at 182.
    const SDL_Surface* argb = SDL_ConvertSurfaceFormat(saved, SDL_PIXELFORMAT_ARGB8888, 0);
    const SDL_Color top = SoftwareCanvas::PixelOf(argb, 320, 5);
    // With a tolerance of 0, any channel above zero is enough to tell the backdrop from a black
    // bar.
    EXPECT_FALSE(Near(top, {0, 0, 0, 255}, 0)) << "no bar: " << Describe(top);
    // Must equal the top pixel exactly: this row would hold the button if the layout were not
    // centred in the taller canvas.
    EXPECT_TRUE(Near(SoftwareCanvas::PixelOf(argb, 320, 182), top, 0))
        << Describe(SoftwareCanvas::PixelOf(argb, 320, 182));
    EXPECT_FALSE(Near(SoftwareCanvas::PixelOf(argb, 300, 242), top, 8))
        << Describe(SoftwareCanvas::PixelOf(argb, 300, 242));
    // SDL_FreeSurface takes a pointer to non-const, hence the cast. The converted copy and the
    // loaded surface are separate and each needs its own call.
    SDL_FreeSurface(const_cast<SDL_Surface*>(argb));
    SDL_FreeSurface(saved);
  }
}

TEST_F(PlayCommandScriptTest, AScreenshotWithoutAFolderFailsItsLine) {
  EXPECT_EQ(run("platform desktop\nboot\nscreenshot menu\n", false), 1);
  EXPECT_NE(out.str().find(":3: screenshot menu"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("needs --screenshot-dir"), std::string::npos) << out.str();
}

TEST_F(PlayCommandScriptTest, AScreenshotNameThatIsNoPlainFileNameIsMalformed) {
  EXPECT_EQ(run("platform desktop\nboot\nscreenshot ../escape\n", true), 2);  // bad input
  EXPECT_NE(out.str().find(":3: malformed"), std::string::npos) << out.str();
  // The first two lines are valid, yet nothing of them has run: the script is checked as a whole
  // before it starts.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "shots")) << "nothing ran";
  // Where "../escape" would end up if it were joined to the "shots" directory.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "escape.png"));
}

TEST(ScreenshotScriptTest, TheHeadlessRunnerAcceptsScreenshotLinesAndDrawsNothing) {
  const game::ScenarioScript script =
      game::ScenarioScript::Parse("platform desktop\nboot\nscreenshot menu\nexpect-scene menu\n");
  ASSERT_TRUE(script.ok());
  std::ostringstream out;
  // No screenshot taker is set here. The screenshot line still passes and the run goes on to the
  // scene check after it.
  game::ScenarioRunner runner(kSettings);
  EXPECT_TRUE(runner.Run(script, out).passed) << out.str();
}

}  // namespace
}  // namespace client
