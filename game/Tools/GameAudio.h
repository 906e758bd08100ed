#pragma once
// The game's sounds: effects by name, gated by the profile's effects switch, and the background
// music loop, gated by its music switch (GameConfig: 0 on, 1 off). The clips are made in code
// (GameSounds.cpp) and registered on first use.
//
//   GameAudio::Play("exit");   // nothing when effects are off
#include <array>
#include <string_view>

class GameAudio {
public:
    // Every effect the game plays, and the music loop's name.
    static constexpr std::array<std::string_view, 11> kEffects{
        "pickup", "drop", "exit", "ice", "lock", "rope", "tick", "win", "lose", "button", "coins"};
    static constexpr std::string_view kMusic = "music";
    static constexpr float kMusicSeconds = 10.0f;  // the loop's length: four bars at 96 beats a minute

    // Plays the effect when the effects switch is on.
    static void Play(std::string_view name);
    // The music as its switch says: the loop starts (from its start) when on and not playing,
    // stops when off.
    static void RefreshMusic();
    // The scene's start: every button's click plays "button", and the music starts.
    static void Start();
    // Writes a switch and applies it at once (effects off stops those playing).
    static void SetEffectsOn(bool on);
    static void SetMusicOn(bool on);
    static bool EffectsOn();
    static bool MusicOn();
};

// Registers every clip above with engine::Audio (done once per process; safe to call again).
void RegisterGameSounds();
