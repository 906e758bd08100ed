/*
 * Controls the level screen: GameLevelSystem forwards requests to its panel when there is one, and
 * GameLevelPanel draws what MapMgr and GameConfig hold. The remaining time and the run flags come
 * from MapMgr, the level number, gold, locks and booster counts from GameConfig. The picked
 * booster lives in GameLevelSystem::useItem, written here through ShowPicked so that the header,
 * the hint and the pick change together. A coroutine repaints the clock about once a second but
 * never counts it down. Slot handlers check refusal first, then the count, and open the store when
 * nothing is left.
 */
#include "game/UI/GameLevel/GameLevelSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Ads/Ads.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/MapMgr.h"
#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/GameCostHP/GameCostSystem.h"
#include "game/UI/GameGuide/GameGuideSystem.h"
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/GamePause/GamePauseSystem.h"
#include "game/UI/GamePay/GamePaySystem.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;

// ---- controller ----

void GameLevelSystem::SetInitUI() {
    if (auto* p = panel<GameLevelPanel>()) p->InitLevel();
}

void GameLevelSystem::StartRunTimeCorotinue() {
    if (auto* p = panel<GameLevelPanel>()) p->CreateRunTimeCorotinue();
}

void GameLevelSystem::StopRunTime() {
    if (auto* p = panel<GameLevelPanel>()) p->StopRunTime();
}

// This also drops the current pick, because InitUseData ends in OnBtnTipNoSure, unless a tutorial
// hand holds it.
void GameLevelSystem::ReflushHammerHairdrye() {
    if (auto* p = panel<GameLevelPanel>()) p->InitUseData();
}

// ---- panel ----

namespace {

// One slot's widgets, so the three slots share one drawing.
struct Slot {
    // Borrowed pointers taken from the panel's Refs for a single draw. Each may be null, and
    // DrawSlot then skips that widget.
    Image* bj;
    Object* icon;
    Object* lock;
    Object* numRoot;
    Object* num;
    Object* add;
    Object* cover;
};

// The tutorials of these levels have the player use a booster before any move: no covers there.
bool BoosterTutorialLevel(int lv) { return lv == 8 || lv == 12 || lv == 16; }

// Lock and count drawn into a slot; the cover is left to the caller.
void DrawSlot(const Slot& s, int lockValue, int count, const SpritePtr& unlocked, const SpritePtr& locked) {
    // The null check lets the ReflushBuy methods pass no cover at all.
    auto set = [](Object* o, bool on) {
        if (o) o->SetActive(on);
    };
    // Only the value 1 counts as unlocked; any other value draws the locked slot.
    if (lockValue == 1) {
        if (s.bj) s.bj->sprite = unlocked;
        set(s.icon, true);
        set(s.lock, false);
        // With none left, the plus sign stands where the count badge would be, so a count of 0 is
        // never printed.
        if (count <= 0) {
            set(s.numRoot, false);
            set(s.add, true);
        } else {
            set(s.numRoot, true);
            const std::string text = std::to_string(count);
            if (s.num)
                if (auto* t = s.num->GetComponent<Text>()) t->text = text;
            // The badge grows with the digits, as the style's badge does when built.
            if (s.numRoot)
                if (auto* rt = s.numRoot->GetComponent<RectTransform>())
                    rt->sizeDelta.x = std::max(UIStyle::kBadgeSize,
                                               UIStyle::kTypeCaption * 0.62f * static_cast<float>(text.size()) + 32);
            set(s.add, false);
        }
    } else {
        // A locked slot shows just its lock, so its cover is hidden here as well. A caller must
        // not turn the cover on again for a locked slot.
        if (s.bj) s.bj->sprite = locked;
        set(s.icon, false);
        set(s.lock, true);
        set(s.numRoot, false);
        set(s.add, false);
        set(s.cover, false);
    }
}

// Neither tutorial nor first move: the slots refuse.
bool SlotsRefuse(const MapMgr& map) { return !GameGuideSystem::Instance().IsOpen() && !map.bPlay; }

}  // namespace

void GameLevelPanel::InitUI() {
    if (Ads* ads = Ads::instance()) ads->ShowBanner();
    // Looked up by name once and then kept; a later opening searches again only if the reference
    // has become empty.
    if (!uCanva) uCanva = FindObject("Canvas");
    if (uCanva)
        if (auto* canvas = uCanva->GetComponent<Canvas>()) canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    if (MapMgr* map = MapMgr::Instance()) map->InitMap();
}

// Ends only the repainting; MapMgr's countdown is not touched here.
void GameLevelPanel::HideView() { StopRunTime(); }

void GameLevelPanel::InitLevel() {
    // Clears the pick unconditionally, whereas the OnBtnTipNoSure call at the end of InitUseData
    // would keep it while a tutorial hand is present.
    ShowPicked(UseItemType::None);
    InitLevelID();
    InitLevelTime();
    InitLevelGole();
    InitUseData();
}

void GameLevelPanel::InitLevelID() {
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    const int lv = cfg->GameLevelID;
    const std::string text = std::to_string(lv);
    // Both bands get the number, so whichever one is shown below is already right.
    if (uiLv) uiLv->text = text;
    if (uiKNLv) uiKNLv->text = text;
    const auto& hard = cfg->lvKnuID;
    // An empty or unmatched list leaves the level normal, and exactly one of the two bands is
    // switched on.
    const bool isHard = !hard.empty() && std::find(hard.begin(), hard.end(), lv) != hard.end();
    SetActive(uiKunNan, isHard);
    SetActive(uiPuTongNan, !isHard);
}

void GameLevelPanel::InitLevelTime() {
    MapMgr* map = MapMgr::Instance();
    if (uiTime && map) uiTime->text = GameConfig::GetSecondsToTimeFormat(map->GameRunTime);
    // Low means started and strictly between 0 and 10: 9 seconds left is red and beating, while
    // 10, 0 or a clock not yet started is plain.
    ShowLowTime(map && map->bStart && map->GameRunTime > 0 && map->GameRunTime < kLowTimeSeconds);
}

void GameLevelPanel::ShowLowTime(bool low) {
    if (!uiTime) return;
    uiTime->color = low ? UIStyle::kDanger : UIStyle::kOnDark;
    // InitLevelTime calls this on every repaint, so without this return the beat would restart
    // each second and never complete smoothly.
    if (low == lowTimeShown) return;
    lowTimeShown = low;
    // The whole clock counter beats while the last seconds run.
    Transform* counter = uiTime->transform().parent();
    if (!counter) return;
    // The kill finds the beat by the object given to SetTarget below. The scale is then reset, as
    // a tween stopped midway would leave the counter enlarged.
    Tweens::Kill(&counter->gameObject());
    counter->setLocalScale({1, 1, 1});
    // Half a second up to 1.12 and half a second back gives one beat per second. It loops without
    // end, so only the kill above stops it.
    if (low)
        Tweens::DOScale(*counter, 1.12f, 0.5f)
            .SetEase(Ease::InOutQuad)
            .SetLoops(-1, LoopType::Yoyo)
            .SetTarget(&counter->gameObject());
}

void GameLevelPanel::InitLevelGole() {
    GameConfig* cfg = GameConfig::Instance();
    if (uiGold && cfg) uiGold->text = GameConfig::GetNumberToString(cfg->GamelevelGold);
}

void GameLevelPanel::InitUseData() {
    GameConfig* cfg = GameConfig::Instance();
    MapMgr* map = MapMgr::Instance();
    if (!cfg || !map) return;
    // Covers lie over the slots until the clock starts. On level 8, for example, they stay off
    // from the beginning so the tutorial can reach the booster.
    const bool cover = !map->bStart && !BoosterTutorialLevel(cfg->GameLevelID);
    const Slot slots[] = {
        {uOnepropertyBj.get(), uOneIcon.get(), uOneLock.get(), uOnepropertyNumRoot.get(), uOneNum.get(),
         uOnepropertyAdd.get(), uMeng1.get()},
        {uTwopropertyBj.get(), uTwoIcon.get(), uTwoLock.get(), uTwopropertyNumRoot.get(), uTwoNum.get(),
         uTwopropertyAdd.get(), uMeng2.get()},
        {uThreepropertyBj.get(), uThreeIcon.get(), uThreeLock.get(), uThreepropertyNumRoot.get(), uThreeNum.get(),
         uThreepropertyAdd.get(), uMeng3.get()},
    };
    // The order must match the slots above: index 0 is the hammer, 1 the hairdryer, 2 the clock.
    const int locks[] = {cfg->GameItemDOneLock, cfg->GameItemDTwoLock, cfg->GameItemDThreeLock};
    const int counts[] = {cfg->GameItemDOne, cfg->GameItemDTwo, cfg->GameItemDThree};
    for (int i = 0; i < 3; ++i) {
        DrawSlot(slots[i], locks[i], counts[i], uULockImg, uLockImg);
        // Locked slots are left out, since DrawSlot has just hidden their covers.
        if (locks[i] == 1 && slots[i].cover) slots[i].cover->SetActive(cover);
    }
    // Every full redraw therefore cancels a pick. Code that must keep the pick has to avoid
    // InitUseData or redraw a single slot.
    OnBtnTipNoSure();
}

// Redraws one slot after a purchase. The null cover leaves the cover as it is, and the pick
// survives because InitUseData is not involved.
void GameLevelPanel::ReflushBuyHammer() {
    if (GameConfig* cfg = GameConfig::Instance())
        DrawSlot({uOnepropertyBj.get(), uOneIcon.get(), uOneLock.get(), uOnepropertyNumRoot.get(), uOneNum.get(),
                  uOnepropertyAdd.get(), nullptr},
                 cfg->GameItemDOneLock, cfg->GameItemDOne, uULockImg, uLockImg);
}

void GameLevelPanel::ReflushBuyHairdryer() {
    if (GameConfig* cfg = GameConfig::Instance())
        DrawSlot({uTwopropertyBj.get(), uTwoIcon.get(), uTwoLock.get(), uTwopropertyNumRoot.get(), uTwoNum.get(),
                  uTwopropertyAdd.get(), nullptr},
                 cfg->GameItemDTwoLock, cfg->GameItemDTwo, uULockImg, uLockImg);
}

void GameLevelPanel::ReflushBuyClock() {
    if (GameConfig* cfg = GameConfig::Instance())
        DrawSlot({uThreepropertyBj.get(), uThreeIcon.get(), uThreeLock.get(), uThreepropertyNumRoot.get(),
                  uThreeNum.get(), uThreepropertyAdd.get(), nullptr},
                 cfg->GameItemDThreeLock, cfg->GameItemDThree, uULockImg, uLockImg);
}

// ---- boosters ----

void GameLevelPanel::ShowPicked(UseItemType item) {
    // The header and the hint panel share one place, so exactly one of them is on.
    const bool picked = item != UseItemType::None;
    SetActive(URootLv, !picked);
    SetActive(uItemRoot, picked);
    SetActive(uItemHammer, item == UseItemType::Hammer);
    SetActive(uItemHairdryer, item == UseItemType::Hairdrye);
    GameLevelSystem::Instance().useItem = item;
}

void GameLevelPanel::OnBtnHammer() {
    MapMgr* map = MapMgr::Instance();
    GameConfig* cfg = GameConfig::Instance();
    if (!map || !cfg) return;
    auto& sys = GameLevelSystem::Instance();
    // Another picked booster has to be put back first; a picked hammer passes, so that a second
    // tap can cancel it below.
    if (SlotsRefuse(*map) || cfg->GameItemDOneLock != 1 || sys.useItem == UseItemType::Hairdrye ||
        sys.useItem == UseItemType::Clock)
        return;
    // The count is only checked here, not reduced; picking alone spends nothing.
    if (cfg->GameItemDOne <= 0) {
        auto& buy = GameBuySystem::Instance();
        buy.mBuyType = BuyType::ChuiZi;
        // The store may outlive this panel, so the callback holds a Ref and does nothing once the
        // panel is gone.
        buy.mCallBack = [self = Ref<GameLevelPanel>(this)] {
            if (self) self->ReflushBuyHammer();
        };
        buy.ShowView();
        return;
    }
    if (sys.useItem == UseItemType::Hammer) {
        ShowPicked(UseItemType::None);
        return;
    }
    ShowPicked(UseItemType::Hammer);
    // Stores where the tap fell, converted from screen to world coordinates, as the hammer's
    // starting point. Without a main camera the previous point remains.
    if (Camera* cam = Camera::main()) {
        const Vec2 p = Input::mousePosition();
        const Vec3 w = cam->ScreenToWorldPoint({p.x, p.y, 0});
        map->vecHeammerInitPoint = {w.x, w.y};
    }
}

// Follows the same sequence as the hammer, with the roles of the two boosters swapped and no
// starting point to store.
void GameLevelPanel::OnBtnHairdryer() {
    MapMgr* map = MapMgr::Instance();
    GameConfig* cfg = GameConfig::Instance();
    if (!map || !cfg) return;
    auto& sys = GameLevelSystem::Instance();
    if (SlotsRefuse(*map) || cfg->GameItemDTwoLock != 1 || sys.useItem == UseItemType::Hammer ||
        sys.useItem == UseItemType::Clock)
        return;
    if (cfg->GameItemDTwo <= 0) {
        auto& buy = GameBuySystem::Instance();
        buy.mBuyType = BuyType::Chui;
        buy.mCallBack = [self = Ref<GameLevelPanel>(this)] {
            if (self) self->ReflushBuyHairdryer();
        };
        buy.ShowView();
        return;
    }
    if (sys.useItem == UseItemType::Hairdrye) {
        ShowPicked(UseItemType::None);
        return;
    }
    ShowPicked(UseItemType::Hairdrye);
}

void GameLevelPanel::OnBtnAddClock() {
    MapMgr* map = MapMgr::Instance();
    GameConfig* cfg = GameConfig::Instance();
    if (!map || !cfg) return;
    // A picked hammer or hairdryer does not block the clock.
    if (SlotsRefuse(*map) || cfg->GameItemDThreeLock != 1) return;
    if (cfg->GameItemDThree <= 0) {
        auto& buy = GameBuySystem::Instance();
        buy.mBuyType = BuyType::Time;
        buy.mCallBack = [self = Ref<GameLevelPanel>(this)] {
            if (self) self->ReflushBuyClock();
        };
        buy.ShowView();
        return;
    }
    // The clock works at once instead of becoming a pick: with 5 seconds left it goes to 25, and
    // the repaint below also ends the red beat.
    map->GameRunTime += 20;
    cfg->GameItemDThree -= 1;
    InitLevelTime();
    InitUseData();
}

// Serves both the cancel key and the end of InitUseData.
void GameLevelPanel::OnBtnTipNoSure() {
    // A booster tutorial's hand keeps the pick until the player has used it.
    if (MapMgr* map = MapMgr::Instance(); map && map->LevObj)
        if (auto* le = map->LevObj->GetComponent<LevelsEntity>(); le && le->uHandGudie) return;
    ShowPicked(UseItemType::None);
}

// ---- clock display ----

void GameLevelPanel::CreateRunTimeCorotinue() {
    // Stopping the old loop first keeps a restart from leaving two loops repainting the same
    // clock.
    StopCoroutine(coroRunTime);
    // Skipped while a booster is picked, because the redraw would cancel that pick.
    if (GameLevelSystem::Instance().useItem == UseItemType::None) InitUseData();  // lifts the covers
    MapMgr* map = MapMgr::Instance();
    // A closed level screen shows nothing, so it runs no display.
    if (map && map->GameRunTime > 0 && map->bStart && gameObject().activeInHierarchy())
        coroRunTime = StartCoroutine(RunTimeShow());
}

void GameLevelPanel::StopRunTime() { StopCoroutine(coroRunTime); }

Routine GameLevelPanel::RunTimeShow() {
    co_await NextFrame{};
    for (;;) {
        MapMgr* map = MapMgr::Instance();
        // The loop ends for good when time runs out or the clock stops, after one last repaint.
        // CreateRunTimeCorotinue has to be called again when the clock restarts.
        if (!map || map->GameRunTime <= 0 || !map->bStart) {
            InitLevelTime();
            co_return;
        }
        co_await WaitSeconds{1.0};
        InitLevelTime();
    }
}

// ---- other controls ----

void GameLevelPanel::OnBtnPause() {
    MapMgr* map = MapMgr::Instance();
    if (!map) return;
    // Pausing is refused while a booster is picked or the run state is anything but None.
    if (GameLevelSystem::Instance().useItem == UseItemType::None && map->gameRunState == GameRunState::None)
        GamePauseSystem::Instance().ShowView();
}

void GameLevelPanel::OnBtnBuyGold() { GamePaySystem::Instance().ShowView(); }

void GameLevelPanel::OnBtnReplayGame() {
    MapMgr* map = MapMgr::Instance();
    if (map && map->bPlay && map->bStart) GameCostSystem::Instance().ShowView();
}

void GameLevelPanel::OnBtnBackMain() {
    // The board is cleared before the home screen opens, and this screen closes last. Going home
    // still works without a MapMgr.
    if (MapMgr* map = MapMgr::Instance()) map->ClearMap();
    GameInitSystem::Instance().ShowView();
    GameLevelSystem::Instance().CloseView();
}
