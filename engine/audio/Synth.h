#pragma once
// A few lines of DSP for sounds made in code: notes of a sine, triangle, square or noise with a
// linear attack, an exponential decay, an optional pitch sweep and a one-pole low-pass, added
// into a clip. Noise is a fixed sequence, so a clip renders the same every time.
//
//   SoundClip c = Synth::Render({{.freq = 660, .freqEnd = 990, .length = 0.08f, .gain = 0.3f}});
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine::Synth {

enum class Wave { Sine, Triangle, Square, Noise };

struct Note {
    Wave wave = Wave::Sine;
    float freq = 440;       // Hz at the start (unused by noise)
    float freqEnd = 0;      // Hz at the end, swept exponentially; 0: no sweep
    float start = 0;        // seconds into the clip
    float length = 0.1f;    // seconds; the last 5 ms fade out so no note ends in a click
    float gain = 0.25f;     // peak amplitude
    float attack = 0.004f;  // seconds of linear rise
    float decay = 0;        // seconds for the level to fall to 1/e; 0: held to the end
    float lowpass = 0;      // Hz of a one-pole low-pass on the note; 0: none
};

// Adds `note` into `clip`: grown to fit, or, when `wrap`, wrapped round its end (a loop
// whose notes ring over the end has no seam).
void Add(SoundClip& clip, const Note& note, bool wrap = false);
// The notes added into one clip, as long as the last note's end.
SoundClip Render(const std::vector<Note>& notes);
// The notes added into a loop of exactly `seconds`.
SoundClip RenderLoop(const std::vector<Note>& notes, float seconds);
// The largest absolute sample.
float Peak(const SoundClip& clip);

}  // namespace engine::Synth
