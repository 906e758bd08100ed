#pragma once
// Tweens: a value driven from where it is to an end value over time, with an ease.
//
//   Tweens::DOLocalMove(t, {3, 0, 0}, 0.5f).SetEase(Ease::OutQuad).OnComplete([]{ ... });
//   auto seq = Tweens::NewSequence(); seq.Append(a).Join(b).AppendInterval(0.2f).AppendCallback(f);
//   Tweens::Kill(&object); Tweens::KillTag("shake");
//
// The start value is read when the tween first plays (for a tween in a sequence: when the sequence
// reaches it). A tween whose target has been destroyed ends silently: no more writes, no callback.
//
// A sequence owns the tweens put in it: from then on only the sequence drives them, and a tween's
// OnComplete fires each time the sequence passes that tween's end (once per loop of the sequence).
// Only fresh tweens go in, and only before the sequence first plays; anything else is logged and
// ignored (a refused tween plays on its own). A sequence whose tweens' objects have all been
// destroyed ends silently.
//
// Loops are counted whole: every loop boundary fires the callbacks at the loop's end exactly once,
// and an endless loop never drifts. Completing (Kill(true)) an endless tween or sequence finishes
// the loop it is in and fires OnComplete once; a finite one jumps to the end of its last loop.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, InBack, OutBack };
enum class LoopType { Restart, Yoyo };

float Evaluate(Ease e, float t);

namespace detail {
struct Playable;
struct TweenState;
struct SequenceState;
}  // namespace detail

class Tween {
public:
    Tween() = default;
    Tween& SetEase(Ease e);
    Tween& SetDelay(float seconds);
    // loops = -1 loops for ever (played once when put in a sequence).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> f);
    Tween& SetId(std::string tag);
    // Ties the tween to an object or component: it ends silently when that is destroyed.
    Tween& SetTarget(const Lived* target);
    // Not for a tween inside a sequence: kill or complete the sequence instead.
    void Kill(bool complete = false);
    bool IsActive() const;
    // Delay plus all loops; infinity when endless.
    float Duration() const;

private:
    friend class Sequence;
    friend struct TweenFactory;
    explicit Tween(std::shared_ptr<detail::TweenState> s) : s_(std::move(s)) {}
    std::shared_ptr<detail::TweenState> s_;
};

class Sequence {
public:
    Sequence() = default;
    Sequence& SetDelay(float seconds);
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
    Sequence& OnComplete(std::function<void()> f);
    Sequence& SetId(std::string tag);
    Sequence& SetTarget(const Lived* target);
    void Kill(bool complete = false);
    bool IsActive() const;

    Sequence& Append(const Tween& t);
    Sequence& Join(const Tween& t);  // starts with the last appended or joined one
    Sequence& Insert(float at, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> f);
    Sequence& InsertCallback(float at, std::function<void()> f);
    // One loop, without the delay.
    float Duration() const;

private:
    friend struct TweenFactory;
    explicit Sequence(std::shared_ptr<detail::SequenceState> s) : s_(std::move(s)) {}
    bool addable(const char* what) const;
    Sequence& put(float at, const Tween& t, bool advancesJoin);
    std::shared_ptr<detail::SequenceState> s_;
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Add(std::shared_ptr<detail::Playable> p);
    // Safe against callbacks that kill, create or complete tweens: those made during the walk
    // first play next frame.
    void Advance(float dt);
    int Kill(const Lived* target, bool complete);
    int KillTag(const std::string& tag, bool complete);
    void KillAll();
    // Tweens and sequences still playing on their own (not those inside a sequence).
    size_t count() const;

private:
    template <typename Match> int killWhere(Match match, bool complete);
    std::vector<std::shared_ptr<detail::Playable>> active_;
    unsigned epoch_ = 0;  // bumped by KillAll, so a walk stops when a callback clears the list
};

namespace Tweens {
// Generic tweens over a getter and a setter; `target` bounds their life.
Tween To(const Lived* target, std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween To(const Lived* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
Tween To(const Lived* target, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);

Tween DOMove(Transform& t, Vec3 end, float duration);
Tween DOLocalMove(Transform& t, Vec3 end, float duration);
Tween DOScale(Transform& t, Vec3 end, float duration);
Tween DOScale(Transform& t, float end, float duration);
Tween DOLocalRotate(Transform& t, float endDegrees, float duration);
Sequence NewSequence();

int Kill(const Lived* target, bool complete = false);
int KillTag(const std::string& tag, bool complete = false);
}  // namespace Tweens

}  // namespace engine
