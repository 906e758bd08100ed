#pragma once
#include "game/Base/SystemBase.h"

class GameOverPanel : public UIBase {
public:
    void InitUI() override {}
    void HideView() override {}
};

class GameOverSystem : public SystemView<GameOverSystem, true> {
};
