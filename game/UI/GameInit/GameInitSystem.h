#pragma once
#include "game/Base/SystemBase.h"

class GameInitPanel : public UIBase {
public:
    void InitUI() override {}
    void HideView() override {}
    void ReflushGoldAndHP() {}
    // The home page's play control.
    void OnBtnStartLevel() {}
};

class GameInitSystem : public SystemView<GameInitSystem, true> {
public:
    // Redraws gold and lives on the home page.
    void ReflushHP();
};
