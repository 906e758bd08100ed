// The mixer as data: sums, volumes, clipping, voices that end or are taken, the music loop.
#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/Synth.h"

using namespace engine;

namespace {

// Feeds a Mixer small hand-made clips and compares the mixed floats with sums worked out by hand,
// with no scene or device involved. Each call to mix also moves the playing voices and the music
// forward, so successive calls in a test read successive stretches of sound and their order
// matters. The last test checks Synth by the length, peak and samples of the clips it renders.
SoundPtr clip(std::vector<float> s) { return std::make_shared<const SoundClip>(SoundClip{std::move(s)}); }
SoundPtr level(float v, size_t n = 4) { return clip(std::vector<float>(n, v)); }

std::vector<float> mix(Mixer& m, int frames) {
    std::vector<float> out(static_cast<size_t>(frames), 99.0f);  // written over, never added to
    m.Mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(Mixer, SumsVoicesTimesTheirVolumesAndClipsTheSum) {
    struct Case {
        std::vector<std::pair<float, float>> voices;  // (level, volume)
        float want;
    };
    // In the last row 0.9 + 0.9 - 0.9 gives 0.9. Limiting the running sum to 1 after the second
    // voice would give 0.1 instead, so the row tells the two ways apart.
    const Case cases[] = {
        {{}, 0.0f},
        {{{0.5f, 1}}, 0.5f},
        {{{0.5f, 0.5f}}, 0.25f},
        {{{0.3f, 1}, {0.2f, 1}}, 0.5f},
        {{{0.3f, 1}, {-0.5f, 1}}, -0.2f},
        {{{0.6f, 1}, {0.6f, 1}}, 1.0f},       // over full scale: clipped
        {{{-0.7f, 1}, {-0.7f, 1}}, -1.0f},    // and below
        {{{0.9f, 1}, {0.9f, 1}, {-0.9f, 1}}, 0.9f},  // clipped after summing, not per voice
    };
    for (const auto& c : cases) {
        Mixer m;
        for (auto [lv, vol] : c.voices) ASSERT_TRUE(m.Play(level(lv), vol));
        for (float v : mix(m, 4)) EXPECT_FLOAT_EQ(v, c.want) << c.voices.size() << " voices";
    }
}

TEST(Mixer, VoiceEndsMidBufferAndIsFreed) {
    Mixer m;
    m.Play(clip({0.1f, 0.2f, 0.3f}), 1);
    EXPECT_EQ(m.playingEffects(), 1);
    // Five frames from a three-sample clip: the last two must be written as silence, or the 99
    // that mix fills in would show.
    const auto out = mix(m, 5);
    EXPECT_FLOAT_EQ(out[2], 0.3f);
    EXPECT_FLOAT_EQ(out[3], 0.0f);
    EXPECT_FLOAT_EQ(out[4], 0.0f);
    EXPECT_EQ(m.playingEffects(), 0);
    // Across buffers: the second buffer picks up where the first stopped.
    m.Play(clip({0.1f, 0.2f, 0.3f}), 1);
    // The first call takes 0.1 and 0.2, the next takes 0.3 and then silence.
    EXPECT_FLOAT_EQ(mix(m, 2)[1], 0.2f);
    EXPECT_FLOAT_EQ(mix(m, 2)[0], 0.3f);
}

TEST(Mixer, FullVoicesGiveTheOldestsVoice) {
    Mixer m;
    std::vector<SoundPtr> clips;
    // Each clip has its own level, so the sum shows which voice was lost, and eight samples
    // outlast the two single-frame mixes.
    for (int i = 0; i < Mixer::kVoices + 1; ++i) clips.push_back(level(0.01f * static_cast<float>(i + 1), 8));
    for (int i = 0; i < Mixer::kVoices; ++i) ASSERT_TRUE(m.Play(clips[static_cast<size_t>(i)], 1));
    mix(m, 1);
    ASSERT_TRUE(m.Play(clips.back(), 1));
    EXPECT_EQ(m.playingEffects(), Mixer::kVoices);
    // The first voice (0.01) was replaced by the ninth (0.09): 0.02 + ... + 0.09.
    EXPECT_NEAR(mix(m, 1)[0], 0.44f, 1e-5);
    EXPECT_FALSE(m.Play(clip({}), 1));
    EXPECT_FALSE(m.Play(nullptr, 1));
}

TEST(Mixer, MusicLoopsAcrossBuffersAtItsOwnVolume) {
    Mixer m;
    m.PlayMusic(clip({0.1f, 0.2f, 0.3f}), 0.5f);
    EXPECT_TRUE(m.musicPlaying());
    // Seven frames go twice round the three samples and one further, so the next frame is the
    // second sample, 0.2 at full volume. The one after is 0.3, plus the effect's 0.5 makes 0.8,
    // and the new music then gives 0.4 + 0.5 = 0.9.
    const auto out = mix(m, 7);
    const float want[] = {0.05f, 0.1f, 0.15f, 0.05f, 0.1f, 0.15f, 0.05f};
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(out[static_cast<size_t>(i)], want[i]) << i;
    m.SetMusicVolume(1);
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.2f) << "carries on from where it was";
    m.Play(level(0.5f), 1);
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.8f) << "effects add to the music";
    m.PlayMusic(clip({0.4f, 0.0f}), 1);
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.9f) << "new music starts from its start";
    m.StopMusic();
    // Two of the effect's four samples are still unplayed, so the silence below needs both stops.
    m.StopEffects();
    EXPECT_FALSE(m.musicPlaying());
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.0f);
}

TEST(Synth, NotesLandWhereAskedAndALoopWrapsItsTail) {
    using Synth::Note;
    // The note sounds from 0.5 s to 0.75 s, which sets the clip's length and leaves its first half
    // second silent.
    const SoundClip c = Synth::Render({{.freq = 440, .start = 0.5f, .length = 0.25f, .gain = 0.5f}});
    EXPECT_EQ(c.samples.size(), static_cast<size_t>(0.75 * kSampleRate));
    EXPECT_FLOAT_EQ(Synth::Peak({std::vector<float>(c.samples.begin(), c.samples.begin() + kSampleRate / 2)}), 0.0f);
    EXPECT_NEAR(Synth::Peak(c), 0.5f, 0.01f);

    // A note that starts in the loop's last 0.1 s rings on at its start.
    const SoundClip loop = Synth::RenderLoop({{.freq = 440, .start = 0.9f, .length = 0.3f, .gain = 0.5f}}, 1.0f);
    ASSERT_EQ(loop.samples.size(), static_cast<size_t>(kSampleRate));
    EXPECT_GT(Synth::Peak({std::vector<float>(loop.samples.begin(), loop.samples.begin() + kSampleRate / 10)}), 0.3f);
    // The note runs from 0.9 s to 1.2 s, so its tail folds onto 0 to 0.2 s. Between 0.25 s and 0.8
    // s nothing may sound.
    EXPECT_FLOAT_EQ(Synth::Peak({std::vector<float>(loop.samples.begin() + kSampleRate / 4, loop.samples.begin() + kSampleRate * 8 / 10)}), 0.0f);
    // Noise is the same every time.
    const Note n{.wave = Synth::Wave::Noise, .length = 0.05f};
    EXPECT_EQ(Synth::Render({n}).samples, Synth::Render({n}).samples);
}

TEST(Synth, DecayAndSweepFollowTheirExponentials) {
    // A held square wave (peak = gain * envelope) falls to 1/e after `decay` seconds.
    const SoundClip d = Synth::Render({{.wave = Synth::Wave::Square, .freq = 441, .length = 1.0f, .gain = 0.5f,
                                        .attack = 0, .decay = 0.2f}});
    const auto at = [&](double t) {
        const auto i = static_cast<std::ptrdiff_t>(t * kSampleRate);
        return Synth::Peak({std::vector<float>(d.samples.begin() + i, d.samples.begin() + i + 100)});
    };
    EXPECT_NEAR(at(0.2), 0.5f / 2.7182817f, 0.005f);
    EXPECT_NEAR(at(0.6), 0.5f * 0.0497871f, 0.002f);

    // A sweep from 100 Hz to 400 Hz over a second: a quarter of the cycles in the first half
    // (the exponential's integral: 300 / ln 4 Hz-seconds overall, 100 / ln 4 in the first half).
    const SoundClip s = Synth::Render({{.wave = Synth::Wave::Square, .freq = 100, .freqEnd = 400, .length = 1.0f,
                                        .attack = 0}});
    const auto edges = [&](size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i) n += (s.samples[i - 1] < 0) != (s.samples[i] < 0);
        return n / 2;  // two sign changes a cycle
    };
    EXPECT_NEAR(edges(0, kSampleRate / 2), 100 / 1.3862944, 1.5);
    EXPECT_NEAR(edges(0, kSampleRate), 300 / 1.3862944, 1.5);
}

TEST(Mixer, MusicMadeElsewhereStartsOnceItIsThere) {
    Mixer m;
    std::promise<SoundPtr> making;
    m.PlayMusicWhenReady(making.get_future().share(), 0.5f);
    EXPECT_TRUE(m.musicPlaying());
    EXPECT_FLOAT_EQ(mix(m, 2)[1], 0.0f);  // silent while it is made
    making.set_value(level(0.8f));
    EXPECT_EQ(mix(m, 2), (std::vector<float>{0.4f, 0.4f}));

    std::promise<SoundPtr> other;
    m.PlayMusicWhenReady(other.get_future().share(), 1.0f);
    m.StopMusic();
    other.set_value(level(0.8f));
    EXPECT_FALSE(m.musicPlaying());
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.0f);
}
