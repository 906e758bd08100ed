// Each scene keeps its own engine state: two scenes in one process never see each other's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Checks that state held in a scene's Context is made on first Get, can be replaced, and goes with
// its scene. Earlier and Later record their destruction in g_gone, which shows the order of
// teardown. The newest scene is the current one unless a Scene::Use names another for its block.
std::vector<std::string> g_gone;

struct Earlier {
    ~Earlier() { g_gone.push_back("earlier"); }
};
struct Later {
    int value = 0;
    ~Later() { g_gone.push_back("later"); }
};

TEST(ContextTest, SlotsAreMadeOnceReplacedAndDestroyedNewestFirst) {
    g_gone.clear();
    {
        Scene scene;
        Context& c = scene.context();
        EXPECT_EQ(c.Find<Later>(), nullptr);
        c.Get<Earlier>();
        c.Get<Later>().value = 3;
        EXPECT_EQ(c.Get<Later>().value, 3) << "made once";
        c.Set(std::make_unique<Later>());
        EXPECT_EQ(g_gone, std::vector<std::string>{"later"}) << "a replaced slot is destroyed";
        EXPECT_EQ(c.Get<Later>().value, 0);
        // Emptied so that the end of the block records teardown only; the replacement Later still
        // goes before Earlier.
        g_gone.clear();
    }
    EXPECT_EQ(g_gone, (std::vector<std::string>{"later", "earlier"}));
}

TEST(ContextTest, TwoScenesKeepTheirOwnStateAndTheRandomStreamFollowsTheCallersScene) {
    Scene a;
    Random::InitState(5);
    const int firstOfA = Random::Range(0, 1'000'000);
    Scene b;  // now current
    Random::InitState(5);
    EXPECT_EQ(Random::Range(0, 1'000'000), firstOfA) << "b's stream is its own";
    a.context().Get<Later>().value = 1;
    EXPECT_EQ(b.context().Find<Later>(), nullptr);
    {
        Scene::Use use(a);
        Random::InitState(5);
    }
    // Were the stream shared, reseeding with 5 just above would make this draw equal firstOfA.
    const int second = Random::Range(0, 1'000'000);  // b again, not reseeded by a
    Scene::Use use(a);
    EXPECT_EQ(Random::Range(0, 1'000'000), firstOfA);
    EXPECT_NE(second, firstOfA);
}

}  // namespace
