/*
 * Plays tweens and sequences through a scene's ticks and checks where objects end up, how often
 * callbacks fire and whether handles are still active. The fixture gives each test a fresh scene,
 * and time moves only when a test ticks it or advances its tween manager, so every expected value
 * follows from a frame count. The replaced global new and delete serve the allocation test: a flag
 * turns counting on around the measured frames, and a counter is read afterwards. Elsewhere the
 * flag stays off and the replacements just forward to malloc and free.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

// Counts heap allocations while a test asks for it, to show a steady frame allocates nothing.
namespace {
// Relaxed order is enough for both atomics: they guard no other data, and the test that reads the
// count sets and clears the flag on its own thread.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// The replacements pair malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
void* counted(std::size_t n) noexcept {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, so a zero request asks for one byte; null then means failure
    // alone, which the throwing forms turn into bad_alloc.
    return std::malloc(n ? n : 1);
}
}  // namespace
void* operator new(std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
// Memory from the replaced new comes from malloc, so each matching delete form has to hand it to
// free; leaving one at the library's default could mix two allocators.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct TweenFixture : ::testing::Test {
    Scene scene;
    // Ticks the whole scene n times, so n frames at the default step are n/60 s: 45 frames are
    // 0.75 s.
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) scene.Tick(dt);
    }
    float x(Object* o) { return o->transform().localPosition().x; }
};

// One loop is 0.25 s of tween plus 0.25 s of interval, so three loops take 1.5 s. The checks fall
// at 10, 20, 40 and 100 frames, or about 0.17, 0.33, 0.67 and 1.67 s; the second loop's tween ends
// at 0.75 s, just after the third check.
TEST_F(TweenFixture, ChildTweenOnCompleteFiresOncePerSequenceLoop) {
    Object* a = scene.CreateObject("a");
    int moved = 0, seqDone = 0;
    auto seq = Tweens::NewSequence();
    seq.Append(Tweens::DOLocalMove(a->transform(), {1, 0, 0}, 0.25f).OnComplete([&] { ++moved; }))
        .AppendInterval(0.25f);
    seq.SetLoops(3).OnComplete([&] { ++seqDone; });
    frames(10);
    EXPECT_EQ(moved, 0);
    frames(10);  // past 0.25 s
    EXPECT_EQ(moved, 1) << "the tween's own callback fires when the sequence passes its end";
    frames(20);  // into the second loop, before its tween ends
    EXPECT_EQ(moved, 1);
    frames(60);
    EXPECT_EQ(moved, 3);
    EXPECT_EQ(seqDone, 1);
    EXPECT_FALSE(seq.IsActive());
}

// An endless sequence's callbacks at the start and at the very end of the loop fire once per loop
// whatever the loop length and frame length.
TEST_F(TweenFixture, EndlessSequenceFiresLoopBoundaryCallbacksEveryLoop) {
    struct Case {
        float tween, dt;
    };
    // The last pair has a frame longer than two loops (0.12 s against 0.05 s), so a single tick
    // must fire the boundary callbacks several times over.
    for (Case c : {Case{0.25f, kFrame}, Case{0.3f, kFrame}, Case{0.1f, 1.0f / 30}, Case{0.2f, 0.07f},
                   Case{0.05f, 0.12f}}) {
        SCOPED_TRACE(testing::Message() << "tween " << c.tween << " dt " << c.dt);
        Object* a = scene.CreateObject("a");
        int starts = 0, ends = 0;
        auto seq = Tweens::NewSequence();
        seq.InsertCallback(0, [&] { ++starts; })
            .Append(Tweens::DOLocalMove(a->transform(), {1, 0, 0}, c.tween))
            .AppendCallback([&] { ++ends; });
        seq.SetLoops(-1);
        // Whole loops passed after n frames, taken in double so the count is exact.
        auto loopsAfter = [&](int n) { return static_cast<int>(std::floor(n * double(c.dt) / c.tween + 1e-4)); };
        int n = 0;
        // Stops after at least four loops and at least 30% into the next, since a boundary too
        // close to the frame could fall either way through float rounding. With 0.2 and 0.07, 12
        // frames give 0.84 s, only 0.04 s into the fifth loop, so it goes on to 13 frames, 0.91 s.
        while (loopsAfter(n) < 4 || std::fmod(n * double(c.dt), c.tween) < 0.3 * c.tween) {
            scene.Tick(c.dt);
            ++n;
        }
        EXPECT_EQ(ends, loopsAfter(n));
        // The loop under way has already fired its start callback but not its end, hence one more
        // start than ends.
        EXPECT_EQ(starts, loopsAfter(n) + 1);
        seq.Kill();
        Destroy(a);
        frames(1);
    }
}

// One pass takes 1 s, and the linear ease lets positions be read off the time. Each pass crosses
// the first tween's end and the closing callback once, in whichever direction it runs, so three
// passes give three calls of each. An odd number of passes finishes forwards, at 4.
TEST_F(TweenFixture, YoyoSequencePlaysBackAndFiresOncePerLoop) {
    Object* a = scene.CreateObject("a");
    int moved = 0, ends = 0, done = 0;
    auto seq = Tweens::NewSequence();
    seq.Append(Tweens::DOLocalMove(a->transform(), {2, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++moved; }))
        .Append(Tweens::DOLocalMove(a->transform(), {4, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++ends; });
    seq.SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++done; });
    // 0.75 s is halfway through the second tween, which runs from 2 to 4, so x is 3.
    frames(45);
    EXPECT_NEAR(x(a), 3, 0.05);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(moved, 1);
    frames(60);  // 0.75 s back from the end: inside the first tween, played backwards
    EXPECT_NEAR(x(a), 1, 0.05);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(moved, 2);
    // 125 frames are about 2.08 s, so the third pass has run 0.08 s at 4 units per second: x is
    // near 0.33.
    frames(20);  // back at the start, then forwards again
    EXPECT_NEAR(x(a), 0.3, 0.1);
    frames(60);
    EXPECT_FLOAT_EQ(x(a), 4);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(moved, 3);
    EXPECT_EQ(done, 1);
}

// With no target of its own, the sequence lives as long as one of its tweens' objects does. When
// the last one goes, it is dropped without its completion callback, even though it was set to loop
// endlessly.
TEST_F(TweenFixture, SequenceWhoseTweensTargetsDiedEndsSilently) {
    Object* a = scene.CreateObject("a");
    Object* b = scene.CreateObject("b");
    int calls = 0, done = 0;
    auto seq = Tweens::NewSequence();  // no target of its own
    seq.Append(Tweens::DOLocalMove(a->transform(), {1, 0, 0}, 0.25f))
        .Join(Tweens::DOLocalMove(b->transform(), {1, 0, 0}, 0.25f))
        .AppendCallback([&] { ++calls; });
    seq.SetLoops(-1).OnComplete([&] { ++done; });
    frames(20);
    EXPECT_EQ(calls, 1);
    Destroy(a);
    frames(20);
    EXPECT_EQ(calls, 2) << "one tween's object is still alive";
    Destroy(b);
    frames(60);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(scene.tweens().count(), 0u);
}

TEST_F(TweenFixture, SequenceOfOnlyCallbacksAndIntervalsKeepsPlaying) {
    int calls = 0;
    auto seq = Tweens::NewSequence();
    seq.AppendInterval(0.1f).AppendCallback([&] { ++calls; });
    seq.SetLoops(-1);
    // 31 frames are 0.517 s. The one frame past 0.5 s keeps rounding from deciding whether the
    // fifth 0.1 s loop has ended.
    frames(31);
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(seq.IsActive());
}

// Completing an endless tween places it at the end of the loop it is in, by each way of completing.
TEST_F(TweenFixture, CompletingAnEndlessTweenStopsAtTheEndOfItsLoop) {
    enum class How { Handle, Target, Tag };
    struct Case {
        How how;
        LoopType type;
        int frames;
        float expected;
    };
    // Loops of 1 s from 0 to 5: at 1.5 s a restarting tween ends its loop at 5, a yoyo at 0.
    for (Case c : {Case{How::Handle, LoopType::Restart, 90, 5}, Case{How::Target, LoopType::Restart, 90, 5},
                   Case{How::Tag, LoopType::Restart, 90, 5}, Case{How::Handle, LoopType::Yoyo, 90, 0},
                   Case{How::Tag, LoopType::Yoyo, 150, 5}, Case{How::Target, LoopType::Yoyo, 30, 5}}) {
        SCOPED_TRACE(testing::Message() << "how " << int(c.how) << " yoyo " << (c.type == LoopType::Yoyo)
                                        << " frames " << c.frames);
        Object* a = scene.CreateObject("a");
        int done = 0;
        Tween t = Tweens::DOLocalMove(a->transform(), {5, 0, 0}, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, c.type)
                      .SetId("pulse")
                      .OnComplete([&] { ++done; });
        frames(c.frames);
        switch (c.how) {
            case How::Handle: t.Kill(true); break;
            // The call returns how many tweens it ended, so 1 also shows that nothing from an
            // earlier case is still registered for this search.
            case How::Target: EXPECT_EQ(Tweens::Kill(a, true), 1); break;
            case How::Tag: EXPECT_EQ(Tweens::KillTag("pulse", true), 1); break;
        }
        // An endless tween has no finite total length, so a position worked out from that length
        // could come out as infinity or NaN.
        EXPECT_TRUE(std::isfinite(x(a)));
        EXPECT_FLOAT_EQ(x(a), c.expected);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(t.IsActive());
        // The handle now refers to a finished tween; completing it again must neither move the
        // object nor call back a second time.
        t.Kill(true);
        frames(5);
        EXPECT_EQ(done, 1) << "completes once";
        EXPECT_FLOAT_EQ(x(a), c.expected);
        Destroy(a);
        frames(1);
    }
}

TEST_F(TweenFixture, CompletingAnEndlessSequenceFinishesItsCurrentLoop) {
    Object* a = scene.CreateObject("a");
    int ends = 0, done = 0;
    auto seq = Tweens::NewSequence();
    seq.Append(Tweens::DOLocalMove(a->transform(), {2, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::DOLocalMove(a->transform(), {4, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++ends; });
    // SetTarget lets Kill find the sequence by object. The tweens inside also move that object,
    // yet the kill below counts 1: the sequence is ended as a unit.
    seq.SetLoops(-1).SetTarget(a).OnComplete([&] { ++done; });
    frames(80);  // a third of the way into the second loop
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Tweens::Kill(a, true), 1);
    EXPECT_FLOAT_EQ(x(a), 4);
    EXPECT_EQ(ends, 2) << "the current loop's end callback fires";
    EXPECT_EQ(done, 1);
    frames(60);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(x(a), 4);
}

// Callbacks run while the manager is stepping through its tweens, so ending, adding or clearing
// tweens there must not upset that walk. The first half ends and adds tweens, the second clears
// the manager and completes a sequence from within itself.
TEST_F(TweenFixture, CallbacksMayKillCreateAndCompleteOtherTweens) {
    Object* a = scene.CreateObject("a");
    Object* b = scene.CreateObject("b");
    Object* c = scene.CreateObject("c");
    int bDone = 0, made = 0;
    Tweens::DOLocalMove(b->transform(), {7, 0, 0}, 5.0f).OnComplete([&] { ++bDone; });
    Tweens::DOLocalMove(c->transform(), {9, 0, 0}, 5.0f).SetId("c");
    Tweens::DOLocalMove(a->transform(), {1, 0, 0}, 0.1f).OnComplete([&] {
        Tweens::Kill(b, true);  // completes b from inside a's callback
        // Without the complete flag the tween just stops where it is, so c is still short of 9 and
        // no completion runs.
        Tweens::KillTag("c");
        for (int i = 0; i < 50; ++i)  // enough new tweens to move the manager's storage
            Tweens::DOLocalMove(a->transform(), {2, 0, 0}, 0.1f).OnComplete([&] { ++made; });
    });
    frames(10);
    EXPECT_FLOAT_EQ(x(b), 7);
    EXPECT_EQ(bDone, 1);
    EXPECT_LT(x(c), 9);
    // The new tweens start around the seventh frame and last 0.1 s, about six frames, so 20 frames
    // in total see them through.
    frames(10);
    EXPECT_EQ(made, 50);
    EXPECT_EQ(scene.tweens().count(), 0u);

    // A callback that clears every tween, and a sequence that completes itself from its own first
    // callback: the rest of its loop plays at once (later = 1), the tweens after the clear never end.
    int later = 0;
    for (int i = 0; i < 3; ++i) Tweens::DOLocalMove(b->transform(), {1, 0, 0}, 0.1f);
    // Ends at 0.05 s, before its 0.1 s neighbours. Those were created both before and after it, so
    // the clear removes entries on either side of the one being run.
    Tweens::DOLocalMove(c->transform(), {0, 0, 0}, 0.05f).OnComplete([&] { scene.tweens().KillAll(); });
    for (int i = 0; i < 3; ++i) Tweens::DOLocalMove(b->transform(), {1, 0, 0}, 0.1f).OnComplete([&] { ++later; });
    Sequence seq = Tweens::NewSequence();
    // The lambda captures the handle by reference, so seq has to outlive the frames below. Those
    // last 0.33 s, less than the 1 s interval, so the last callback can be reached only by
    // completing.
    seq.AppendCallback([&] { seq.Kill(true); }).AppendInterval(1).AppendCallback([&] { ++later; });
    frames(20);
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(scene.tweens().count(), 0u);
}

TEST_F(TweenFixture, SteadyFramesDoNotAllocate) {
    std::vector<Object*> objs;
    for (int i = 0; i < 8; ++i) {
        objs.push_back(scene.CreateObject("o" + std::to_string(i)));
        Tweens::DOLocalMove(objs.back()->transform(), {5, 0, 0}, 10.0f).SetLoops(-1, LoopType::Yoyo);
        Tweens::DOScale(objs.back()->transform(), 2.0f, 7.0f).OnComplete([] {});
    }
    // Each step lasts 4 s and the other tweens longer, while the test plays about 1.05 s, so
    // nothing ends or loops during the count. What is measured is plain progress, not setup or
    // completion.
    auto seq = Tweens::NewSequence();
    seq.Append(Tweens::DOLocalRotate(objs[0]->transform(), 90, 4.0f))
        .Join(Tweens::DOLocalMove(objs[1]->transform(), {0, 3, 0}, 4.0f))
        .AppendCallback([] {})
        .Append(Tweens::DOScale(objs[2]->transform(), 0.5f, 4.0f));
    seq.SetLoops(-1);
    frames(3);  // first plays read their start values
    gAllocations = 0;
    gCounting = true;
    // Advances the tween manager directly rather than ticking the scene, so allocations by other
    // systems do not enter the count.
    for (int i = 0; i < 60; ++i) scene.tweens().Advance(kFrame);
    // Counting stops before the assertion, which may allocate for its own reporting.
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
}

TEST_F(TweenFixture, MisuseIsLoggedAndIgnored) {
    Object* a = scene.CreateObject("a");
    Object* b = scene.CreateObject("b");
    // Drops earlier log lines, so the count below covers this test's two refusals alone.
    Log::ClearRecent();
    Tween t = Tweens::DOLocalMove(a->transform(), {1, 0, 0}, 0.25f);
    auto first = Tweens::NewSequence();
    first.Append(t);
    auto second = Tweens::NewSequence();
    second.Append(t);  // already in a sequence
    EXPECT_FLOAT_EQ(second.Duration(), 0);
    frames(2);
    // The two frames above have started the sequence, which closes it to new steps: its duration
    // stays 0.25 s and b's tween remains independent.
    first.Append(Tweens::DOLocalMove(b->transform(), {2, 0, 0}, 0.25f));  // already playing
    EXPECT_FLOAT_EQ(first.Duration(), 0.25f);
    int errors = 0;
    for (auto& l : Log::Recent())
        if (l.level == Log::Level::Error && l.text.find("sequence") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 2);
    frames(20);
    EXPECT_FLOAT_EQ(x(a), 1);
    EXPECT_FLOAT_EQ(x(b), 2) << "a refused tween plays on its own";
}

}  // namespace
