// Registered assets and their lookup by name; named layers.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/Layers.h"

namespace {

using engine::Assets;

// Checks that registered assets are found again by name, separately for sprites, audio clips and
// animation clips, and that layer names and numbers convert both ways. The two lookups fail
// differently: an unknown asset throws std::out_of_range with the name in its message, while an
// unknown layer gives -1 or an empty string.
TEST(AssetsTest, LooksUpWhatWasAddedByName) {
  Assets assets;
  const auto crosshair = assets.addSprite(engine::Sprite{"crosshair", 32, 32, "ui/crosshair.png"});
  const auto shot = assets.addAudioClip(engine::AudioClip{"shot", 0.3f, 220.0f, ""});
  const auto walk = assets.addAnimationClip(engine::AnimationClip{"walk", 0.8f});

  EXPECT_EQ(assets.sprite("crosshair"), crosshair);
  EXPECT_EQ(assets.sprite("crosshair")->file, "ui/crosshair.png");
  EXPECT_EQ(assets.audioClip("shot"), shot);
  EXPECT_EQ(assets.animationClip("walk"), walk);
  EXPECT_TRUE(assets.hasSprite("crosshair"));
  EXPECT_FALSE(assets.hasSprite("shot"));  // each kind has its own names
  EXPECT_TRUE(assets.hasAudioClip("shot"));
}

TEST(AssetsTest, AddingTheSameNameAgainReplacesItButNotEarlierHolders) {
  Assets assets;
  const auto first = assets.addAudioClip(engine::AudioClip{"music", 60.0f, 0.0f, ""});
  const auto second = assets.addAudioClip(engine::AudioClip{"music", 90.0f, 0.0f, ""});

  EXPECT_EQ(assets.audioClip("music"), second);
  // The earlier pointer still sees 60 seconds, so a replacement must be a new object and not an
  // overwrite of the old one.
  EXPECT_FLOAT_EQ(first->lengthSeconds, 60.0f);
}

TEST(AssetsTest, UnknownNameThrowsNamingTheAsset) {
  Assets assets;
  assets.addSprite(engine::Sprite{"known", 16, 16, ""});
  // Turns a lookup into its error text. If nothing is thrown it returns "no error", which contains
  // none of the names searched for, so the checks below fail.
  const auto message = [](auto lookUp) -> std::string {
    try {
      lookUp();
    } catch (const std::out_of_range& error) {
      return error.what();
    }
    return "no error";
  };

  EXPECT_NE(message([&] { assets.sprite("missing_sprite"); }).find("missing_sprite"),
            std::string::npos);
  // "known" exists, but only as a sprite, so the audio lookup must still throw.
  EXPECT_NE(message([&] { assets.audioClip("known"); }).find("known"), std::string::npos);
  EXPECT_NE(message([&] { assets.animationClip("missing_anim"); }).find("missing_anim"),
            std::string::npos);
}

TEST(LayersTest, NamesAndNumbersMatch) {
  const struct {
    int layer;
    const char* name;
  } named[] = {{engine::Layers::Default, "Default"}, {engine::Layers::UI, "UI"}};
  for (const auto& n : named) {
    EXPECT_EQ(engine::Layers::nameToLayer(n.name), n.layer);
    EXPECT_EQ(engine::Layers::layerToName(n.layer), n.name);
  }
  // Names match exactly: a different case, as in "ui", or a trailing space makes them unknown.
  for (const char* unknown : {"", "ui", "Player", "Default "}) {
    EXPECT_EQ(engine::Layers::nameToLayer(unknown), -1) << unknown;
  }
  for (int unknown : {-1, 1, 4, 6, 31})
    EXPECT_EQ(engine::Layers::layerToName(unknown), "") << unknown;
}

}  // namespace
