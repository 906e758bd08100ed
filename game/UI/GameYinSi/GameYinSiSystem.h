#pragma once
#include "game/Base/SystemBase.h"

class GameYinSiPanel : public UIBase {
public:
    void InitUI() override;
    void HideView() override {}
    // The player accepts the privacy terms: kept for good, then on to the sign-in.
    void OnBtnAgree();
    // The player refuses them: the game ends, and nothing is kept, so the next launch asks again.
    void OnBtnNoAgree();
};

class GameYinSiSystem : public SystemView<GameYinSiSystem, false> {
};
