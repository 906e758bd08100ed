/*
 * Builds the shared pieces out of UIStyle parts and hands back pointers so the caller can place or
 * wire them further. Labels and keys get their text from the language table at once and also carry
 * a UITextString with the same key, which lets the text be looked up again later. Positions worked
 * out from a label's width do not follow such a change, so RecentreKeys has to run after the text
 * is final.
 */
#include "game/UI/GameOver/ScreenParts.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Tools/UITextString.h"

using namespace engine;
namespace S = UIStyle;

namespace ScreenParts {

Text* KeyedLabel(Transform& parent, std::string name, const char* key, S::TextRole role, Color colour, Vec2 size,
                 TextAnchor align) {
    Text* t = S::Label(parent, std::move(name), GameLevelConfigQuib::Getlanguage(key), role, colour, align, size);
    t->gameObject().AddComponent<UITextString>(key);
    return t;
}

Button* KeyedButton(Transform& parent, std::string name, S::ButtonKind kind, const char* key, std::string_view icon,
                    Vec2 size) {
    Button* b = S::MakeButton(parent, std::move(name), kind, GameLevelConfigQuib::Getlanguage(key), icon, size);
    // The label is looked up by its path inside the button; if it isn't there, the key keeps its
    // first text and simply carries no table key.
    if (Transform* t = b->transform().Find("Content/Text")) t->gameObject().AddComponent<UITextString>(key);
    return b;
}

Root DimmedRoot(Transform& canvas, std::string name) {
    Root r;
    r.root = S::Stretched(canvas, std::move(name));
    // Made before the panel, so it comes earlier among the root's children and lies beneath it.
    Object* bd = S::Stretched(r.root->transform(), "Backdrop");
    auto* img = bd->AddComponent<Image>();
    img->sprite = S::UISprite("backdrop");
    img->color = S::kBackdrop;  // takes every tap outside the screen's own controls
    r.content = S::Stretched(r.root->transform(), "Panel");
    return r;
}

Object* LifeLost(Transform& parent, std::string name, const char* captionKey, Vec2 size) {
    Object* well = S::Element(parent, std::move(name), size);
    auto* img = well->AddComponent<Image>();
    img->sprite = S::UISprite("well");
    img->type = Image::Type::Sliced;
    img->raycastTarget = false;
    constexpr float kHeart = 96;
    Image* heart = S::Icon(well->transform(), "Icon", "heart", kHeart);
    heart->transform().setLocalPosition({-56, 34, 0});
    Text* minus = S::Label(well->transform(), "Value", "-1", S::TextRole::Headline, S::kHeart,
                           TextAnchor::MiddleLeft, {160, 100});
    // The x is the centre of a box 160 wide, hence the 80. The heart ends at -56 + 48 = -8, so the
    // left-aligned "-1" starts kSpaceS to the right of that.
    minus->transform().setLocalPosition({-56 + kHeart / 2 + S::kSpaceS + 80, 34, 0});
    Text* caption = KeyedLabel(well->transform(), "Text", captionKey, S::TextRole::Body, S::kMuted,
                               {size.x - 2 * S::kSpaceL, 56});
    caption->wrap = false;
    // Half the caption's height of 56 is 28, which leaves kSpaceM between the caption and the
    // well's lower edge.
    caption->transform().setLocalPosition({0, -size.y / 2 + S::kSpaceM + 28, 0});
    return well;
}

void RecentreKeys(Object& root) {
    for (Button* b : root.GetComponentsInChildren<Button>(true)) {
        Transform* icon = b->transform().Find("Content/Icon");
        Transform* label = b->transform().Find("Content/Text");
        auto* rt = b->GetComponent<RectTransform>();
        // A button without an icon, a label or a rectangle keeps the layout it was built with.
        if (!icon || !label || !rt) continue;
        Text* t = label->gameObject().GetComponent<Text>();
        // The widest the text may count for: the key's width less both side margins, the icon and
        // the gap after it.
        const float room = rt->sizeDelta.x - 2 * S::kSpaceL - S::kIconInButton - S::kSpaceS;
        const float measured = t ? S::TextWidth(t->text, t->fontSize, t->bold) : 0;
        const float textW = measured > 0 ? std::min(measured, room) : room;
        // The group runs from left to -left. With an icon of 60, a gap of 10 and text of 200, left
        // is -135, the icon's centre -105 and the label's centre 35.
        const float left = -(S::kIconInButton + S::kSpaceS + textW) / 2;
        icon->setLocalPosition({left + S::kIconInButton / 2, 0, 0});
        label->setLocalPosition({left + S::kIconInButton + S::kSpaceS + textW / 2, 0, 0});
    }
}

}  // namespace ScreenParts
