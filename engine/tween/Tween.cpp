#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

float Evaluate(Ease e, float t) {
    constexpr float pi = kPi;
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InSine: return 1 - std::cos(t * pi / 2);
        case Ease::OutSine: return std::sin(t * pi / 2);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
    return t;
}

float TweenState::total() const {
    if (loops < 0) return std::numeric_limits<float>::infinity();
    float d = duration;
    if (isSequence) {
        d = 0;
        for (auto& c : children) d = std::max(d, c.start + (c.tween ? c.tween->total() : 0.0f));
    }
    return delay + d * static_cast<float>(std::max(loops, 1));
}

void TweenState::Goto(float t) {
    if (t < delay) return;
    float d = isSequence ? 0.0f : duration;
    if (isSequence)
        for (auto& c : children) d = std::max(d, c.start + (c.tween ? c.tween->total() : 0.0f));
    float local = t - delay;
    float p;  // progress within the current loop, 0..1
    int loopIndex = 0;
    if (d <= 0) {
        p = 1;
    } else {
        float loopsDone = local / d;
        loopIndex = static_cast<int>(std::floor(loopsDone));
        if (loops >= 0 && loopIndex >= std::max(loops, 1)) {
            loopIndex = std::max(loops, 1) - 1;
            p = 1;
        } else {
            p = loopsDone - static_cast<float>(loopIndex);
        }
    }
    if (loopType == LoopType::Yoyo && (loopIndex % 2) == 1) p = 1 - p;
    if (!isSequence) {
        if (!targetAlive()) return;
        if (!started) {
            started = true;
            if (capture) capture();
        }
        if (apply) apply(Evaluate(ease, p));
        return;
    }
    started = true;
    if (loopIndex != loopSeen) {
        loopSeen = loopIndex;
        for (auto& c : children) c.fired = false;
    }
    float st = p * d;
    for (size_t i = 0; i < children.size(); ++i) {
        auto& c = children[i];
        if (st + 1e-6f < c.start) continue;
        if (c.tween) {
            if (c.tween->targetAlive()) c.tween->Goto(std::min(st - c.start, c.tween->total()));
        } else if (c.callback && !c.fired) {
            c.fired = true;
            auto f = c.callback;  // may kill this sequence
            f();
            if (killed) return;
        }
    }
}

// ---- Tween handle ----

Tween& Tween::SetEase(Ease e) { if (s_) s_->ease = e; return *this; }
Tween& Tween::SetDelay(float seconds) { if (s_) s_->delay = seconds; return *this; }
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (s_) { s_->loops = loops; s_->loopType = type; }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) { if (s_) s_->onComplete = std::move(f); return *this; }
Tween& Tween::SetId(std::string tag) { if (s_) s_->tag = std::move(tag); return *this; }
Tween& Tween::SetTarget(const Lived* target) {
    if (s_) {
        s_->target = target;
        s_->life = target ? target->lifeToken() : nullptr;
    }
    return *this;
}
void Tween::Kill(bool complete) {
    if (!s_ || s_->killed) return;
    if (complete) {
        s_->Goto(s_->total());
        s_->killed = true;
        if (s_->onComplete && s_->targetAlive()) {
            auto f = std::move(s_->onComplete);
            f();
        }
    }
    s_->killed = true;
}
bool Tween::IsActive() const { return s_ && !s_->killed; }

// ---- Sequence ----

static void adopt(const std::shared_ptr<TweenState>& t) {
    t->inSequence = true;  // the manager drops it; the sequence drives it from now on
}

Sequence& Sequence::Append(const Tween& t) {
    if (!s_ || !t.state()) return *this;
    adopt(t.state());
    float at = Duration();
    s_->children.push_back({at, t.state(), {}, false});
    s_->lastStart = at;
    return *this;
}
Sequence& Sequence::Join(const Tween& t) {
    if (!s_ || !t.state()) return *this;
    adopt(t.state());
    s_->children.push_back({s_->lastStart, t.state(), {}, false});
    return *this;
}
Sequence& Sequence::Insert(float at, const Tween& t) {
    if (!s_ || !t.state()) return *this;
    adopt(t.state());
    s_->children.push_back({at, t.state(), {}, false});
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (!s_) return *this;
    auto gap = std::make_shared<TweenState>();
    gap->duration = seconds;
    gap->inSequence = true;
    float at = Duration();
    s_->children.push_back({at, gap, {}, false});
    s_->lastStart = at;
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> f) {
    if (!s_) return *this;
    s_->children.push_back({Duration(), nullptr, std::move(f), false});
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> f) {
    if (!s_) return *this;
    s_->children.push_back({at, nullptr, std::move(f), false});
    return *this;
}
float Sequence::Duration() const {
    if (!s_) return 0;
    float d = 0;
    for (auto& c : s_->children) d = std::max(d, c.start + (c.tween ? c.tween->total() : 0.0f));
    return d;
}

// ---- manager ----

void TweenManager::Add(std::shared_ptr<TweenState> s) { active_.push_back(std::move(s)); }

void TweenManager::Advance(float dt) {
    advancing_ = true;
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        auto s = active_[i];
        if (s->killed || s->inSequence) continue;
        if (!s->targetAlive()) {
            s->killed = true;
            continue;
        }
        s->elapsed += dt;
        float total = s->total();
        s->Goto(std::min(s->elapsed, total));
        if (!s->killed && s->elapsed >= total - 1e-6f) {
            s->killed = true;
            if (s->onComplete && s->targetAlive()) {
                auto f = std::move(s->onComplete);
                f();
            }
        }
    }
    advancing_ = false;
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [](const auto& s) { return s->killed || s->inSequence; }),
                  active_.end());
}

int TweenManager::Kill(const Lived* target, bool complete) {
    int n = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        auto s = active_[i];
        if (!s->killed && !s->inSequence && s->target == target) {
            Tween(s).Kill(complete);
            ++n;
        }
    }
    return n;
}

int TweenManager::KillTag(const std::string& tag, bool complete) {
    int n = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        auto s = active_[i];
        if (!s->killed && !s->inSequence && s->tag == tag) {
            Tween(s).Kill(complete);
            ++n;
        }
    }
    return n;
}

void TweenManager::KillAll() {
    for (auto& s : active_) s->killed = true;
    if (!advancing_) active_.clear();  // Advance drops killed tweens itself
}

size_t TweenManager::count() const {
    return static_cast<size_t>(std::count_if(active_.begin(), active_.end(),
                                             [](const auto& s) { return !s->killed && !s->inSequence; }));
}

// ---- factories ----

namespace Tweens {
namespace {
template <typename V, typename L>
Tween make(const Lived* target, std::function<V()> get, std::function<void(V)> set, V end, float duration, L lerp) {
    auto s = std::make_shared<TweenState>();
    s->duration = duration;
    if (target) {
        s->target = target;
        s->life = target->lifeToken();
    }
    auto from = std::make_shared<V>();
    s->capture = [from, get] { *from = get(); };
    s->apply = [from, set, end, lerp](float e) { set(lerp(*from, end, e)); };
    if (auto* sc = Scene::Current()) sc->tweens().Add(s);
    return Tween(s);
}
}  // namespace

Tween To(const Lived* target, std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return make<float>(target, std::move(get), std::move(set), end, duration,
                       [](float a, float b, float t) { return a + (b - a) * t; });
}
Tween To(const Lived* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration) {
    return make<Vec3>(target, std::move(get), std::move(set), end, duration, &Vec3::Lerp);
}
Tween To(const Lived* target, std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return make<Color>(target, std::move(get), std::move(set), end, duration, &Color::Lerp);
}

Tween DOMove(Transform& t, Vec3 end, float duration) {
    Transform* p = &t;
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
Tween DOLocalRotate(Transform& t, float endDegrees, float duration) {
    Transform* p = &t;
    return To(&t.gameObject(), std::function<float()>([p] { return p->localRotation(); }),
              std::function<void(float)>([p](float v) { p->setLocalRotation(v); }), endDegrees, duration);
}
Sequence NewSequence() {
    auto s = std::make_shared<TweenState>();
    s->isSequence = true;
    s->ease = Ease::Linear;
    if (auto* sc = Scene::Current()) sc->tweens().Add(s);
    return Sequence(s);
}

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
