#pragma once
#include "game/Base/SystemBase.h"

class ShapeEntity;

class GameRevivePanel : public UIBase {
public:
    void InitUI() override {}
    void HideView() override {}
};

class GameReviveSystem : public SystemView<GameReviveSystem, true> {
public:
    // What opened the screen: 1 the clock ran out, 2 a bomb went off, 0 handled.
    int showType = 0;
    engine::Ref<ShapeEntity> shapeEntity;
};
