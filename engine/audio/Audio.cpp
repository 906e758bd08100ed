/*
 * Turns sound names into clips and plays them through a mixer kept for each scene. A name resolves
 * to a shared future in the process-wide registry, and the clip it yields goes to the mixer in the
 * current scene's Context. SDL's audio thread calls pull, which mixes the scene that OpenDevice
 * last pointed the device at. Both threads can reach that mixer, so code here holds a DeviceLock
 * while using it; the registry has a mutex of its own.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine::Audio {
namespace {

struct Entry {
    std::function<SoundClip()> make;
    std::shared_future<SoundPtr> clip;  // valid once someone started making it
};
struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
    std::vector<std::thread> makers;  // clips made in the background; joined at exit
    ~Registry() {
        // A std::thread destroyed while still joinable ends the process, so exit waits here for
        // clips still being made.
        for (auto& t : makers) t.join();
    }
};
Registry& registry() {
    static Registry r;
    return r;
}

// The clip of `name` as a future: made by whoever asks first (outside the lock, so a long clip
// does not hold up the others), on a worker thread when `background`. Invalid when unknown.
std::shared_future<SoundPtr> clipFuture(std::string_view name, bool background) {
    auto& r = registry();
    std::function<SoundClip()> make;
    std::promise<SoundPtr> promise;
    std::shared_future<SoundPtr> clip;
    {
        std::lock_guard lock(r.mutex);
        auto it = r.entries.find(std::string(name));
        if (it == r.entries.end()) return {};
        Entry& e = it->second;
        if (e.clip.valid()) return e.clip;
        // Stored before the lock is released, so a second caller finds a valid future and waits
        // for this clip instead of making another.
        e.clip = clip = promise.get_future().share();
        // Copied, because a later Register may replace the entry while the clip is being made.
        make = e.make;
    }
    auto run = [](std::function<SoundClip()> f, std::promise<SoundPtr> p) {
        // A null maker gives an empty clip, not a null one: the name still counts as known, and
        // the mixer turns the clip down.
        p.set_value(std::make_shared<const SoundClip>(f ? f() : SoundClip{}));
    };
    if (!background) {
        run(std::move(make), std::move(promise));
    } else {
        std::lock_guard lock(r.mutex);
        r.makers.emplace_back(run, std::move(make), std::move(promise));
    }
    return clip;
}

// The process's output. `heard` is read by SDL's audio thread: changed only under the device lock.
struct Device {
    SDL_AudioDeviceID id = 0;
    bool tried = false;
    bool musicInBackground = false;
    bool ownSubsystem = false;
    Mixer* heard = nullptr;
};
Device& device() {
    static Device d;
    return d;
}

void pull(void*, Uint8* stream, int len) {
    auto* out = reinterpret_cast<float*>(stream);
    // len is in bytes and the output is mono, so a frame is one float: 4096 bytes are 1024 frames.
    const int frames = len / static_cast<int>(sizeof(float));
    if (Mixer* m = device().heard) m->Mix(out, frames);
    else std::fill(out, out + frames, 0.0f);
}

// Keeps the audio thread out of a mixer while the game changes it.
struct DeviceLock {
    // Read once, so the unlock matches the lock. It is 0 while no device is open; there is then no
    // audio thread to keep out.
    SDL_AudioDeviceID id = device().id;
    DeviceLock() {
        if (id) SDL_LockAudioDevice(id);
    }
    ~DeviceLock() {
        if (id) SDL_UnlockAudioDevice(id);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
};

struct SceneAudio {
    Mixer mixer;
    float effectsVolume = 1;
    float musicVolume = 1;
    std::unordered_set<std::string> reported;  // names logged as missing
    struct Count {
        int times = 0;
        long long frame = -1;  // of the last start
    };
    std::unordered_map<std::string, Count> started;

    SceneAudio() = default;
    SceneAudio(const SceneAudio&) = delete;
    SceneAudio& operator=(const SceneAudio&) = delete;
    ~SceneAudio() {
        DeviceLock lock;
        // Done under the lock, so the audio thread is outside Mix and finds null at its next pull,
        // before the mixer is destroyed.
        if (device().heard == &mixer) device().heard = nullptr;
    }
};
SceneAudio& state() { return Context::Current().Get<SceneAudio>(); }

SoundPtr clipOrReport(SceneAudio& a, std::string_view name) {
    SoundPtr clip = Clip(name);
    if (!clip && a.reported.emplace(name).second) Log::Error("no sound named \"{}\": skipped", name);
    return clip;
}

float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void Register(std::string name, std::function<SoundClip()> make) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Registering a name again drops its future, so the next request makes the new clip; voices
    // still playing the old one keep it alive through their own pointer.
    r.entries[std::move(name)] = Entry{std::move(make), {}};
}

SoundPtr Clip(std::string_view name) {
    auto clip = clipFuture(name, false);
    // Waits when a worker has already begun this clip; otherwise it is ready by now.
    return clip.valid() ? clip.get() : nullptr;
}

bool Play(std::string_view name, float volume) {
    SceneAudio& a = state();
    SoundPtr clip = clipOrReport(a, name);
    if (!clip) return false;
    auto& count = a.started[std::string(name)];
    const long long frame = Scene::Current()->frameCount();
    if (count.frame == frame) return false;
    // Taken only once the clip is made: rendering under this lock would hold up the output.
    DeviceLock lock;
    // A volume of 1.5 is held to 1, so with an effects volume of 0.5 the gain is 0.5. A refused
    // clip is not counted as started.
    if (!a.mixer.Play(std::move(clip), unit(volume) * a.effectsVolume)) return false;
    ++count.times;
    count.frame = frame;
    return true;
}

void StopEffects() {
    SceneAudio& a = state();
    DeviceLock lock;
    a.mixer.StopEffects();
}

bool PlayMusic(std::string_view name) {
    SceneAudio& a = state();
    auto clip = clipFuture(name, device().musicInBackground);
    if (!clip.valid()) {
        if (a.reported.emplace(name).second) Log::Error("no sound named \"{}\": skipped", name);
        return false;
    }
    DeviceLock lock;
    // A zero wait only asks whether the clip is ready. One still on a worker goes to the mixer as
    // a future, so the device lock is not held while it renders.
    if (clip.wait_for(std::chrono::seconds(0)) == std::future_status::ready) a.mixer.PlayMusic(clip.get(), a.musicVolume);
    else a.mixer.PlayMusicWhenReady(std::move(clip), a.musicVolume);
    return true;
}

void StopMusic() {
    SceneAudio& a = state();
    DeviceLock lock;
    a.mixer.StopMusic();
}

bool MusicPlaying() {
    SceneAudio& a = state();
    DeviceLock lock;
    return a.mixer.musicPlaying();
}

int PlayingEffects() {
    SceneAudio& a = state();
    DeviceLock lock;
    return a.mixer.playingEffects();
}

int Started(std::string_view name) {
    auto& s = state().started;
    auto it = s.find(std::string(name));
    return it == s.end() ? 0 : it->second.times;
}

void SetEffectsVolume(float volume) { state().effectsVolume = unit(volume); }
float EffectsVolume() { return state().effectsVolume; }

void SetMusicVolume(float volume) {
    SceneAudio& a = state();
    // Kept for tracks started later as well as applied to the one playing or awaited.
    a.musicVolume = unit(volume);
    DeviceLock lock;
    a.mixer.SetMusicVolume(a.musicVolume);
}
float MusicVolume() { return state().musicVolume; }

void Render(float* out, int frames) {
    SceneAudio& a = state();
    DeviceLock lock;
    a.mixer.Mix(out, frames);
}

bool OpenDevice() {
    Device& d = device();
    if (!d.id && !d.tried) {
        // Set before the attempt, so after a failure later calls return false without trying or
        // logging again.
        d.tried = true;
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                Log::Warning("no sound: audio cannot start ({}); playing on silent", SDL_GetError());
                return false;
            }
            // Tells CloseDevice to quit the audio subsystem only if it was started here.
            d.ownSubsystem = true;
        }
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;  // about 23 ms a buffer
        want.callback = pull;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the card takes.
        d.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!d.id) {
            // SDL's audio stays initialised until CloseDevice: quitting it here waits on its
            // thread for a tenth of a second, on the way to the first frame.
            Log::Warning("no sound: no audio device opens ({}); playing on silent", SDL_GetError());
            return false;
        }
        Log::Info("sound on {} ({} Hz)", SDL_GetCurrentAudioDriver(), have.freq);
        // SDL opens a device paused. From here the callback runs, writing silence until heard is
        // set below.
        SDL_PauseAudioDevice(d.id, 0);
    }
    if (!d.id) return false;
    SceneAudio& a = state();
    DeviceLock lock;
    // Reached on each call with a device open, so calling again from another scene moves the
    // output to that scene's mixer.
    d.heard = &a.mixer;
    return true;
}

void CloseDevice() {
    Device& d = device();
    // Closing ends the callbacks, so heard can be cleared below without the lock.
    if (d.id) SDL_CloseAudioDevice(d.id);
    if (d.ownSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The background choice is a setting, not device state, so it outlives the reset; clearing
    // tried lets the next OpenDevice try again.
    d = Device{.musicInBackground = d.musicInBackground};
}

void SetMusicMadeInBackground(bool on) { device().musicInBackground = on; }

bool DeviceOpen() { return device().id != 0; }

void PauseDevice(bool paused) {
    if (device().id) SDL_PauseAudioDevice(device().id, paused ? 1 : 0);
}

}  // namespace engine::Audio
