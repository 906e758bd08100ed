/*
 * Loops a hand animation as a small state machine: Update starts a slide, its completion puts the
 * hand back and starts a pause, and the end of the pause allows the next slide. InitGuide has to
 * run first, since Update does nothing until startHand is set. The level's OverHand and HideHand
 * flags stop or hide it.
 */
#include "game/Entity/LevelGuide.h"

#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "game/Entity/LevelsEntity.h"

using namespace engine;

namespace {
Vec3 handPoint(const PointVer3& p) {
    // The level loader has checked these points when the level asks for the hand.
    return {p.X().value_or(0) + 0.8f, p.Y().value_or(0) - 0.8f, p.Z().value_or(0)};
}
}  // namespace

void LevelGuide::InitGuide(const PointVer3& startPoint, const PointVer3& endPoint) {
    uiInitPos = handPoint(startPoint);
    uiEndPos = handPoint(endPoint);
    if (uiHand) uiHand->transform().setPosition(uiInitPos);
    if (Transform* parent = transform().parent()) levelEntity = parent->gameObject().GetComponent<LevelsEntity>();
    if (uiHand) uiHand->SetActive(true);
    bStartTime = false;
    startHand = true;
    moveend = false;
}

void LevelGuide::Update() {
    if (!startHand) return;
    if (levelEntity && levelEntity->OverHand) {
        gameObject().SetActive(false);
        return;
    }
    if (levelEntity && levelEntity->HideHand) {
        if (uiHand) uiHand->SetActive(false);
        return;
    }
    // Stays true through slide and pause, so a second tween cannot start meanwhile.
    if (!moveend) {
        moveend = true;
        if (!uiHand) return;
        uiHand->SetActive(true);
        // The tween may outlive this component, so its callback tests a Ref.
        Ref<LevelGuide> self(this);
        Tweens::DOMove(uiHand->transform(), uiEndPos, 0.45f).SetEase(Ease::Linear).OnComplete([self] {
            if (!self || !self->uiHand) return;
            self->uiHand->transform().setPosition(self->uiInitPos);
            self->jian = 0.5f;
            self->bStartTime = true;
        });
    } else if (bStartTime) {
        jian -= Time::deltaTime();
        if (jian <= 0) {
            moveend = false;
            bStartTime = false;
        }
    }
}
