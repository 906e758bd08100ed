#pragma once
// The rank page of the home screen's bottom bar: gold and lives with the recovery countdown, the
// ranking board, and the bar back to the home page or on to the gold screen.
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/Base/GameEnums.h"
#include "game/Base/SystemBase.h"

class GameRankQuibPanel : public UIBase {
public:
    engine::Ref<engine::Text> uiGold;
    engine::Ref<engine::Text> uiHp;
    // Its "Text" label shows the recovery countdown.
    engine::Ref<engine::Object> uiHPTime;
    engine::RoutineHandle hphuifucoro;
    // The board's row with the player's level.
    engine::Ref<engine::Text> uiRankLevel;

    void InitUI() override;
    void ReflushGoldAndHP();
    void AddGameHP();
    void AddGameGold();
    // The store's callback: redraws what its kind bought.
    void ReflushBuyGoldAndHP();
    void OnBtnHome();
    void OnBtnRank();
    void OnBtnShop();
    void HideView() override;

    bool countdownRunning() const { return hphuifucoro.running(); }

protected:
    // "Full" follows a change of language at once.
    void Update() override;

private:
    void ReflushHPOnly();
    engine::Routine ShowHPTime();
    LanguageEnum shownLanguage = LanguageEnum::None;
};

class GameRankQuibSystem : public SystemView<GameRankQuibSystem, false> {
public:
    void ReflushHP();
};
