#pragma once
#include "game/Base/SystemBase.h"

class GameCosePanel : public UIBase {
public:
    void InitUI() override {}
    void HideView() override {}
};

class GameCostSystem : public SystemView<GameCostSystem, true> {
};
