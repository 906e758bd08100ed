#pragma once
#include "game/Base/SystemBase.h"

class GameSplashpanel : public UIBase {
public:
    void InitUI() override {}
    void HideView() override {}
};

class GameSplashSystem : public SystemView<GameSplashSystem, false> {
};
