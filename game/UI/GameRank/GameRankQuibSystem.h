#pragma once
#include "game/Base/SystemBase.h"

class GameRankQuibPanel : public UIBase {
public:
    void InitUI() override {}
    void HideView() override {}
    void ReflushGoldAndHP() {}
};

class GameRankQuibSystem : public SystemView<GameRankQuibSystem, false> {
public:
    void ReflushHP();
};
