#pragma once
#include <vector>
#include <functional>
#include "game/Base/SystemBase.h"
#include "game/Base/GameEnums.h"

class GameGuidePanel : public UIBase {
public:
    void InitUI() override {}
    void HideView() override {}
};

class GameGuideSystem : public SystemView<GameGuideSystem, true> {
public:
    GuideType guideType = GuideType::None;
    // Entry i describes the guide of type i + 1: its level, and whether it opens on the way
    // out of the level before (1) or when its level starts (0).
    std::vector<int> guideLevel{7, 8, 12, 15, 16, 25, 35, 44, 52, 61, 70, 85, 120, 170, 220, 270, 272};
    std::vector<int> guideLevelOver{1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Runs once when the guide closes, then is cleared.
    std::function<void()> CallBack;

    void CloseView(std::function<void()> action = {}) override;
};
