#pragma once
#include <functional>
#include "game/Base/SystemBase.h"
#include "game/Base/GameEnums.h"

class GameBuyPanel : public UIBase {
public:
    void InitUI() override {}
    void HideView() override {}
};

class GameBuySystem : public SystemView<GameBuySystem, true> {
public:
    BuyType mBuyType = BuyType::None;
    std::function<void()> mCallBack;
};
