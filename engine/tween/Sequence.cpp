#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenState.h"

namespace engine {

namespace detail {

float SequenceState::Duration() const {
    float d = 0;
    for (auto& c : children) d = std::max(d, c.start + (c.tween ? c.tween->total() : 0.0f));
    return d;
}

void SequenceState::begin() {
    started = true;
    length = Duration();
    events.clear();
    events.reserve(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        auto& c = children[i];
        events.push_back({c.tween ? c.start + c.tween->total() : c.start, i});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
    startLoop();
}

void SequenceState::startLoop() {
    const bool back = backwards();
    cursor = back ? events.size() : 0;
    // A loop played backwards starts where the one before ended: every tween at its end.
    for (auto& c : children) c.shown = (back && c.tween) ? c.tween->total() : -1.0f;
}

bool SequenceState::tweensAllDead() const {
    bool any = false;
    for (auto& c : children) {
        if (!c.tween || !c.tween->life) continue;
        any = true;
        if (c.tween->life->alive) return false;
    }
    return any;
}

void SequenceState::showChildren(float s, bool onlyStartedBefore) {
    const bool back = backwards();
    auto one = [&](Child& c) {
        if (!c.tween || !c.tween->targetAlive()) return;
        float t = s - c.start;
        const bool before = (onlyStartedBefore && !back) ? t <= 0 : t < 0;
        if (before) {
            // Forwards it has not been reached; backwards it is put back at its start once.
            if (!back || c.shown <= 0) return;
            t = 0;
        }
        t = std::min(t, c.tween->total());
        if (t == c.shown) return;  // a finished tween is written once, not every frame
        c.shown = t;
        c.tween->placeAt(t);
    };
    // Later tweens on the same value win going forwards, earlier ones going backwards.
    if (back)
        for (size_t i = children.size(); i-- > 0;) one(children[i]);
    else
        for (auto& c : children) one(c);
}

void SequenceState::fire(const Event& e) {
    Child& c = children[e.child];
    if (!c.tween) {
        if (c.callback) c.callback();
        return;
    }
    TweenState& t = *c.tween;
    if (!t.onComplete || !t.targetAlive() || t.firing) return;
    t.firing = true;  // called in place: it fires again next loop
    t.onComplete();
    t.firing = false;
}

void SequenceState::playTo(float played) {
    const bool back = backwards();
    const float s = back ? length - played : played;
    const float eps = std::max(length, 1e-3f) * 1e-5f;
    // The children are fixed once playing, so the walk holds across callbacks; the cursor moves
    // before each call, so a callback that completes this sequence does not fire one twice.
    if (!back) {
        while (cursor < events.size() && events[cursor].at <= s + eps) {
            const Event e = events[cursor++];
            showChildren(e.at, true);
            fire(e);
            if (killed) return;
        }
    } else {
        while (cursor > 0 && events[cursor - 1].at >= s - eps) {
            const Event e = events[--cursor];
            showChildren(e.at, false);
            fire(e);
            if (killed) return;
        }
    }
    showChildren(s, false);
}

void SequenceState::End(bool notify) {
    if (killed) return;
    for (auto& c : children)
        if (c.tween) c.tween->killed = true;
    Playable::End(notify);
}

void SequenceState::Advance(float dt) {
    if (!targetAlive() || tweensAllDead()) {
        End(false);
        return;
    }
    dt = pastDelay(dt);
    if (dt < 0) return;
    if (!started) begin();
    if (length <= 0) {  // callbacks only, all at the start: one pass whatever the loops
        playTo(0);
        End(true);
        return;
    }
    pos += dt;
    const float eps = length * 1e-5f;  // frame times summing to the length land either side of it
    while (pos >= length - eps) {
        playTo(length);
        if (killed) return;
        pos = std::max(0.0f, pos - length);
        if (!endless() && loop + 1 >= loopCount()) {
            End(true);
            return;
        }
        ++loop;
        startLoop();
    }
    playTo(pos);
}

void SequenceState::Complete() {
    if (killed) return;
    if (!targetAlive() || tweensAllDead()) {
        End(false);
        return;
    }
    if (!started) begin();
    playTo(length);  // the rest of the loop it is in, callbacks included
    if (killed) return;
    if (!endless() && loop != loopCount() - 1) {
        // A finite sequence ends as its last loop does (for a yoyo, maybe back at the start).
        loop = loopCount() - 1;
        startLoop();
        showChildren(backwards() ? 0.0f : length, false);
    }
    End(true);
}

}  // namespace detail

using detail::SequenceState;

Sequence& Sequence::SetDelay(float seconds) {
    if (s_) s_->delay = std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::SetLoops(int loops, LoopType type) {
    if (s_) {
        s_->loops = loops < 0 ? -1 : loops;
        s_->loopType = type;
    }
    return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> f) {
    if (s_) s_->onComplete = std::move(f);
    return *this;
}
Sequence& Sequence::SetId(std::string tag) {
    if (s_) s_->tag = std::move(tag);
    return *this;
}
Sequence& Sequence::SetTarget(const Lived* target) {
    if (s_) {
        s_->target = target;
        s_->life = target ? target->lifeToken() : nullptr;
    }
    return *this;
}
void Sequence::Kill(bool complete) {
    if (!s_ || s_->killed) return;
    auto keep = s_;  // a callback may reassign this handle
    if (complete)
        keep->Complete();
    else
        keep->End(false);
}
bool Sequence::IsActive() const { return s_ && !s_->killed; }
float Sequence::Duration() const { return s_ ? s_->Duration() : 0.0f; }

bool Sequence::addable(const char* what) const {
    if (!s_) {
        Log::Error("Tween: {} on an empty sequence handle; ignored", what);
        return false;
    }
    if (s_->started || s_->killed) {
        Log::Error("Tween: {} to a sequence that has started playing or ended; ignored", what);
        return false;
    }
    return true;
}

Sequence& Sequence::put(float at, const Tween& t, bool advancesJoin) {
    if (!addable("adding a tween")) return *this;
    const auto& ts = t.s_;
    if (!ts) {
        Log::Error("Tween: adding an empty tween handle to a sequence; ignored");
        return *this;
    }
    if (ts->owned) {
        Log::Error("Tween: a tween can be in only one sequence; ignored");
        return *this;
    }
    if (ts->killed || ts->captured || ts->waited > 0) {
        Log::Error("Tween: a tween that has played or ended cannot join a sequence; ignored");
        return *this;
    }
    if (ts->endless()) {
        Log::Warning("Tween: an endless tween plays once inside a sequence");
        ts->loops = 1;
    }
    ts->owned = true;
    s_->children.push_back({std::max(0.0f, at), ts, {}, -1});
    if (advancesJoin) s_->lastStart = std::max(0.0f, at);
    return *this;
}

Sequence& Sequence::Append(const Tween& t) { return put(Duration(), t, true); }
Sequence& Sequence::Join(const Tween& t) { return put(s_ ? s_->lastStart : 0.0f, t, false); }
Sequence& Sequence::Insert(float at, const Tween& t) { return put(at, t, false); }

Sequence& Sequence::AppendInterval(float seconds) {
    if (!addable("appending an interval")) return *this;
    auto gap = std::make_shared<detail::TweenState>();
    gap->duration = std::max(0.0f, seconds);
    gap->owned = true;
    const float at = Duration();
    s_->children.push_back({at, gap, {}, -1});
    s_->lastStart = at;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> f) { return InsertCallback(Duration(), std::move(f)); }

Sequence& Sequence::InsertCallback(float at, std::function<void()> f) {
    if (!addable("adding a callback")) return *this;
    if (!f) {
        Log::Error("Tween: an empty callback for a sequence; ignored");
        return *this;
    }
    s_->children.push_back({std::max(0.0f, at), nullptr, std::move(f), -1});
    return *this;
}

}  // namespace engine
