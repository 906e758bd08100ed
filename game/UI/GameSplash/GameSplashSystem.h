#pragma once
#include "engine/routine/Routine.h"
#include "game/Base/SystemBase.h"

class GameSplashpanel : public UIBase {
public:
    // Opening the splash starts its wait; after it the start-up routing runs and the splash closes.
    void InitUI() override;
    void HideView() override {}

    static constexpr float kShowSeconds = 2;

private:
    engine::Routine WaitThenRoute();
    engine::RoutineHandle mWait;
};

class GameSplashSystem : public SystemView<GameSplashSystem, false> {
};
