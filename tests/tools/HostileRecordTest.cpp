// Records the loader would refuse, built straight onto the board: the door and wall code must
// take the most extreme integers without undefined behaviour (run under UBSan).
#include <climits>
#include <fstream>
#include <functional>
#include <sstream>

#include "game/Shape/LevelConfigReader.h"
#include "tests/tools/PlayWorld.h"

namespace {

// Takes a level that plays normally, alters one field of its door for each table row, then builds
// the board from the altered record and drags a block at that door. The edit falls between
// ParseLevelConfig and InitMapFromRecord, so the extreme value reaches the board without passing
// through the parser.
struct HostileCase {
    const char* name;
    std::function<void(CWallData& door)> edit;
    bool leaves;  // whether the block still leaves through the door
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileDoor : public PlayWorld, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileDoor, IsPlayedWithoutOverflow) {
    std::ifstream in(std::string(TW_FIXTURES) + "/play/door_fits.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto record = ParseLevelConfig(text.str(), 1);
    ASSERT_NE(record, nullptr);
    // Points into record's wallDatas, so it may be used only until the record is moved into
    // InitMapFromRecord.
    CWallData* door = nullptr;
    for (CWallData& w : record->wallDatas)
        if (w.ObjName == "door-up_1") door = &w;
    ASSERT_NE(door, nullptr);
    GetParam().edit(*door);

    world = std::make_unique<SimWorld>(SimOptions{});
    world->map()->InitMapFromRecord(std::move(record), 1);
    ASSERT_NE(world->board(), nullptr);
    engine::Ref<ShapeEntity> block = BlockAt({1, 0});
    ASSERT_TRUE(block);
    DragCell({1, 0}, {1, 3});
    world->Frames(6);
    EXPECT_EQ(block->exitShape != ExitShapeDirection::None, GetParam().leaves);
}

// The untouched row is the control: it shows that the same drag does take the block out, so a
// false in another row comes from its edit.
const HostileCase kCases[] = {
    {"colour_min_int", [](CWallData& d) { d.ColorID = INT_MIN; }, false},
    {"colour_max_int", [](CWallData& d) { d.ColorID = INT_MAX; }, false},
    {"cell_min_int", [](CWallData& d) { d.DoorPoint[0].y = "-2147483648"; }, false},
    {"cell_max_int", [](CWallData& d) { d.DoorPoint[0].y = "2147483647"; }, false},
    {"column_min_int", [](CWallData& d) { d.DoorPoint[0].x = "-2147483648"; }, false},
    {"untouched", [](CWallData&) {}, true},
};

INSTANTIATE_TEST_SUITE_P(Table, HostileDoor, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& i) { return std::string(i.param.name); });

}  // namespace
