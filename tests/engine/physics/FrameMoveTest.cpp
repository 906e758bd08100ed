#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace tw_test {

class FrameMoveTest : public PhysicsTest {};

// At 60 frames a second and 50 fixed steps, one frame in six has no step; a dragged body must
// still follow every frame, and still stop at what it meets.
TEST_F(FrameMoveTest, ADraggedBodyMovesEveryFrameEvenWithoutAStep) {
    Object* block = Block("block", {0, 0}, RigidbodyType2D::Dynamic);
    Wall({0, 3});
    float last = 0;
    for (int i = 1; i <= 12; ++i) {
        Body(block)->MovePosition({0, 0.05f * static_cast<float>(i)});
        Frames(1);
        const float y = block->transform().position().y;
        EXPECT_GT(y, last) << "frame " << i;
        last = y;
    }
    for (int i = 0; i < 12; ++i) {
        Body(block)->MovePosition({0, 4});
        Frames(1);
    }
    EXPECT_NEAR(block->transform().position().y, 2.1f, 0.01f) << "stopped flush below the wall";
    EXPECT_GE(Clearance(block), 0);
}

}  // namespace tw_test
