/*
 * Fills the rank page with the player's level, gold and lives and keeps the recovery countdown
 * running while lives are short. Refreshes end in ReflushHPOnly, which owns the countdown routine;
 * the routine refreshes once more when its time is up, which may start a successor. The add-life
 * key opens the store with a callback that redraws what was bought, and the other keys show
 * another screen and close this one.
 */
#include "game/UI/GameRank/GameRankQuibSystem.h"

#include <string>

#include "game/Config/GameLevelConfigQuib.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/GameInit/HomeWidgets.h"
#include "game/UI/GamePay/GamePaySystem.h"

using namespace engine;

// The level is written when the page is initialised and not by the later refreshes, which touch
// gold and lives alone.
void GameRankQuibPanel::InitUI() {
    if (const GameConfig* cfg = GameConfig::Instance(); cfg && uiRankLevel)
        uiRankLevel->text = std::to_string(static_cast<int>(cfg->GameLevelID));
    ReflushGoldAndHP();
}

void GameRankQuibPanel::Update() {
    const GameMgr* mgr = GameMgr::Instance();
    const LanguageEnum lang = mgr ? mgr->language : GameMgr::ChosenLanguage();
    // The rest runs once per language change. The full text is the one written here, since a
    // running countdown renews its label by itself.
    if (lang == shownLanguage) return;
    shownLanguage = lang;
    const GameConfig* cfg = GameConfig::Instance();
    if (cfg && cfg->GamelevelHP > HomeWidgets::kMaxHP - 1)
        HomeWidgets::SetHPTimeText(uiHPTime.get(), HomeWidgets::FullText());
}

void GameRankQuibPanel::ReflushGoldAndHP() {
    HomeWidgets::ShowGold(uiGold.get());
    ReflushHPOnly();
}

void GameRankQuibPanel::ReflushHPOnly() {
    const int lives = HomeWidgets::ClampAndShowLives(uiHp.get());
    if (lives > HomeWidgets::kMaxHP - 1) {
        HomeWidgets::SetHPTimeText(uiHPTime.get(), HomeWidgets::FullText());
        StopCoroutine(hphuifucoro);
        return;
    }
    // The old routine goes before a new one starts, so the handle refers to the one countdown that
    // is running and HideView can stop it.
    StopCoroutine(hphuifucoro);
    // A hidden page shows nothing; it starts its countdown again when it is shown.
    if (gameObject().activeInHierarchy()) hphuifucoro = StartCoroutine(ShowHPTime());
}

// Polls huifuHpTime every tenth of a second and leaves the value alone. Once it is zero, the
// closing refresh either shows the full text or starts another run, which tries again a tenth
// later if no new time has been set.
Routine GameRankQuibPanel::ShowHPTime() {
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

void GameRankQuibPanel::AddGameHP() {
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    if (cfg->GamelevelHP < HomeWidgets::kMaxHP) {
        GameBuySystem& store = GameBuySystem::Instance();
        // The store may outlive this page, so its callback holds a checked reference. The kind is
        // set before the store is shown and is read again in ReflushBuyGoldAndHP.
        store.mCallBack = [self = Ref<GameRankQuibPanel>(this)] {
            if (self) self->ReflushBuyGoldAndHP();
        };
        store.mBuyType = BuyType::HP;
        store.ShowView();
    } else if (GameMgr* mgr = GameMgr::Instance()) {
        mgr->ShowError(GameLevelConfigQuib::Getlanguage("tilimanle"));
    }
}

void GameRankQuibPanel::AddGameGold() {
    GamePaySystem::Instance().ShowView();
    GameRankQuibSystem::Instance().CloseView();
}

void GameRankQuibPanel::ReflushBuyGoldAndHP() {
    // Redraws by the store's kind at the time of the call; kinds not listed leave the counters as
    // they are.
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

void GameRankQuibPanel::OnBtnHome() {
    GameInitSystem::Instance().ShowView();
    GameRankQuibSystem::Instance().CloseView();
}

// The rank tab leads to the page already on show, so a press changes nothing.
void GameRankQuibPanel::OnBtnRank() {}

void GameRankQuibPanel::OnBtnShop() {
    GamePaySystem::Instance().ShowView();
    GameRankQuibSystem::Instance().CloseView();
}

void GameRankQuibPanel::HideView() { StopCoroutine(hphuifucoro); }

// Lets other screens renew the counters here; without a panel the call does nothing.
void GameRankQuibSystem::ReflushHP() {
    if (auto* p = panel<GameRankQuibPanel>()) p->ReflushGoldAndHP();
}
