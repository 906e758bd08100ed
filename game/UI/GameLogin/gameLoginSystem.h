#pragma once
#include "engine/routine/Routine.h"
#include "game/Base/SystemBase.h"

class GameLoginPanel : public UIBase {
public:
    engine::Ref<engine::Object> uLogin;  // the sign-in control
    engine::Ref<engine::Object> uText;   // the notice that the sign-in failed
    // Shown in the control's place while an attempt runs.
    engine::Ref<engine::Object> uWaiting;

    static constexpr float kErrorSeconds = 0.8f;

    // Opening the screen starts an attempt at once.
    void InitUI() override;
    void HideView() override {}
    // The control's handler: a new attempt through the bridge (made first when it is missing).
    void OnBtnLogin();
    // The sign-in failed: let the player retry, and say so for a moment.
    void ShowError();

private:
    void ShowControl(bool shown);
    engine::Routine HideErrorLater();
    engine::RoutineHandle mHideError;
};

class gameLoginSystem : public SystemView<gameLoginSystem, true> {
public:
    // Once consent and sign-in are both done, a profile that never played starts its first level
    // by itself (the home page's play control). False when the profile had played before.
    static bool StartFirstGame();
};
