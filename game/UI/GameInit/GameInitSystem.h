#pragma once
// The home page: the level path (the current level and the six after it, with their hard-level
// marks), the start control, gold and lives with the recovery countdown, settings, the
// other-games pop-up, and the bottom bar to the rank page and the gold screen.
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/Base/GameEnums.h"
#include "game/Base/SystemBase.h"

class GameInitPanel : public UIBase {
public:
    // uiLevel1 is the start control's label and uKun1 its hard mark; uiLevel2..8 show the current
    // level and the six after it, uKun2..8 their marks.
    engine::Ref<engine::Text> uiLevel1;
    engine::Ref<engine::Object> uKun1;
    engine::Ref<engine::Text> uiLevel2;
    engine::Ref<engine::Object> uKun2;
    engine::Ref<engine::Text> uiLevel3;
    engine::Ref<engine::Object> uKun3;
    engine::Ref<engine::Text> uiLevel4;
    engine::Ref<engine::Object> uKun4;
    engine::Ref<engine::Text> uiLevel5;
    engine::Ref<engine::Object> uKun5;
    engine::Ref<engine::Text> uiLevel6;
    engine::Ref<engine::Object> uKun6;
    engine::Ref<engine::Text> uiLevel7;
    engine::Ref<engine::Object> uKun7;
    engine::Ref<engine::Text> uiLevel8;
    engine::Ref<engine::Object> uKun8;
    // Carries the ScaleAnim that pulses while the page shows.
    engine::Ref<engine::Object> TweenAnim;
    engine::Ref<engine::Object> uOtherGame;
    engine::Ref<engine::Text> uiGold;
    engine::Ref<engine::Text> uiHp;
    // Its "Text" label shows the recovery countdown.
    engine::Ref<engine::Object> uiHPTime;
    engine::RoutineHandle hphuifucoro;
    // The start control's level number (its second line).
    engine::Ref<engine::Text> uiStartLevel;

    void InitUI() override;
    void ReflushGoldAndHP();
    void OnBtnStartLevel();
    void AddGameHP();
    void AddGameGold();
    // The store's callback: redraws what its kind bought.
    void ReflushBuyGoldAndHP();
    void OnBtnSetting();
    void OnBtnOtherGame();
    void OnBtnCloseOtherGame();
    void OnBtnHome();
    void OnBtnRank();
    void OnBtnShop();
    void OnBtnStartModeOne() {}
    void OnBtnStartModeTwo() {}
    void HideView() override;

    // The label and mark of slot k (1..8), or nulls.
    engine::Text* levelLabel(int k) const;
    engine::Object* hardMark(int k) const;
    // Sets uiLevel<k> and uKun<k> (the builder's wiring).
    void BindLevelSlot(int k, engine::Text* label, engine::Object* mark);
    bool countdownRunning() const { return hphuifucoro.running(); }

protected:
    // Texts put together here (the key's level line, "full") follow a change of language at once.
    void Update() override;

private:
    void ReflushHPOnly();
    void ReflushLanguage();
    engine::Routine ShowHPTime();
    LanguageEnum shownLanguage = LanguageEnum::None;
    int shownLevel = 1;
};

class GameInitSystem : public SystemView<GameInitSystem, true> {
public:
    // Redraws gold and lives on the home page.
    void ReflushHP();
};
