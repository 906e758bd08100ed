// Dragging a block with MovePosition: the cases where a solver-driven drag stalls or tunnels.
#include <random>

#include "tests/engine/physics/PhysicsFixture.h"

namespace tw_test {
namespace {

// The tolerance for a body at rest against a shape, which may stop slightly short of touching.
constexpr float kContact = PhysicsWorld::kContact;

TEST_F(PhysicsTest, SlidesAlongAWallOfManyPiecesWhilePushingIntoIt) {
    struct Case {
        const char* name;
        float piece;
        bool vertical;  // wall along y, pushed to the right while sliding up; else a floor
    };
    for (Case c : {Case{"0.9 wall", 0.9f, true}, Case{"0.96 wall", 0.96f, true}, Case{"0.98 wall", 0.98f, true},
                   Case{"0.9 floor", 0.9f, false}}) {
        SCOPED_TRACE(c.name);
        // The pieces stand one unit apart, so sizes of 0.9 to 0.98 leave gaps of 0.1 to 0.02, and
        // every piece offers a corner to catch on.
        for (int i = 0; i < 12; ++i)
            Block("piece", c.vertical ? Vec2(5, float(i)) : Vec2(float(i), -1), std::nullopt, {c.piece, c.piece});
        // For 0.9 pieces this is 0.45 + 0.45 = 0.9, for 0.98 pieces 0.49 + 0.45 = 0.94.
        const float rest = 0.5f * c.piece + 0.5f * kCell;  // centre distance when touching
        Object* mover = Block("mover", c.vertical ? Vec2(3, 0) : Vec2(11, 1), RigidbodyType2D::Dynamic);
        for (int i = 1; i <= 70; ++i) {
            const float along = 0.15f * i;
            // The target lies 1.5 beyond the centre line of the pieces, so each drag presses into
            // them while asking for 0.15 more along them.
            Drag(mover, c.vertical ? Vec2(6.5f, along) : Vec2(11 - along, -2.5f));
            const Vec2 p = Body(mover)->position();
            // Progress is checked after each drag, since a later one could catch up and hide a
            // stall.
            ASSERT_NEAR(c.vertical ? p.y : 11 - p.x, along, 0.01f) << "stalled at drag " << i;
            ASSERT_GE(Clearance(mover), 0) << "overlap at drag " << i;
        }
        const Vec2 p = Body(mover)->position();
        EXPECT_NEAR(c.vertical ? 5 - p.x : p.y + 1, rest, kContact);
        // Empties the world for the next case; mover must not be used after this.
        scene.Clear();
    }
}

TEST_F(PhysicsTest, ADragStartingInsideAWallIsNotStuck) {
    for (int i = 0; i < 6; ++i) Wall({5, float(i)});
    Object* mover = Block("mover", {4.15f, 0}, RigidbodyType2D::Dynamic);  // 0.05 into the wall
    // Confirms the starting overlap, without which the rest would prove nothing.
    ASSERT_LT(Clearance(mover), -0.04f);
    // The target keeps x at 4.15, so the drag itself never asks the block to leave the wall.
    for (int i = 1; i <= 20; ++i) Drag(mover, {4.15f, 0.15f * i});
    const Vec2 p = Body(mover)->position();
    EXPECT_NEAR(p.y, 3, 0.05f) << "slid along the wall";
    EXPECT_GE(Clearance(mover), 0) << "the next piece's rounded corner led it out";
    EXPECT_LE(p.x, 5 - kCell);
}

TEST_F(PhysicsTest, PushedIntoACornerThenPulledOutAlongEitherFace) {
    for (int i = 0; i <= 5; ++i) Wall({5, float(i)});
    for (int i = 0; i <= 4; ++i) Wall({float(i), 5});
    Object* mover = Block("mover", {2, 2}, RigidbodyType2D::Dynamic);
    auto intoCorner = [&] {
        // The targets run on to (8, 8), far behind both faces, so the block ends pressed into the
        // corner from wherever it started.
        for (int i = 1; i <= 20; ++i) Drag(mover, {2 + 0.3f * i, 2 + 0.3f * i});
        const Vec2 p = Body(mover)->position();
        EXPECT_NEAR(p.x, 5 - kCell, kContact);
        EXPECT_NEAR(p.y, 5 - kCell, kContact);
    };
    intoCorner();
    // Down along the right face, still pushing right.
    for (int i = 1; i <= 10; ++i) {
        const float y = Body(mover)->position().y;
        // The first target is y = 3.9, 0.2 below the corner's rest at 4.1, and x = 7 keeps the
        // block pressed on the face. Friction or a caught edge would show as a shorter step.
        Drag(mover, {7, 4.1f - 0.2f * i});
        ASSERT_NEAR(Body(mover)->position().y, y - 0.2f, 0.01f) << "stuck at pull " << i;
        ASSERT_GE(Clearance(mover), 0);
    }
    // The pulls left the block near y = 2.1, so it is pressed into the corner again before the
    // other face is tried.
    intoCorner();
    // Left along the top face, still pushing up.
    for (int i = 1; i <= 10; ++i) {
        const float x = Body(mover)->position().x;
        Drag(mover, {4.1f - 0.2f * i, 7});
        ASSERT_NEAR(Body(mover)->position().x, x - 0.2f, 0.01f) << "stuck at pull " << i;
        ASSERT_GE(Clearance(mover), 0);
    }
}

TEST_F(PhysicsTest, SixteenCellSwipeInOneFrameDoesNotTunnel) {
    // Straight at a single wall cell.
    Object* mover = Block("mover", {0, 0}, RigidbodyType2D::Dynamic);
    Wall({10, 0});
    Drag(mover, {16, 0});
    // A block that jumped the wall would overlap nothing at x = 16, so the position has to be
    // checked as well as the clearance.
    EXPECT_NEAR(Body(mover)->position().x, 10 - kCell, kContact);
    EXPECT_FLOAT_EQ(Body(mover)->position().y, 0);
    EXPECT_GE(Clearance(mover), 0);
    scene.Clear();

    // Diagonally under a ceiling of separate pieces: stops below it and slides on to the end.
    mover = Block("mover", {0, 0}, RigidbodyType2D::Dynamic);
    for (int i = -1; i <= 17; ++i) Wall({float(i), 8});
    // The block meets the ceiling at y = 7.1 with more than half of its way in x to go, and the
    // rest must be slid within this same move.
    Drag(mover, {16, 16});
    EXPECT_NEAR(Body(mover)->position().x, 16, 1e-3f);
    EXPECT_NEAR(Body(mover)->position().y, 8 - kCell, kContact);
    EXPECT_GE(Clearance(mover), 0);
}

TEST_F(PhysicsTest, GuidedIntoAOneCellGapSlightlyOffItsAxis) {
    struct Case {
        float offset;  // of the finger's line from the gap's centre, in cells
        bool passes;
    };
    // The neighbours' edges at 2.45 and 3.55 leave 1.1 for a 0.9 block, or 0.1 on each side. An
    // offset of 0.2 therefore overlaps an edge by 0.1 and has to be led in, while 0.4 overlaps by
    // 0.3 and is refused.
    for (Case c : {Case{0, true}, Case{0.1f, true}, Case{0.2f, true}, Case{-0.2f, true}, Case{0.4f, false}}) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset);
        for (int y = 0; y <= 7; ++y)
            if (y != 3) Wall({5, float(y)});
        Object* mover = Block("mover", {2, 3 + c.offset}, RigidbodyType2D::Dynamic);
        for (int i = 1; i <= 60; ++i) {
            Drag(mover, {2 + 0.15f * i, 3 + c.offset});
            ASSERT_GE(Clearance(mover), 0);
        }
        const Vec2 p = Body(mover)->position();
        if (c.passes) {
            EXPECT_NEAR(p.x, 11, 1e-3f);
            // Once through, the block returns to the finger's line and does not stay on the gap's
            // centre.
            EXPECT_NEAR(p.y, 3 + c.offset, 1e-3f);
        } else {
            EXPECT_NEAR(p.x, 5 - kCell, kContact);
        }
        scene.Clear();
    }
}

// Random drags, short and long, of a two-cell block among kinematic blocks on a walled board:
// it never ends a step overlapping anything, never leaves the board, and its velocity stays 0.
TEST_F(PhysicsTest, DraggedBlockNeverOverlaps) {
    const int w = 9, h = 12;
    // The rows run from -1 to w and so close the corners; the side columns need only the heights
    // between them.
    for (int x = -1; x <= w; ++x) {
        Wall({float(x), -1});
        Wall({float(x), float(h)});
    }
    for (int y = 0; y < h; ++y) {
        Wall({-1, float(y)});
        Wall({float(w), float(y)});
    }
    for (Vec2 cell : {Vec2(2, 2), Vec2(3, 2), Vec2(6, 5), Vec2(6, 6), Vec2(1, 8), Vec2(4, 10), Vec2(7, 1)})
        Block("kinematic", cell, RigidbodyType2D::Kinematic);
    Object* mover = scene.CreateObject("mover");
    // Set before the cells are added, because Block places them by world position and they keep
    // their offset from this parent.
    mover->transform().setPosition({4, 4, 0});
    mover->AddComponent<Rigidbody2D>()->setConstraints(RigidbodyConstraints2D::FreezeRotation);
    Block("cell", {4, 4}, std::nullopt, {kCell, kCell}, &mover->transform());
    Block("cell", {5, 4}, std::nullopt, {kCell, kCell}, &mover->transform());

    // A fixed seed repeats the same drags, so the index in a failure message can be reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> small(-0.6f, 0.6f), anywhere(-3, 14);
    for (int i = 0; i < 400; ++i) {
        const Vec2 p = Body(mover)->position();
        // Every tenth drag jumps to any point from -3 to 14, even off the board; the others move
        // at most 0.6 on each axis.
        const Vec2 target = i % 10 == 9 ? Vec2(anywhere(rng), anywhere(rng)) : p + Vec2(small(rng), small(rng));
        Drag(mover, target);
        const Vec2 q = Body(mover)->position();
        ASSERT_GE(Clearance(mover), 0) << "drag " << i << " from " << p.x << "," << p.y << " to " << q.x << "," << q.y;
        // The origin is the left cell, so x may reach 7 plus the 0.1 of play beside a wall, and y
        // 11 plus the same.
        ASSERT_TRUE(q.x > -0.1f && q.x < w - 1.9f && q.y > -0.1f && q.y < h - 0.9f) << q.x << "," << q.y;
        ASSERT_EQ(Body(mover)->velocity(), Vec2(0, 0));
    }
}

}  // namespace
}  // namespace tw_test
