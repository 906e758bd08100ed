/*
 * Moves a value along an easing curve from where it stands when playing begins to a fixed end. The
 * factories wrap a getter and setter in a ValueTween and add it to the current scene's
 * TweenManager, while the returned handle shares the same state. On each Advance a tween uses up
 * its delay, captures its start once, then shows its position through Evaluate and Apply until End
 * marks it killed. The manager skips a tween marked owned, because its sequence places it through
 * placeAt instead.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenState.h"

namespace engine {

// Expects t from 0 to 1, and each curve runs from 0 to 1 within rounding. The Back curves leave
// that range on the way: OutBack at 0.5 gives about 1.088 and InBack about -0.088, so setters can
// receive values beyond the start or end.
float Evaluate(Ease e, float t) {
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
    return t;
}

namespace detail {

// Returns the part of dt left after the delay, or -1 while still waiting. With a delay of 0.5 and
// frames of 0.2, two calls give -1 and the third returns 0.1, so playback starts 0.1 in and the
// delay is not rounded up to whole frames.
float Playable::pastDelay(float dt) {
    if (waited >= delay) return dt;
    waited += dt;
    if (waited < delay) return -1;
    float left = waited - delay;
    waited = delay;
    return left;
}

void Playable::End(bool notify) {
    if (killed) return;
    // Set before the callback runs, so a Kill or Complete made from inside it returns at once.
    killed = true;
    if (notify && onComplete && targetAlive()) {
        auto f = std::move(onComplete);  // fires once, and may set a new callback or kill others
        onComplete = nullptr;
        f();
    }
}

// The delay counts once, not per loop: delay 1, duration 2 and a loopCount() of 3 give 7.
float TweenState::total() const { return delay + duration * static_cast<float>(loopCount()); }

void TweenState::show(std::int64_t loopIndex, float p) {
    // Loops count from 0, so the odd ones run back. Flipping p before easing retraces the same
    // curve: 0.25 into loop 1 shows what 0.75 showed in loop 0.
    if (loopType == LoopType::Yoyo && (loopIndex & 1) != 0) p = 1 - p;
    Apply(Evaluate(ease, p));
}

// Shows the tween at time t, counted from its own start with the delay included. It leaves pos,
// loop and waited alone, so a sequence can move it in either direction; times past the end hold
// the final value.
void TweenState::placeAt(float t) {
    if (!targetAlive()) return;
    t -= delay;
    if (t < 0) {
        if (!captured) return;  // still in its delay: it has not played yet
        t = 0;
    }
    if (!captured) {
        // The start is read at the first placement, not when the tween is built, so a later tween
        // in a sequence sets off from where the earlier ones left the value.
        captured = true;
        Capture();
    }
    const int n = loopCount();
    if (duration <= 0) {
        show(n - 1, 1);
        return;
    }
    // With duration 2 and 3 loops, t = 5 gives q = 2.5, halfway through loop 2. At t = 6, q is 3,
    // which the test below turns into the end of loop 2; otherwise it would become the start of a
    // fourth loop.
    const float q = t / duration;
    if (q >= static_cast<float>(n)) {
        show(n - 1, 1);
        return;
    }
    const auto li = static_cast<std::int64_t>(q);
    show(li, q - static_cast<float>(li));
}

void TweenState::Advance(float dt) {
    // Checked before the getter or setter is used, since both may reach into the target. The
    // completion callback is skipped too.
    if (!targetAlive()) {
        End(false);
        return;
    }
    dt = pastDelay(dt);
    if (dt < 0) return;
    if (!captured) {
        captured = true;
        Capture();
    }
    // Finishes in one step whatever the loop settings; the divisions below need a duration above
    // zero.
    if (duration <= 0) {
        show(loopCount() - 1, 1);
        End(true);
        return;
    }
    pos += dt;
    const float eps = duration * 1e-5f;  // frame times summing to the length land either side of it
    if (pos >= duration - eps) {
        // One long frame can cross several loop ends. With duration 0.5 and pos 1.3, whole is 2,
        // so loop grows by 2 and pos becomes 0.3.
        const double whole = std::floor((static_cast<double>(pos) + eps) / duration);
        if (!endless() && static_cast<double>(loop) + whole >= loopCount()) {
            // Pinned to the exact end of the last loop, so a long final frame leaves no overshoot.
            loop = loopCount() - 1;
            pos = duration;
            show(loop, 1);
            End(true);
            return;
        }
        // The cap keeps the cast in range when a tiny duration divides a long frame.
        loop += static_cast<std::int64_t>(std::min(whole, 1e9));
        // The tolerance may count a loop end that pos has not quite reached, which would leave pos
        // slightly negative without the max.
        pos = std::max(0.0f, static_cast<float>(pos - whole * duration));
    }
    show(loop, pos / duration);
}

void TweenState::Complete() {
    if (killed) return;
    if (targetAlive()) {
        if (!captured) {
            // A tween completed before its first Advance still has to read its start, because
            // Apply interpolates from it.
            captured = true;
            Capture();
        }
        // The end of the loop it is in when endless (there is no last one), else of the last loop.
        show(endless() ? loop : loopCount() - 1, 1);
    }
    End(true);
}

// A tween over one value type: reads the start with `get`, writes with `set`.
template <typename V>
struct ValueTween final : TweenState {
    std::function<V()> get;
    std::function<void(V)> set;
    // The end is fixed at creation, while the start holds a default value until Capture.
    V from{}, end{};
    V (*lerp)(V, V, float) = nullptr;
    void Capture() override { from = get(); }
    void Apply(float e) override { set(lerp(from, end, e)); }
};

}  // namespace detail

using detail::Playable;
using detail::TweenState;

// ---- Tween handle ----

Tween& Tween::SetEase(Ease e) {
    if (s_) s_->ease = e;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (s_) s_->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (s_) {
        s_->loops = loops < 0 ? -1 : loops;
        s_->loopType = type;
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) {
    if (!s_) return *this;
    // This flag is set while a sequence calls onComplete in place, and assigning now would destroy
    // the function that is running.
    if (s_->firing) {
        Log::Error("Tween: OnComplete cannot be replaced from inside itself while in a sequence; ignored");
        return *this;
    }
    s_->onComplete = std::move(f);
    return *this;
}
Tween& Tween::SetId(std::string tag) {
    if (s_) s_->tag = std::move(tag);
    return *this;
}
Tween& Tween::SetTarget(const Lived* target) {
    if (s_) {
        // The two change together: Kill matches on the pointer, while the token tells whether the
        // target still lives.
        s_->target = target;
        s_->life = target ? target->lifeToken() : nullptr;
    }
    return *this;
}
void Tween::Kill(bool complete) {
    if (!s_ || s_->killed) return;
    if (s_->owned) {
        Log::Error("Tween: a tween inside a sequence is killed with its sequence; Kill ignored");
        return;
    }
    auto keep = s_;  // a completion callback may reassign this handle
    if (complete)
        keep->Complete();
    else
        keep->End(false);
}
bool Tween::IsActive() const { return s_ && !s_->killed; }
// Infinite for an endless tween, else the delay plus all loops.
float Tween::Duration() const {
    if (!s_) return 0;
    return s_->endless() ? std::numeric_limits<float>::infinity() : s_->total();
}

// ---- manager ----

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() { KillAll(); }

void TweenManager::Add(std::shared_ptr<Playable> p) {
    if (p) active_.push_back(std::move(p));
}

void TweenManager::Advance(float dt) {
    const size_t n = active_.size();
    // Callbacks may change the list during the walk. Additions land past n and wait for the next
    // call; KillAll empties the list and changes epoch_, which stops the loop before it indexes
    // into nothing.
    const unsigned epoch = epoch_;
    for (size_t i = 0; i < n && epoch == epoch_; ++i) {
        std::shared_ptr<Playable> p = active_[i];  // a callback may add to the list or clear it
        // A tween that joined a sequence is still listed here until the erase below, and advancing
        // it would play it twice.
        if (p->killed || p->owned) continue;
        p->Advance(dt);
    }
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [](const auto& p) { return p->killed || p->owned; }),
                  active_.end());
}

template <typename Match>
int TweenManager::killWhere(Match match, bool complete) {
    // Picked first: completing one may kill or create others.
    std::vector<std::shared_ptr<Playable>> picked;
    for (auto& p : active_)
        if (!p->killed && !p->owned && match(*p)) picked.push_back(p);
    int n = 0;
    for (auto& p : picked) {
        // Completing an earlier one may have ended this one, which then is not counted.
        if (p->killed) continue;
        ++n;
        if (complete)
            p->Complete();
        else
            p->End(false);
    }
    return n;
}

int TweenManager::Kill(const Lived* target, bool complete) {
    return killWhere([target](const Playable& p) { return p.target == target; }, complete);
}

int TweenManager::KillTag(const std::string& tag, bool complete) {
    return killWhere([&tag](const Playable& p) { return p.tag == tag; }, complete);
}

void TweenManager::KillAll() {
    ++epoch_;
    // Moved out before ending the entries, so the loop walks a list that nothing else can change.
    auto all = std::move(active_);
    active_.clear();
    for (auto& p : all) p->End(false);
}

// Entries that ended or joined a sequence stay listed until the next Advance, so the list's size
// would count too many.
size_t TweenManager::count() const {
    return static_cast<size_t>(
        std::count_if(active_.begin(), active_.end(), [](const auto& p) { return !p->killed && !p->owned; }));
}

// ---- factories ----

struct TweenFactory {
    template <typename V>
    static Tween make(const Lived* target, std::function<V()> get, std::function<void(V)> set, V end,
                      float duration, V (*lerp)(V, V, float)) {
        auto s = std::make_shared<detail::ValueTween<V>>();
        s->duration = std::max(0.0f, duration);
        if (target) {
            s->target = target;
            s->life = target->lifeToken();
        }
        s->get = std::move(get);
        s->set = std::move(set);
        s->end = end;
        s->lerp = lerp;
        if (!s->get || !s->set) {
            Log::Error("Tween: To needs a getter and a setter; the tween does nothing");
            // Killed from the start and never given to the manager, so the empty function is not
            // called. A sequence refuses it as well.
            s->killed = true;
            return Tween(s);
        }
        // Listed at once, but the start is captured only when it first plays, so settings chained
        // onto the returned handle still apply. With no current scene, no manager advances it.
        if (auto* sc = Scene::Current()) sc->tweens().Add(s);
        return Tween(s);
    }
    static Sequence sequence() {
        auto s = std::make_shared<detail::SequenceState>();
        if (auto* sc = Scene::Current()) sc->tweens().Add(s);
        return Sequence(s);
    }
};

namespace Tweens {

Tween To(const Lived* target, std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    // Not clamped, so the overshoot of the Back curves survives: from 0 to 10, an eased value of
    // 1.088 gives 10.88.
    return TweenFactory::make<float>(target, std::move(get), std::move(set), end, duration,
                                     [](float a, float b, float t) { return a + (b - a) * t; });
}
Tween To(const Lived* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
    return TweenFactory::make<Vec3>(target, std::move(get), std::move(set), end, duration,
                                    [](Vec3 a, Vec3 b, float t) { return Vec3::Lerp(a, b, t); });
}
Tween To(const Lived* target, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return TweenFactory::make<Color>(target, std::move(get), std::move(set), end, duration,
                                     [](Color a, Color b, float t) { return Color::Lerp(a, b, t); });
}

Tween DOMove(Transform& t, Vec3 end, float duration) {
    Transform* p = &t;
    // The lambdas hold a bare Transform pointer. Passing its object as the target ends the tween
    // once that object is gone, before the pointer is used again. The spelled-out std::function
    // types select the Vec3 form of To.
    return To(&t.gameObject(), std::function<Vec3()>([p] { return p->position(); }),
              std::function<void(Vec3)>([p](Vec3 v) { p->setPosition(v); }), end, duration);
}
Tween DOLocalMove(Transform& t, Vec3 end, float duration) {
    Transform* p = &t;
    return To(&t.gameObject(), std::function<Vec3()>([p] { return p->localPosition(); }),
              std::function<void(Vec3)>([p](Vec3 v) { p->setLocalPosition(v); }), end, duration);
}
Tween DOScale(Transform& t, Vec3 end, float duration) {
    Transform* p = &t;
    return To(&t.gameObject(), std::function<Vec3()>([p] { return p->localScale(); }),
              std::function<void(Vec3)>([p](Vec3 v) { p->setLocalScale(v); }), end, duration);
}
Tween DOScale(Transform& t, float end, float duration) { return DOScale(t, Vec3{end, end, end}, duration); }
// Degrees are interpolated as plain numbers, with no search for the shorter way round: from 350 to
// 10 the angle falls through 180.
Tween DOLocalRotate(Transform& t, float endDegrees, float duration) {
    Transform* p = &t;
    return To(&t.gameObject(), std::function<float()>([p] { return p->localRotation(); }),
              std::function<void(float)>([p](float v) { p->setLocalRotation(v); }), endDegrees, duration);
}
// The sequence joins the current scene's manager while still empty. Its tweens have to be added
// before it first advances past its delay, because later additions are refused.
Sequence NewSequence() { return TweenFactory::sequence(); }

// The result counts tweens and sequences ended directly; those inside a sequence are passed over
// and end with it. Without a current scene it is 0.
int Kill(const Lived* target, bool complete) {
    auto* sc = Scene::Current();
    return sc ? sc->tweens().Kill(target, complete) : 0;
}
int KillTag(const std::string& tag, bool complete) {
    auto* sc = Scene::Current();
    return sc ? sc->tweens().KillTag(tag, complete) : 0;
}
}  // namespace Tweens

}  // namespace engine
