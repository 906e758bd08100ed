#pragma once
#include "game/Base/SystemBase.h"

class GamePausePanel : public UIBase {
public:
    void InitUI() override {}
    void HideView() override {}
};

class GamePauseSystem : public SystemView<GamePauseSystem, true> {
};
