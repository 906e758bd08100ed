/*
 * Builds the board's simple pieces in code, each by a function that fills an empty root object
 * with sprites, colliders and entity components. RegisterBoardTemplates ties these functions to
 * the resource paths under which the pieces are requested. Gates and obstacles are parameterised
 * by a number that the path also carries, while the other pieces have one fixed form.
 */
#include "game/Templates/BoardTemplates.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Entity/LevelGuide.h"
#include "game/Entity/ObsEntity.h"
#include "game/Entity/WalkEntity.h"
#include "game/Tools/EffectBoom.h"

using namespace engine;

namespace {

// Higher orders draw on top: gates and stones cover the cells, effects cover those, and the hand
// covers them all.
constexpr int kOrderCell = 0, kOrderGate = 1, kOrderObstacle = 2, kOrderEffect = 30, kOrderHand = 40;

SpriteRenderer* addSprite(Object& o, const std::string& path, int order) {
    auto* r = o.AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Load(path);
    r->sortingOrder = order;
    return r;
}

Object* child(Object& parent, const std::string& name) { return NewObject(name, &parent.transform()); }

void cell(Object& root) {
    addSprite(root, "sprites/board/cell", kOrderCell);
}

void gate(Object& root, int colour) {
    addSprite(root, "sprites/gates/gate_c" + std::to_string(colour), kOrderGate);
    auto* box = root.AddComponent<BoxCollider2D>();
    // On a one-unit cell this leaves a gap of 0.05 on each side, so colliders in neighbouring
    // cells do not touch.
    box->setSize({0.9f, 0.9f});
    box->setCornerRadius(0.1f);
    root.AddComponent<WalkEntity>();
}

void obstacle(Object& root, int kind) {
    root.AddComponent<ObsEntity>();
    const auto* entry = GameLevelConfigQuib::FindObs(kind);
    // A kind without an entry still yields an object with its ObsEntity, but no stones or
    // colliders.
    if (!entry) return;
    // Each listed cell becomes its own child with picture and collider, placed relative to the
    // root, so moving the root moves the whole obstacle.
    for (auto d : entry->lisPos) {
        Object* c = child(root, "stone");
        c->transform().setLocalPosition({static_cast<float>(d.x), static_cast<float>(d.y), 0});
        addSprite(*c, "sprites/obstacles/stone", kOrderObstacle);
        auto* box = c->AddComponent<BoxCollider2D>();
        box->setSize({0.9f, 0.9f});
        box->setCornerRadius(0.1f);
    }
}

void hairdryer(Object& root) {
    Object* h = child(root, "Haird");
    addSprite(*h, "sprites/guide/hairdryer", kOrderHand);
}

void guide(Object& root) {
    auto* lg = root.AddComponent<LevelGuide>();
    Object* hand = child(root, "hand");
    addSprite(*hand, "sprites/guide/hand", kOrderHand);
    // The hand starts hidden; LevelGuide gets the pointer to it through uiHand.
    hand->SetActive(false);
    lg->uiHand = hand;
}

void hand(Object& root) { addSprite(root, "sprites/guide/hand", kOrderHand); }

// The bomb's explosion: a burst that swells while the board shakes.
void boom(Object& root) {
    auto* r = addSprite(root, "sprites/effects/burst", kOrderEffect);
    r->color = Color::FromBytes(255, 170, 60);
    // The starting scale must be set before the tween, which grows from 0.6 to 2.2 in half a
    // second; OutBack overshoots the target briefly before settling.
    root.transform().setLocalScale({0.6f, 0.6f, 1});
    Tweens::DOScale(root.transform(), 2.2f, 0.5f).SetEase(Ease::OutBack);
    root.AddComponent<EffectBoom>();
}

}  // namespace

void RegisterBoardTemplates() {
    Templates::Register("shapebf/map", cell);
    // The lambda copies c because the loop variable is gone once the loop ends; "walk/terrain3"
    // thus keeps building with gate_c3.
    for (int c = 1; c <= 10; ++c) Templates::Register("walk/terrain" + std::to_string(c), [c](Object& r) { gate(r, c); });
    for (int k = 1; k <= 14; ++k) Templates::Register("Obstacl/Obs" + std::to_string(k), [k](Object& r) { obstacle(r, k); });
    Templates::Register("guide/Hairdrye", hairdryer);
    Templates::Register("guide/Guide", guide);
    Templates::Register("guide/hand", hand);
    Templates::Register("guide/Boom", boom);
}
