#pragma once
// The screens that stop the board while they are open, one named list per rule. A screen is open
// exactly while its panel object is active (SystemBase::IsOpen).
#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/GameCostHP/GameCostSystem.h"
#include "game/UI/GameGuide/GameGuideSystem.h"
#include "game/UI/GameOver/GameOverSystem.h"
#include "game/UI/GamePause/GamePauseSystem.h"
#include "game/UI/GamePay/GamePaySystem.h"
#include "game/UI/GameRevive/GameReviveSystem.h"
#include "game/UI/GameUseItem/GameUseItemSystem.h"

template <typename... Screens>
struct ScreenSet {
    // True while at least one of the screens is open.
    static bool AnyOpen() { return (Screens::Instance().IsOpen() || ...); }
};

// The level countdown skips a second that ends while one of these is open. The tutorial does
// not hold it.
using ClockHoldingScreens =
    ScreenSet<GameBuySystem, GameCostSystem, GamePauseSystem, GamePaySystem, GameReviveSystem, GameUseItemSystem>;

// A bomb's countdown skips a second that ends while one of these is open.
using BombHoldingScreens = ScreenSet<GameBuySystem, GameCostSystem, GamePauseSystem, GamePaySystem, GameReviveSystem>;

// The board takes no touch while one of these is open. The gold screen is among them: opened as
// a window over the level, its backdrop would otherwise let a finger pick up a block beneath.
using TouchBlockingScreens = ScreenSet<GamePauseSystem, GameCostSystem, GameBuySystem, GameOverSystem, GameGuideSystem,
                                       GameReviveSystem, GameUseItemSystem, GamePaySystem>;
