#pragma once
// Small components that animate or remove their own effect object.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

// The bomb explosion: vibrates, shakes the board, then hands over after 1.1 s.
class EffectBoom : public engine::Component {
public:
    std::function<void()> bBoom;

    void InitBoom(std::function<void()> p);

private:
    engine::Routine Explode();
    engine::RoutineHandle boomCoro;
};

// A flash that removes itself after 0.8 s.
class EffectShanGuang : public engine::Component {
protected:
    void OnEnable() override;
};

// An effect that removes itself after 3 s.
class XiChenQi : public engine::Component {
protected:
    void OnEnable() override;
};

// A gentle endless pulse (the home screen's play control).
class ScaleAnim : public engine::Component {
public:
    engine::Vec3 scaleUp{1.2f, 1.2f, 1.2f};
    engine::Vec3 scaleDown{1, 1, 1};
    // Scales shown on the way up or down (0: every frame's own). A few whole steps keep a slow
    // pulse looking the same while its picture changes, and is drawn, on fewer frames.
    int steps = 0;
    engine::Sequence mySequence;

    void StartAnim();
    void StopAnim();

private:
    engine::Tween leg(float to);
    float progress_ = 0;  // 0 at scaleDown, 1 at scaleUp
};
