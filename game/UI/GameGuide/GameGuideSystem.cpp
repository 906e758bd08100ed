/*
 * Runs one tutorial guide from opening to close. InitUI hides everything, opens the page for
 * guideType and records the type in the profile; for the three boosters it also unlocks the item
 * and adds two of it. The page's key then closes the screen or, for a booster, moves on to
 * ShowItemStep, whose slot leads to OnBtnUseItem and the close. The panel reads guideType and
 * CallBack from the system, so both must be set before the view opens.
 */
#include "game/UI/GameGuide/GameGuideSystem.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/MapMgr.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;

namespace {

constexpr float kHandBob = 18;  // how far the pointing hand nods toward the slot

GameLevelPanel* LevelPanel() { return GameLevelSystem::Instance().panel<GameLevelPanel>(); }

}  // namespace

// The callback is moved out and the member cleared before the call, so it runs once even if it
// closes the guide again, and it may set a new CallBack. After a booster guide the member is
// normally empty here, because InitUI has already run it.
void GameGuideSystem::CloseView(std::function<void()> action) {
    if (uiView) uiView->SetActive(false);
    if (iBase) iBase->HideView();
    if (CallBack) {
        auto cb = std::move(CallBack);
        CallBack = nullptr;
        cb();
    }
    SystemBase<GameGuideSystem>::CloseView(std::move(action));
}

std::array<const Ref<Object>*, 17> GameGuidePanel::Pages() const {
    return {&uiguide1,  &uiguide2,  &uiguide3,  &uiguide4,   &uiguide5,   &uiguide6,   &uiguide35,  &uiguide44, &uiguide52,
            &uiguide51, &uiguide60, &uiguide75, &uiguide110, &uiguide160, &uiguide210, &uiguide270, &uiguide272};
}

// Type 1 maps to index 0 and type 17 to index 16; 0 and 18 fall outside and give null, as does a
// page that was never set.
Object* GameGuidePanel::PageOf(GuideType type) const {
    const int i = static_cast<int>(type) - 1;
    const auto pages = Pages();
    if (i < 0 || i >= static_cast<int>(pages.size())) return nullptr;
    return pages[static_cast<size_t>(i)]->get();
}

void GameGuidePanel::InitUI() {
    // Clears whatever page or booster step an earlier guide left, so only the new page shows.
    HideView();
    auto& sys = GameGuideSystem::Instance();
    const GuideType type = sys.guideType;
    Object* page = PageOf(type);
    if (!page) {
        Log::Error("guide type {} has no page", static_cast<int>(type));
        return;
    }
    UIStyle::OpenPanel(*page);
    GameConfig* gc = GameConfig::Instance();
    if (!gc) {
        Log::Error("guide {} opened without a profile", static_cast<int>(type));
        return;
    }
    PrefBatch unlocked;  // the lock, the two boosters and the tutorial's number go together
    // Pointers to members let the three boosters share one unlock below. For other guides both
    // stay null, and only the guide number is written.
    PrefInt GameConfig::*lock = nullptr;
    PrefInt GameConfig::*count = nullptr;
    switch (type) {
        case GuideType::TimeGuide: lock = &GameConfig::GameItemDThreeLock, count = &GameConfig::GameItemDThree; break;
        case GuideType::HammerGuide: lock = &GameConfig::GameItemDOneLock, count = &GameConfig::GameItemDOne; break;
        case GuideType::HairdryeGuide: lock = &GameConfig::GameItemDTwoLock, count = &GameConfig::GameItemDTwo; break;
        default: break;
    }
    if (lock) {
        gc->*lock = 1;
        (gc->*count) += 2;
        // The booster bar shows the booster already, before its step points at it.
        if (sys.CallBack) {
            // Runs after the lock and count are written, so a redraw finds the new values.
            // Emptying the member keeps CloseView from running it a second time.
            auto cb = std::move(sys.CallBack);
            sys.CallBack = nullptr;
            cb();
        }
    }
    gc->GameGuideID = static_cast<int>(type);
}

void GameGuidePanel::HideView() {
    for (const auto* page : Pages())
        if (*page) (*page)->SetActive(false);
    if (uiguideItem) uiguideItem->SetActive(false);
    // The hand's motion repeats forever, so hiding has to end it explicitly.
    for (auto* p : {&uiguideTime, &uiguideHammer, &uiguideHairdrye})
        if (*p)
            if (Transform* hand = (*p)->transform().Find("Hand")) Tweens::Kill(&hand->gameObject());
}

void GameGuidePanel::OnBtnHideClose() {
    GameConfig* gc = GameConfig::Instance();
    auto& sys = GameGuideSystem::Instance();
    switch (sys.guideType) {
        case GuideType::TimeGuide:
            if (uiguide2) uiguide2->SetActive(false);
            // The count is read at this moment, so the badge includes the two that InitUI added;
            // without a profile it reads 0.
            ShowItemStep(uiguideTime, "uItemBar/OnBtnAddClock", gc ? int(gc->GameItemDThree) : 0);
            break;
        case GuideType::HammerGuide:
            if (uiguide3) uiguide3->SetActive(false);
            ShowItemStep(uiguideHammer, "uItemBar/OnBtnHammer", gc ? int(gc->GameItemDOne) : 0);
            break;
        case GuideType::HairdryeGuide:
            if (uiguide5) uiguide5->SetActive(false);
            ShowItemStep(uiguideHairdrye, "uItemBar/OnBtnHairdryer", gc ? int(gc->GameItemDTwo) : 0);
            break;
        default: sys.CloseView(); break;
    }
}

// The pointer argument must be one of the three members themselves: the loop compares addresses,
// so a copied Ref would match none and leave all three hidden.
void GameGuidePanel::ShowItemStep(const Ref<Object>& pointer, const char* levelSlot, int count) {
    if (!uiguideItem) return;
    uiguideItem->SetActive(true);
    for (auto* p : {&uiguideTime, &uiguideHammer, &uiguideHairdrye})
        if (*p) (*p)->SetActive(p == &pointer);
    if (!pointer) return;
    // Over the level screen's own slot, wherever its bar stands.
    if (Object* level = GameLevelSystem::Instance().uiView.get())
        if (Transform* slot = level->transform().Find(levelSlot)) pointer->transform().setPosition(slot->position());
    if (Transform* badge = pointer->transform().Find("OnBtnUseItem/Badge/Text"))
        if (auto* t = badge->gameObject().GetComponent<Text>()) t->text = std::to_string(count);
    if (Transform* hand = pointer->transform().Find("Hand")) {
        // Ending the old motion and resetting the position makes each bob start from kHandAt, not
        // from wherever an earlier one stopped.
        Tweens::Kill(&hand->gameObject());
        const Vec3 at{kHandAt.x, kHandAt.y, 0};
        hand->setLocalPosition(at);
        // Swings between (16, -72) and (-2, -54), taking 0.45 seconds each way.
        Tweens::DOLocalMove(*hand, at + Vec3{-kHandBob, kHandBob, 0}, 0.45f)
            .SetEase(Ease::InOutQuad)
            .SetLoops(-1, LoopType::Yoyo);
    }
}

// The level screen's handler runs first, then the map's for the hammer and hairdryer; the clock
// needs only the former. If either object is missing its call is skipped, and the guide still
// closes.
void GameGuidePanel::OnBtnUseItem() {
    auto& sys = GameGuideSystem::Instance();
    GameLevelPanel* level = LevelPanel();
    MapMgr* map = MapMgr::Instance();
    switch (sys.guideType) {
        case GuideType::TimeGuide:
            if (level) level->OnBtnAddClock();
            break;
        case GuideType::HammerGuide:
            if (level) level->OnBtnHammer();
            if (map) map->GudieCreateHammer();
            break;
        case GuideType::HairdryeGuide:
            if (level) level->OnBtnHairdryer();
            if (map) map->GudieCreateHairdryer();
            break;
        default: break;
    }
    sys.CloseView();
}
