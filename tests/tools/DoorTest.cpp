// Which door a dragged block leaves through, if any: one small board per case, played for real.
#include "tests/tools/PlayWorld.h"

using engine::Ref;
using engine::Vec2Int;

namespace {

// One board and one drag: the block covering `from` is pulled to `to` and released. `side` is
// compared with the block's exitShape as an int, so its numbers must match ExitShapeDirection: the
// table uses 1 for the top and 3 for the left. `index` counts only when `side` is not 0.
struct DoorCase {
    const char* name;
    const char* fixture;
    Vec2Int from, to;
    int side;      // the side it leaves by; 0: it stays
    size_t index;  // which door of that side
};

// Googletest finds this by argument-dependent lookup, so it must stay in DoorCase's namespace;
// without it a failing case prints as raw bytes.
void PrintTo(const DoorCase& c, std::ostream* os) { *os << c.name; }

class DoorTable : public PlayWorld, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(DoorTable, LeavesThroughTheExpectedDoorOrStays) {
    const DoorCase& c = GetParam();
    Load(c.fixture);
    // Taken before the drag, while the block can still be looked up by its starting cell. The Ref
    // then follows the object itself and turns false once that is destroyed, which the last check
    // relies on.
    Ref<ShapeEntity> block = BlockAt(c.from);
    ASSERT_TRUE(block);
    world->Down(At(c.from));
    world->Drag(At(c.to), 0.4);
    world->Frames(2);
    world->Up();
    world->Frames(6);
    if (c.side == 0) {
        EXPECT_EQ(block->exitShape, ExitShapeDirection::None);
        EXPECT_FALSE(block->bOverTouch);
        EXPECT_TRUE(OnBoard(block.get()));
        EXPECT_EQ(CellOf(*block), c.to) << "it rests where it was dragged";
        return;
    }
    // Six frames after the release the object must still exist, since the checks below read its
    // fields.
    ASSERT_TRUE(block) << "the slide has not ended yet";
    EXPECT_EQ(static_cast<int>(block->exitShape), c.side);
    WallEntity* door = Door(c.side, c.index);
    ASSERT_NE(door, nullptr);
    // The side alone cannot tell two doors on one edge apart: in two_top_doors_take_the_later both
    // are on side 1, and only index 1 is right.
    EXPECT_EQ(block->uDoor.get(), &door->gameObject());
    // Leaving has two stages: the block is off the board at once, while its object lives on until
    // the slide ends.
    EXPECT_FALSE(OnBoard(block.get()));
    world->Seconds(1.2);
    EXPECT_FALSE(block);
}

// Several cases share a fixture and differ only in the drag. On door_fits, (1, 0) to (1, 3) leaves
// by door 0 of side 1, but stopping one cell short at (1, 2) stays. On door_left, ending at (0, 1)
// leaves by side 3, and ending at (1, 1) stays.
const DoorCase kCases[] = {
    {"fits", "door_fits", {1, 0}, {1, 3}, 1, 0},
    {"wrong_colour", "door_wrong_colour", {1, 0}, {1, 3}, 0, 0},
    {"door_ice", "door_ice", {1, 0}, {1, 3}, 0, 0},
    {"door_too_short", "door_too_short", {1, 0}, {1, 3}, 0, 0},
    {"door_long_enough", "door_long_enough", {1, 0}, {1, 3}, 1, 0},
    {"off_the_doors_line", "door_fits", {1, 0}, {1, 2}, 0, 0},
    {"locked_door", "door_locked", {1, 0}, {1, 3}, 0, 0},
    {"star_block_plain_door", "door_star_block_plain_door", {1, 0}, {1, 3}, 0, 0},
    {"plain_block_star_door", "door_plain_block_star_door", {1, 0}, {1, 3}, 1, 0},
    {"star_block_star_door", "door_star_block_star_door", {1, 0}, {1, 3}, 1, 0},
    {"mechanical_closed", "door_mech_closed", {1, 0}, {1, 3}, 0, 0},
    {"mechanical_open", "door_mech_open", {1, 0}, {1, 3}, 1, 0},
    {"cells_outside_the_span", "door_outside_span", {1, 0}, {1, 3}, 0, 0},
    {"left_door_touching", "door_left", {1, 0}, {0, 1}, 3, 0},
    {"left_door_no_contact", "door_left", {1, 0}, {1, 1}, 0, 0},
    {"notch_way_clear", "door_notch_clear", {1, 0}, {1, 2}, 1, 0},
    {"notch_way_blocked_by_block", "door_notch_block", {1, 0}, {1, 2}, 0, 0},
    {"notch_way_blocked_by_obstacle", "door_notch_obstacle", {1, 0}, {1, 2}, 0, 0},
    {"two_top_doors_take_the_later", "door_two_on_top", {1, 0}, {1, 3}, 1, 1},
    {"top_before_left", "door_top_and_left", {0, 0}, {0, 3}, 1, 0},
};

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DoorTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DoorCase>& i) { return std::string(i.param.name); });

// A block held still in front of its door keeps being tested: a door that opens under it, or a
// block that moves out of its way, lets it out at the next frame.
class HeldAtTheDoor : public PlayWorld {
protected:
    // Holds the block of (1, 0) on `to` and checks it is still held there, refused.
    Ref<ShapeEntity> HoldRefused(const char* fixture, Vec2Int to) {
        Load(fixture);
        Ref<ShapeEntity> block = BlockAt({1, 0});
        EXPECT_TRUE(block);
        world->Down(At({1, 0}));
        world->Drag(At(to), 0.4);
        world->Frames(3);
        // No Up is sent, so the board must still have this block as the touched one.
        EXPECT_EQ(board().uiTouchShape.get(), block.get());
        EXPECT_EQ(block->exitShape, ExitShapeDirection::None);
        return block;
    }
    static void ExpectLeavesUpward(const Ref<ShapeEntity>& block) {
        ASSERT_TRUE(block);
        EXPECT_EQ(block->exitShape, ExitShapeDirection::UpExit);
        // The touch is over although the pointer was never released: leaving ends it.
        EXPECT_TRUE(block->bOverTouch);
    }
};

TEST_F(HeldAtTheDoor, ADoorThatOpensUnderTheHeldBlockLetsItOut) {
    struct Opening {
        const char* fixture;
        void (*open)(WallEntity&);
    };
    const Opening openings[] = {
        {"door_ice", [](WallEntity& w) { w.DecreaseFreeze(); }},
        {"door_locked", [](WallEntity& w) { w.PlayJumpAnim(); }},
        {"door_mech_closed", [](WallEntity& w) { w.ReflushDoorState(); }},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.fixture);
        // Loads a fresh board each time round, so the door has to be looked up after this call.
        Ref<ShapeEntity> block = HoldRefused(o.fixture, {1, 3});
        WallEntity* door = Door(1, 0);
        ASSERT_NE(door, nullptr);
        o.open(*door);
        // The pointer does not move here, so the exit must come from the frame's own test.
        world->Frames(1);
        ExpectLeavesUpward(block);
    }
}

TEST_F(HeldAtTheDoor, ABlockThatLeavesTheWayLetsTheHeldBlockOut) {
    Ref<ShapeEntity> block = HoldRefused("door_notch_block", {1, 2});
    Ref<ShapeEntity> inTheWay = BlockAt({2, 3});
    ASSERT_TRUE(inTheWay);
    // Moved through its transform, because the pointer is still holding the other block.
    inTheWay->transform().setLocalPosition({4, 0, 0});
    world->Frames(1);
    ExpectLeavesUpward(block);
}

}  // namespace
