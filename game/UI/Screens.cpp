/*
 * Drops the controllers of all fourteen screens in one call, so that state such as the revival's
 * showType does not pass from one run to the next.
 */
#include "game/UI/Screens.h"

#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/GameCostHP/GameCostSystem.h"
#include "game/UI/GameGuide/GameGuideSystem.h"
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/GameLogin/gameLoginSystem.h"
#include "game/UI/GameOver/GameOverSystem.h"
#include "game/UI/GamePause/GamePauseSystem.h"
#include "game/UI/GamePay/GamePaySystem.h"
#include "game/UI/GameRank/GameRankQuibSystem.h"
#include "game/UI/GameRevive/GameReviveSystem.h"
#include "game/UI/GameSplash/GameSplashSystem.h"
#include "game/UI/GameUseItem/GameUseItemSystem.h"
#include "game/UI/GameYinSi/GameYinSiSystem.h"

// A new screen needs its own line here, or its controller outlives the reset. References obtained
// from Instance() earlier should be fetched again after this call.
void ResetScreenControllers() {
    GameInitSystem::ResetInstance();
    GameLevelSystem::ResetInstance();
    GameBuySystem::ResetInstance();
    GameOverSystem::ResetInstance();
    GameCostSystem::ResetInstance();
    GamePauseSystem::ResetInstance();
    GameGuideSystem::ResetInstance();
    GamePaySystem::ResetInstance();
    GameRankQuibSystem::ResetInstance();
    GameReviveSystem::ResetInstance();
    GameUseItemSystem::ResetInstance();
    gameLoginSystem::ResetInstance();
    GameYinSiSystem::ResetInstance();
    GameSplashSystem::ResetInstance();
}
