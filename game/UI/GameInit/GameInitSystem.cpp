/*
 * Runs the home page: it draws the level path from the stored level number, keeps gold and lives
 * current, and leads to the other screens. InitUI fills the page, after which ReflushLanguage and
 * ReflushGoldAndHP redo the parts that can change while it is up. Below full lives, ReflushHPOnly
 * starts the ShowHPTime routine, which calls back into the refresh when the recovery time runs
 * out, so the two drive each other until lives are full. GameConfig holds the shared numbers, and
 * methods that read it directly test for null first.
 */
#include "game/UI/GameInit/GameInitSystem.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/prefs/PreferenceStore.h"
#include "game/Ads/Ads.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/Tools/EffectBoom.h"
#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/GameInit/HomeWidgets.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/GamePause/GamePauseSystem.h"
#include "game/UI/GamePay/GamePaySystem.h"
#include "game/UI/GameRank/GameRankQuibSystem.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;

namespace {

using LabelField = Ref<Text> GameInitPanel::*;
using MarkField = Ref<Object> GameInitPanel::*;
// Tables of member pointers let a slot number pick a field. Entry 0 is slot 1, and both tables
// must keep the same order or a number would get another slot's mark.
constexpr std::array<LabelField, 8> kLabels{&GameInitPanel::uiLevel1, &GameInitPanel::uiLevel2,
                                            &GameInitPanel::uiLevel3, &GameInitPanel::uiLevel4,
                                            &GameInitPanel::uiLevel5, &GameInitPanel::uiLevel6,
                                            &GameInitPanel::uiLevel7, &GameInitPanel::uiLevel8};
constexpr std::array<MarkField, 8> kMarks{&GameInitPanel::uKun1, &GameInitPanel::uKun2, &GameInitPanel::uKun3,
                                          &GameInitPanel::uKun4, &GameInitPanel::uKun5, &GameInitPanel::uKun6,
                                          &GameInitPanel::uKun7, &GameInitPanel::uKun8};

// A plain linear search, so lvKnuID needs no sorting; a level missing from it counts as not hard.
bool isHard(const GameConfig& cfg, int level) {
    return std::find(cfg.lvKnuID.begin(), cfg.lvKnuID.end(), level) != cfg.lvKnuID.end();
}

void show(Object* o, bool on) {
    if (o) o->SetActive(on);
}

// "关卡 12" / "LEVEL 12": the table's word (with or without its trailing space), one space, the number.
std::string levelLine(int n) {
    // The emptiness test in the loop has to come first, because back() on an empty string is
    // undefined.
    std::string word = GameLevelConfigQuib::Getlanguage("levelname");
    while (!word.empty() && word.back() == ' ') word.pop_back();
    return word + " " + std::to_string(n);
}

// Falls back to the chosen language while there is no GameMgr instance, so the page can be drawn
// before one exists.
LanguageEnum currentLanguage() {
    const GameMgr* mgr = GameMgr::Instance();
    return mgr ? mgr->language : GameMgr::ChosenLanguage();
}

}  // namespace

Text* GameInitPanel::levelLabel(int k) const {
    return k >= 1 && k <= 8 ? (this->*kLabels[static_cast<size_t>(k - 1)]).get() : nullptr;
}

Object* GameInitPanel::hardMark(int k) const {
    return k >= 1 && k <= 8 ? (this->*kMarks[static_cast<size_t>(k - 1)]).get() : nullptr;
}

// Writes through the same tables that levelLabel and hardMark read, so a slot bound here is found
// under the same k. Numbers outside 1..8 are ignored.
void GameInitPanel::BindLevelSlot(int k, Text* label, Object* mark) {
    if (k < 1 || k > 8) return;
    this->*kLabels[static_cast<size_t>(k - 1)] = label;
    this->*kMarks[static_cast<size_t>(k - 1)] = mark;
}

void GameInitPanel::InitUI() {
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    int n = cfg->GameLevelID;
    // Levels count from 1. A stored 0 or less is corrected in the profile itself, so later readers
    // see 1 too.
    if (n < 1) {
        cfg->GameLevelID = 1;
        n = 1;
    }
    if (uiLevel1) uiLevel1->text = GameLevelConfigQuib::Getlanguage("kaishiyouxi");
    // Must be set before ReflushLanguage below, which builds the start control's line from it.
    shownLevel = n;
    // The path is not capped at the last level: the numbers simply go on.
    for (int k = 0; k <= 6; ++k) {
        // Slot 2 holds the current level: with n = 12, k = 0 writes 12 to slot 2 and k = 6 writes
        // 18 to slot 8. Slot 1 is the start control and is handled apart.
        if (Text* t = levelLabel(k + 2)) t->text = std::to_string(n + k);
        show(hardMark(k + 2), isHard(*cfg, n + k));
    }
    show(hardMark(1), isHard(*cfg, n));
    if (TweenAnim)
        if (auto* pulse = TweenAnim->GetComponent<ScaleAnim>()) pulse->StartAnim();
    ReflushLanguage();
    ReflushGoldAndHP();
    // The first game starts by itself once the terms are accepted and the player is signed in.
    const Ads* ads = Ads::instance();
    if (gameObject().activeInHierarchy() && ads && ads->bLogin &&
        Prefs::Current().GetInt(GameConfig::kConsentKey) == 1 && cfg->Gamefirstgame == 0) {
        // Raised before the start, so the next InitUI finds 1 here and does not launch a game
        // again.
        cfg->Gamefirstgame = 1;
        OnBtnStartLevel();
    }
    show(uOtherGame.get(), false);
}

void GameInitPanel::Update() {
    // Compares every frame but rewrites the texts only when the language differs from the one last
    // drawn.
    if (currentLanguage() != shownLanguage) ReflushLanguage();
}

void GameInitPanel::ReflushLanguage() {
    shownLanguage = currentLanguage();
    if (uiStartLevel) uiStartLevel->text = levelLine(shownLevel);
    const GameConfig* cfg = GameConfig::Instance();
    // With whole lives this means exactly full or above. Below that the label holds the
    // countdown's digits, which ShowHPTime owns, so it is left alone.
    if (cfg && cfg->GamelevelHP > HomeWidgets::kMaxHP - 1)
        HomeWidgets::SetHPTimeText(uiHPTime.get(), HomeWidgets::FullText());
}

void GameInitPanel::ReflushGoldAndHP() {
    HomeWidgets::ShowGold(uiGold.get());
    ReflushHPOnly();
}

// Stops the old routine on both paths: with full lives it would overwrite the "full" text, and
// below that a second one would run beside the new one.
void GameInitPanel::ReflushHPOnly() {
    const int lives = HomeWidgets::ClampAndShowLives(uiHp.get());
    if (lives > HomeWidgets::kMaxHP - 1) {
        HomeWidgets::SetHPTimeText(uiHPTime.get(), HomeWidgets::FullText());
        StopCoroutine(hphuifucoro);
        return;
    }
    StopCoroutine(hphuifucoro);
    // A hidden page shows nothing; it starts its countdown again when it is shown.
    if (gameObject().activeInHierarchy()) hphuifucoro = StartCoroutine(ShowHPTime());
}

// Only displays the time; huifuHpTime is read afresh on each pass and never changed here. The text
// is rewritten every 0.1 seconds.
Routine GameInitPanel::ShowHPTime() {
    for (;;) {
        const GameConfig* cfg = GameConfig::Instance();
        if (cfg && cfg->huifuHpTime > 0) {
            HomeWidgets::SetHPTimeText(uiHPTime.get(), GameConfig::GetSecondsToTimeFormat(cfg->huifuHpTime));
            co_await WaitSeconds{0.1};
            continue;
        }
        // This wait keeps a pause on the zero path as well. If the time is still zero after the
        // refresh, the chain of new routines advances one wait at a time instead of spinning.
        co_await WaitSeconds{0.1};
        HomeWidgets::SetHPTimeText(uiHPTime.get(), "00:00");
        // Starts a fresh display (this one ends) while lives are below five.
        ReflushGoldAndHP();
        co_return;
    }
}

void GameInitPanel::OnBtnStartLevel() {
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    // Without lives the tap leads to AddGameHP, and the home page stays open.
    if (cfg->GamelevelHP <= 0) {
        AddGameHP();
        return;
    }
    // The level screen builds the board of the stored level as it opens.
    GameLevelSystem::Instance().ShowView();
    GameInitSystem::Instance().CloseView();
}

void GameInitPanel::AddGameHP() {
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    if (cfg->GamelevelHP < HomeWidgets::kMaxHP) {
        GameBuySystem& store = GameBuySystem::Instance();
        // The store is a shared object and may keep this callback after the panel is gone, so it
        // holds a Ref and tests it when called rather than using a bare this.
        store.mCallBack = [self = Ref<GameInitPanel>(this)] {
            if (self) self->ReflushBuyGoldAndHP();
        };
        // Set before ShowView so the store opens for lives; ReflushBuyGoldAndHP later reads the
        // same field to decide what to redraw.
        store.mBuyType = BuyType::HP;
        store.ShowView();
    } else if (GameMgr* mgr = GameMgr::Instance()) {
        mgr->ShowError(GameLevelConfigQuib::Getlanguage("tilimanle"));
    }
}

void GameInitPanel::AddGameGold() { GamePaySystem::Instance().ShowView(); }

void GameInitPanel::ReflushBuyGoldAndHP() {
    // The kind is read when the callback runs, not when it was registered. None redraws both
    // counters.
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

void GameInitPanel::OnBtnSetting() { GamePauseSystem::Instance().ShowView(); }

void GameInitPanel::OnBtnOtherGame() {
    if (uOtherGame) UIStyle::OpenPanel(*uOtherGame);
}

void GameInitPanel::OnBtnCloseOtherGame() {
    if (uOtherGame) UIStyle::ClosePanel(*uOtherGame);
}

void GameInitPanel::OnBtnHome() {}

void GameInitPanel::OnBtnRank() {
    GameRankQuibSystem::Instance().ShowView();
    GameInitSystem::Instance().CloseView();
}

void GameInitPanel::OnBtnShop() {
    GamePaySystem::Instance().ShowView();
    GameInitSystem::Instance().CloseView();
}

// Undoes what InitUI started, the pulse and the countdown; the next InitUI starts them again.
void GameInitPanel::HideView() {
    if (TweenAnim)
        if (auto* pulse = TweenAnim->GetComponent<ScaleAnim>()) pulse->StopAnim();
    StopCoroutine(hphuifucoro);
}

// Lets other screens request a redraw; without a panel it does nothing.
void GameInitSystem::ReflushHP() {
    if (auto* p = panel<GameInitPanel>()) p->ReflushGoldAndHP();
}
