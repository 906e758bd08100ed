// Sound by name in a scene, and the device: present (the dummy driver), or missing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Drives the static Audio calls against the current scene and reads the results back from
// counters, rendered samples and the recent log. Playing effects, music and start counts belong to
// a scene, while registered sound names and the output device are shared between scenes. The
// fixture registers two short clips and empties the recent log before a test, so a count of log
// lines covers that test alone. Device tests pick the SDL driver through the environment before
// OpenDevice, and TearDown closes the device and removes the variable again.
int linesWith(std::string_view needle, Log::Level atLeast) {
    int n = 0;
    for (const auto& l : Log::Recent())
        if (l.level >= atLeast && l.text.find(needle) != std::string::npos) ++n;
    return n;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::Register("test.blip", [] { return SoundClip{std::vector<float>(64, 0.5f)}; });
        Audio::Register("test.loop", [] { return SoundClip{{0.1f, 0.2f}}; });
        Log::ClearRecent();
    }
    void TearDown() override {
        Audio::CloseDevice();
        unsetenv("SDL_AUDIODRIVER");
    }
};

}  // namespace

TEST_F(AudioTest, UnknownNameIsLoggedOnceAndSkipped) {
    Scene scene;
    EXPECT_FALSE(Audio::Play("test.nothing"));
    EXPECT_FALSE(Audio::Play("test.nothing"));
    EXPECT_FALSE(Audio::PlayMusic("test.nothing"));
    // Three requests, two as an effect and one as music, leave a single error: the once-only rule
    // goes by name, not by the kind of call.
    EXPECT_EQ(linesWith("test.nothing", Log::Level::Error), 1);
    EXPECT_EQ(Audio::PlayingEffects(), 0);
    EXPECT_FALSE(Audio::MusicPlaying());
    EXPECT_TRUE(Audio::Play("test.blip")) << "the next known one still plays";
}

TEST_F(AudioTest, OneNameStartsOnceAFrame) {
    Scene scene;
    EXPECT_TRUE(Audio::Play("test.blip"));
    EXPECT_FALSE(Audio::Play("test.blip")) << "a second block freed in the same frame";
    // The tick ends the frame, so the name may start again. The refused call is not counted, and
    // nothing renders in between, so both accepted blips are still playing.
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(Audio::Play("test.blip"));
    EXPECT_EQ(Audio::Started("test.blip"), 2);
    EXPECT_EQ(Audio::PlayingEffects(), 2);
}

TEST_F(AudioTest, EffectsAndMusicReachTheScenesMixerAtTheirVolumes) {
    Scene other;
    // The scene made last is the current one, so the calls below go to this one and the other
    // stays silent for comparison.
    Scene scene;
    Audio::SetEffectsVolume(0.5f);
    ASSERT_TRUE(Audio::Play("test.blip"));
    ASSERT_TRUE(Audio::PlayMusic("test.loop"));
    Audio::SetMusicVolume(0.5f);
    EXPECT_EQ(Audio::Started("test.blip"), 1);
    float out[4];
    Audio::Render(out, 4);
    // Blip 0.5 x 0.5 = 0.25 plus loop 0.1 x 0.5 = 0.05. The music volume was set after the loop
    // started, so it has to reach music already playing.
    EXPECT_FLOAT_EQ(out[0], 0.25f + 0.05f);
    EXPECT_FLOAT_EQ(out[1], 0.25f + 0.1f);
    Audio::SetEffectsVolume(3);
    EXPECT_FLOAT_EQ(Audio::EffectsVolume(), 1.0f) << "volumes stay within [0, 1]";
    {
        Scene::Use use(other);
        EXPECT_EQ(Audio::PlayingEffects(), 0) << "another scene hears nothing of it";
        EXPECT_FALSE(Audio::MusicPlaying());
        EXPECT_EQ(Audio::Started("test.blip"), 0);
    }
}

TEST_F(AudioTest, MissingDeviceSaysSoOnceAndTheSceneRunsOnSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Scene scene;
    EXPECT_FALSE(Audio::OpenDevice());
    EXPECT_FALSE(Audio::OpenDevice());
    EXPECT_FALSE(Audio::DeviceOpen());
    EXPECT_TRUE(Audio::PlayMusic("test.loop"));
    EXPECT_TRUE(Audio::Play("test.blip"));
    Audio::PauseDevice(true);
    for (int i = 0; i < 10; ++i) scene.Tick(1.0f / 60);
    Scene next;  // a later scene does not retry either
    EXPECT_FALSE(Audio::OpenDevice());
    EXPECT_EQ(linesWith("no sound", Log::Level::Warning), 1);
}

TEST_F(AudioTest, DummyDevicePullsTheAttachedScene) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto scene = std::make_unique<Scene>();
    ASSERT_TRUE(Audio::OpenDevice());
    EXPECT_TRUE(Audio::DeviceOpen());
    ASSERT_TRUE(Audio::Play("test.blip"));
    ASSERT_TRUE(Audio::PlayMusic("test.loop"));
    // The device's thread takes the 64 samples within a buffer or two.
    for (int i = 0; i < 200 && Audio::PlayingEffects() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Audio::PlayingEffects(), 0);
    EXPECT_TRUE(Audio::MusicPlaying());
    // Destroyed while the device is still open; the sleep gives the audio thread time to ask for
    // more samples with no scene behind it.
    scene.reset();  // the device stops hearing a scene that is gone
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Audio::CloseDevice();
    EXPECT_FALSE(Audio::DeviceOpen());
    EXPECT_EQ(linesWith("no sound", Log::Level::Warning), 0);
}
