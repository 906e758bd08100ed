#pragma once
// The sound a device plays, as plain data: mono float clips at kSampleRate and a mixer of a few
// effect voices plus one looping music voice. No SDL here: the device (Audio.h) pulls Mix() on its
// own thread under its lock, and tests pull it by hand.
//
//   Mixer m;
//   m.Play(clip, 0.8f);          // an effect on a free voice (else on the one started first)
//   m.PlayMusic(loop, 0.5f);     // from its start, round and round
//   m.Mix(out, 512);             // 512 samples written over `out`, summed and clipped
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

namespace engine {

inline constexpr int kSampleRate = 44100;  // samples per second of every clip and of the output

struct SoundClip {
    std::vector<float> samples;  // mono, at kSampleRate, nominally within [-1, 1]
    float seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
};
using SoundPtr = std::shared_ptr<const SoundClip>;

class Mixer {
public:
    static constexpr int kVoices = 8;  // effects heard at once; a ninth takes the oldest's voice

    // Starts `clip` at `volume` (a gain, 1 as rendered); false for an empty clip.
    bool Play(SoundPtr clip, float volume);
    void StopEffects();
    // Starts `clip` looping from its start at `volume`, replacing the music playing.
    void PlayMusic(SoundPtr clip, float volume);
    // The same once `clip` is made (checked as samples are mixed); counts as playing meanwhile.
    void PlayMusicWhenReady(std::shared_future<SoundPtr> clip, float volume);
    void StopMusic();
    void SetMusicVolume(float volume);

    // Writes `frames` samples over `out`: every playing voice times its volume, plus the music,
    // summed and clipped to [-1, 1]. Voices that reach their clip's end are freed.
    void Mix(float* out, int frames);

    int playingEffects() const;
    bool musicPlaying() const { return music_.clip != nullptr || pendingMusic_.valid(); }

private:
    struct Voice {
        SoundPtr clip;     // kept after the end, so the audio thread never frees a clip
        size_t pos = 0;
        float volume = 1;
        bool playing = false;
        uint64_t started = 0;  // order of starting, to pick the oldest
    };
    Voice voices_[kVoices];
    Voice music_;
    std::shared_future<SoundPtr> pendingMusic_;
    uint64_t starts_ = 0;
};

}  // namespace engine
