// Audio sources: effective volume, what is recorded and handed to the output,
// and when a sound counts as playing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioSource.h"
#include "support/EngineTest.h"

namespace {

using engine::AudioSource;
using engine::GameObject;
using engine::LogLevel;
using engine::Ref;

// Keeps what the source asks of the output as readable lines.
class ScriptedOutput final : public engine::AudioOutput {
 public:
  // std::to_string prints six decimals, so volume 0.5 with looping gives "play shot 0.500000
  // loop". Expected lines must be built the same way.
  void play(const engine::AudioClip& clip, float volume, bool loop, const void* source) override {
    calls.push_back("play " + clip.name + " " + std::to_string(volume) + (loop ? " loop" : ""));
    lastSource = source;
  }
  void stop(const void* source) override {
    calls.push_back("stop");
    lastSource = source;
  }
  void setVolume(const void* source, float volume) override {
    calls.push_back("volume " + std::to_string(volume));
    lastSource = source;
  }

  std::vector<std::string> calls;
  // Kept only to compare identity; it is never dereferenced.
  const void* lastSource = nullptr;
};

// Gives each test one source on an object named "Speaker", with a clip of 0.5 seconds. The tick
// lengths in the tests are chosen around that length.
class AudioSourceTest : public testing_support::EngineTest {
 protected:
  AudioSourceTest() {
    clip = host->assets().addAudioClip(engine::AudioClip{"shot", 0.5f, 440.0f, ""});
    speaker = host->createObject("Speaker");
    source = speaker->addComponent<AudioSource>();
    source->clip = clip;
  }

  std::shared_ptr<const engine::AudioClip> clip;
  Ref<GameObject> speaker;
  Ref<AudioSource> source;
};

// The source's own volume is limited to 0 to 1 first and then multiplied by the listener volume,
// unless the source ignores the listener. Mute gives 0 in either case. With own 1.5 and listener
// 0.5 the result is 1.0 * 0.5 = 0.5; without the limit it would be 0.75.
TEST_F(AudioSourceTest, EffectiveVolumeAppliesMuteOwnAndListenerVolume) {
  const struct {
    float own;
    float listener;
    bool ignoreListener;
    bool mute;
    float expected;
  } cases[] = {
      {1.0f, 1.0f, false, false, 1.0f},  {0.5f, 0.5f, false, false, 0.25f},
      {0.5f, 0.5f, true, false, 0.5f},   {0.8f, 0.0f, false, false, 0.0f},
      {0.8f, 0.0f, true, false, 0.8f},   {1.0f, 1.0f, false, true, 0.0f},
      {1.0f, 1.0f, true, true, 0.0f},    {1.5f, 0.5f, false, false, 0.5f},
      {-0.5f, 1.0f, false, false, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "own " << c.own << " listener " << c.listener << " ignore "
                                    << c.ignoreListener << " mute " << c.mute);
    // The source and host are shared by all rows, so the record is emptied to make the count of
    // one below hold for each row.
    host->audio().clearRecord();
    host->audio().setListenerVolume(c.listener);
    source->volume = c.own;
    source->ignoreListenerVolume = c.ignoreListener;
    source->mute = c.mute;

    EXPECT_FLOAT_EQ(source->effectiveVolume(), c.expected);
    source->play();
    // Rows with an effective volume of 0 are recorded too: a silent play still counts as played.
    ASSERT_EQ(host->audio().played().size(), 1u);
    const engine::PlayedSound played = host->audio().played().front();
    EXPECT_FLOAT_EQ(played.volume, c.expected);
    // The record's music flag follows ignoreListenerVolume; the source has no separate setting for
    // it here.
    EXPECT_EQ(played.music, c.ignoreListener);
    EXPECT_EQ(played.clipName(), "shot");
    EXPECT_EQ(played.sourceText(), "Speaker (GameObject)");
  }
}

TEST_F(AudioSourceTest, ListenerVolumeIsClamped) {
  const struct { float given, stored; } cases[] = {{-1.0f, 0.0f}, {0.3f, 0.3f}, {4.0f, 1.0f}};
  for (const auto& c : cases) {
    host->audio().setListenerVolume(c.given);
    EXPECT_FLOAT_EQ(host->audio().listenerVolume(), c.stored) << c.given;
  }
}

TEST_F(AudioSourceTest, SoundEndsAfterTheClipLengthInRealTime) {
  host->time().setTimeScale(0.0);  // frozen game time does not hold a sound
  source->play();
  EXPECT_TRUE(source->isPlaying());
  host->tick(0.3);
  EXPECT_TRUE(source->isPlaying());
  // The two ticks add up to 0.6 seconds, past the clip's 0.5. After the first, at 0.3, it was
  // still playing.
  host->tick(0.3);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayingAgainStartsFromTheBeginning) {
  source->play();
  host->tick(0.4);
  source->play();
  // 0.8 seconds have passed since the first play but only 0.4 since the second. The sound would be
  // over if the second play had not restarted the clock.
  host->tick(0.4);
  EXPECT_TRUE(source->isPlaying());
  host->tick(0.2);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(host->audio().played().size(), 2u);
}

TEST_F(AudioSourceTest, LoopingSoundPlaysUntilStopped) {
  source->loop = true;
  source->play();
  // Ten times the clip length, so only looping can keep it playing.
  host->tick(5.0);
  EXPECT_TRUE(source->isPlaying());
  source->stop();
  EXPECT_FALSE(source->isPlaying());
}

// Both ways of becoming inactive are tried, the object's active flag and the component's enabled
// flag. Looping rules out the end of the clip as the cause.
TEST_F(AudioSourceTest, SoundEndsWhenTheSourceStopsBeingActiveAndEnabled) {
  source->loop = true;
  source->play();
  speaker->setActive(false);
  EXPECT_FALSE(source->isPlaying());
  speaker->setActive(true);
  EXPECT_FALSE(source->isPlaying());  // no play on enable unless asked

  source->play();
  source->setEnabled(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnEnablePlaysEachTimeTheSourceComesBack) {
  // The source is already enabled, so setting this starts nothing. The count of two below comes
  // from one return through the object and one through the component.
  source->playOnEnable = true;
  speaker->setActive(false);
  speaker->setActive(true);
  EXPECT_TRUE(source->isPlaying());
  source->setEnabled(false);
  source->setEnabled(true);

  EXPECT_EQ(host->audio().played().size(), 2u);
}

TEST_F(AudioSourceTest, PlayWithoutAClipWarnsAndDoesNothing) {
  source->clip.reset();
  source->play();

  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(host->audio().played().empty());
  EXPECT_EQ(log->messages(LogLevel::Warning),
            (std::vector<std::string>{"AudioSource on Speaker has no clip"}));
}

// The clip is set here, so the warning comes from the inactive object and not from a missing clip.
TEST_F(AudioSourceTest, PlayOnAnInactiveSourceWarnsAndDoesNothing) {
  speaker->setActive(false);
  source->play();

  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(host->audio().played().empty());
  EXPECT_EQ(log->messages(LogLevel::Warning).size(), 1u);
}

TEST_F(AudioSourceTest, OutputHearsPlaysStopsAndVolumeChanges) {
  auto output = std::make_shared<ScriptedOutput>();
  // The output must be in place before play, or it would miss the first call.
  host->audio().setOutput(output);
  source->volume = 0.5f;
  source->loop = true;

  source->play();
  host->tick();  // nothing changed: no volume call
  host->audio().setListenerVolume(0.5f);
  // The tick gives the source the chance to pass on its changed volume, 0.5 * 0.5 = 0.25.
  host->tick();
  // Deactivating the object must reach the output as a stop, with no tick needed.
  speaker->setActive(false);

  EXPECT_EQ(output->calls, (std::vector<std::string>{"play shot " + std::to_string(0.5f) + " loop",
                                                     "volume " + std::to_string(0.25f), "stop"}));
  // The output is handed the component's address as the key that ties stops and volume changes to
  // their play.
  EXPECT_EQ(output->lastSource, source.tryGet());
}

TEST_F(AudioSourceTest, CopyTakesTheSettingsButNotTheSound) {
  source->volume = 0.7f;
  source->loop = true;
  source->ignoreListenerVolume = true;
  source->play();

  // The original is playing at this moment, which shows that the copy takes over the settings but
  // not the running sound.
  Ref<GameObject> copy = host->instantiate(*speaker);
  Ref<AudioSource> copied = copy->getComponent<AudioSource>();

  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->clip, clip);
  EXPECT_FLOAT_EQ(copied->volume, 0.7f);
  EXPECT_TRUE(copied->loop);
  EXPECT_TRUE(copied->ignoreListenerVolume);
  EXPECT_FALSE(copied->isPlaying());
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
