/*
 * Keeps the splash up for two seconds in a coroutine, then calls StartGameMain before the splash
 * closes.
 */
#include "game/UI/GameSplash/GameSplashSystem.h"

#include "game/Mgr/GameMgr.h"

void GameSplashpanel::InitUI() { RestartCoroutine(mWait, WaitThenRoute()); }

engine::Routine GameSplashpanel::WaitThenRoute() {
    co_await engine::WaitSeconds{kShowSeconds};
    if (GameMgr* mgr = GameMgr::Instance()) mgr->StartGameMain();
    GameSplashSystem::Instance().CloseView();
}
