/*
 * Turns a lost focus or an application pause into a press of the level's own pause key. Both
 * notices end in one static check, which gives up unless a level is open and in play with none of
 * the listed screens over it. The pausing itself is left to the level panel's handler, so its
 * conditions hold here too.
 */
#include "game/UI/GamePause/AutoPause.h"

#include "engine/core/Log.h"
#include "game/Mgr/MapMgr.h"
#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/GameCostHP/GameCostSystem.h"
#include "game/UI/GameGuide/GameGuideSystem.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/GameOver/GameOverSystem.h"
#include "game/UI/GamePause/GamePauseSystem.h"
#include "game/UI/GamePay/GamePaySystem.h"
#include "game/UI/GameRevive/GameReviveSystem.h"
#include "game/UI/GameUseItem/GameUseItemSystem.h"

void AutoPause::OnApplicationPause(bool paused) {
    if (paused) PauseLevel();
}

void AutoPause::OnApplicationFocus(bool focused) {
    if (!focused) PauseLevel();
}

void AutoPause::PauseLevel() {
    const MapMgr* map = MapMgr::Instance();
    if (!map || !map->bPlay || !GameLevelSystem::Instance().IsOpen()) return;
    // The pause screen is in the list as well: when one departure brings both notices, the second
    // finds it open and stops here.
    const bool covered = GamePauseSystem::Instance().IsOpen() || GameOverSystem::Instance().IsOpen() ||
                         GameReviveSystem::Instance().IsOpen() || GameCostSystem::Instance().IsOpen() ||
                         GameBuySystem::Instance().IsOpen() || GamePaySystem::Instance().IsOpen() ||
                         GameUseItemSystem::Instance().IsOpen() || GameGuideSystem::Instance().IsOpen();
    if (covered) return;
    // As the pause key does: not while a booster is being aimed nor once the level has ended.
    auto* level = GameLevelSystem::Instance().panel<GameLevelPanel>();
    if (!level) return;
    level->OnBtnPause();
    // The handler may have declined, so the log line waits for proof that the screen opened.
    if (GamePauseSystem::Instance().IsOpen()) engine::Log::Info("level paused: the window was left");
}
