/*
 * Decides what one press of the back key does, trying the overlays first, then a pop-up on the
 * home page, then the running level. HandleBackKey lists the panels in a table, topOf picks the
 * open one drawn last, and controlNamed looks for its button. A button found that way is clicked
 * and its answer becomes the result; without one the screen's controller is called directly.
 * Nothing is kept between presses.
 */
#include "game/Mgr/GameBackKey.h"

#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/Mgr/GameMgr.h"
#include "game/Mgr/MapMgr.h"
#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/GameCostHP/GameCostSystem.h"
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/GamePause/GamePauseSystem.h"
#include "game/UI/GamePay/GamePaySystem.h"
#include "game/UI/GameRank/GameRankQuibSystem.h"
#include "game/UI/GameUseItem/GameUseItemSystem.h"

using namespace engine;

namespace {

// The first active, enabled button named `name` in the panel, depth first.
Button* controlNamed(Object& o, const char* name) {
    // An inactive object cuts its whole subtree off the search, so a button under a hidden parent
    // is not found.
    if (!o.activeSelf()) return nullptr;
    // A matching name without a usable button does not end the search; it goes on into the
    // children.
    if (o.name() == name)
        for (auto* b : o.GetComponents<Button>())
            if (b->isActiveAndEnabled()) return b;
    for (auto& child : o.children())
        if (Button* b = controlNamed(*child, name)) return b;
    return nullptr;
}

struct Overlay {
    Object* panel;
    const char* control;           // the close handler's control; nullptr: none may leave it
    std::function<void()> close;   // when the panel has no such control
};

// The panel drawn last among those open; they all hang under one canvas.
const Overlay* topOf(const std::vector<Overlay>& overlays) {
    const Overlay* top = nullptr;
    for (const Overlay& o : overlays) {
        // Missing panels and panels under an inactive parent count as closed.
        if (!o.panel || !o.panel->activeInHierarchy()) continue;
        // With sibling indexes 3, 8 and 5 the second panel wins. An equal index keeps the earlier
        // table entry.
        if (!top || o.panel->transform().GetSiblingIndex() > top->panel->transform().GetSiblingIndex()) top = &o;
    }
    return top;
}

}  // namespace

BackKeyResult HandleBackKey(GameMgr& mgr) {
    // Built anew for each press, so the raw panel pointers are not kept beyond this call.
    const std::vector<Overlay> overlays{
        {mgr.uiBuyPanel.get(), "OnBtnClose", [] { GameBuySystem::Instance().CloseView(); }},
        {mgr.uiPay.get(), "OnBtnClose", [] { GamePaySystem::Instance().Back(); }},
        {mgr.uiPause.get(), "OnBtnContinue", [] { GamePauseSystem::Instance().CloseView(); }},
        {mgr.uiRankQuibPanel.get(), "OnBtnHome",
         [] {
             GameRankQuibSystem::Instance().CloseView();
             if (!GameInitSystem::Instance().IsOpen()) GameInitSystem::Instance().ShowView();
         }},
        {mgr.uiUseItemPanel.get(), "OnBtnClose", [] { GameUseItemSystem::Instance().CloseView(); }},
        {mgr.uiCostPanel.get(), "OnBtnClose", [] { GameCostSystem::Instance().CloseView(); }},
        {mgr.uiSplashPanel.get(), nullptr, {}},
        {mgr.uiYingSiPanel.get(), nullptr, {}},
        {mgr.uiLoginPanel.get(), nullptr, {}},
        {mgr.uiOverPanel.get(), nullptr, {}},
        {mgr.uiRevivePanel.get(), nullptr, {}},
        {mgr.uiGuidePanel.get(), nullptr, {}},
    };
    if (const Overlay* top = topOf(overlays)) {
        const std::string& name = top->panel->name();
        // Must come before the close call below: these entries hold an empty function, and calling
        // an empty std::function throws. They block the key when they are on top; a pause screen
        // drawn above the tutorial is still closed.
        if (!top->control) {
            Log::Debug("back key: {} is not left with back", name);
            return BackKeyResult::Nothing;
        }
        Log::Debug("back key: leaving {}", name);
        if (Button* b = controlNamed(*top->panel, top->control)) {
            // A control that is there but not interactable (mid-animation, say) says "not now".
            return b->Click() ? BackKeyResult::Closed : BackKeyResult::Nothing;
        }
        top->close();
        return BackKeyResult::Closed;
    }
    // The home page's pop-up of other games.
    if (Object* home = mgr.uiInitPanel.get(); home && home->activeInHierarchy())
        if (Button* close = controlNamed(*home, "OnBtnCloseOtherGame")) {
            Log::Debug("back key: closing the other games");
            return close->Click() ? BackKeyResult::Closed : BackKeyResult::Nothing;
        }
    // During a level: pause, as the level screen's pause control does.
    Object* level = mgr.uiLevelPanel.get();
    const MapMgr* map = MapMgr::Instance();
    // An open level panel is not enough; without a board in LevObj there is nothing to pause.
    if (!level || !level->activeInHierarchy() || !map || !map->LevObj) {
        Log::Debug("back key: nothing to leave");
        return BackKeyResult::Nothing;
    }
    Log::Debug("back key: pausing the level");
    // A pause button that refuses the click ends the matter here; the direct call below serves a
    // panel with no active, enabled button of that name.
    if (Button* pause = controlNamed(*level, "OnBtnPause")) return pause->Click() ? BackKeyResult::Paused : BackKeyResult::Nothing;
    GamePauseSystem::Instance().ShowView();
    return BackKeyResult::Paused;
}
