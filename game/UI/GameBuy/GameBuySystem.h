#pragma once
// The store: one offer at a time, chosen by its caller through the kind (three clocks, three
// hammers, three hairdryers, one life, or 100 gold), paid with gold or a rewarded advert. The
// caller also leaves a callback the store runs after a successful purchase. A header shows gold
// and lives with the lives countdown; its controls open the gold screen or the life offer.
#include <functional>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "game/Base/GameEnums.h"
#include "game/Base/SystemBase.h"

class GameBuyPanel : public UIBase {
public:
    // Prices and amounts.
    static constexpr int kClockPrice = 900;
    static constexpr int kHammerPrice = 1400;
    static constexpr int kHairdryerPrice = 1900;
    static constexpr int kLifePrice = 450;
    static constexpr int kAdvertGold = 100;
    static constexpr int kBoostersPerPurchase = 3;
    static constexpr int kMaxHP = 5;

    engine::Ref<engine::Object> uTime;
    engine::Ref<engine::Text> mGoldTxt;
    // The price of the offer shown, or the gold the gold offer gives.
    int buytimegold = kClockPrice;
    engine::Ref<engine::Object> uGold;
    engine::Ref<engine::Text> TXTgold;
    engine::Ref<engine::Object> uHammer;
    engine::Ref<engine::Text> mHammerGold;
    engine::Ref<engine::Object> uHairdryer;
    engine::Ref<engine::Text> mHairdryerGold;
    engine::Ref<engine::Object> uHP;
    engine::Ref<engine::Text> uTihp;
    engine::Ref<engine::Text> buyhpgold;
    engine::Ref<engine::Text> uiCount;
    engine::RoutineHandle mCoroHp;
    engine::Ref<engine::Text> uiGold;
    engine::Ref<engine::Text> uiHp;
    // Its "Text" label shows the recovery countdown, or "full".
    engine::Ref<engine::Object> uiHPTime;

private:
    engine::RoutineHandle hphuifucoro;

public:
    // The ribbon's label; its key follows the kind.
    engine::Ref<engine::Text> uTitle;

    void InitUI() override;
    void HideView() override;
    void ReflushGoldAndHP();
    // The store as its own callback (its lives control): redraws what the kind bought.
    void ReflushBuyGoldAndHP();

    void OnBtnGoldBuy();
    void OnBtnAdsBuy();
    void OnBtnClose();
    void AddGameHP();
    void AddGameGold();

    bool headerCountdownRunning() const { return hphuifucoro.running(); }
    bool lifeCountdownRunning() const { return mCoroHp.running(); }

protected:
    bool wantsUpdate() const override { return false; }

private:
    void ReflushHPOnly();
    // The advert's reward for `kind`, then the callback and the close handling.
    void GrantAdvert(BuyType kind, const std::function<void()>& callBack);
    engine::Routine HeaderCountdown();
    engine::Routine LifeCountdown();
    // The open motion plays once per opening, not on every redraw by the lives timers.
    bool opened = false;
};

class GameBuySystem : public SystemView<GameBuySystem, true> {
public:
    BuyType mBuyType = BuyType::None;
    std::function<void()> mCallBack;

    // Every gold, lives and booster counter of the screens redrawn from the profile: a purchase
    // changes what several screens show at once.
    static void ReflushCounters();
};
