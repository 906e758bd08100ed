// The scene stays sound while its own lists are being walked: clearing, reordering, reparenting
// and destroying from inside callbacks, and more than one scene in a process.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// Changes a scene from inside its own callbacks and checks that the frame still finishes on live
// objects. Probe writes its callbacks to g_calls under a tag, Hook runs whatever function a test
// gives it, and Ticker counts the frames in which its coroutine resumed. The tests tick scenes by
// hand at a fixed step, then read the outcome from g_calls, from Ref handles that turn false once
// their object is destroyed, and from the scene's counts of routines, tweens and roots.
constexpr float kFrame = 1.0f / 60.0f;

std::vector<std::string> g_calls;

struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t) : tag(std::move(t)) {}
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
};

// Runs a hook from one of its callbacks.
struct Hook : Component {
    // A test sets just the hooks it needs, as empty ones are skipped. The Hook passes itself in,
    // so the function can reach its object and transform.
    std::function<void(Hook&)> onUpdate, onEnable, onDisable, onDestroy;
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
    void OnEnable() override {
        if (onEnable) onEnable(*this);
    }
    void OnDisable() override {
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
};

struct Ticker : Component {
    int ticks = 0;
    std::function<void()> atTick;
    RoutineHandle handle;
    // Never returns by itself, so the routine ends only when something stops it, such as its
    // object being disabled or destroyed. It waits before counting, and atTick runs inside the
    // routine, so a test can clear the scene while this very routine is executing.
    Routine Count() {
        for (;;) {
            co_await NextFrame{};
            ++ticks;
            if (atTick) atTick();
        }
    }
    void Begin() { handle = StartCoroutine(Count()); }
};

int countOf(const std::string& call) { return static_cast<int>(std::count(g_calls.begin(), g_calls.end(), call)); }

class FrameLockTest : public ::testing::Test {
protected:
    // g_calls is global and outlives a test, while the scene is made anew with each fixture.
    void SetUp() override { g_calls.clear(); }
    Scene scene;
};

// A level restart written the obvious way: clear everything from inside the frame, build anew.
TEST_F(FrameLockTest, ClearFromAnUpdateOrARoutineDestroysWhatExistsAtTheDestroyPoint) {
    struct Case {
        const char* name;
        bool fromRoutine;
    };
    for (const Case& k : {Case{"update", false}, Case{"routine", true}}) {
        SCOPED_TRACE(k.name);
        // Both cases use the fixture's one scene, so what the previous case rebuilt must go first,
        // or the count of roots at the end would be off.
        scene.Clear();
        std::vector<Ref<Object>> before;
        for (int i = 0; i < 20; ++i) before.emplace_back(scene.CreateObject("old" + std::to_string(i)));
        // Updates and routines after the clearing one in the walk: they must not touch freed memory.
        std::vector<Ref<Ticker>> tickers;
        for (auto& o : before) {
            o->AddComponent<Probe>("p");
            tickers.emplace_back(o->AddComponent<Ticker>());
        }
        Ref<Object> rebuilt;
        // Clear and the rebuilding happen in one callback, while the old objects are destroyed
        // later in the frame. The destroy point must therefore take what existed at the call and
        // spare the object made after it.
        auto restart = [&] {
            scene.Clear();
            rebuilt = NewObject("rebuilt");
            rebuilt->AddComponent<Probe>("new");
        };
        // On the first of twenty objects, so that the others are still ahead in the walk when it
        // clears the scene.
        auto* hook = before[0]->AddComponent<Hook>();
        scene.Tick(kFrame);  // Start
        for (auto& t : tickers) t->Begin();
        if (k.fromRoutine) {
            tickers[0]->atTick = restart;
        } else {
            hook->onUpdate = [&](Hook& h) {
                h.onUpdate = nullptr;
                restart();
            };
        }
        scene.Tick(kFrame);  // the clearing frame
        for (auto& o : before) EXPECT_FALSE(o) << "everything that existed is gone after the frame";
        ASSERT_TRUE(rebuilt) << "what was made after the call lives on";
        scene.Tick(kFrame);
        scene.Tick(kFrame);
        // The twenty endless routines went with their objects, and the rebuilt object is the one
        // root left.
        EXPECT_EQ(scene.routines().count(), 0u);
        EXPECT_EQ(scene.roots().size(), 1u);
        EXPECT_GE(countOf("new.Update"), 1);
    }
}

TEST_F(FrameLockTest, ClearFromAnOnDestroyOrATweenCallbackIsSafe) {
    Ref<Object> a = scene.CreateObject("a");
    Ref<Object> b = scene.CreateObject("b");
    // Clears the scene while a is itself being destroyed, so b joins a destruction already under
    // way.
    a->AddComponent<Hook>()->onDestroy = [&](Hook&) { scene.Clear(); };
    Tweens::DOLocalMove(b->transform(), {1, 0, 0}, 0.05f).OnComplete([&] { Destroy(a.get()); });
    // Ten frames are about 0.17 s, too short for this 0.5 s tween to finish. The count of zero
    // below therefore means it was dropped along with b, not that it ran out.
    Tweens::DOLocalMove(b->transform(), {2, 0, 0}, 0.5f);
    for (int i = 0; i < 10; ++i) scene.Tick(kFrame);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(scene.tweens().count(), 0u);
}

// A child that moves itself to the end of its siblings on enable (a common UI habit).
TEST_F(FrameLockTest, EverySiblingIsWalkedOnceWhenOneReordersOrReparentsItself) {
    Object* parent = scene.CreateObject("parent");
    // Inactive while the children are added, so their Awake and OnEnable all come from the single
    // SetActive(true) below.
    parent->SetActive(false);
    Object* first = scene.CreateObject("first", &parent->transform());
    // Moving from index 0 to the end during the walk shifts "second" into index 0. A walk by plain
    // index would go on to index 1, miss "second" and meet "first" again.
    first->AddComponent<Hook>()->onEnable = [](Hook& h) { h.transform().SetAsLastSibling(); };
    scene.CreateObject("second", &parent->transform())->AddComponent<Probe>("second");
    scene.CreateObject("third", &parent->transform())->AddComponent<Probe>("third");

    parent->SetActive(true);
    scene.Tick(kFrame);
    for (const char* tag : {"second", "third"})
        for (const char* call : {".Awake", ".OnEnable", ".Start", ".Update"})
            EXPECT_EQ(countOf(std::string(tag) + call), 1) << tag << call;

    // On the way down: a child that leaves for another (inactive) parent in OnDisable.
    Object* elsewhere = scene.CreateObject("elsewhere");
    elsewhere->SetActive(false);
    Object* leaver = scene.CreateObject("leaver", &parent->transform());
    // Placed first so that its departure in OnDisable shifts every sibling still waiting to be
    // disabled.
    leaver->transform().SetAsFirstSibling();
    leaver->AddComponent<Hook>()->onDisable = [&](Hook& h) { h.transform().SetParent(&elsewhere->transform()); };
    auto* sibling = scene.CreateObject("sibling", &parent->transform())->AddComponent<Ticker>();
    scene.Tick(kFrame);
    sibling->Begin();
    // Drops the calls from the way up, so the counts below cover the deactivation alone.
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(sibling->handle.running()) << "the sibling's routine stops with its object";
    EXPECT_EQ(countOf("second.OnDisable"), 1);
    EXPECT_EQ(countOf("third.OnDisable"), 1);
    EXPECT_EQ(&leaver->transform().parent()->gameObject(), elsewhere);
    // The handle reports the routine as stopped; an unchanged count after another frame confirms
    // that it is not resumed.
    const int ticks = sibling->ticks;
    scene.Tick(kFrame);
    EXPECT_EQ(sibling->ticks, ticks);
}

TEST_F(FrameLockTest, ARoutineStartedWhileDyingNeverRuns) {
    Object* o = scene.CreateObject("o");
    auto* t = o->AddComponent<Ticker>();
    // Together with the OnDisable hook below, this tries to start a routine at both stages of
    // dying. The routine has no end of its own, so one that was accepted would still be counted
    // after the frame.
    o->AddComponent<Hook>()->onDestroy = [&](Hook&) { t->Begin(); };
    o->AddComponent<Hook>()->onDisable = [&](Hook&) { t->Begin(); };
    scene.Tick(kFrame);
    Destroy(o);
    scene.Tick(kFrame);
    EXPECT_EQ(scene.routines().count(), 0u);
    scene.Tick(kFrame);
}

// A plain TEST because the fixture owns a Scene, and this one has to begin with no current scene
// at all.
TEST(SceneCurrentTest, AmbientCallsReachALivingSceneAndTheOneTicking) {
    EXPECT_EQ(Scene::Current(), nullptr);
    EXPECT_THROW(NewObject("nowhere"), std::logic_error) << "a clear error, not a null dereference";
    {
        Scene first;
        {
            Scene second;  // made and gone while the first lives (a tool's preview, a test)
            EXPECT_EQ(Scene::Current(), &second);
        }
        // When the inner scene goes, the current scene falls back to the older one still alive
        // instead of becoming null.
        ASSERT_EQ(Scene::Current(), &first);
        Ref<Object> o = NewObject("o");
        EXPECT_EQ(&o->scene(), &first);
        Tweens::DOLocalMove(o->transform(), {1, 0, 0}, 0.1f);
        EXPECT_EQ(first.tweens().count(), 1u);
        Destroy(o.get());
        first.Tick(kFrame);
        EXPECT_FALSE(o);

        // Ticking an older scene while a newer one lives: its callbacks reach the older one.
        Scene newer;
        Ref<Object> made;
        first.CreateObject("maker")->AddComponent<Hook>()->onUpdate = [&](Hook& h) {
            h.onUpdate = nullptr;
            made = NewObject("made");
            EXPECT_EQ(FindObject("maker"), &h.gameObject());
        };
        // The newer scene is current at this point, yet NewObject and FindObject inside the
        // callback must resolve to the scene being ticked.
        first.Tick(kFrame);
        first.Tick(kFrame);
        ASSERT_TRUE(made);
        EXPECT_EQ(&made->scene(), &first);
        EXPECT_TRUE(newer.roots().empty());
    }
    EXPECT_EQ(Scene::Current(), nullptr);
}

}  // namespace
