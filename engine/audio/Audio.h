#pragma once
// Sound by name: short effects and one looping music track with its own volume.
//
//   Audio::Register("chime", [] { return Synth::Render({...}); });  // at start, from code
//   Audio::Play("chime");            // the current scene's mixer; false when unknown or muted
//   Audio::PlayMusic("theme");       // looping, from its start
//
// Clips are a code registry, like templates: registered by name at start, each rendered once on
// its first use and shared read-only by every scene. The mixer, the volumes and the names already
// reported missing are the current scene's (its Context). The output device is one per process:
// OpenDevice() (the windowed App calls it) opens it and makes the current scene the one heard.
// When no device can be opened (no sound card, SDL_AUDIODRIVER naming a driver that fails) it says
// so in one log line and the game runs on silent: effects still go to the scene's mixer, which
// nothing pulls, so they cost nothing. A name with no clip is logged once per scene and skipped.
#include <functional>
#include <string>
#include <string_view>

#include "engine/audio/Mixer.h"

namespace engine::Audio {

// ---- the clips (process-wide, filled from code) ----
void Register(std::string name, std::function<SoundClip()> make);
// The clip of `name`, rendered on first use; null when none is registered.
SoundPtr Clip(std::string_view name);

// ---- the current scene's sound ----
// Starts the effect at `volume` times the effects volume. False when the name is unknown (logged
// once), or it already started in this frame (many blocks freed at once sound once).
bool Play(std::string_view name, float volume = 1.0f);
void StopEffects();
// Starts the music loop from its start (replacing any); false when the name is unknown.
bool PlayMusic(std::string_view name);
void StopMusic();
bool MusicPlaying();
int PlayingEffects();
// How many effects of `name` this scene has started (what was heard, or would have been).
int Started(std::string_view name);
// Gains in [0, 1]; 1 by default. The effects volume applies to effects started after the call.
void SetEffectsVolume(float volume);
float EffectsVolume();
void SetMusicVolume(float volume);
float MusicVolume();
// Mixes `frames` samples of the current scene into `out`, as the device would (tests, capture).
void Render(float* out, int frames);

// A window's run makes music loops not yet made on a worker thread (the mixer starts one once it is
// there), so no frame waits for one; headless runs make them at once. Off by default.
void SetMusicMadeInBackground(bool on);

// ---- the device (one per process) ----
// Opens the device once (mono float at kSampleRate) and makes the current scene the one it plays.
// False, and one log line for the whole run, when there is no device; later calls do not retry.
bool OpenDevice();
// Closes the device and SDL's audio; the next OpenDevice tries afresh.
void CloseDevice();
bool DeviceOpen();
// Holds the output while the program is in the background.
void PauseDevice(bool paused);

}  // namespace engine::Audio
