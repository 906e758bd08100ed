#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "game/Base/GameEnums.h"
#include "game/Base/SystemBase.h"

// The tutorial overlay: one page per guide, and for the three boosters a second step that points
// at the booster's slot and uses it.
class GameGuidePanel : public UIBase {
public:
    // The seventeen pages, then the booster step and its three pointers.
    engine::Ref<engine::Object> uiguide1, uiguide2, uiguide3, uiguide4, uiguide5, uiguide6;
    engine::Ref<engine::Object> uiguideItem;
    engine::Ref<engine::Object> uiguide35, uiguide44, uiguide52, uiguide51, uiguide60, uiguide75, uiguide110,
        uiguide160, uiguide210, uiguide270, uiguide272;
    engine::Ref<engine::Object> uiguideTime, uiguideHammer, uiguideHairdrye;

    // Where a pointer's hand rests on its slot: the fingertip on the slot's middle.
    static constexpr engine::Vec2 kHandAt{16, -72};

    void InitUI() override;
    void HideView() override;
    // The page's key: a booster page goes on to its booster step, any other page closes the screen.
    void OnBtnHideClose();
    // The booster step's slot: uses the booster as the level screen's slot would, then closes.
    void OnBtnUseItem();

    // The page of a guide type (none for None or an unknown type).
    engine::Object* PageOf(GuideType type) const;
    // The pages in guide-type order (type i + 1 at index i).
    std::array<const engine::Ref<engine::Object>*, 17> Pages() const;

protected:
    bool wantsUpdate() const override { return false; }

private:
    void ShowItemStep(const engine::Ref<engine::Object>& pointer, const char* levelSlot, int count);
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
