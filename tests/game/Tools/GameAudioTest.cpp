// The game's sounds: their levels, the profile's two switches, the buttons' click, the coins, and
// the start-up scene on a machine with no sound device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/ui/Button.h"
#include "game/Base/GameScene.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/Tools/GameAudio.h"
#include "tests/game/GameTestEnv.h"

using namespace engine;

namespace {

// A test calls either Profile, for a GameConfig without the game scene, or StartGame, for the
// whole scene; cfg is null until one of them has run.
class GameAudioTest : public GameTestEnv {
protected:
    GameConfig* cfg = nullptr;

    void SetUp() override {
        GameTestEnv::SetUp();
        Resources::SetRoot(TW_SOURCE_ASSETS);
    }
    // The driver variable belongs to the process, so it is cleared here; left set, it would carry
    // over into later tests.
    void TearDown() override {
        GameTestEnv::TearDown();
        Audio::CloseDevice();
        unsetenv("SDL_AUDIODRIVER");
    }
    void Profile() { cfg = NewObject("GameConfig")->AddComponent<GameConfig>(); }
    void StartGame() {
        BuildGameScene(*scene);
        cfg = GameConfig::Instance();
        ASSERT_NE(cfg, nullptr);
        Frames(1);
    }
    // Renders the mix by hand, one float per frame. This also moves playback forward, so tests use
    // it to let sound time pass.
    static std::vector<float> Listen(int frames) {
        std::vector<float> out(static_cast<size_t>(frames));
        Audio::Render(out.data(), frames);
        return out;
    }
};

}  // namespace

TEST_F(GameAudioTest, SoundsAreShortSoftAndUnclipped) {
    RegisterGameSounds();
    // -3 dB as an amplitude: 10^(-3/20) = 0.7079.
    constexpr float kMinus3dB = 0.7079f;
    for (auto name : GameAudio::kEffects) {
        SoundPtr c = Audio::Clip(name);
        ASSERT_TRUE(c) << name;
        EXPECT_GT(Synth::Peak(*c), 0.1f) << name;
        EXPECT_LT(Synth::Peak(*c), kMinus3dB) << name;
        EXPECT_LE(c->seconds(), 1.5f) << name;
    }
    SoundPtr music = Audio::Clip(GameAudio::kMusic);
    ASSERT_TRUE(music);
    EXPECT_FLOAT_EQ(music->seconds(), GameAudio::kMusicSeconds);
    EXPECT_LT(Synth::Peak(*music), 0.4f) << "background: quieter than the effects";
    // The lower bound keeps a silent loop from passing.
    EXPECT_GT(Synth::Peak(*music), 0.05f);
}

TEST_F(GameAudioTest, EffectsSwitchOffQueuesNoEffect) {
    Profile();
    // The stored switch is inverted: 1 means effects off, 0 means on.
    cfg->GeteffectAudioOnOff = 1;
    for (auto name : GameAudio::kEffects) GameAudio::Play(name);
    cfg->AddGold(5);
    EXPECT_EQ(Audio::PlayingEffects(), 0);
    EXPECT_EQ(static_cast<int>(cfg->GamelevelGold), 5) << "the gold is added all the same";

    cfg->GeteffectAudioOnOff = 0;
    cfg->AddGold(5);
    cfg->AddGold(0);
    GameAudio::Play("tick");
    EXPECT_EQ(Audio::Started("coins"), 1) << "gold added, not gold unchanged";
    // One "coins" from AddGold(5) and one "tick"; AddGold(0) started nothing.
    EXPECT_EQ(Audio::PlayingEffects(), 2);
    GameAudio::SetEffectsOn(false);
    EXPECT_EQ(Audio::PlayingEffects(), 0) << "switching off silences those playing";
    EXPECT_EQ(static_cast<int>(cfg->GeteffectAudioOnOff), 1);
}

TEST_F(GameAudioTest, MusicSwitchStopsTheLoopAndOnRestartsItFromItsStart) {
    StartGame();
    ASSERT_TRUE(Audio::MusicPlaying()) << "the start-up scene starts the music";
    const auto opening = Listen(2000);
    // Moves the loop well past its opening, so that music resumed from where it stopped would not
    // match the samples compared below.
    Listen(5000);
    GameAudio::SetMusicOn(false);
    EXPECT_FALSE(Audio::MusicPlaying());
    EXPECT_EQ(static_cast<int>(cfg->GetBackGroundAudioOnOff), 1);
    // Exact zeros: the loop stops at once, with no tail fading out.
    EXPECT_EQ(Listen(100), std::vector<float>(100, 0.0f));
    GameAudio::SetMusicOn(true);
    EXPECT_TRUE(Audio::MusicPlaying());
    EXPECT_EQ(Listen(2000), opening);

    // A switch written elsewhere takes effect at the next refresh.
    cfg->GetBackGroundAudioOnOff = 1;
    GameAudio::RefreshMusic();
    EXPECT_FALSE(Audio::MusicPlaying());
}

TEST_F(GameAudioTest, MusicOffAtStartStaysOff) {
    // Has to be stored before StartGame, so that the value is already there when the scene is
    // built. As in the profile, 1 means off.
    Prefs::Current().SetInt("hw_openaudiobackground", 1);
    StartGame();
    EXPECT_FALSE(Audio::MusicPlaying());
    // Gives a late start of the music time to show up.
    Frames(30);
    EXPECT_FALSE(Audio::MusicPlaying());
}

TEST_F(GameAudioTest, EveryButtonClicksOnceWhenEffectsAreOn) {
    StartGame();
    auto* b = NewObject("btnAny")->AddComponent<Button>();  // no listener of its own
    b->Click();
    EXPECT_EQ(Audio::Started("button"), 1);
    cfg->GeteffectAudioOnOff = 1;
    Listen(4000);
    b->Click();
    // Started counts the starts so far, not what is playing now, so staying at 1 shows that the
    // second click added none.
    EXPECT_EQ(Audio::Started("button"), 1);
}

TEST_F(GameAudioTest, NoSoundDeviceLeavesTheGameRunningAndSaysSoOnce) {
    // Set before the scene is built and the device is opened. SDL has no driver of this name, so
    // opening fails even on a machine with sound.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    StartGame();
    EXPECT_FALSE(Audio::OpenDevice());
    GameAudio::Play("win");
    cfg->AddGold(10);
    GameAudio::SetMusicOn(false);
    GameAudio::SetMusicOn(true);
    Seconds(1);
    // A second failed attempt, which must not log a second line.
    EXPECT_FALSE(Audio::OpenDevice());
    EXPECT_NE(GameMgr::Instance(), nullptr);
    int lines = 0;
    for (const auto& l : Log::Recent())
        if (l.level >= Log::Level::Warning && l.text.find("sound") != std::string::npos) ++lines;
    // Exactly one warning or error mentions sound: two explicit failed opens, the effects and the
    // music switches in between add no more.
    EXPECT_EQ(lines, 1);
}
