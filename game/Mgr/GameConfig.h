#pragma once
// The player profile: the stored keys with a typed property each, the new profile, the fixed
// limits, the number and time formats, and the lives regeneration timers.
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/Base/PrefProperty.h"
#include "game/Base/Singleton.h"

class GameConfig : public Singleton<GameConfig> {
public:
    static constexpr int MaxLevelID = 300;

private:
    inline static const std::string gamehead = "hw_";
    inline static const std::string firstgame = "firstgame";
    inline static const std::string faillevel = "faillevel";
    inline static const std::string faillevelCount = "faillevelCount";
    inline static const std::string levelID = "gamelevel";
    inline static const std::string levelGold = "levelGold";
    inline static const std::string levelHP = "levelHP";
    inline static const std::string levelHPTime = "levelHPTime";
    inline static const std::string ItemDOneLock = "ItemDOneLock";
    inline static const std::string ItemDOne = "ItemDOne";
    inline static const std::string ItemDTwoLock = "ItemDTwoLock";
    inline static const std::string ItemDTwo = "ItemDTwo";
    inline static const std::string ItemDThreeLock = "ItemDThreeLock";
    inline static const std::string ItemDThree = "ItemDThree";
    inline static const std::string gameguideID = "guideID";
    inline static const std::string storedTimeKey = "storedTimeKey";

public:
    inline static const std::string qianzhui = "hw_";

private:
    inline static const std::string openaudiobackground = "openaudiobackground";
    inline static const std::string openaudioeffect = "openaudioeffect";
    inline static const std::string openzhendong = "openzhendong";
    inline static const std::string ADGoldDay = "ADGoldDay";
    inline static const std::string ADGoldNum = "ADGoldNum";

public:
    // Seconds shown by every lives countdown display; not stored.
    int huifuHpTime = 0;

private:
    engine::Ref<engine::Object> uiAds;

public:
    std::vector<int> lvKnuID;

private:
    engine::RoutineHandle huifuCoro;
    static constexpr int datatime = 1800;
    inline static const std::array<std::string, 4> units{"", "K", "M", "B"};

public:
    // ---- stored values ----
    // Read within their ranges (level 1..300, lives 0..5, gold and counts from 0, locks 0/1), so
    // a value edited in the file can neither show nor play as something the game never stores.
    PrefInt Gamefirstgame{gamehead + firstgame};
    PrefInt Gamefaillevel{gamehead + faillevel};
    PrefInt GamefaillevelCount{gamehead + faillevelCount};
    PrefInt GameLevelID{gamehead + levelID, 1, MaxLevelID};
    PrefInt GamelevelGold{gamehead + levelGold, 0, INT_MAX};
    PrefInt GamelevelHP{gamehead + levelHP, 0, 5};
    PrefInt GamelevelHPTime{gamehead + levelHPTime};
    PrefInt GameItemDOneLock{gamehead + ItemDOneLock, PrefInt::Flag{}};
    PrefInt GameItemDOne{gamehead + ItemDOne, 0, INT_MAX};
    PrefInt GameItemDTwoLock{gamehead + ItemDTwoLock, PrefInt::Flag{}};
    PrefInt GameItemDTwo{gamehead + ItemDTwo, 0, INT_MAX};
    PrefInt GameItemDThreeLock{gamehead + ItemDThreeLock, PrefInt::Flag{}};
    PrefInt GameItemDThree{gamehead + ItemDThree, 0, INT_MAX};
    PrefInt GameGuideID{gamehead + gameguideID};
    PrefText GamestoredTimeKey{gamehead + storedTimeKey};
    // Switches: 0 on, 1 off (read/write, in spite of their names).
    PrefInt GetBackGroundAudioOnOff{qianzhui + openaudiobackground};
    PrefInt GeteffectAudioOnOff{qianzhui + openaudioeffect};
    PrefInt GetopenzhendongOnOff{qianzhui + openzhendong};
    PrefText GameADGoldDay{gamehead + ADGoldDay};
    PrefInt GameADGoldNum{gamehead + ADGoldNum, 0, INT_MAX};
    // The privacy consent: stored without the prefix.
    static constexpr const char* kConsentKey = "ysxy";

    // ---- formats ----
    static std::string GetNumberToString(int count);
    static std::string GetSecondsToTimeFormat(int seconds);

    void InitOtherGame();
    // Adds gold to the profile, with the coins sound.
    void AddGold(int amount);

    // ---- lives ----
    void ChackHuiFuTime();
    void ChackDayHuiFuTime();
    engine::Routine HuiFuHP(int tim);
    bool HuiFuRunning() const { return huifuCoro.running(); }

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    void ChakckEveryDayAdConut();
    // Stops the countdown in `huifuCoro` and starts one of `huifuHpTime` seconds.
    void StartHuiFu();
    void ReflushDisplays();
};
