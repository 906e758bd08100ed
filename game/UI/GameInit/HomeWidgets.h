#pragma once
// The pieces the home page and the rank page share: the gold and lives row with the recovery
// countdown under it, the bottom bar with its three tabs, and the refresh of gold and lives.
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace HomeWidgets {

inline constexpr int kMaxHP = 5;

struct HudParts {
    engine::Text* gold = nullptr;   // the gold counter's number
    engine::Text* hp = nullptr;     // the lives counter's number
    engine::Object* hpTime = nullptr;  // the countdown under the lives ("Text" inside)
};
// Gold (add key "AddGameGold") and lives (add key "AddGameHP") at the top-left corner.
HudParts BuildHud(engine::Transform& page, std::function<void()> addGold, std::function<void()> addHp);

enum class Tab { Home, Rank, Gold };
// The bar across the bottom edge ("uDiBan") with the tabs "OnBtnHome", "OnBtnRank", "OnBtnShop";
// `selected` stands raised.
engine::Object* BuildBottomBar(engine::Transform& page, Tab selected, std::function<void()> onHome,
                               std::function<void()> onRank, std::function<void()> onShop);

// The sky and its tile over the whole page.
void BuildBackground(engine::Transform& page);

// Gold in the short number format.
void ShowGold(engine::Text* label);
// Lives put back into 0..5 in the profile and shown; returns the stored value.
int ClampAndShowLives(engine::Text* label);
// The countdown object's label.
void SetHPTimeText(engine::Object* hpTime, const std::string& text);
// What the countdown shows with five lives.
std::string FullText();

}  // namespace HomeWidgets
