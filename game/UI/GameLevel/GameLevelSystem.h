#pragma once
// The level screen: the heads-up display over the board. Opening it builds the level the profile
// names; it shows the level number under a hard or a normal header, the clock (counted down by
// MapMgr, only shown here), the gold, and the booster bar (hammer, hairdryer, clock), and it lets
// the player pick a booster for the board, spend a clock, pause, replay or go home.
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Base/GameEnums.h"
#include "game/Base/SystemBase.h"

class GameLevelPanel : public UIBase {
public:
    engine::Ref<engine::Object> URootLv;
    engine::Ref<engine::Object> uiKunNan;
    engine::Ref<engine::Text> uiKNLv;
    engine::Ref<engine::Object> uiPuTongNan;
    engine::Ref<engine::Text> uiLv;
    engine::Ref<engine::Text> uiTime;
    engine::Ref<engine::Text> uiGold;
    engine::Ref<engine::Object> uItemRoot;
    engine::Ref<engine::Object> uItemHammer;
    engine::Ref<engine::Object> uItemHairdryer;

private:
    engine::RoutineHandle coroRunTime;

public:
    // Hammer slot.
    engine::Ref<engine::Image> uOnepropertyBj;
    engine::Ref<engine::Object> uOneIcon;
    engine::Ref<engine::Object> uOneLock;
    engine::Ref<engine::Object> uOnepropertyNumRoot;
    engine::Ref<engine::Object> uOneNum;
    engine::Ref<engine::Object> uOnepropertyAdd;
    engine::Ref<engine::Object> uMeng1;
    // Hairdryer slot.
    engine::Ref<engine::Image> uTwopropertyBj;
    engine::Ref<engine::Object> uTwoIcon;
    engine::Ref<engine::Object> uTwoLock;
    engine::Ref<engine::Object> uTwopropertyNumRoot;
    engine::Ref<engine::Object> uTwoNum;
    engine::Ref<engine::Object> uTwopropertyAdd;
    engine::Ref<engine::Object> uMeng2;
    // Clock slot.
    engine::Ref<engine::Image> uThreepropertyBj;
    engine::Ref<engine::Object> uThreeIcon;
    engine::Ref<engine::Object> uThreeLock;
    engine::Ref<engine::Object> uThreepropertyNumRoot;
    engine::Ref<engine::Object> uThreeNum;
    engine::Ref<engine::Object> uThreepropertyAdd;
    engine::Ref<engine::Object> uMeng3;
    // Slot backgrounds: locked, unlocked.
    engine::SpritePtr uLockImg;
    engine::SpritePtr uULockImg;

private:
    engine::Ref<engine::Object> uCanva;

public:
    void InitUI() override;
    void HideView() override;

    void InitLevel();
    void InitLevelID();
    void InitLevelTime();
    void InitLevelGole();
    void InitUseData();
    void CreateRunTimeCorotinue();
    void StopRunTime();

    void OnBtnPause();
    void OnBtnBackMain();
    void OnBtnBuyGold();
    void OnBtnHammer();
    void OnBtnHairdryer();
    void OnBtnAddClock();
    void OnBtnReplayGame();
    void OnBtnTipNoSure();

    // The store runs these after a purchase for the slot it was opened from.
    void ReflushBuyHammer();
    void ReflushBuyHairdryer();
    void ReflushBuyClock();

    bool clockShowing() const { return coroRunTime.running(); }
    // Under this many seconds left the clock turns red and beats.
    static constexpr int kLowTimeSeconds = 10;
    bool lowTimeShowing() const { return lowTimeShown; }

protected:
    bool wantsUpdate() const override { return false; }

private:
    engine::Routine RunTimeShow();
    // The header, or the hint of the picked booster in its place; sets the system's pick.
    void ShowPicked(UseItemType item);
    void ShowLowTime(bool low);
    bool lowTimeShown = false;
};

class GameLevelSystem : public SystemView<GameLevelSystem, false> {
public:
    UseItemType useItem = UseItemType::None;

    // Fills the display for the level just built (or after a tutorial or a revival).
    void SetInitUI();
    // Starts showing the clock (the level manager started or restarted its countdown).
    void StartRunTimeCorotinue();
    void StopRunTime();
    // Redraws the booster bar after a booster was spent.
    void ReflushHammerHairdrye();
};
