#pragma once
#include "game/Base/SystemBase.h"
#include "game/Base/GameEnums.h"

class GameLevelPanel : public UIBase {
public:
    // Opening the level screen builds the stored level.
    void InitUI() override;
    void HideView() override {}
    void SetInitUI() {}
    void StartRunTimeCorotinue() {}
    void StopRunTime() {}
    void ReflushHammerHairdrye() {}
};

class GameLevelSystem : public SystemView<GameLevelSystem, false> {
public:
    UseItemType useItem = UseItemType::None;

    void SetInitUI();
    void StartRunTimeCorotinue();
    void StopRunTime();
    // Redraws the booster bar after a booster was spent.
    void ReflushHammerHairdrye();
};
