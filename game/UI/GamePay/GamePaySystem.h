#pragma once
#include "game/Base/SystemBase.h"

class GamePayPanel : public UIBase {
public:
    void InitUI() override {}
    void HideView() override {}
};

class GamePaySystem : public SystemView<GamePaySystem, true> {
};
