#pragma once
#include "game/Base/SystemBase.h"

class GameLoginPanel : public UIBase {
public:
    void InitUI() override {}
    void HideView() override {}
    // The sign-in failed: let the player retry.
    void ShowError() {}
};

class gameLoginSystem : public SystemView<gameLoginSystem, true> {
};
