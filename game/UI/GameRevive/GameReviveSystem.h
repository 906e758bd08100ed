#pragma once
// The revival screen: the level clock or a bomb has run out; 900 gold or a rewarded advert buys
// a second chance on the same board, giving up ends the level as lost.
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/Base/SystemBase.h"

class ShapeEntity;

class GameRevivePanel : public UIBase {
public:
    static constexpr int kReviveGold = 900;
    static constexpr int kReviveSeconds = 20;      // more on the level clock
    static constexpr int kReviveBombSeconds = 21;  // on the bomb that went off

    engine::Ref<engine::Object> uTime;
    engine::Ref<engine::Text> uTimeLevel;
    engine::Ref<engine::Object> uBoom;
    engine::Ref<engine::Text> uBoomLevel;

    void InitUI() override;
    void HideView() override;

    void OnBtnClose();
    void OnBtnGoldRevive();
    void OnBtnAdsRevive();

protected:
    bool wantsUpdate() const override { return false; }

private:
    // The level goes on: the clock's display restarts and the screen closes.
    void Resume();
};

class GameReviveSystem : public SystemView<GameReviveSystem, true> {
public:
    // What opened the screen: 1 the clock ran out, 2 a bomb went off, 0 handled.
    int showType = 0;
    engine::Ref<ShapeEntity> shapeEntity;
};
