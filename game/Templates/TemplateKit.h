#pragma once
// Small builders shared by the code that makes object templates (the board's pieces and the
// level-layout pieces), and the two reads of a referenced part that dressing a piece needs.
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace kit {

inline engine::Vec3 At(engine::Vec2 p) { return {p.x, p.y, 0}; }

// "sprites/<path>" under the assets folder.
inline engine::SpritePtr Art(const std::string& path) { return engine::Sprite::Load("sprites/" + path); }

inline engine::Object* Child(engine::Object& parent, std::string name, engine::Vec3 local = {}, float rotation = 0) {
    engine::Object* o = engine::NewObject(std::move(name), &parent.transform());
    o->transform().setLocalPosition(local);
    if (rotation != 0) o->transform().setLocalRotation(rotation);
    return o;
}

inline engine::SpriteRenderer* Picture(engine::Object& o, engine::SpritePtr sprite, int order,
                                       std::optional<engine::Vec2> size = std::nullopt) {
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingOrder = order;
    r->drawSize = size;
    return r;
}

// Counts are white bold digits with a dark outline, readable on every colour.
inline engine::WorldText* Label(engine::Object& o, int order, float fontSize) {
    auto* t = o.AddComponent<engine::WorldText>();
    t->sortingOrder = order;
    t->fontSize = fontSize;
    t->bold = true;
    t->outline = true;
    t->outlineWidth = 0.12f;
    return t;
}

// The text of the part's world label; nothing when the part or its label is gone.
inline void SetText(const engine::Ref<engine::Object>& o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->GetComponent<engine::WorldText>()) t->text = text;
}

// The part's own picture, else the first one below it (inactive ones included).
inline engine::SpriteRenderer* RendererOf(const engine::Ref<engine::Object>& o) {
    if (!o) return nullptr;
    if (auto* r = o->GetComponent<engine::SpriteRenderer>()) return r;
    return o->GetComponentInChildren<engine::SpriteRenderer>(true);
}

}  // namespace kit
