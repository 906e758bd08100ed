// The board's events heard: each plays its sound once, and none plays with effects off.
#include <functional>
#include <map>
#include <string>

#include "engine/audio/Audio.h"
#include "game/Mgr/GameConfig.h"
#include "game/Tools/GameAudio.h"
#include "tests/tools/PlayWorld.h"

namespace {

class Sounds : public PlayWorld {
protected:
    std::map<std::string, int> Started() {
        std::map<std::string, int> out;
        for (auto name : GameAudio::kEffects)
            if (int n = engine::Audio::Started(name)) out[std::string(name)] = n;
        return out;
    }
};

using Counts = std::map<std::string, int>;

TEST_F(Sounds, EachBoardEventPlaysItsSound) {
    struct Case {
        const char* level;
        std::function<void()> play;
        Counts want;
    };
    const Case cases[] = {
        // Picked up, it qualifies at the door while held: released there and leaves; the last
        // coloured block wins.
        {"leave", [this] { Exit({1, 0}, {1, 3}); }, {{"pickup", 1}, {"drop", 1}, {"exit", 1}, {"win", 1}}},
        // The key leaves: the lock and the ice of the block it frees open in the same moment.
        {"key_ice", [this] { Exit({3, 1}, {3, 0}); }, {{"pickup", 1}, {"drop", 1}, {"exit", 1}, {"lock", 1}, {"ice", 1}}},
        {"ropes", [this] { Exit({3, 1}, {3, 0}); }, {{"pickup", 1}, {"drop", 1}, {"exit", 1}, {"rope", 1}}},
        // A three-second bomb ticks at 2 and at 1, then the level is lost.
        {"bomb",
         [this] {
             world->Down({0, 3});
             world->Up();
             world->Seconds(3.5);
         },
         {{"tick", 2}, {"lose", 1}}},
    };
    for (const auto& c : cases) {
        for (bool on : {true, false}) {
            Load(c.level);
            GameConfig::Instance()->GeteffectAudioOnOff = on ? 0 : 1;
            c.play();
            EXPECT_EQ(Started(), on ? c.want : Counts{}) << c.level << (on ? "" : " with effects off");
            EXPECT_EQ(engine::Audio::PlayingEffects() > 0, on) << c.level;
        }
    }
}

}  // namespace
