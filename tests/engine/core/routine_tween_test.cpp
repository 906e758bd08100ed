/*
 * Checks coroutines and tweens by counting frames of 1/60 s against the waits and durations they
 * were given. Counter's routines bump plain counters as they pass each wait, so a counter's value
 * after a number of frames tells how far a routine has got. The fixture ticks one scene that
 * drives both routines and tweens, and the tween tests reuse it. Random numbers are checked apart,
 * by seeding twice and comparing the draws.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Counter : Component {
    int ticks = 0;
    int seconds = 0;
    bool noted = false;
    int finished = 0;
    // Holds the routine that RestartCoroutine replaces and that StopsItself stops.
    RoutineHandle field;

    Routine EveryFrame() {
        while (true) {
            // Counts before waiting, so starting the routine already gives 1.
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine NoteThenWait() {
        noted = true;
        co_await WaitSeconds{0.8};
        ++finished;
    }
    Routine CountSeconds(int n) {
        for (int i = 0; i < n; ++i) {
            co_await WaitSeconds{1.0};
            ++seconds;
        }
        ++finished;
    }
    Routine Inner() {
        co_await WaitSeconds{0.5};
        ++seconds;
    }
    Routine Outer() {
        // Outer stays suspended until Inner has ended, so the two half-second waits follow each
        // other and take 1 s together.
        co_await Inner();
        co_await Inner();
        ++finished;
    }
    Routine StopsItself() {
        co_await NextFrame{};
        ++ticks;
        // The test fills field after StartCoroutine returns, so the wait above must come first.
        // The body runs on after this call as far as its next co_await and is not resumed from
        // there.
        StopCoroutine(field);
        co_await NextFrame{};
        ++ticks;  // never reached
    }
    Routine TinyWaits() {
        for (int i = 0; i < 3; ++i) {
            co_await WaitSeconds{0.001};
            ++ticks;
        }
    }
};

struct RoutineTest : ::testing::Test {
    Scene scene;
    // Uses scene, so it must stay declared after it.
    Counter* c = scene.CreateObject("c")->AddComponent<Counter>();
    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kFrame);
    }
};

TEST_F(RoutineTest, StartRunsTheBodyUpToTheFirstWait) {
    c->StartCoroutine(c->NoteThenWait());
    EXPECT_TRUE(c->noted);
    // 0.8 s is 48 frames: 47 fall short, and 49 leave one spare for rounding.
    frames(47);
    EXPECT_EQ(c->finished, 0);
    frames(2);
    EXPECT_EQ(c->finished, 1);
}

TEST_F(RoutineTest, SecondsWaitCountsGameTime) {
    c->StartCoroutine(c->CountSeconds(3));
    frames(59);
    EXPECT_EQ(c->seconds, 0);
    frames(1);
    EXPECT_EQ(c->seconds, 1);
    // Seconds two and three must end by frame 180 exactly, so a new wait may not lose a frame to
    // the one before.
    frames(120);
    EXPECT_EQ(c->seconds, 3);
    EXPECT_EQ(c->finished, 1);
}

TEST_F(RoutineTest, AWaitShorterThanAFrameLastsOneFrame) {
    // Each wait is far below the 0.0167 s of a frame, yet three of them need three frames instead
    // of all passing in one.
    c->StartCoroutine(c->TinyWaits());
    frames(1);
    EXPECT_EQ(c->ticks, 1);
    frames(2);
    EXPECT_EQ(c->ticks, 3);
}

TEST_F(RoutineTest, DeactivatedObjectsRoutinesStopAndDoNotResume) {
    RoutineHandle h = c->StartCoroutine(c->EveryFrame());
    frames(2);
    // One count from the start itself and one from each of the two frames.
    EXPECT_EQ(c->ticks, 3);
    c->gameObject().SetActive(false);
    EXPECT_FALSE(h.running());
    c->gameObject().SetActive(true);
    frames(3);
    EXPECT_EQ(c->ticks, 3) << "reactivation does not revive a stopped routine";
    EXPECT_FALSE(c->StartCoroutine(c->EveryFrame()).running() == false);
}

TEST_F(RoutineTest, DestroyStopsRoutines) {
    RoutineHandle h = c->StartCoroutine(c->CountSeconds(5));
    Destroy(&c->gameObject());
    frames(1);
    EXPECT_FALSE(h.running());
    // The scene must let go of the stopped routine, not merely mark it.
    EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(RoutineTest, RestartingInAFieldStopsTheOldOne) {
    c->RestartCoroutine(c->field, c->CountSeconds(2));
    frames(30);
    // The first routine is 0.5 s in. Were it still alive, it would add its second halfway through
    // the next 60 frames and the count would be 2.
    c->RestartCoroutine(c->field, c->CountSeconds(2));
    frames(60);
    EXPECT_EQ(c->seconds, 1) << "the first routine's second never completes";
    frames(60);
    EXPECT_EQ(c->seconds, 2);
    EXPECT_EQ(c->finished, 1);
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    c->field = c->StartCoroutine(c->StopsItself());
    frames(3);
    EXPECT_EQ(c->ticks, 1);
    EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(RoutineTest, NestedRoutinesRunInOrder) {
    c->StartCoroutine(c->Outer());
    frames(30);
    EXPECT_EQ(c->seconds, 1);
    frames(30);
    EXPECT_EQ(c->seconds, 2);
    EXPECT_EQ(c->finished, 1);
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
    c->gameObject().SetActive(false);
    EXPECT_FALSE(c->StartCoroutine(c->CountSeconds(1)).running());
    EXPECT_EQ(c->seconds, 0);
}

struct TweenTest : RoutineTest {};

TEST_F(TweenTest, MoveReachesTheEndAndCallsBack) {
    Object* o = scene.CreateObject("o");
    bool done = false;
    // Linear easing makes the midpoint predictable: 15 of 30 frames give 1.5. The end is compared
    // more tightly because the tween must land on it.
    Tweens::DOLocalMove(o->transform(), {3, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    frames(15);
    EXPECT_NEAR(o->transform().localPosition().x, 1.5f, 1e-3);
    frames(15);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 3);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, TweenOnADestroyedTargetEndsSilently) {
    Object* o = scene.CreateObject("o");
    bool done = false;
    Tweens::DOScale(o->transform(), 2.0f, 0.2f).OnComplete([&] { done = true; });
    frames(2);
    Destroy(o);
    // The tween lasts 12 frames, so these run well past its end and a surviving callback would
    // have fired.
    frames(20);
    EXPECT_FALSE(done);
    EXPECT_EQ(scene.tweens().count(), 0u);
}

TEST_F(TweenTest, SequenceRunsAppendJoinIntervalAndCallbacksInOrder) {
    Object* a = scene.CreateObject("a");
    Object* b = scene.CreateObject("b");
    std::vector<int> order;
    auto seq = Tweens::NewSequence();
    // The joined move shares the first 0.25 s, the interval lasts to 0.5 s, the callback fires
    // there and the last move ends at 0.75 s. The checks at 16, 31 and 47 frames each fall just
    // after one of these marks.
    seq.Append(Tweens::DOLocalMove(a->transform(), {1, 0, 0}, 0.25f))
        .Join(Tweens::DOLocalMove(b->transform(), {0, 1, 0}, 0.25f))
        .AppendInterval(0.25f)
        .AppendCallback([&] { order.push_back(1); })
        .Append(Tweens::DOLocalMove(a->transform(), {2, 0, 0}, 0.25f));
    seq.OnComplete([&] { order.push_back(2); });
    frames(16);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 1);
    EXPECT_FLOAT_EQ(b->transform().localPosition().y, 1);
    EXPECT_TRUE(order.empty());
    frames(15);
    EXPECT_EQ(order, std::vector<int>{1});
    frames(16);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(TweenTest, KillByTargetAndTagAndEndlessLoops) {
    Object* a = scene.CreateObject("a");
    Object* b = scene.CreateObject("b");
    Tweens::DOLocalMove(a->transform(), {5, 0, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    Tweens::DOLocalMove(b->transform(), {5, 0, 0}, 2.0f).SetId("pulse");
    // 1.5 s is past the first pass of the yoyo and short of the other tween's 2 s, so both must
    // still be alive.
    frames(90);
    EXPECT_EQ(scene.tweens().count(), 2u) << "the endless loop is still running";
    // Without completion the object stays where the kill caught it, which the frames below
    // confirm.
    EXPECT_EQ(Tweens::Kill(a), 1);
    EXPECT_EQ(Tweens::KillTag("pulse", true), 1);
    EXPECT_FLOAT_EQ(b->transform().localPosition().x, 5) << "complete=true jumps to the end";
    float ax = a->transform().localPosition().x;
    frames(10);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, ax);
    EXPECT_EQ(scene.tweens().count(), 0u);
}

TEST(RandomTest, SeededRangesRepeatAndStayInBounds) {
    Scene scene;  // the generator belongs to a scene
    Random::InitState(7);
    std::vector<float> first;
    for (int i = 0; i < 100; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "integer ranges exclude the top";
        float f = Random::Range(-1.5f, 1.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 1.5f);
        first.push_back(f);
    }
    Random::InitState(7);
    for (int i = 0; i < 100; ++i) {
        // The result is dropped, but the draw is needed to keep the sequence in step with the
        // first loop.
        Random::Range(0, 3);
        ASSERT_EQ(Random::Range(-1.5f, 1.5f), first[static_cast<size_t>(i)]);
    }
}

}  // namespace
