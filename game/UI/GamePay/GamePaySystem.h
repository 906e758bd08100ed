#pragma once
// The gold screen: 300 gold for a rewarded advert, three a day, gold and lives with the recovery
// countdown, and a life from the store. Two layouts: a page of the home screen's bottom bar (bar
// shown, no close key) and a window over the level screen (close key, no bar).
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/Base/GameEnums.h"
#include "game/Base/SystemBase.h"

class GamePayPanel : public UIBase {
public:
    static constexpr int kGoldPerAd = 300;
    static constexpr int kAdsPerDay = 3;
    // The gold and lives row: its top-left corner on the page's, or centred in the window under
    // its title (its content spans x 48..656 and y -96..-232 of the row).
    static constexpr engine::Vec2 kHudSize{1080, 260};
    static constexpr engine::Vec2 kHudOnPage{kHudSize.x / 2, -kHudSize.y / 2};
    static constexpr engine::Vec2 kHudInWindow{178, -106};

    engine::Ref<engine::Object> uScrollView1;  // offers of the page layout (with the page's sky)
    engine::Ref<engine::Object> uScrollView2;  // the window layout: backdrop and window
    engine::Ref<engine::Object> uClose;
    engine::Ref<engine::Object> uDiBan;
    engine::Ref<engine::Object> uBuy3;  // free gold, page layout
    engine::Ref<engine::Text> uCount;
    engine::Ref<engine::Object> uBuy3_1;  // free gold, window layout
    engine::Ref<engine::Text> uCount_1;
    engine::Ref<engine::Text> uiGold;
    engine::Ref<engine::Text> uiHp;
    // Its "Text" label shows the recovery countdown, or "full".
    engine::Ref<engine::Object> uiHPTime;
    engine::RoutineHandle hphuifucoro;
    // The gold and lives row: across the top of the page, inside the window over the level screen.
    engine::Ref<engine::Object> uHud;
    engine::Ref<engine::Object> uWindow;  // the window's panel, where the row goes in that layout

    void InitUI() override;
    void ReflushGoldAndHP();
    // 3: the free-gold keys of both layouts (the only offer here).
    void OnBtnBuyProduct(int id);
    void AddGameHP();
    void OnBtnClose();
    void OnBtnHome();
    void OnBtnRank();
    // The gold tab and the gold add key of this screen's own row: already here.
    void OnBtnShop() {}
    void AddGameGold() {}
    // The store's callback after a purchase made from here: redraws what its kind bought.
    void ReflushBuyGoldAndHP();
    void HideView() override;

    bool countdownRunning() const { return hphuifucoro.running(); }
    bool windowLayout() const { return uScrollView2 && uScrollView2->activeSelf(); }

protected:
    void OnEnable() override;
    // "Full" follows a change of language at once.
    void Update() override;

private:
    void ApplyLayout(bool window);
    void ReflushHPOnly();
    engine::Routine ShowHPTime();
    bool justOpened = true;
    LanguageEnum shownLanguage = LanguageEnum::None;
};

class GamePaySystem : public SystemView<GamePaySystem, true> {
public:
    // Notes the page under it (rank or home) as it opens, for the back key.
    void ShowView(std::function<void()> action = {}) override;
    // The back key: the window closes onto the level; the page, which has no close key, goes
    // back to the page it was opened from.
    void Back();

private:
    enum class Opener { None, Home, Rank };
    Opener opener = Opener::None;
};
