#pragma once
// The life-cost confirmation: replaying a running level from the level screen costs a life.
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/Base/SystemBase.h"

class GameCosePanel : public UIBase {
public:
    engine::Ref<engine::Text> uLv;

    void InitUI() override;
    void HideView() override {}

    void OnBtnReplay();
    void OnBtnClose();
    // The store's callback after it sold a life for the replay.
    void ReflushBuyGoldAndHP();

protected:
    bool wantsUpdate() const override { return false; }
};

class GameCostSystem : public SystemView<GameCostSystem, true> {
};
