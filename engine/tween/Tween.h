#pragma once
// Tweens: a value driven from where it is to an end value over time, with an ease.
//
//   Tweens::DOLocalMove(t, {3, 0, 0}, 0.5f).SetEase(Ease::OutQuad).OnComplete([]{ ... });
//   auto seq = Tweens::NewSequence(); seq.Append(a).Join(b).AppendInterval(0.2f).AppendCallback(f);
//   Tweens::Kill(&object); Tweens::KillTag("shake");
//
// The start value is read when the tween first plays (for a tween in a sequence: when the sequence
// reaches it). A tween whose target has been destroyed ends silently: no more writes, no callback.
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

struct TweenState;

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : s_(std::move(s)) {}
    Tween& SetEase(Ease e);
    Tween& SetDelay(float seconds);
    // loops = -1 loops for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> f);
    Tween& SetId(std::string tag);
    // Ties the tween to an object or component: it ends silently when that is destroyed.
    Tween& SetTarget(const Lived* target);
    void Kill(bool complete = false);
    bool IsActive() const;
    const std::shared_ptr<TweenState>& state() const { return s_; }

protected:
    std::shared_ptr<TweenState> s_;
};

class Sequence : public Tween {
public:
    using Tween::Tween;
    Sequence& Append(const Tween& t);
    Sequence& Join(const Tween& t);  // starts with the last appended or joined one
    Sequence& Insert(float at, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> f);
    Sequence& InsertCallback(float at, std::function<void()> f);
    float Duration() const;
};

class TweenManager {
public:
    void Add(std::shared_ptr<TweenState> s);
    void Advance(float dt);
    int Kill(const Lived* target, bool complete);
    int KillTag(const std::string& tag, bool complete);
    void KillAll();
    size_t count() const;

private:
    std::vector<std::shared_ptr<TweenState>> active_;
    bool advancing_ = false;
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

struct TweenState {
    std::shared_ptr<LifeToken> life;  // null: no target to outlive
    const Lived* target = nullptr;
    std::string tag;
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete;
    std::function<void()> capture;
    std::function<void(float)> apply;
    struct Child {
        float start = 0;
        std::shared_ptr<TweenState> tween;
        std::function<void()> callback;
        bool fired = false;
    };
    bool isSequence = false;
    std::vector<Child> children;
    float lastStart = 0;  // where Join places the next tween
    float elapsed = 0;
    bool started = false;
    bool killed = false;
    bool inSequence = false;
    int loopSeen = 0;  // a restarting sequence fires its callbacks again each loop

    bool targetAlive() const { return !life || life->alive; }
    float total() const;  // delay + all loops; infinity for endless
    void Goto(float t);   // place the tween at local time t
};

}  // namespace engine
