/*
 * Plays effects and music according to two profile switches, where 0 means on. Effects check
 * theirs at each play, while music starts or stops when its switch is set or refreshed.
 */
#include "game/Tools/GameAudio.h"

#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "game/Mgr/GameConfig.h"

using namespace engine;

// Without a profile (a bare board in a tool) both switches read as on.
bool GameAudio::EffectsOn() {
    auto* cfg = GameConfig::Instance();
    return !cfg || cfg->GeteffectAudioOnOff == 0;
}

bool GameAudio::MusicOn() {
    auto* cfg = GameConfig::Instance();
    return !cfg || cfg->GetBackGroundAudioOnOff == 0;
}

void GameAudio::Play(std::string_view name) {
    if (!EffectsOn()) return;
    RegisterGameSounds();
    Audio::Play(name);
}

void GameAudio::RefreshMusic() {
    if (!MusicOn()) {
        Audio::StopMusic();
        return;
    }
    RegisterGameSounds();
    if (!Audio::MusicPlaying()) Audio::PlayMusic(kMusic);
}

void GameAudio::Start() {
    Button::SetClickHook([](Button&) { Play("button"); });
    RefreshMusic();
}

void GameAudio::SetEffectsOn(bool on) {
    // With no profile nothing is stored, and EffectsOn keeps answering true.
    if (auto* cfg = GameConfig::Instance()) cfg->GeteffectAudioOnOff = on ? 0 : 1;
    if (!on) Audio::StopEffects();
}

void GameAudio::SetMusicOn(bool on) {
    if (auto* cfg = GameConfig::Instance()) cfg->GetBackGroundAudioOnOff = on ? 0 : 1;
    // RefreshMusic reads the switch back, so the new value has to be written first.
    if (on) RefreshMusic();
    else Audio::StopMusic();
}
