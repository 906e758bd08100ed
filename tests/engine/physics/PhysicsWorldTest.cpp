// Bodies, colliders and their bookkeeping against the scene graph.
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <optional>

#include "tests/engine/physics/PhysicsFixture.h"

namespace tw_test {
namespace {

// The most a stopped body may fall short of the shape it met.
constexpr float kContact = PhysicsWorld::kContact;

TEST_F(PhysicsTest, PullStopsFlushAgainstStaticWallAndKinematicBox) {
    // Each obstacle kind is met both by one long move and by many short ones, since a long move
    // could jump the obstacle and short ones could creep into it.
    struct Case {
        const char* name;
        bool kinematicObstacle;
        bool oneStep;  // the whole five cells in a single MovePosition
    };
    for (Case c : {Case{"static, one step", false, true}, Case{"kinematic, one step", true, true},
                   Case{"static, dragged", false, false}, Case{"kinematic, dragged", true, false}}) {
        SCOPED_TRACE(c.name);
        Object* mover = Block("mover", {0, 0}, RigidbodyType2D::Dynamic);
        Object* obstacle = c.kinematicObstacle ? Block("obstacle", {3, 0}, RigidbodyType2D::Kinematic) : Wall({3, 0});
        if (c.oneStep) {
            Drag(mover, {5, 0});
        } else {
            // 25 drags of 0.2 end at the same target, x = 5, as the single move.
            for (int i = 1; i <= 25; ++i) Drag(mover, {0.2f * i, 0});
        }
        const Vec2 p = Body(mover)->position();
        // Contact is at 3 - 0.9 = 2.1. The block may stop up to kContact before that, but not a
        // fraction beyond it.
        EXPECT_LE(p.x, 3 - kCell);
        EXPECT_GE(p.x, 3 - kCell - kContact);
        EXPECT_FLOAT_EQ(p.y, 0);
        // The object has to show the body's resting place, not the target that was asked for.
        EXPECT_FLOAT_EQ(mover->transform().position().x, p.x);
        // Being pushed against must not shift the obstacle, kinematic or not.
        EXPECT_EQ(obstacle->transform().position(), Vec3(3, 0, 0));
        if (c.kinematicObstacle) {
            EXPECT_EQ(Body(obstacle)->position(), Vec2(3, 0));
        }
        scene.Clear();
    }
}

TEST_F(PhysicsTest, FreezePositionXMovesOnlyVertically) {
    Object* mover = Block("mover", {0, 0}, RigidbodyType2D::Dynamic);
    Rigidbody2D* rb = Body(mover);
    // FreezeRotation is given again along with the new flag, so the mask holds both.
    rb->setConstraints(RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
    Drag(mover, {3, 2});
    // The frozen axis drops its part of the move, and the other is still followed all the way.
    EXPECT_EQ(rb->position(), Vec2(0, 2));

    rb->setVelocity({4, 4});
    // 0.5 s at speed 4 adds about 2 to y = 2; the bound of 3.5 leaves room for how fixed steps
    // fall into frames.
    Frames(30);
    EXPECT_FLOAT_EQ(rb->position().x, 0);
    EXPECT_GT(rb->position().y, 3.5f);
    // The frozen axis loses its velocity too, not just the motion.
    EXPECT_FLOAT_EQ(rb->velocity().x, 0);
    EXPECT_FLOAT_EQ(mover->transform().position().x, 0);
}

TEST_F(PhysicsTest, TriggerLetsBodiesPassUntilTurnedOff) {
    Object* mover = Block("mover", {0, 0}, RigidbodyType2D::Dynamic);
    Object* wall = Wall({2, 0});
    Collider(wall)->setIsTrigger(true);
    Drag(mover, {4, 0});
    // Passing a trigger must not slow or shift the block, hence the exact comparison.
    EXPECT_EQ(Body(mover)->position(), Vec2(4, 0));
    EXPECT_EQ(OverlapPoint({2, 0}), Collider(wall)) << "triggers are found by OverlapPoint";

    // The block stands at x = 4, clear of the wall, so turning it solid creates no overlap to
    // resolve.
    Collider(wall)->setIsTrigger(false);
    Drag(mover, {0, 0});
    // Coming back from the right, the block rests on the far face at 2 + 0.9 = 2.9 or slightly
    // outside it.
    EXPECT_GE(Body(mover)->position().x, 2 + kCell);
    EXPECT_LE(Body(mover)->position().x, 2 + kCell + kContact);
}

TEST_F(PhysicsTest, SwitchingBodyTypeAtRunTime) {
    Object* mover = Block("mover", {0, 0}, RigidbodyType2D::Kinematic);
    Wall({2, 0});
    Drag(mover, {4, 0});
    EXPECT_EQ(Body(mover)->position(), Vec2(4, 0)) << "a kinematic body passes static shapes";

    // The block has passed the wall by now, so as a dynamic body it is stopped on the way back, at
    // 2.9.
    Body(mover)->setBodyType(RigidbodyType2D::Dynamic);
    Drag(mover, {0, 0});
    EXPECT_NEAR(Body(mover)->position().x, 2 + kCell, kContact);

    Body(mover)->setBodyType(RigidbodyType2D::Kinematic);
    // The motion runs along the wall's side, and 0.5 s at speed 3 gives 1.5. The tolerance covers
    // a fixed step more or less, which is 0.06.
    Body(mover)->setVelocity({0, 3});
    Frames(30);  // 0.5 s
    EXPECT_NEAR(mover->transform().position().y, 1.5f, 0.1f) << "a kinematic body's velocity moves its object";
    // A kinematic body keeps the velocity it was given.
    EXPECT_EQ(Body(mover)->velocity(), Vec2(0, 3));
}

// A move asked for just before the object (or the body component) goes off must not be carried
// out on the disabled body: shown again, the block would stand past the wall with no collision.
TEST_F(PhysicsTest, GoingOffCancelsAPendingMove) {
    // Both ways of going off are tried, as one acts on the whole object and the other on the body
    // component alone.
    for (bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object deactivated" : "body disabled");
        Object* mover = Block("mover", {0, 0}, RigidbodyType2D::Dynamic);
        Wall({2, 0});
        // Lets the body settle in the world first, so that the move is the one thing pending when
        // it goes off.
        Frames(1);
        Body(mover)->MovePosition({4, 0});
        if (wholeObject) mover->SetActive(false);
        else Body(mover)->setEnabled(false);
        // Time passes both while the body is off and after it returns: the first would reveal a
        // move carried out on a disabled body, the second one kept for later.
        Frames(2);
        if (wholeObject) mover->SetActive(true);
        else Body(mover)->setEnabled(true);
        Frames(2);
        EXPECT_EQ(Body(mover)->position(), Vec2(0, 0));
        EXPECT_EQ(mover->transform().position(), Vec3(0, 0, 0));

        // A move asked for while off is dropped too; the next one after coming back works.
        mover->SetActive(false);
        Body(mover)->MovePosition({4, 0});
        Frames(2);
        mover->SetActive(true);
        Frames(2);
        EXPECT_EQ(mover->transform().position(), Vec3(0, 0, 0));
        // Contact with the wall would be at 1.1, so 1 is free and must be reached exactly.
        Drag(mover, {1, 0});
        EXPECT_EQ(mover->transform().position(), Vec3(1, 0, 0));
        scene.Clear();
    }
}

TEST_F(PhysicsTest, RemovingAChildsBodyHandsItsCollidersToTheParentsBody) {
    Object* parent = Block("parent", {0, 0}, RigidbodyType2D::Kinematic);
    Object* child = Block("child", {2, 0}, RigidbodyType2D::Dynamic, {kCell, kCell}, &parent->transform());
    Frames(1);
    // With a body on its own object, the collider belongs to that one and not to the parent's.
    ASSERT_EQ(Collider(child)->attachedRigidbody(), Body(child));

    // Destroys just the component; the child and its collider live on, and the frames below carry
    // the destroy out.
    scene.Destroy(Body(child));
    Frames(2);
    ASSERT_EQ(Collider(child)->attachedRigidbody(), Body(parent));
    // Stops the test here on null, because the next line follows the pointer.
    ASSERT_NE(Collider(child)->fixture(), nullptr);
    // A Box2D fixture cannot change bodies, so handing the collider over means a new fixture on
    // the parent's body.
    EXPECT_EQ(Collider(child)->fixture()->GetBody(), Body(parent)->body());

    // Shows that the handover works in motion as well: the child's collider must travel with the
    // parent and leave nothing at its old place.
    Drag(parent, {0, 3});
    EXPECT_EQ(child->transform().position(), Vec3(2, 3, 0));
    EXPECT_EQ(OverlapPoint({2, 3}), Collider(child));
    EXPECT_EQ(OverlapPoint({2, 0}), nullptr);

    // A body added later takes the collider back from the parent.
    auto* again = child->AddComponent<Rigidbody2D>();
    Frames(1);
    EXPECT_EQ(Collider(child)->attachedRigidbody(), again);
    EXPECT_EQ(Collider(child)->fixture()->GetBody(), again->body());
}

TEST_F(PhysicsTest, ReparentingReattachesColliders) {
    Object* a = Block("a", {0, 0}, RigidbodyType2D::Kinematic);
    Object* b = Block("b", {5, 0}, RigidbodyType2D::Kinematic);
    Object* cell = Block("cell", {1, 0}, std::nullopt, {kCell, kCell}, &a->transform());
    Frames(1);
    EXPECT_EQ(Collider(cell)->fixture()->GetBody(), Body(a)->body());

    // The cell keeps its world position (1, 0), which puts it 4 to the left of its new body.
    cell->transform().SetParent(&b->transform());
    Frames(1);
    EXPECT_EQ(Collider(cell)->fixture()->GetBody(), Body(b)->body());
    Drag(b, {5, 2});
    // Moving b up by 2 carries the cell from (1, 0) to (1, 2), which proves that the offset to the
    // new body is right.
    EXPECT_EQ(OverlapPoint({1, 2}), Collider(cell));

    cell->transform().SetParent(nullptr);
    Frames(1);
    // With no Rigidbody2D above it the collider reports none, yet Box2D needs a body for each
    // fixture, so a static one carries it.
    EXPECT_EQ(Collider(cell)->attachedRigidbody(), nullptr);
    EXPECT_EQ(Collider(cell)->fixture()->GetBody()->GetType(), b2_staticBody);
}

TEST_F(PhysicsTest, TransformsAndBodiesStayInSync) {
    // Moving a parent by code moves the body below it, and a static collider's fixture.
    Object* holder = scene.CreateObject("holder");
    Object* block = Block("block", {1, 0}, RigidbodyType2D::Kinematic, {kCell, kCell}, &holder->transform());
    Object* wall = Wall({-3, 0});
    // Only the holder is written; the block's body has to learn of it through the hierarchy and go
    // from (1, 0) to (1, 5).
    holder->transform().setPosition({0, 5, 0});
    wall->transform().setPosition({-3, 2, 0});
    Frames(2);
    EXPECT_EQ(Body(block)->position(), Vec2(1, 5));
    EXPECT_EQ(OverlapPoint({-3, 2}), Collider(wall));
    // The old place must be empty, or the wall would have left a fixture behind.
    EXPECT_EQ(OverlapPoint({-3, 0}), nullptr);

    // A dynamic body's motion reaches its object's local position through a scaled parent.
    Object* board = scene.CreateObject("board");
    board->transform().setPosition({10, 0, 4});
    board->transform().setLocalScale({2, 2, 1});
    // Block sets the world position, so the ball starts at the board's centre with world z 0
    // although the board is at z 4.
    Object* ball = Block("ball", {10, 0}, RigidbodyType2D::Dynamic, {0.45f, 0.45f}, &board->transform());
    Body(ball)->setVelocity({1, 0});
    Frames(30);
    const float x = Body(ball)->position().x;
    // 0.5 s at speed 1 from x = 10; the tolerance allows for one fixed step of 0.02.
    EXPECT_NEAR(x, 10.5f, 0.03f);
    EXPECT_NEAR(ball->transform().position().x, x, 1e-5f);
    // The parent's scale of 2 halves the distance: 0.5 in the world is 0.25 locally.
    EXPECT_NEAR(ball->transform().localPosition().x, (x - 10) / 2, 1e-5f);
    // The body knows x and y alone, so writing its position back must leave z untouched.
    EXPECT_FLOAT_EQ(ball->transform().position().z, 0) << "z is the object's own";
    // The collider follows the scale: 0.45 local is 0.9 in the world.
    EXPECT_EQ(OverlapPoint({x + 0.4f, 0}), Collider(ball));
}

// The sync only looks again at what changed: each kind of change, made after the world has
// settled, must still reach the fixture on the next query.
TEST_F(PhysicsTest, EveryKindOfChangeReachesTheFixture) {
    using Change = void (*)(Object* holder, Object* cell);
    struct Case {
        const char* name;
        Change change;
        std::optional<Vec2> hit;  // where the cell's collider is afterwards (none: it is off)
        Vec2 miss;                // where it no longer is
        bool sensor;
    };
    const Case cases[] = {
        {"size", [](Object*, Object* cell) { Collider(cell)->setSize({3, kCell}); }, Vec2(3.4f, 0), {4.2f, 0}, false},
        {"offset", [](Object*, Object* cell) { Collider(cell)->setOffset({0, 1}); }, Vec2(2, 1), {2, 0}, false},
        {"cell moved below its body", [](Object*, Object* cell) { cell->transform().setLocalPosition({1, 2, 0}); },
         Vec2(2, 2), {2, 0}, false},
        {"holder above the body turned", [](Object* holder, Object*) { holder->transform().setLocalRotation(90); },
         Vec2(0, 2), {2, 0}, false},
        {"holder above the body scaled", [](Object* holder, Object*) { holder->transform().setLocalScale({2, 1, 1}); },
         Vec2(4.8f, 0), {2.6f, 0}, false},
        {"holder deactivated", [](Object* holder, Object*) { holder->SetActive(false); }, std::nullopt, {2, 0}, false},
        {"trigger", [](Object*, Object* cell) { Collider(cell)->setIsTrigger(true); }, Vec2(2, 0), {3, 0}, true},
        {"collider disabled", [](Object*, Object* cell) { Collider(cell)->setEnabled(false); }, std::nullopt, {2, 0}, false},
        {"collider added, nothing moved",
         [](Object*, Object* cell) {
             Collider(cell)->setEnabled(false);
             cell->AddComponent<BoxCollider2D>()->setOffset({0, -1});
         },
         std::nullopt, {2, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* holder = scene.CreateObject("holder");
        Object* body = Block("body", {1, 0}, RigidbodyType2D::Kinematic, {0.2f, 0.2f}, &holder->transform());
        Object* cell = Block("cell", {2, 0}, std::nullopt, {kCell, kCell}, &body->transform());
        Frames(3);
        ASSERT_EQ(OverlapPoint({2, 0}), Collider(cell));
        c.change(holder, cell);
        for (int frames : {0, 2}) {  // at the next query, and still after the next steps
            Frames(frames);
            if (c.hit) {
                EXPECT_EQ(OverlapPoint(*c.hit), Collider(cell));
            }
            EXPECT_EQ(OverlapPoint(c.miss), nullptr);
            EXPECT_EQ(Collider(cell)->fixture() != nullptr, c.hit.has_value());
            if (cell->GetComponents<BoxCollider2D>().size() > 1) {
                EXPECT_EQ(OverlapPoint({2, -1}), cell->GetComponents<BoxCollider2D>().back());
            }
            if (c.hit) {
                EXPECT_EQ(Collider(cell)->fixture()->IsSensor(), c.sensor);
            }
        }
        scene.Clear();
    }
}

// Physics moving a body moves the chain of a body whose object lies below it: that one follows,
// its collider with it, though nothing was moved by code.
TEST_F(PhysicsTest, ABodyCarriedByAMovedBodyFollowsIt) {
    Object* outer = Block("outer", {0, 0}, RigidbodyType2D::Dynamic);
    Object* inner = Block("inner", {0, 3}, RigidbodyType2D::Kinematic, {kCell, kCell}, &outer->transform());
    Frames(2);
    Drag(outer, {4, 0});
    EXPECT_EQ(inner->transform().position().xy(), Vec2(4, 3));
    EXPECT_EQ(Body(inner)->position(), Vec2(4, 3));
    EXPECT_EQ(OverlapPoint({4, 3}), Collider(inner));
    EXPECT_EQ(OverlapPoint({0, 3}), nullptr);
}

// A body fast enough to cross a thin wall within one step is stopped by it; a slow one too.
TEST_F(PhysicsTest, AFastBodyDoesNotPassThroughAThinWall) {
    for (float speed : {3.0f, 90.0f}) {  // 0.06 and 1.8 units a step against a wall 0.1 thick
        SCOPED_TRACE(speed);
        Block("wall", {3, 0}, std::nullopt, {0.1f, 4});
        Object* ball = Block("ball", {0, 0}, RigidbodyType2D::Dynamic, {0.3f, 0.3f});
        Body(ball)->setVelocity({speed, 0});
        Frames(90);
        EXPECT_LT(Body(ball)->position().x, 3.0f);
        scene.Clear();
    }
}

// Transforms, colliders and sprites share one composition: under a turned, unevenly scaled parent
// (a skew), the collider's outline sits where TransformPoint puts the box, and
// InverseTransformPoint takes the points back.
TEST_F(PhysicsTest, ColliderOutlineFollowsTransformPoint) {
    Object* board = scene.CreateObject("board");
    board->transform().setPosition({3, 1, 0});
    board->transform().setLocalRotation(30);
    // The uneven scale acts on a cell that is itself turned by 45 degrees, so the square becomes a
    // slanted parallelogram that no single angle and size could describe.
    board->transform().setLocalScale({2, 1, 1});
    Object* cell = Block("cell", {0, 0}, std::nullopt, {1, 1}, &board->transform());
    cell->transform().setLocalPosition({1, 0.5f, 0});
    cell->transform().setLocalRotation(45);
    // Rounds the corners so little that a point at 0.9 of the way to a corner still lies inside.
    Collider(cell)->setCornerRadius(0.01f);
    // No frame is ticked in this test, so the transforms are pushed to the fixtures by hand.
    PhysicsWorld::Of(scene).SyncTransforms();
    const Transform& t = cell->transform();
    for (Vec2 corner : {Vec2(-0.5f, -0.5f), Vec2(0.5f, -0.5f), Vec2(0.5f, 0.5f), Vec2(-0.5f, 0.5f)}) {
        // The two points bracket the corner: for 0.5 they are 0.45, which must be inside, and
        // 0.55, which must be outside.
        for (float k : {0.9f, 1.1f}) {
            const Vec3 local(corner.x * k, corner.y * k, 0);
            const Vec3 world = t.TransformPoint(local);
            EXPECT_EQ(Collider(cell)->OverlapPoint(world.xy()), k < 1) << corner.x << ", " << corner.y << " x " << k;
            const Vec3 back = t.InverseTransformPoint(world);
            EXPECT_NEAR(back.x, local.x, 1e-5f);
            EXPECT_NEAR(back.y, local.y, 1e-5f);
        }
    }
    EXPECT_EQ(t.position(), t.TransformPoint({0, 0, 0}));
}

TEST_F(PhysicsTest, OverlapPointFindsTheColliderUnderAPoint) {
    Object* a = Wall({0, 0});
    Object* b = Block("b", {5, 5}, RigidbodyType2D::Kinematic);
    EXPECT_EQ(OverlapPoint({0.3f, -0.3f}), Collider(a));
    EXPECT_EQ(OverlapPoint({0.45f, 0}), Collider(a)) << "the outline counts";
    EXPECT_EQ(OverlapPoint({0.6f, 0}), nullptr) << "between cells";
    EXPECT_EQ(OverlapPoint({5.2f, 4.8f}), Collider(b));

    // No frame passes between these switches and the queries, so each change has to take effect at
    // once.
    a->SetActive(false);
    EXPECT_EQ(OverlapPoint({0, 0}), nullptr) << "inactive objects have no colliders";
    a->SetActive(true);
    EXPECT_EQ(OverlapPoint({0, 0}), Collider(a));
    Collider(a)->setEnabled(false);
    EXPECT_EQ(OverlapPoint({0, 0}), nullptr) << "nor disabled colliders";
    Collider(a)->setEnabled(true);

    // Several: lowest z (nearest the camera) first, then the one created last.
    Object* under = Block("under", {0, 0}, std::nullopt, {2, 2});
    Object* over = Block("over", {0, 0}, std::nullopt, {2, 2});
    Object* front = Block("front", {0, 0}, std::nullopt, {2, 2});
    front->transform().setPosition({0, 0, -1});
    // Writes the z it already had: ties are broken by creation, and touching a transform later
    // must not change the order.
    under->transform().setPosition({0, 0, 0});
    std::vector<BoxCollider2D*> all = OverlapPointAll({0, 0});
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], Collider(front));
    EXPECT_EQ(all[1], Collider(over));
    EXPECT_EQ(all[2], Collider(under));
    // The wall cell shares z 0 with two others but was created first, so it comes last.
    EXPECT_EQ(all[3], Collider(a));
    // The single query has to agree with the head of the full list.
    EXPECT_EQ(OverlapPoint({0, 0}), Collider(front));
}

// Whole subtrees and single components go in every order; under the sanitizers this is the
// check that no fixture is freed twice or used after its body went.
TEST_F(PhysicsTest, DestroyingInAnyOrderLeavesAFreshWorld) {
    Object* blockA = Block("a", {0, 0}, RigidbodyType2D::Dynamic);
    Block("a1", {1, 0}, std::nullopt, {kCell, kCell}, &blockA->transform());
    // Has a body of its own inside the first one's subtree, so a3 below it hangs on this body and
    // not on the outer one.
    Object* nested = Block("a2", {2, 0}, RigidbodyType2D::Kinematic, {kCell, kCell}, &blockA->transform());
    Block("a3", {2, 1}, std::nullopt, {kCell, kCell}, &nested->transform());

    Object* colliderFirst = scene.CreateObject("b");  // collider added before its body
    colliderFirst->AddComponent<BoxCollider2D>();
    // The collider is there first and has to move over to the body that arrives after it.
    colliderFirst->AddComponent<Rigidbody2D>();
    Object* inactive = Block("c", {5, 5}, RigidbodyType2D::Kinematic);
    // Puts an object without a live collider among those to be destroyed.
    inactive->SetActive(false);
    Frames(2);

    // Here the collider goes and its body stays, while the next line removes a body and leaves its
    // colliders behind.
    scene.Destroy(Collider(colliderFirst));
    scene.Destroy(Body(nested));
    Frames(2);
    // a3 lost its nearest body and must live on through the outer one, still at its place.
    EXPECT_EQ(OverlapPoint({2, 1}), Collider(&nested->transform().Find("a3")->gameObject()));
    // Takes the outer body together with the colliders it has just inherited.
    scene.Destroy(blockA);
    scene.Destroy(Body(colliderFirst));
    scene.Destroy(inactive);
    Frames(2);
    EXPECT_EQ(OverlapPoint({1, 0}), nullptr);

    // The world must still accept new bodies after all the removals, and these two are alive when
    // Clear is called.
    Block("d", {0, 0}, RigidbodyType2D::Dynamic);
    Wall({1, 0});
    Frames(2);
    scene.Clear();
    // No frame follows Clear, so the bodies must be gone on its return. The world is looked up
    // again here and not kept from before.
    EXPECT_EQ(PhysicsWorld::Of(scene).box2d().GetBodyCount(), 1) << "only the ground of a fresh world";
}

}  // namespace
}  // namespace tw_test
