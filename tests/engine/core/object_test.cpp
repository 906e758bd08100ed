/*
 * Drives a real Scene frame by frame and checks when objects and components come alive, run and
 * die. Probe components append tagged callback names to one shared log, and the tests compare that
 * log with an exact sequence, so a missing, extra or misplaced call fails. Destroy only marks an
 * object and the next Tick carries it out, which is why most checks sit on both sides of a Tick.
 * Further tests cover parent and child transforms, templates and rounding.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

// Outlives each test, so SetUp empties it; tests also clear it midway to look at one phase alone.
std::vector<std::string> g_calls;

struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

constexpr float kFrame = 1.0f / 60.0f;

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Scene scene;
};

TEST_F(ObjectTest, RefReadsNullAfterDeferredDestroyWhileListsKeepTheEntry) {
    Object* a = scene.CreateObject("a");
    Object* child = scene.CreateObject("child", &a->transform());
    auto* probe = child->AddComponent<Probe>();
    std::vector<Ref<Object>> list{a, child};
    Ref<Probe> pr(probe);

    // Marks the object and leaves it usable until the Tick ends, so the raw pointer a may still be
    // read on the lines before it.
    Destroy(a);
    EXPECT_TRUE(list[0]) << "destroy waits for the end of the frame";
    EXPECT_TRUE(a->destroyPending());
    scene.Tick(kFrame);
    // Destruction clears what the Refs read, not the list, so code that walks such a list must
    // test each entry.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[0]);
    EXPECT_FALSE(list[1]) << "the whole subtree goes";
    EXPECT_FALSE(pr);
    EXPECT_EQ(scene.Find("a"), nullptr);
}

TEST_F(ObjectTest, DelayedDestroyWaitsForItsTime) {
    Ref<Object> a = scene.CreateObject("a");
    Destroy(a.get(), 0.5f);
    // 29 frames make 0.483 s, short of the delay; the 30th reaches 0.5 s, and rounding in the
    // summed time must not push the destroy to a 31st.
    for (int i = 0; i < 29; ++i) scene.Tick(kFrame);
    EXPECT_TRUE(a);
    scene.Tick(kFrame);
    EXPECT_FALSE(a);
}

// Update reads victims without a check, so the pointer must be set before the first Tick and the
// vector must outlive the last one.
struct Killer : Component {
    std::vector<Ref<Object>>* victims = nullptr;
    void Update() override {
        for (auto& v : *victims) Destroy(v.get());
        // Creating objects mid-iteration must be safe too.
        NewObject("spawned")->AddComponent<Probe>("spawn");
    }
};

TEST_F(ObjectTest, DestroyAndCreateDuringUpdateIsSafe) {
    std::vector<Ref<Object>> victims;
    for (int i = 0; i < 5; ++i) {
        Object* o = scene.CreateObject("v" + std::to_string(i));
        o->AddComponent<Probe>("v" + std::to_string(i));
        victims.emplace_back(o);
    }
    scene.CreateObject("killer")->AddComponent<Killer>()->victims = &victims;
    scene.Tick(kFrame);
    // The second pass calls Destroy through Refs that are already dead and runs with the spawned
    // objects in the scene.
    scene.Tick(kFrame);
    for (auto& v : victims) EXPECT_FALSE(v);
    EXPECT_NE(scene.Find("spawned"), nullptr);
}

TEST_F(ObjectTest, LifecycleOrderAndActiveRules) {
    Object* parent = scene.CreateObject("parent");
    // The child's own flag stays on; the inactive parent alone holds back its Awake.
    parent->SetActive(false);
    Object* child = scene.CreateObject("child", &parent->transform());
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(g_calls.empty()) << "no Awake while inactive in the hierarchy";

    // Awake and OnEnable run inside this call, while Start waits for the next Tick.
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_calls.clear();
    scene.Tick(kFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.Start", "c.Update"}));
    g_calls.clear();

    child->SetActive(false);
    parent->SetActive(false);  // no change for the already inactive child
    parent->SetActive(true);   // the child stays inactive by its own flag
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    g_calls.clear();
    scene.Tick(kFrame);
    EXPECT_TRUE(g_calls.empty()) << "inactive objects get no Update";
    EXPECT_EQ(scene.Find("child"), nullptr) << "Find skips inactive objects";
    EXPECT_NE(parent->transform().Find("child"), nullptr) << "a child lookup does not";

    // Awake and Start do not repeat. The destroyed parent's subtree still gets this frame's
    // Update, then OnDisable and OnDestroy at its end.
    child->SetActive(true);
    Destroy(parent);
    scene.Tick(kFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnEnable", "c.Update", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(ObjectTest, ComponentCreatedDuringAFrameStartsNextFrame) {
    struct Spawner : Component {
        // Without this flag the second frame would add another Probe and its calls would spoil the
        // log.
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            gameObject().AddComponent<Probe>("late");
        }
    };
    scene.CreateObject("s")->AddComponent<Spawner>();
    scene.Tick(kFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    g_calls.clear();
    scene.Tick(kFrame);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Start", "late.Update"}));
}

TEST_F(ObjectTest, TransformsComposeThroughParents) {
    Object* p = scene.CreateObject("p");
    p->transform().setLocalPosition({10, 0, 0});
    p->transform().setLocalScale({2, 2, 1});
    p->transform().setLocalRotation(90);
    Object* c = scene.CreateObject("c", &p->transform());
    // Local (1, 0) doubles to (2, 0), turns by 90 degrees to (0, 2) and shifts by the parent's 10
    // to (10, 2).
    c->transform().setLocalPosition({1, 0, 0});
    Vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    // The way back: (10, -4) less the parent's position is (0, -4), turned back (-4, 0), halved
    // (-2, 0).
    c->transform().setPosition({10, -4, 0});
    EXPECT_NEAR(c->transform().localPosition().x, -2, 1e-5);
    EXPECT_NEAR(c->transform().localPosition().y, 0, 1e-5);

    Object* q = scene.CreateObject("q");
    c->transform().SetParent(&q->transform());  // keeps the world position
    EXPECT_NEAR(c->transform().localPosition().x, 10, 1e-5);
    EXPECT_NEAR(c->transform().localPosition().y, -4, 1e-5);
}

TEST_F(ObjectTest, InstantiateBuildsATemplateBeforeWakingIt) {
    struct NeedsChild : Component {
        bool sawChild = false;
        void Awake() override { sawChild = transform().Find("art") != nullptr; }
    };
    Templates::Register("test/thing", [](Object& root) {
        // The component is added before the child it looks for, so Awake finds "art" only if
        // Instantiate holds it back until the builder returns.
        root.AddComponent<NeedsChild>();
        NewObject("art", &root.transform());
    });
    Object* o = Instantiate("test/thing");
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->GetComponent<NeedsChild>()->sawChild);
    EXPECT_EQ(Instantiate("test/none"), nullptr);
    Templates::Clear();
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float in;
        int out;
    };
    // Ties go to the even side: 2.5 falls to 2 while 3.5 rises to 4; 0.49 and 1.51 are no ties and
    // go to the nearest.
    for (Case c : {Case{2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {0.49f, 0}, {1.51f, 2}})
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::TruncToInt(-1.7f), -1);
    EXPECT_EQ(Mathf::FloorToInt(-1.2f), -2);
}

}  // namespace

namespace {
TEST_F(ObjectTest, AChildSavedFromADyingParentCanStillBeDestroyedLater) {
    Object* parent = scene.CreateObject("parent");
    Ref<Object> child = scene.CreateObject("child", &parent->transform());
    Destroy(parent);
    // Must come before the Tick, while the child still exists; leaving the subtree takes it out of
    // the parent's destruction.
    child->transform().SetParent(nullptr);
    scene.Tick(kFrame);
    ASSERT_TRUE(child);
    EXPECT_FALSE(child->destroyPending());
    // Works only if the old parent's destroy left no pending mark on the child.
    Destroy(child.get());
    scene.Tick(kFrame);
    EXPECT_FALSE(child);
}
}  // namespace
