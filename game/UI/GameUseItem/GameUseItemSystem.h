#pragma once
#include "game/Base/SystemBase.h"

class GameUseItemPanel : public UIBase {
public:
    void InitUI() override {}
    void HideView() override {}
};

class GameUseItemSystem : public SystemView<GameUseItemSystem, true> {
};
