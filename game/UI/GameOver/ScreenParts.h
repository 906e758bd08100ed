#pragma once
// Pieces the result, revival and life-cost screens share: labels and keys that carry their text
// key, the dimmed full-screen root, the "a life is gone" row, and the re-centring of a key's icon
// and label after its text has changed language.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/UI/Style/UIStyle.h"

namespace ScreenParts {

// A label whose text is the table's `key` in the language in force, now and after every switch.
engine::Text* KeyedLabel(engine::Transform& parent, std::string name, const char* key, UIStyle::TextRole role,
                         engine::Color colour, engine::Vec2 size,
                         engine::TextAnchor align = engine::TextAnchor::MiddleCenter);

// A key whose label is the table's `key`; `icon` before it when given.
engine::Button* KeyedButton(engine::Transform& parent, std::string name, UIStyle::ButtonKind kind, const char* key,
                            std::string_view icon = {}, engine::Vec2 size = {UIStyle::kButtonWideWidth,
                                                                            UIStyle::kButtonHeight});

// A full-screen root named `name` with the dim "Backdrop" and an empty stretched "Panel" over it,
// the pair UIStyle::OpenPanel animates.
struct Root {
    engine::Object* root = nullptr;
    engine::Object* content = nullptr;
};
Root DimmedRoot(engine::Transform& canvas, std::string name);

// The heart with "-1" beside it and a caption under them, in a well of `size`.
engine::Object* LifeLost(engine::Transform& parent, std::string name, const char* captionKey, engine::Vec2 size);

// Centres every key's icon-and-label group under `root` for the label's current text.
void RecentreKeys(engine::Object& root);

// Calls `handler` on the panel `P` of `owner` when `button` is clicked (nothing once it is gone).
template <typename P>
void Wire(engine::Button* button, P* owner, void (P::*handler)()) {
    button->onClick.AddListener([ref = engine::Ref<P>(owner), handler] {
        if (P* p = ref.get()) (p->*handler)();
    });
}

}  // namespace ScreenParts
