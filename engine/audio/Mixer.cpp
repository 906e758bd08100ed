/*
 * Sums the effect voices and one looping music voice into a buffer the caller supplies. Play and
 * PlayMusic only set voices up; Mix moves them along and frees finished effects. Nothing here
 * locks, so the caller must keep calls from different threads apart.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <chrono>

namespace engine {

bool Mixer::Play(SoundPtr clip, float volume) {
    if (!clip || clip->samples.empty()) return false;
    Voice* slot = nullptr;
    for (auto& v : voices_)
        if (!v.playing) {
            slot = &v;
            break;
        }
    // With every voice busy, the lowest start number gives way: with starts 1 to 8 playing, the
    // ninth replaces number 1.
    if (!slot)
        slot = &*std::min_element(std::begin(voices_), std::end(voices_),
                                  [](const Voice& a, const Voice& b) { return a.started < b.started; });
    *slot = Voice{std::move(clip), 0, volume, true, ++starts_};
    return true;
}

void Mixer::StopEffects() {
    for (auto& v : voices_) v.playing = false;
}

void Mixer::PlayMusic(SoundPtr clip, float volume) {
    pendingMusic_ = {};
    if (!clip || clip->samples.empty()) {
        StopMusic();
        return;
    }
    music_ = Voice{std::move(clip), 0, volume, true, 0};
}

void Mixer::PlayMusicWhenReady(std::shared_future<SoundPtr> clip, float volume) {
    StopMusic();
    pendingMusic_ = std::move(clip);
    // Set after StopMusic, which resets the voice. Mix reads it back when the clip arrives, along
    // with any change made while waiting.
    music_.volume = volume;
}

void Mixer::StopMusic() {
    music_ = Voice{};
    pendingMusic_ = {};
}

void Mixer::SetMusicVolume(float volume) { music_.volume = volume; }

int Mixer::playingEffects() const {
    return static_cast<int>(std::count_if(std::begin(voices_), std::end(voices_), [](const Voice& v) { return v.playing; }));
}

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    const size_t n = static_cast<size_t>(frames);
    std::fill(out, out + n, 0.0f);
    for (auto& v : voices_) {
        if (!v.playing) continue;
        const auto& s = v.clip->samples;
        const size_t take = std::min(n, s.size() - v.pos);
        for (size_t i = 0; i < take; ++i) out[i] += s[v.pos + i] * v.volume;
        v.pos += take;
        if (v.pos >= s.size()) v.playing = false;
    }
    if (pendingMusic_.valid() && pendingMusic_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        PlayMusic(pendingMusic_.get(), music_.volume);
    if (music_.clip) {
        const auto& s = music_.clip->samples;
        // Goes round as often as the buffer needs: a 300-sample loop fills 512 with 300, then 212,
        // and resumes at 212. An empty clip would never advance, which is why PlayMusic rejects
        // it.
        for (size_t i = 0; i < n;) {
            const size_t take = std::min(n - i, s.size() - music_.pos);
            for (size_t k = 0; k < take; ++k) out[i + k] += s[music_.pos + k] * music_.volume;
            i += take;
            music_.pos += take;
            if (music_.pos >= s.size()) music_.pos = 0;
        }
    }
    for (size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
