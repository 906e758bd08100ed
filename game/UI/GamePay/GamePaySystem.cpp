/*
 * Redraws the gold screen from the saved game config and carries its keys through to adverts, the
 * store and the neighbouring pages. InitUI is the full redraw: it picks the layout, then the
 * advert count, then gold and lives, and it runs again after an advert's reward. Work that leaves
 * the screen comes back through callbacks holding a Ref to the panel, so each tests that the panel
 * still exists. The lives display owns one countdown routine, kept in hphuifucoro and stopped
 * before another starts. The system class adds the memory of which page lay underneath, which Back
 * uses to return there.
 */
#include "game/UI/GamePay/GamePaySystem.h"

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Ads/Ads.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/GameInit/HomeWidgets.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/GameRank/GameRankQuibSystem.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;

namespace {

// Does nothing for an empty reference or an object without a Button.
void setPressable(const Ref<Object>& o, bool on) {
    if (!o) return;
    if (auto* b = o->GetComponent<Button>()) S::SetInteractable(*b, on);
}

// The store opened from here, and this screen opened from the store, draw over their opener.
void raise(const Ref<Object>& panel) {
    if (panel) panel->transform().SetAsLastSibling();
}

}  // namespace

// InitUI also runs as a plain redraw, so this flag tells it which call follows an opening and
// should raise the panel and play the window's opening.
void GamePayPanel::OnEnable() { justOpened = true; }

// Polls the language and rewrites only the "full" text, shown once lives reach kMaxHP. Below that
// the label holds a time in digits, which needs no translation.
void GamePayPanel::Update() {
    const GameMgr* mgr = GameMgr::Instance();
    const LanguageEnum lang = mgr ? mgr->language : GameMgr::ChosenLanguage();
    if (lang == shownLanguage) return;
    shownLanguage = lang;
    const GameConfig* cfg = GameConfig::Instance();
    if (cfg && cfg->GamelevelHP > HomeWidgets::kMaxHP - 1)
        HomeWidgets::SetHPTimeText(uiHPTime.get(), HomeWidgets::FullText());
}

void GamePayPanel::ApplyLayout(bool window) {
    SetActive(uClose, window);
    SetActive(uScrollView2, window);
    SetActive(uDiBan, !window);
    SetActive(uScrollView1, !window);
    if (!uHud) return;
    // One row of gold and lives for both layouts: over the level screen it moves into the window,
    // so the dimmed level counters under the backdrop do not peek out beside it.
    Transform* target = window && uWindow ? &uWindow->transform() : &transform();
    auto* rt = uHud->GetComponent<RectTransform>();
    if (uHud->transform().parent() != target) {
        uHud->transform().SetParent(target, false);
        // Coming back to the root makes the row its last child, so the bottom bar is moved behind
        // it in the order to be drawn on top again.
        if (!window && uDiBan) uDiBan->transform().SetAsLastSibling();
    }
    rt->SetAnchor(window ? Vec2{0.5f, 1} : Vec2{0, 1});
    // In the window the 260-high row is centred 106 below the top edge, so it starts 24 above it;
    // its content, 96 to 232 down the row, lands 72 to 208 below the edge, clear of the offers
    // that begin at 240.
    rt->setAnchoredPosition(window ? kHudInWindow : kHudOnPage);
    // The countdown is white on the page's sky, ink on the window's light face.
    if (uiHPTime)
        if (Transform* t = uiHPTime->transform().Find("Text"))
            if (auto* label = t->gameObject().GetComponent<Text>()) {
                label->color = window ? S::kInk : S::kOnDark;
                label->outline = !window;
            }
}

void GamePayPanel::InitUI() {
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    const bool window = GameLevelSystem::Instance().IsOpen();
    ApplyLayout(window);
    // The flag is used up only while the panel is active, so a redraw of a hidden panel leaves it
    // set for the real opening.
    if (justOpened && gameObject().activeInHierarchy()) {
        justOpened = false;
        raise(&gameObject());
        if (window && uScrollView2) S::OpenPanel(*uScrollView2);
    }
    const int used = cfg->GameADGoldNum;
    const std::string count = "(" + std::to_string(used) + "/" + std::to_string(kAdsPerDay) + ")";
    for (auto* label : {&uCount, &uCount_1})
        if (*label) (*label)->text = count;
    setPressable(uBuy3, used < kAdsPerDay);
    setPressable(uBuy3_1, used < kAdsPerDay);
    ReflushGoldAndHP();
}

void GamePayPanel::ReflushGoldAndHP() {
    HomeWidgets::ShowGold(uiGold.get());
    ReflushHPOnly();
}

void GamePayPanel::ReflushHPOnly() {
    const int lives = HomeWidgets::ClampAndShowLives(uiHp.get());
    // Stopped on every path: at full lives a running countdown would overwrite the "full" text,
    // and below that a second one would run beside the first.
    StopCoroutine(hphuifucoro);
    if (lives > HomeWidgets::kMaxHP - 1) {
        HomeWidgets::SetHPTimeText(uiHPTime.get(), HomeWidgets::FullText());
        return;
    }
    // A closed screen shows nothing; it starts its countdown again when it opens.
    if (gameObject().activeInHierarchy()) hphuifucoro = StartCoroutine(ShowHPTime());
}

// Only displays huifuHpTime, reading it afresh ten times a second; it never counts the value down
// itself. At zero, or without a config, it shows 00:00 and hands over to a full lives redraw.
Routine GamePayPanel::ShowHPTime() {
    for (;;) {
        const GameConfig* cfg = GameConfig::Instance();
        if (cfg && cfg->huifuHpTime > 0) {
            HomeWidgets::SetHPTimeText(uiHPTime.get(), GameConfig::GetSecondsToTimeFormat(cfg->huifuHpTime));
            co_await WaitSeconds{0.1};
            continue;
        }
        co_await WaitSeconds{0.1};
        HomeWidgets::SetHPTimeText(uiHPTime.get(), "00:00");
        // Starts a fresh display (this one ends) while lives are below five.
        ReflushGoldAndHP();
        co_return;
    }
}

void GamePayPanel::OnBtnBuyProduct(int id) {
    if (id != 3) return;
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    if (cfg->GameADGoldNum > kAdsPerDay - 1) {
        setPressable(uBuy3, false);
        return;
    }
    Ads* ads = Ads::instance();
    if (!ads) {
        Log::Error("gold screen: no advert bridge on object \"{}\"", Ads::kObjectName);
        return;
    }
    // The advert ends later, perhaps after this panel has gone. The reward is booked regardless;
    // only the redraw depends on the panel.
    Ref<GamePayPanel> self(this);
    ads->ShowRewardAds(
        [self] {
            GameConfig* c = GameConfig::Instance();
            if (!c) return;
            {
                PrefBatch reward;
                c->GameADGoldDay = Clock::TodayLocal();
                c->GameADGoldNum += 1;
                c->GamelevelGold += kGoldPerAd;
            }
            // Refreshes the count and keys too: a third reward turns (2/3) into (3/3) and disables
            // both free-gold keys.
            if (self) self->InitUI();
            // Every screen under this one shows the new gold.
            GameBuySystem::ReflushCounters();
            GameBuySystem& store = GameBuySystem::Instance();
            if (store.IsOpen() && store.iBase) store.iBase->InitUI();
        },
        [] {
            if (GameMgr* mgr = GameMgr::Instance()) mgr->ShowError(GameLevelConfigQuib::Getlanguage("gadsjiazai"));
        });
}

void GamePayPanel::AddGameHP() {
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    if (cfg->GamelevelHP >= HomeWidgets::kMaxHP) {
        if (GameMgr* mgr = GameMgr::Instance()) mgr->ShowError(GameLevelConfigQuib::Getlanguage("tilimanle"));
        return;
    }
    GameBuySystem& store = GameBuySystem::Instance();
    // The callback and the kind are set before the store is shown; ReflushBuyGoldAndHP later reads
    // that kind back from the store to choose what to redraw.
    store.mCallBack = [self = Ref<GamePayPanel>(this)] {
        if (self) self->ReflushBuyGoldAndHP();
    };
    store.mBuyType = BuyType::HP;
    store.ShowView();
    raise(store.uiView);
}

void GamePayPanel::ReflushBuyGoldAndHP() {
    switch (GameBuySystem::Instance().mBuyType) {
        case BuyType::None:
            HomeWidgets::ShowGold(uiGold.get());
            ReflushHPOnly();
            break;
        case BuyType::Gold: HomeWidgets::ShowGold(uiGold.get()); break;
        case BuyType::HP: ReflushHPOnly(); break;
        default: break;
    }
}

void GamePayPanel::OnBtnClose() { GamePaySystem::Instance().CloseView(); }

void GamePayPanel::OnBtnHome() {
    // The next page opens before this one closes, so a page is open throughout; OnBtnRank keeps
    // the same order.
    GameInitSystem::Instance().ShowView();
    GamePaySystem::Instance().CloseView();
}

void GamePayPanel::OnBtnRank() {
    GameRankQuibSystem::Instance().ShowView();
    GamePaySystem::Instance().CloseView();
}

// The next InitUI starts the countdown again if lives are still short.
void GamePayPanel::HideView() { StopCoroutine(hphuifucoro); }

// The opener must be noted before the base call, while IsOpen still describes the state before
// this opening. A repeated call on an open screen keeps the first answer, and rank wins if both
// pages are open.
void GamePaySystem::ShowView(std::function<void()> action) {
    // Its openers close themselves after opening it, so the page under it is still open here.
    if (!IsOpen())
        opener = GameRankQuibSystem::Instance().IsOpen() ? Opener::Rank
                 : GameInitSystem::Instance().IsOpen()   ? Opener::Home
                                                         : Opener::None;
    SystemView::ShowView(std::move(action));
}

// Home is also the fallback when no opener was noted. The IsOpen tests keep a page that is already
// showing from being opened twice.
void GamePaySystem::Back() {
    CloseView();
    if (GameLevelSystem::Instance().IsOpen()) return;
    if (opener == Opener::Rank) {
        if (!GameRankQuibSystem::Instance().IsOpen()) GameRankQuibSystem::Instance().ShowView();
    } else if (!GameInitSystem::Instance().IsOpen()) {
        GameInitSystem::Instance().ShowView();
    }
}
