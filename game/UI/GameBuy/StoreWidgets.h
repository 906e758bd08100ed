#pragma once
// Pieces the store and the booster offer share: labels that carry their text key, the offer well,
// keys with an icon and a keyed label, and the re-centring of such a key's icon and label for the
// text it shows now (its width changes with the language).
#include <algorithm>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Tools/UITextString.h"
#include "game/UI/Style/UIStyle.h"

namespace StoreWidgets {

namespace S = UIStyle;

// Gives `label` the text of `key` in the language in force, now and after every switch.
inline engine::Text* Keyed(engine::Text* label, const char* key) {
    label->text = GameLevelConfigQuib::Getlanguage(key);
    label->gameObject().AddComponent<UITextString>(key);
    return label;
}

// A label whose box starts at `left` (parent units) and runs `width` to the right.
inline engine::Text* ColumnLabel(engine::Transform& parent, const char* name, std::string text, S::TextRole role,
                                 engine::Color colour, engine::TextAnchor align, float left, float width, float y,
                                 float height) {
    engine::Text* t = S::Label(parent, name, std::move(text), role, colour, align, {width, height});
    t->transform().setLocalPosition({left + width / 2, y, 0});
    return t;
}

// The recessed well an offer stands in.
inline engine::Object* Well(engine::Transform& parent, engine::Vec2 size, float y) {
    engine::Object* well = S::Element(parent, "Well", size, {0.5f, 0.5f}, {0, y});
    auto* img = well->AddComponent<engine::Image>();
    img->sprite = S::UISprite("well");
    img->type = engine::Image::Type::Sliced;
    img->raycastTarget = false;
    return well;
}

// Icon and label centred on the key as one group, for the label's text now (as the style builds
// them for the text they are made with).
inline void CentreKeyContent(engine::Button& key) {
    engine::Transform* icon = key.transform().Find("Content/Icon");
    engine::Transform* text = key.transform().Find("Content/Text");
    if (!icon || !text) return;
    const auto* label = text->gameObject().GetComponent<engine::Text>();
    const float keyWidth = key.GetComponent<engine::RectTransform>()->sizeDelta.x;
    const float room = keyWidth - 2 * S::kSpaceL - S::kIconInButton - S::kSpaceS;
    const float measured = label ? S::TextWidth(label->text, label->fontSize, label->bold) : 0;
    const float textW = measured > 0 ? std::min(measured, room) : room;
    const float groupLeft = -(S::kIconInButton + S::kSpaceS + textW) / 2;
    const engine::Vec3 ip = icon->localPosition(), tp = text->localPosition();
    icon->setLocalPosition({groupLeft + S::kIconInButton / 2, ip.y, ip.z});
    text->setLocalPosition({groupLeft + S::kIconInButton + S::kSpaceS + textW / 2, tp.y, tp.z});
}

// Every such key under `root`, after its labels have taken the language in force.
inline void CentreKeys(engine::Object& root) {
    for (engine::Button* b : root.GetComponentsInChildren<engine::Button>(true)) CentreKeyContent(*b);
}

// A key with an icon and the text of `key`.
inline engine::Button* KeyedButton(engine::Transform& parent, const char* name, S::ButtonKind kind, const char* key,
                                   const char* icon, engine::Vec2 size = {S::kButtonWidth, S::kButtonHeight}) {
    engine::Button* b = S::MakeButton(parent, name, kind, GameLevelConfigQuib::Getlanguage(key), icon, size);
    if (engine::Transform* t = b->transform().Find("Content/Text"))
        t->gameObject().AddComponent<UITextString>(key);
    return b;
}

}  // namespace StoreWidgets
