/*
 * Effects that run on timers: a blast that calls back after 1.1 s, two objects that destroy
 * themselves, and a looping pulse.
 */
#include "game/Tools/EffectBoom.h"

#include "engine/core/Scene.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/MapMgr.h"
#include "game/Tools/VibrationHelper.h"

using namespace engine;

void EffectBoom::InitBoom(std::function<void()> p) {
    bBoom = std::move(p);
    RestartCoroutine(boomCoro, Explode());
}

Routine EffectBoom::Explode() {
    if (auto* cfg = GameConfig::Instance(); cfg && cfg->GetopenzhendongOnOff == 0) VibrationHelper::VibrateShort();
    if (auto* map = MapMgr::Instance()) map->ShakePane();
    co_await WaitSeconds{1.1};
    if (bBoom) {
        // The callback runs from a copy, so it may replace or clear bBoom without destroying the
        // function being executed.
        auto done = bBoom;
        done();
    }
    Destroy(&gameObject(), 0.01f);
}

void EffectShanGuang::OnEnable() { Destroy(&gameObject(), 0.8f); }

void XiChenQi::OnEnable() { Destroy(&gameObject(), 3.0f); }

void ScaleAnim::StartAnim() {
    // Ends any earlier loop first, so repeated starts do not leave two driving one scale.
    mySequence.Kill();
    mySequence = Tweens::NewSequence();
    mySequence.Append(Tweens::DOScale(transform(), scaleUp, 0.4f))
        .AppendInterval(0.1f)
        .Append(Tweens::DOScale(transform(), scaleDown, 0.4f))
        .AppendInterval(0.1f);
    mySequence.SetLoops(-1).SetTarget(&gameObject());
}

void ScaleAnim::StopAnim() {
    mySequence.Kill();
    mySequence = Sequence();
    // The kill can land mid-pulse, so the scale is put back by hand.
    transform().setLocalScale({1, 1, 1});
}
