// How the board answers the player's hand: the held block's one-piece highlight, the bump of a
// stopped push, and markers that keep off the colour symbols.
#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "tests/tools/PlayWorld.h"

using namespace engine;

namespace {

class Look : public PlayWorld {};

// Renderers in an object's subtree.
int Pictures(Object& o) {
    int n = static_cast<int>(o.GetComponents<SpriteRenderer>().size());
    for (auto& c : o.children()) n += Pictures(*c);
    return n;
}

}  // namespace

TEST_F(Look, HeldBlockLightsAsOnePictureOverItsArt) {
    Load("slide");
    Scene::Use use(world->scene());
    for (int id = 1; id <= 23; ++id) {
        SCOPED_TRACE("shape " + std::to_string(id));
        Object* o = Instantiate("shapebf/Shape" + std::to_string(id));
        ASSERT_TRUE(o);
        auto* s = o->GetComponent<ShapeEntity>();
        ASSERT_TRUE(s && s->uLight && s->spriteRenderer);
        EXPECT_EQ(Pictures(*s->uLight), 1) << "one glow for the whole block, none per cell";
        EXPECT_TRUE(s->uLight->children().empty());
        auto* glow = s->uLight->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(glow);
        EXPECT_EQ(glow->size(), s->spriteRenderer->size()) << "the glow covers the block's outline";
        EXPECT_EQ(s->uLight->transform().localPosition().xy(), s->spriteRenderer->transform().localPosition().xy());
        EXPECT_EQ(Pictures(*s->uFreeze) - Pictures(*s->uFreezeCount), 1) << "one sheet of ice, no seams between cells";
        Destroy(o);
    }
    Ref<ShapeEntity> b = BlockAt({0, 1});
    world->Down({0, 1});
    world->Frames(1);
    EXPECT_TRUE(b->uLight->activeSelf());
    world->Up();
    world->Frames(1);
    EXPECT_FALSE(b->uLight->activeSelf());
}

// Where the picture is pinned to its object, as drawn (the renderer's pivot, else the sprite's).
Vec2 DrawnPivot(const ShapeEntity& b) {
    return b.spriteRenderer->pivot.value_or(b.spriteRenderer->sprite->pivot());
}

// A push that something stops bumps once per contact; a free drag never does, and the bump never
// moves where the block comes to rest.
TEST_F(Look, StoppedPushBumpsOncePerContact) {
    struct Row {
        const char* name;
        const char* fixture;
        Vec2Int from;
        Vec2 to;  // where the finger goes and stays
        int bumps;
        Vec2Int rest;
    };
    const Row rows[] = {
        {"free slide", "slide", {0, 1}, {2, 1}, 0, {2, 1}},
        {"into another block", "slide", {0, 1}, {4.5f, 1}, 1, {2, 1}},
        {"into the frame", "slide", {0, 0}, {0, -1.5f}, 1, {0, 0}},
        {"into a door of another colour", "door_wrong_colour", {1, 0}, {1, 5}, 1, {1, 3}},
        {"across a left-right block's locked axis", "slide", {0, 2}, {0, 3.5f}, 1, {0, 2}},
        {"along an up-down block's locked axis", "slide", {5, 0}, {3.5f, 0}, 1, {5, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Load(r.fixture);
        Ref<ShapeEntity> b = BlockAt(r.from);
        ASSERT_TRUE(b);
        world->Down(At(r.from));
        world->Drag(r.to, 0.3);
        // a sustained push, the finger trembling at the end of it
        for (int k = 0; k < 30; ++k) world->MoveTo(r.to + Vec2{0, k % 2 ? 0.02f : -0.02f} * (r.bumps ? 1.0f : 0.0f));
        world->Frames(20);
        EXPECT_EQ(b->bumpCount, r.bumps);
        EXPECT_EQ(DrawnPivot(*b), (Vec2{0.5f, 0.5f})) << "the picture is back in place";
        world->Up();
        world->Frames(2);
        EXPECT_EQ(CellOf(*b), r.rest);
    }
}

TEST_F(Look, BumpNudgesThePictureNotTheBodyAndComesBack) {
    Load("slide");
    Ref<ShapeEntity> b = BlockAt({0, 0});
    world->Down({0, 0});
    world->MoveTo({0, -1});
    world->Frames(2);
    ASSERT_EQ(b->bumpCount, 1);
    const Vec3 body = b->transform().position();
    float highest = 0;
    for (int k = 0; k < 10; ++k) {
        world->Frames(1);
        highest = std::max(highest, DrawnPivot(*b).y);
        EXPECT_NEAR(b->transform().position().y, body.y, 1e-4f) << "the body stays against the frame";
    }
    EXPECT_GT(highest, 0.5f + ShapeEntity::kBumpReach / 2) << "pushed down, the picture dipped (its pivot rose)";
    EXPECT_LE(highest, 0.5f + ShapeEntity::kBumpReach + 1e-4f);
    EXPECT_EQ(DrawnPivot(*b), (Vec2{0.5f, 0.5f}));
    // Back off and push again: a new contact, a new bump.
    world->Drag({0, 0}, 0.1);
    world->Drag({0, -1}, 0.1);
    world->Frames(10);
    EXPECT_EQ(b->bumpCount, 2);
    world->Up();
}

// Every shown marker stands on a cell corner or joint of its block, at least half a cell from
// every cell's centre on one axis, where the cells' colour symbols are; two never share a spot.
TEST_F(Look, MarkersStandOnTheBlocksFaceApartFromOneAnother) {
    for (const char* name : {"key_ice", "lock_alone", "bomb", "ropes", "ice2"}) {
        SCOPED_TRACE(name);
        Load(name);
        for (auto& o : board().cShapeObject) {
            auto* s = o ? o->GetComponent<ShapeEntity>() : nullptr;
            if (!s || s->IsCoverShape()) continue;
            const Vec3 anchor = s->transform().position();
            std::vector<Vec2> taken;
            for (Object* m : {s->uLockRoot.get(), s->uKey.get(), s->uScissors.get(), s->uBoom.get(),
                              s->uFreezeCount.get(), s->uStarsign.get()}) {
                if (!m || !m->activeInHierarchy()) continue;
                const Vec2 at = m->transform().position().xy() - anchor.xy();
                // a marker about 0.42 across: each corner of it lies on one of the block's cells
                for (float dx : {-0.21f, 0.21f})
                    for (float dy : {-0.21f, 0.21f}) {
                        bool onFace = false;
                        for (Vec2Int c : s->vector2s)
                            onFace = onFace || (std::fabs(at.x + dx - c.x) <= 0.5f && std::fabs(at.y + dy - c.y) <= 0.5f);
                        EXPECT_TRUE(onFace) << m->name() << " at " << at.x << ", " << at.y;
                    }
                for (Vec2 t : taken) EXPECT_GE(std::max(std::fabs(t.x - at.x), std::fabs(t.y - at.y)), 0.42f - 1e-4f) << m->name();
                taken.push_back(at);
            }
            // ropes run between the symbols' rows or by the block's edges
            for (auto& rope : s->uRope) {
                if (!rope || !rope->activeInHierarchy()) continue;
                const float y = rope->transform().position().y - anchor.y;
                for (Vec2Int c : s->vector2s) EXPECT_GE(std::fabs(y - c.y), 0.31f) << rope->name();
            }
        }
    }
}
