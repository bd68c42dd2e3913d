/*
 * Checks a switch component that serves two kinds of sound setting: the SFX kind moves the
 * engine's listener volume at once, while the Music kind writes the BackgroundMusic key, which
 * GameMusic applies when a later scene starts. The helpers build a switch or a playing source, and
 * the tests then flip the switch through setIsOn or raise its event by hand.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/StoredKeys.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Toggle.h"
#include "support/EngineTest.h"
#include "ui/AudioToggle.h"
#include "ui/GameMusic.h"

namespace ui_testing {
namespace {

using engine::GameObject;
using engine::Ref;

class AudioToggleTest : public testing_support::EngineTest {
 protected:
  Ref<engine::Toggle> makeSwitch(game::AudioToggleType type, bool on) {
    Ref<GameObject> object = make(type == game::AudioToggleType::SFX ? "Sound" : "Music");
    Ref<engine::Toggle> toggle = object->addComponent<engine::Toggle>();
    // Set silently, so that building the switch raises no event that could store a setting before
    // the test begins.
    toggle->setIsOnWithoutNotify(on);
    object->addComponent<game::AudioToggle>()->audioToggleType = type;
    // One frame lets the component start up before a test flips the switch.
    host->tick();
    return toggle;
  }

  // A playing source; `music` ignores the listener volume.
  Ref<engine::AudioSource> makeSource(const char* name, bool music) {
    Ref<engine::AudioSource> source = make(name)->addComponent<engine::AudioSource>();
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    // Long enough, and looped, that the source is still playing when a test reads it.
    clip->lengthSeconds = 60.0f;
    source->clip = clip;
    source->ignoreListenerVolume = music;
    source->loop = true;
    source->play();
    return source;
  }
};

TEST_F(AudioToggleTest, SoundSwitchSetsTheListenerVolumeAndSparesTheMusic) {
  const Ref<engine::AudioSource> shot = makeSource("Shot", false);
  const Ref<engine::AudioSource> music = makeSource("Music", true);
  music->volume = 0.05f;
  const Ref<engine::Toggle> toggle = makeSwitch(game::AudioToggleType::SFX, true);
  EXPECT_FLOAT_EQ(host->audio().listenerVolume(), 1.0f);

  // With the listener at 0 the shot falls from 1.0 to 0, while the music ignores the listener and
  // stays at its own 0.05.
  toggle->setIsOn(false);
  EXPECT_FLOAT_EQ(host->audio().listenerVolume(), 0.0f);
  EXPECT_FLOAT_EQ(shot->effectiveVolume(), 0.0f);
  EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.05f);
  EXPECT_FALSE(game::StoredKeys::BackgroundMusic.Exists());

  toggle->setIsOn(true);
  EXPECT_FLOAT_EQ(host->audio().listenerVolume(), 1.0f);
  EXPECT_FLOAT_EQ(shot->effectiveVolume(), 1.0f);
}

TEST_F(AudioToggleTest, MusicSwitchStoresTheSettingAndLeavesTheListenerAlone) {
  const Ref<engine::Toggle> toggle = makeSwitch(game::AudioToggleType::Music, true);
  toggle->setIsOn(false);
  EXPECT_EQ(game::StoredKeys::BackgroundMusic.Read(), 0);
  EXPECT_FLOAT_EQ(host->audio().listenerVolume(), 1.0f);
  toggle->setIsOn(true);
  EXPECT_EQ(game::StoredKeys::BackgroundMusic.Read(), 1);
}

TEST_F(AudioToggleTest, MusicOffKeepsTheTrackPlayingAndMutesTheNextScenesMusic) {
  // Both scenes get the same content, so the second one starts a GameMusic of its own and shows
  // what the stored setting does at start.
  auto content = [this](engine::Engine&) {
    Ref<GameObject> object = make("Music");
    object->addComponent<engine::AudioSource>();
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "Theme";
    clip->lengthSeconds = 60.0f;
    object->addComponent<game::GameMusic>()->audioClips = {clip};
  };
  host->scenes().addToBuild("menu", content);
  host->scenes().addToBuild("Lvl_Select", content);
  host->scenes().load("menu");
  host->tick();
  const Ref<engine::AudioSource> playing = host->findObjectOfType<engine::AudioSource>();
  ASSERT_FLOAT_EQ(playing->volume, 0.05f);

  makeSwitch(game::AudioToggleType::Music, true)->setIsOn(false);
  EXPECT_EQ(game::StoredKeys::BackgroundMusic.Read(), 0);
  host->tick();
  EXPECT_FLOAT_EQ(playing->volume, 0.05f);
  EXPECT_TRUE(playing->isPlaying());

  host->scenes().load("Lvl_Select");
  host->tick();
  const Ref<engine::AudioSource> next = host->findObjectOfType<engine::AudioSource>();
  // Rules out that the old scene's source was found again, which would make the checks below
  // meaningless.
  ASSERT_NE(next, playing);
  EXPECT_FLOAT_EQ(next->volume, 0.0f);
  EXPECT_TRUE(next->isPlaying());
}

TEST_F(AudioToggleTest, TheSceneStateIsShownAndTheStoredSettingIsNotReadAtStart) {
  // The stored 0 disagrees with the switch's on state, so a read at start would turn isOn() false
  // and a write at start would store 1.
  game::StoredKeys::BackgroundMusic.Write(0);
  const Ref<engine::Toggle> music = makeSwitch(game::AudioToggleType::Music, true);
  host->runFrames(3);
  EXPECT_TRUE(music->isOn());
  EXPECT_EQ(game::StoredKeys::BackgroundMusic.Read(), 0);
  // The listener reads the toggle's state, not the value the event carries.
  music->setIsOnWithoutNotify(false);
  // The key already holds 0, so a listener that trusted the event would give itself away by
  // storing 1.
  music->onValueChanged.raise(true);
  EXPECT_EQ(game::StoredKeys::BackgroundMusic.Read(), 0);
  music->setIsOnWithoutNotify(true);
  music->onValueChanged.raise(false);
  EXPECT_EQ(game::StoredKeys::BackgroundMusic.Read(), 1);
}

}  // namespace
}  // namespace ui_testing
