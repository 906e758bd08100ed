// Door mechanisms driven by blocks leaving: walking locks and mechanical doors with ice.
#include <vector>

#include "tests/tools/PlayWorld.h"

using engine::Object;
using engine::Ref;
using engine::Vec2Int;

namespace {

class Mechanisms : public PlayWorld {
protected:
    std::vector<Object*> LockDoors() {
        std::vector<Object*> out;
        for (auto& d : board().cLockObject) out.push_back(d.get());
        return out;
    }
    Object* DoorObject(int side, size_t index) { return &Door(side, index)->gameObject(); }
};

TEST_F(Mechanisms, RightLockWalksAlongTheTopThenDownTheRightSide) {
    // Top doors at x = 1, 3, 5 (the lock starts on x = 1), right doors at y = 1 and 3.
    Load("lock_walk");
    ASSERT_EQ(LockDoors(), (std::vector<Object*>{DoorObject(1, 0)}));

    // While the first block slides out the lock is on both doors: arriving at x = 3, not yet
    // gone from x = 1.
    DragCell({0, 1}, {0, 0});
    world->Frames(3);
    EXPECT_TRUE(Locked(1, 0));
    EXPECT_TRUE(Locked(1, 1));
    EXPECT_TRUE(Door(1, 1)->bLockState);
    world->Seconds(1.2);
    EXPECT_FALSE(Locked(1, 0));
    EXPECT_TRUE(Locked(1, 1));
    EXPECT_FALSE(Door(1, 1)->bLockState);

    struct Step {
        Vec2Int from;
        int side;
        size_t index;
    };
    for (Step s : {Step{{0, 2}, 1, 2}, Step{{0, 3}, 4, 1}}) {
        Exit(s.from, {0, 0});
        EXPECT_EQ(LockDoors(), (std::vector<Object*>{DoorObject(s.side, s.index)})) << world->Dump();
        for (int side : {1, 4})
            for (size_t i = 0; i < board().cDoorObject[side].size(); ++i)
                EXPECT_EQ(Locked(side, i), side == s.side && i == s.index) << "side " << side << " door " << i;
    }
}

TEST_F(Mechanisms, LockAloneOnTheBoardIsDroppedAtItsFirstWalk) {
    // The only other door is mechanical, which a lock skips.
    Load("lock_alone");
    ASSERT_EQ(LockDoors().size(), 1u);
    DragCell({0, 1}, {0, 0});
    world->Frames(3);
    EXPECT_TRUE(LockDoors().empty());
    EXPECT_TRUE(Locked(1, 0)) << "cleared only when the locks are drawn at the slide's end";
    world->Seconds(1.2);
    EXPECT_FALSE(Locked(1, 0));
    EXPECT_EQ(BlockAt({0, 1}), nullptr);
}

TEST_F(Mechanisms, TwoLocksThatMeetWalkTogether) {
    // A right lock at the end of the top side and a left lock at the end of the bottom side
    // both turn onto the right side, which has one door; from there they go on as one.
    Load("locks_meet");
    ASSERT_EQ(LockDoors(), (std::vector<Object*>{DoorObject(1, 1), DoorObject(2, 1)}));
    Exit({0, 1}, {0, 0});
    EXPECT_EQ(LockDoors(), (std::vector<Object*>{DoorObject(4, 0), DoorObject(4, 0)}));
    EXPECT_TRUE(Locked(4, 0));
    EXPECT_FALSE(Locked(1, 1));
    EXPECT_FALSE(Locked(2, 1));
    Exit({0, 2}, {0, 0});
    EXPECT_EQ(LockDoors(), (std::vector<Object*>{DoorObject(1, 1), DoorObject(1, 1)}));
    EXPECT_TRUE(Locked(1, 1));
    EXPECT_FALSE(Locked(4, 0));
}

TEST_F(Mechanisms, FirstLockToWalkTurnsTheOtherLockOnItsSide) {
    // A right lock at x = 1 and a left lock at x = 5 on top: the right lock walks first and makes
    // every other top door a right lock, so the second one also walks right, onto the right side.
    Load("locks_opposed");
    ASSERT_EQ(LockDoors(), (std::vector<Object*>{DoorObject(1, 0), DoorObject(1, 2)}));
    ASSERT_FALSE(Door(1, 2)->bLockRight);
    Exit({0, 1}, {0, 0});
    EXPECT_EQ(LockDoors(), (std::vector<Object*>{DoorObject(1, 1), DoorObject(4, 0)}));
    EXPECT_TRUE(Door(1, 2)->bLockRight);
    EXPECT_FALSE(Locked(1, 0));
    EXPECT_FALSE(Locked(1, 2));
    EXPECT_TRUE(Locked(1, 1));
    EXPECT_TRUE(Locked(4, 0));
}

TEST_F(Mechanisms, MechanicalDoorRefusesWhileAnyBlockSlidesOutThenSwitches) {
    Load("mech_busy");
    WallEntity* mech = Door(1, 0);
    ASSERT_TRUE(mech && mech->bOpenDoor);
    Ref<ShapeEntity> blue = BlockAt({1, 1});
    ASSERT_TRUE(blue);

    DragCell({3, 1}, {3, 0});  // a green block leaves by the bottom door
    world->Down({1, 1});
    world->Drag({1, 3}, 0.15);
    world->Frames(2);
    ASSERT_TRUE(mech->bOpenState) << "the green block is still sliding";
    EXPECT_EQ(CellOf(*blue), (Vec2Int{1, 3})) << "at the door";
    EXPECT_FALSE(blue->bOverTouch);
    world->Up();
    world->Seconds(1);
    EXPECT_FALSE(mech->bOpenDoor) << "the slide's end shut it";
    ASSERT_TRUE(OnBoard(blue.get()));
    EXPECT_EQ(CellOf(*blue), (Vec2Int{1, 3}));

    Exit({3, 2}, {3, 0});
    EXPECT_TRUE(mech->bOpenDoor);
    // Picked up and let go where it rests, it now leaves.
    world->Down({1, 3});
    world->Up();
    EXPECT_FALSE(OnBoard(blue.get()));
    EXPECT_EQ(map().gameRunState, GameRunState::Win);
}

TEST_F(Mechanisms, FrozenMechanicalDoorKeepsItsSwitchingState) {
    // Two open mechanical doors on top; the first has ice 2. Blocks leave by the bottom door.
    Load("mech_freeze");
    WallEntity* frozen = Door(1, 0);
    WallEntity* plain = Door(1, 1);
    ASSERT_TRUE(frozen && plain);
    ASSERT_TRUE(frozen->bOpenDoor && plain->bOpenDoor);

    DragCell({3, 1}, {3, 0});
    world->Frames(3);
    EXPECT_TRUE(frozen->bOpenState);
    EXPECT_TRUE(plain->bOpenState) << "in use while a block slides out";
    world->Seconds(1.2);
    EXPECT_EQ(frozen->bFreeze, 1);
    EXPECT_TRUE(frozen->bOpenDoor);
    EXPECT_TRUE(frozen->bOpenState) << "a frozen door keeps its pending switch";
    EXPECT_FALSE(plain->bOpenDoor);
    EXPECT_FALSE(plain->bOpenState);

    Exit({3, 2}, {3, 0});
    EXPECT_EQ(frozen->bFreeze, 0);
    EXPECT_FALSE(frozen->bOpenDoor) << "thawed at the exit's start, it switches at its end";
    EXPECT_FALSE(frozen->bOpenState);
    EXPECT_TRUE(plain->bOpenDoor);
}

}  // namespace
