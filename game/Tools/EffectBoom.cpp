/*
 * Effects that destroy their own objects, and a scale pulse that loops until stopped. The
 * explosion runs as a coroutine begun by InitBoom, while the other two effects set their removal
 * in OnEnable. StartAnim joins an up leg and a down leg into one sequence, which StopAnim kills.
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
    // The switch is on at 0; with no GameConfig nothing vibrates.
    if (auto* cfg = GameConfig::Instance(); cfg && cfg->GetopenzhendongOnOff == 0) VibrationHelper::VibrateShort();
    if (auto* map = MapMgr::Instance()) map->ShakePane();
    co_await WaitSeconds{1.1};
    if (bBoom) {
        // Called through a copy, so a callback that assigns bBoom again does not destroy the
        // function while it runs.
        auto done = bBoom;
        done();
    }
    Destroy(&gameObject(), 0.01f);
}

void EffectShanGuang::OnEnable() { Destroy(&gameObject(), 0.8f); }

void XiChenQi::OnEnable() { Destroy(&gameObject(), 3.0f); }

Tween ScaleAnim::leg(float to) {
    if (steps <= 0) return Tweens::DOScale(transform(), to > 0 ? scaleUp : scaleDown, 0.4f);
    return Tweens::To(
        this, [this] { return progress_; },
        [this](float p) {
            progress_ = p;
            // With steps 4, p = 0.6 gives 2.4, rounded to 2: halfway, or 1.1 with the default
            // scales.
            const int k = Mathf::RoundToInt(Mathf::Clamp01(p) * static_cast<float>(steps));
            transform().setLocalScale(k <= 0        ? scaleDown
                                      : k >= steps ? scaleUp
                                                   : Vec3::Lerp(scaleDown, scaleUp, static_cast<float>(k) / steps));
        },
        to, 0.4f);
}

void ScaleAnim::StartAnim() {
    mySequence.Kill();
    mySequence = Tweens::NewSequence();
    mySequence.Append(leg(1)).AppendInterval(0.1f).Append(leg(0)).AppendInterval(0.1f);
    // One loop lasts 1 s: two 0.4 s legs, each followed by a 0.1 s hold.
    mySequence.SetLoops(-1).SetTarget(&gameObject());
}

void ScaleAnim::StopAnim() {
    mySequence.Kill();
    mySequence = Sequence();
    // Stepped legs read their start from here, so the next StartAnim rises from scaleDown.
    progress_ = 0;
    transform().setLocalScale({1, 1, 1});
}
