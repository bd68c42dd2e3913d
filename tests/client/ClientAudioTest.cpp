/*
 * Checks the sound side of the client in two parts. The first inspects the raw 16-bit samples that
 * synthesize() makes from a clip, with no device needed: pitch by counting sign changes, loudness
 * by the peak, and the ends for clicks. The second opens the audio output on SDL drivers picked
 * through the environment, which must be set before open(), and follows the number of playing
 * sounds or the log.
 */
#include "client/ClientAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/Log.h"
#include "support/LogCapture.h"

namespace client {
namespace {

// Zero counts as positive, so a wave passing through an exact zero is counted once: -5, 0, 5 gives
// one change. Fewer than two samples give 0.
int SignChanges(const std::vector<std::int16_t>& samples) {
  int changes = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++changes;
  }
  return changes;
}

struct Tone {
  float hertz;
  float seconds;
};

class ClientAudioToneTest : public ::testing::TestWithParam<Tone> {};

TEST_P(ClientAudioToneTest, AnEffectIsItsToneForItsLengthAndFadesOut) {
  const Tone tone = GetParam();
  const engine::AudioClip clip{"Shot", tone.seconds, tone.hertz, ""};
  const std::vector<std::int16_t> samples = ClientAudio::synthesize(clip, false, 22050);
  // The length is cut down to whole samples: 0.25 s at 22050 Hz is 5512.5, so 5512.
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(tone.seconds * 22050));
  // A sine crosses zero twice per period.
  const double expected = 2.0 * tone.hertz * tone.seconds;
  // For 620 Hz over 0.25 s, 310 changes are expected with a tolerance of 11.3. The fixed 2 keeps
  // the margin usable for low tones, where 3 percent of 90 is just 2.7.
  EXPECT_NEAR(SignChanges(samples), expected, expected * 0.03 + 2);
  int loudest = 0;
  for (std::int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  // Guards against near silence, which the fade check below would accept.
  EXPECT_GT(loudest, 8000);
  EXPECT_LT(std::abs(static_cast<int>(samples.back())), 200) << "faded out by its end";
}

INSTANTIATE_TEST_SUITE_P(Clips, ClientAudioToneTest,
                         ::testing::Values(Tone{620.0f, 0.25f}, Tone{180.0f, 0.25f},
                                           Tone{1200.0f, 0.1f}, Tone{90.0f, 0.5f}));

TEST(ClientAudioTest, ToneZeroIsNoiseTheSameEveryTime) {
  const engine::AudioClip clip{"Footstep", 0.2f, 0.0f, ""};
  const std::vector<std::int16_t> first = ClientAudio::synthesize(clip, false, 22050);
  // Two separate calls must agree sample for sample, so the noise cannot depend on a seed that
  // changes between calls.
  EXPECT_EQ(first, ClientAudio::synthesize(clip, false, 22050));
  // Far more sign changes than any tone of the game's.
  EXPECT_GT(SignChanges(first), static_cast<int>(first.size() / 4));
}

TEST(ClientAudioTest, MusicLoopsWithoutAClick) {
  const engine::AudioClip clip{"MenuTheme", 60.0f, 196.0f, ""};
  const std::vector<std::int16_t> samples = ClientAudio::synthesize(clip, true, 22050);
  // front() and back() below are undefined on an empty vector, so the test has to stop here.
  ASSERT_FALSE(samples.empty());
  // The last sample leads back into the first: both near the same level.
  EXPECT_LT(std::abs(static_cast<int>(samples.back()) - samples.front()), 1500);
  int loudest = 0;
  for (std::int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  EXPECT_GT(loudest, 3000);
}

TEST(ClientAudioTest, PlaysAndStopsOneSoundPerSourceOnTheDummyDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::LogCapture log;
  const std::shared_ptr<ClientAudio> audio = ClientAudio::open();
  ASSERT_NE(audio, nullptr) << "the dummy device always opens";
  const engine::AudioClip shot{"Shot", 0.5f, 620.0f, ""};
  const engine::AudioClip music{"MenuTheme", 60.0f, 196.0f, ""};
  // Two distinct addresses serve as the sources' identities, which is how play, setVolume and stop
  // name a sound.
  int a = 0;
  int b = 0;
  audio->play(shot, 0.5f, false, &a);
  audio->play(music, 1.0f, true, &b);
  EXPECT_EQ(audio->playingCount(), 2);
  audio->play(shot, 0.5f, false, &a);  // the source's sound starts again, not a second one
  EXPECT_EQ(audio->playingCount(), 2);
  audio->setVolume(&b, 0.2f);
  audio->stop(&a);
  EXPECT_EQ(audio->playingCount(), 1);
  // The looping music does not end by itself, so the count reaches 0 through this stop.
  audio->stop(&b);
  EXPECT_EQ(audio->playingCount(), 0);
}

TEST(ClientAudioTest, WithoutADeviceThereIsNoSoundAndOneInfoLine) {
  // SDL knows no driver of this name, so opening fails whatever hardware the machine has.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing_support::LogCapture log;
  EXPECT_EQ(ClientAudio::open(), nullptr);
  const std::vector<std::string> lines = log->messages(engine::LogLevel::Info);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no sound"), std::string::npos) << lines[0];
  // A missing device is a normal condition for the game and must not be logged as an error.
  EXPECT_TRUE(log->messages(engine::LogLevel::Error).empty());
  // The environment belongs to the whole process, so the usable driver is put back for tests that
  // run later.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace client
