/*
 * Renders notes by adding them sample by sample into a clip. Render lets the clip grow to the
 * latest note end, while RenderLoop fixes the length first and folds overhanging notes back to the
 * start. Sums are not limited here, so overlapping notes can go beyond 1; Peak shows how far.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::Synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kFade = 0.005;  // seconds of the closing fade

size_t toSamples(double seconds) { return seconds <= 0 ? 0 : static_cast<size_t>(std::lround(seconds * kSampleRate)); }

}  // namespace

void Add(SoundClip& clip, const Note& note, bool wrap) {
    const size_t first = toSamples(note.start);
    const size_t count = toSamples(note.length);
    if (count == 0) return;
    auto& s = clip.samples;
    // A loop must already have its length, since positions are taken modulo it below.
    if (wrap && s.empty()) return;
    if (!wrap && s.size() < first + count) s.resize(first + count, 0.0f);

    const double len = static_cast<double>(count) / kSampleRate;
    // At least 1 Hz, so the sweep ratio f1 / f0 stays finite.
    const double f0 = std::max(1.0, static_cast<double>(note.freq));
    const double f1 = note.freqEnd > 0 ? static_cast<double>(note.freqEnd) : f0;
    // One-pole low-pass coefficient; 1 lets everything through.
    const double alpha = note.lowpass > 0 ? 1.0 - std::exp(-kTwoPi * note.lowpass / kSampleRate) : 1.0;
    uint32_t noise = 0x9E3779B9u ^ static_cast<uint32_t>(count);
    // The sweep and the decay are exponentials of time: running products of a per-sample factor
    // (a pow and an exp per sample were most of a music loop's cost).
    const double sweep = std::pow(f1 / f0, 1.0 / static_cast<double>(count));
    const double fall = note.decay > 0 ? std::exp(-1.0 / (note.decay * kSampleRate)) : 1.0;
    double f = f0, decayed = 1.0;
    double phase = 0, filtered = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double w = 0;
        switch (note.wave) {
        case Wave::Sine: w = std::sin(kTwoPi * phase); break;
        case Wave::Triangle: w = 1.0 - 4.0 * std::abs(phase - 0.5); break;
        case Wave::Square: w = phase < 0.5 ? 1.0 : -1.0; break;
        case Wave::Noise:
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            w = static_cast<double>(noise) / 2147483648.0 - 1.0;
            break;
        }
        // Phase is counted in turns and carried over, so a changing frequency alters the step
        // without a jump in the wave.
        phase += f / kSampleRate;
        if (phase >= 1.0) phase -= std::floor(phase);
        // From 440 to 880 Hz over 4410 samples, f is about 622 Hz at sample 2205.
        f *= sweep;
        filtered += alpha * (w - filtered);
        double env = note.attack > 0 ? std::min(1.0, t / note.attack) : 1.0;
        env *= decayed;
        decayed *= fall;
        // Down to 1/220.5 at the last sample; a 2 ms note starts at about 0.4 here.
        env *= std::min(1.0, (len - t) / kFade);
        // In a 44100-sample loop, a note starting at 43000 puts its sample 1100 at index 0.
        const size_t at = wrap ? (first + i) % s.size() : first + i;
        s[at] += static_cast<float>(filtered * env * note.gain);
    }
}

SoundClip Render(const std::vector<Note>& notes) {
    SoundClip c;
    for (const auto& n : notes) Add(c, n);
    return c;
}

SoundClip RenderLoop(const std::vector<Note>& notes, float seconds) {
    SoundClip c;
    // One sample at least, even for zero seconds, so the modulo in Add has a divisor.
    c.samples.assign(std::max<size_t>(1, toSamples(seconds)), 0.0f);
    for (const auto& n : notes) Add(c, n, true);
    return c;
}

float Peak(const SoundClip& clip) {
    float p = 0;
    for (float v : clip.samples) p = std::max(p, std::abs(v));
    return p;
}

}  // namespace engine::Synth
