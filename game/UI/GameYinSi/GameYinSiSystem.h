#pragma once
#include "game/Base/SystemBase.h"

class GameYinSiPanel : public UIBase {
public:
    void InitUI() override {}
    void HideView() override {}
};

class GameYinSiSystem : public SystemView<GameYinSiSystem, false> {
};
