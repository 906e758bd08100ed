// The GameRankQuibPanel object and its widgets: gold, lives and the countdown at the top-left,
// the ranking board in the middle (not open yet: a notice and the player's own level), the
// bottom bar with the rank tab raised.
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Tools/UITextString.h"
#include "game/UI/GameInit/HomeWidgets.h"
#include "game/UI/GameRank/GameRankQuibSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;

namespace {

// Heights inside the board count from its middle, so they run from 500 down to -500. The cup
// covers 330 to 130, the note 95 to -55, the player's row -136 to -264 and the hint -302 to -398;
// a taller element has to fit these gaps.
constexpr Vec2 kBoard{920, 1000};

// The key is used twice: once to look up the text shown at first, and once for the UITextString
// component that stays on the label.
Text* keyed(Transform& parent, std::string name, const char* key, S::TextRole role, Color colour, TextAnchor align,
            Vec2 size) {
    Text* t = S::Label(parent, std::move(name), GameLevelConfigQuib::Getlanguage(key), role, colour, align, size);
    t->gameObject().AddComponent<UITextString>(key);
    return t;
}

void buildBoard(Transform& page, GameRankQuibPanel& panel) {
    Object* board = S::Panel(page, "uRankBoard", kBoard, GameLevelConfigQuib::Getlanguage("paihangbang"));
    board->transform().setLocalPosition({0, 20, 0});
    // The panel builder takes finished text, so the title's key is attached here afterwards, as
    // keyed does for the other labels.
    board->transform().Find("Title/Text")->gameObject().AddComponent<UITextString>("paihangbang");
    Transform& b = board->transform();
    Image* cup = S::Icon(b, "Icon", "rank", 200);
    cup->transform().setLocalPosition({0, 230, 0});
    Text* note = keyed(b, "Text", "rankkaitong", S::TextRole::Body, S::kInk, TextAnchor::MiddleCenter,
                       {kBoard.x - 2 * S::kPanelPadding, 150});
    note->transform().setLocalPosition({0, 20, 0});

    // The player's own row, in a well.
    const Vec2 rowSize{kBoard.x - 2 * S::kPanelPadding, 128};
    Object* row = S::Element(b, "uMyRow", rowSize, {0.5f, 0.5f}, {0, -200});
    auto* well = row->AddComponent<Image>();
    well->sprite = S::UISprite("well");
    well->type = Image::Type::Sliced;
    // The well is a backdrop and takes no part in touch hits.
    well->raycastTarget = false;
    Image* star = S::Icon(row->transform(), "Icon", "star", S::kIconInButton);
    star->transform().setLocalPosition({-rowSize.x / 2 + S::kSpaceL + S::kIconInButton / 2, 0, 0});
    Text* label = keyed(row->transform(), "Name", "dangqianguanka", S::TextRole::Body, S::kInk, TextAnchor::MiddleLeft,
                        {440, 96});
    // Positions are those of centres: 220 is half the label's width of 440, so its left edge falls
    // one kSpaceM after the star.
    label->transform().setLocalPosition({-rowSize.x / 2 + S::kSpaceL + S::kIconInButton + S::kSpaceM + 220, 0, 0});
    Text* level = S::Label(row->transform(), "uiRankLevel", "1", S::TextRole::Number, S::kInk, TextAnchor::MiddleRight,
                           {200, 96});
    // Likewise 100 is half of 200, which leaves kSpaceL between the number's right edge and the
    // row's.
    level->transform().setLocalPosition({rowSize.x / 2 - S::kSpaceL - 100, 0, 0});
    // The "1" stands until InitUI writes the real level through this reference. The label has no
    // text key, as its content is a number.
    panel.uiRankLevel = level;

    Text* soon = keyed(b, "Hint", "paihangtishi", S::TextRole::Caption, S::kMuted, TextAnchor::MiddleCenter,
                       {kBoard.x - 2 * S::kPanelPadding, 96});
    soon->transform().setLocalPosition({0, -350, 0});
}

}  // namespace

// Builds from back to front, as later siblings draw over earlier ones: background, counters,
// board, bar. The component is added first because the key handlers hold a reference to it, which
// they test before each call, and because the builders' labels are stored in its fields. No values
// are filled in here; that is left to InitUI.
engine::Object* BuildGameRankQuibPanel(engine::Transform& canvas) {
    Object* root = S::Stretched(canvas, "GameRankQuibPanel");
    auto* panel = root->AddComponent<GameRankQuibPanel>();
    Transform& page = root->transform();
    HomeWidgets::BuildBackground(page);
    auto hud = HomeWidgets::BuildHud(
        page, [p = Ref<GameRankQuibPanel>(panel)] { if (p) p->AddGameGold(); },
        [p = Ref<GameRankQuibPanel>(panel)] { if (p) p->AddGameHP(); });
    panel->uiGold = hud.gold;
    panel->uiHp = hud.hp;
    panel->uiHPTime = hud.hpTime;
    buildBoard(page, *panel);
    HomeWidgets::BuildBottomBar(
        page, HomeWidgets::Tab::Rank, [p = Ref<GameRankQuibPanel>(panel)] { if (p) p->OnBtnHome(); },
        [p = Ref<GameRankQuibPanel>(panel)] { if (p) p->OnBtnRank(); },
        [p = Ref<GameRankQuibPanel>(panel)] { if (p) p->OnBtnShop(); });
    return root;
}
