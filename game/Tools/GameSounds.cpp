// The game's clips, made in code: a few notes each, soft (peaks well under -3 dBFS) and short.
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "game/Tools/GameAudio.h"

using namespace engine;
using Synth::Note;
using Synth::Wave;

namespace {

float midi(int m) { return 440.0f * std::pow(2.0f, static_cast<float>(m - 69) / 12.0f); }

// Bass and an arpeggio over C, A minor, F and G; each bar's notes ring into the next, and the
// last bar's into the first, so the loop has no seam.
SoundClip music() {
    constexpr float beat = 60.0f / 96.0f;
    constexpr float eighth = beat / 2;
    const int bass[4] = {48, 45, 41, 43};
    const int chord[4][4] = {{60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}};
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    std::vector<Note> notes;
    for (int bar = 0; bar < 4; ++bar) {
        const float t0 = static_cast<float>(bar) * 4 * beat;
        notes.push_back({.freq = midi(bass[bar]), .start = t0, .length = 4 * beat, .gain = 0.07f, .attack = 0.04f, .decay = 1.6f});
        for (int i = 0; i < 8; ++i)
            notes.push_back({.wave = Wave::Triangle, .freq = midi(chord[bar][pattern[i]]), .start = t0 + static_cast<float>(i) * eighth,
                             .length = 0.7f, .gain = 0.055f, .attack = 0.006f, .decay = 0.3f, .lowpass = 1800});
        // A bell on the first beat, two octaves up, very quiet.
        notes.push_back({.freq = midi(chord[bar][0] + 12), .start = t0, .length = 1.2f, .gain = 0.03f, .decay = 0.5f});
    }
    return Synth::RenderLoop(notes, GameAudio::kMusicSeconds);
}

void registerAll() {
    Audio::Register("pickup", [] {
        return Synth::Render({{.freq = 520, .freqEnd = 780, .length = 0.09f, .gain = 0.3f, .attack = 0.003f, .decay = 0.05f},
                              {.wave = Wave::Triangle, .freq = 1040, .freqEnd = 1560, .length = 0.07f, .gain = 0.05f, .decay = 0.03f}});
    });
    // A block set down or stopped: a low thud with a touch of soft noise.
    Audio::Register("drop", [] {
        return Synth::Render({{.freq = 180, .freqEnd = 110, .length = 0.12f, .gain = 0.35f, .attack = 0.002f, .decay = 0.04f},
                              {.wave = Wave::Noise, .length = 0.05f, .gain = 0.12f, .attack = 0.001f, .decay = 0.012f, .lowpass = 900}});
    });
    // Leaving through a door: a soft whoosh and two rising chimes.
    Audio::Register("exit", [] {
        return Synth::Render({{.wave = Wave::Noise, .length = 0.3f, .gain = 0.12f, .attack = 0.12f, .decay = 0.1f, .lowpass = 1500},
                              {.freq = 784, .start = 0.05f, .length = 0.25f, .gain = 0.2f, .decay = 0.09f},
                              {.freq = 1175, .start = 0.12f, .length = 0.3f, .gain = 0.18f, .decay = 0.1f}});
    });
    // Ice cracking: three quick bursts of bright noise and a glassy tinkle.
    Audio::Register("ice", [] {
        return Synth::Render({{.wave = Wave::Noise, .length = 0.03f, .gain = 0.3f, .attack = 0.001f, .decay = 0.008f, .lowpass = 5000},
                              {.wave = Wave::Noise, .start = 0.04f, .length = 0.03f, .gain = 0.22f, .attack = 0.001f, .decay = 0.008f, .lowpass = 5000},
                              {.wave = Wave::Noise, .start = 0.075f, .length = 0.03f, .gain = 0.16f, .attack = 0.001f, .decay = 0.008f, .lowpass = 5000},
                              {.freq = 2600, .freqEnd = 1900, .start = 0.02f, .length = 0.15f, .gain = 0.08f, .decay = 0.05f}});
    });
    // A lock opening: click, clack, and a small chime.
    Audio::Register("lock", [] {
        return Synth::Render({{.wave = Wave::Square, .freq = 1400, .length = 0.02f, .gain = 0.2f, .attack = 0.001f, .decay = 0.006f, .lowpass = 3000},
                              {.wave = Wave::Square, .freq = 1900, .start = 0.07f, .length = 0.02f, .gain = 0.2f, .attack = 0.001f, .decay = 0.006f, .lowpass = 3000},
                              {.freq = 1320, .start = 0.07f, .length = 0.3f, .gain = 0.15f, .decay = 0.1f},
                              {.freq = 1760, .start = 0.1f, .length = 0.3f, .gain = 0.1f, .decay = 0.1f}});
    });
    // A rope cut: a snip and a falling twang.
    Audio::Register("rope", [] {
        return Synth::Render({{.wave = Wave::Noise, .length = 0.05f, .gain = 0.28f, .attack = 0.001f, .decay = 0.015f, .lowpass = 3500},
                              {.wave = Wave::Triangle, .freq = 900, .freqEnd = 300, .start = 0.01f, .length = 0.18f, .gain = 0.18f, .decay = 0.06f}});
    });
    Audio::Register("tick", [] {
        return Synth::Render({{.freq = 1100, .length = 0.04f, .gain = 0.28f, .attack = 0.001f, .decay = 0.012f},
                              {.freq = 2200, .length = 0.02f, .gain = 0.06f, .attack = 0.001f, .decay = 0.006f}});
    });
    // Win: a rising major arpeggio that rings out.
    Audio::Register("win", [] {
        std::vector<Note> n;
        const int steps[4] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) {
            const float at = 0.1f * static_cast<float>(i);
            const float len = i == 3 ? 0.8f : 0.45f;
            n.push_back({.freq = midi(steps[i]), .start = at, .length = len, .gain = 0.15f, .decay = 0.22f});
            n.push_back({.wave = Wave::Triangle, .freq = midi(steps[i] + 12), .start = at, .length = len, .gain = 0.03f, .decay = 0.12f});
        }
        return Synth::Render(n);
    });
    // Loss: a slow falling line whose last note bends down.
    Audio::Register("lose", [] {
        return Synth::Render({{.wave = Wave::Triangle, .freq = midi(67), .length = 0.3f, .gain = 0.2f, .attack = 0.01f, .decay = 0.25f, .lowpass = 1500},
                              {.wave = Wave::Triangle, .freq = midi(66), .start = 0.25f, .length = 0.3f, .gain = 0.2f, .attack = 0.01f, .decay = 0.25f, .lowpass = 1500},
                              {.wave = Wave::Triangle, .freq = midi(65), .start = 0.5f, .length = 0.3f, .gain = 0.2f, .attack = 0.01f, .decay = 0.25f, .lowpass = 1500},
                              {.wave = Wave::Triangle, .freq = midi(64), .freqEnd = midi(61), .start = 0.75f, .length = 0.6f, .gain = 0.2f, .attack = 0.01f, .decay = 0.3f, .lowpass = 1500}});
    });
    Audio::Register("button", [] {
        return Synth::Render({{.freq = 700, .freqEnd = 560, .length = 0.06f, .gain = 0.26f, .attack = 0.002f, .decay = 0.02f},
                              {.wave = Wave::Triangle, .freq = 1400, .length = 0.02f, .gain = 0.05f, .attack = 0.001f, .decay = 0.005f}});
    });
    // Coins: two bright notes, the second held.
    Audio::Register("coins", [] {
        return Synth::Render({{.wave = Wave::Triangle, .freq = midi(83), .length = 0.08f, .gain = 0.18f, .attack = 0.002f, .decay = 0.05f},
                              {.wave = Wave::Triangle, .freq = midi(88), .start = 0.07f, .length = 0.35f, .gain = 0.18f, .attack = 0.002f, .decay = 0.12f},
                              {.freq = midi(88), .start = 0.07f, .length = 0.35f, .gain = 0.1f, .decay = 0.12f}});
    });
    Audio::Register(std::string(GameAudio::kMusic), music);
}

}  // namespace

void RegisterGameSounds() {
    static std::once_flag once;
    std::call_once(once, registerAll);
}
