/*
 * Loads small scenes holding one music object and checks the volume, track and playing state that
 * result. Tests store a setting or choose a track list first, then startMusic registers a scene,
 * loads it and runs one frame before handing back the audio source. The host's record of played
 * sounds confirms what was actually started.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/StoredKeys.h"
#include "platform/engine/AudioSource.h"
#include "support/EngineTest.h"
#include "ui/GameMusic.h"

namespace ui_testing {
namespace {

using engine::GameObject;
using engine::Ref;

std::shared_ptr<const engine::AudioClip> Track(const std::string& name) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->lengthSeconds = 120.0f;
  return clip;
}

class GameMusicTest : public testing_support::EngineTest {
 protected:
  // A scene with background music over `tracks`; `volume` as the scene sets it.
  Ref<engine::AudioSource> startMusic(const std::string& scene,
                                      std::vector<std::string> tracks = {"Track"},
                                      std::optional<float> volume = std::nullopt) {
    // The factory outlives this call in the build list, so tracks and volume are captured by
    // value.
    host->scenes().addToBuild(scene, [this, tracks, volume](engine::Engine&) {
      Ref<GameObject> object = make("Music");
      object->addComponent<engine::AudioSource>();
      Ref<game::GameMusic> music = object->addComponent<game::GameMusic>();
      for (const std::string& track : tracks) music->audioClips.push_back(Track(track));
      // Without a value the component keeps its own default, which the tests expect to be 0.05.
      if (volume) music->backgroundMusicVolume = *volume;
    });
    host->scenes().load(scene);
    host->tick();
    return host->findObjectOfType<engine::AudioSource>();
  }
};

TEST_F(GameMusicTest, StartsAtTheSceneVolumeOrMutedByTheStoredSetting) {
  struct Case {
    const char* name;
    // No value means the key is left unwritten, not written as 0.
    std::optional<int> stored;
    std::optional<float> sceneVolume;
    float expected;
  };
  // The fresh install row has to come first: later rows write the setting, and it stays written
  // for the rest of the test.
  const std::vector<Case> cases = {
      {"fresh install", std::nullopt, std::nullopt, 0.05f},
      {"music on", 1, std::nullopt, 0.05f},
      {"music on, scene volume", 1, 0.3f, 0.3f},
      {"music off", 0, 0.3f, 0.0f},
      {"any value but 0 is on", 7, 0.2f, 0.2f},
  };
  int scene = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stored) game::StoredKeys::BackgroundMusic.Write(*c.stored);
    const Ref<engine::AudioSource> source =
        startMusic("Scene" + std::to_string(scene++), {"Track"}, c.sceneVolume);
    EXPECT_FLOAT_EQ(source->volume, c.expected);
    EXPECT_TRUE(source->ignoreListenerVolume);
    // A muted start still plays the track.
    EXPECT_TRUE(source->isPlaying());
    // Stops the test here if nothing played, because back() on an empty list is undefined.
    ASSERT_FALSE(host->audio().played().empty());
    EXPECT_EQ(host->audio().played().back().clipName(), "Track");
    EXPECT_TRUE(host->audio().played().back().music);
  }
}

TEST_F(GameMusicTest, TheSoundEffectsVolumeNeverReachesTheMusic) {
  // Silences the listener before the music starts; the source still reports 0.05 because it
  // ignores that volume.
  host->audio().setListenerVolume(0.0f);
  const Ref<engine::AudioSource> source = startMusic("Menu");
  EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.05f);
  EXPECT_FLOAT_EQ(host->audio().played().back().volume, 0.05f);
}

TEST_F(GameMusicTest, PicksEveryTrackOverManyStartsAndOnlyFromItsList) {
  const std::vector<std::string> tracks = {"A", "B", "C"};
  std::set<std::string> picked;
  // With even, independent picks, the chance that 40 starts miss one of three tracks is about 3 *
  // (2/3)^40, or 3 in 10 million.
  for (int i = 0; i < 40; ++i) {
    picked.insert(startMusic("Scene" + std::to_string(i), tracks)->clip->name);
  }
  // Set equality fails both for a track never picked and for one outside the list.
  EXPECT_EQ(picked, std::set<std::string>(tracks.begin(), tracks.end()));
}

TEST_F(GameMusicTest, ASingleTrackIsAlwaysThatTrack) {
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(startMusic("Scene" + std::to_string(i), {"Only"})->clip->name, "Only");
  }
}

TEST_F(GameMusicTest, WithoutTracksItLogsAnErrorAndPlaysNothing) {
  // An empty list still yields a source to inspect; it just stays silent, with exactly one error
  // logged.
  const Ref<engine::AudioSource> source = startMusic("Menu", {});
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(errors().size(), 1u);
}

}  // namespace
}  // namespace ui_testing
