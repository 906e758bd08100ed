// The wall ring, the brush's pieces, and what a piece shows of its kind, colour, cells and ice.
#include <ostream>
#include <string>
#include <vector>

#include "LayoutTestEnv.h"
#include "engine/render/WorldText.h"

using namespace authoring;
using engine::Object;
using engine::Vec3;

namespace {

// Near enough for positions built from 0.17 and 0.18 steps.
void ExpectAt(const Object& o, Vec3 p) {
    const Vec3 a = o.transform().localPosition();
    EXPECT_NEAR(a.x, p.x, 1e-5f) << o.name();
    EXPECT_NEAR(a.y, p.y, 1e-5f) << o.name();
    EXPECT_NEAR(a.z, p.z, 1e-5f) << o.name();
}

// An entry whose object no longer exists becomes "<gone>", so a stale list shows up as a readable
// mismatch instead of a null access.
std::vector<std::string> Names(const std::vector<engine::Ref<Object>>& list) {
    std::vector<std::string> out;
    for (const auto& o : list) out.push_back(o ? o->name() : "<gone>");
    return out;
}

// A piece without such a child counts as not showing it, so a false result does not prove that the
// child exists.
bool Shown(Object& piece, const char* child) {
    engine::Transform* t = piece.transform().Find(child);
    return t && t->gameObject().activeSelf();
}

}  // namespace

// Wall root children are sorted by name into ring tiles and corners. Ring tiles stand on whole
// cells just outside the 3 x 4 board, while corner pieces are pulled 0.17 toward it.
TEST_F(LayoutTest, TheRingSurroundsTheBoardAndTheCornersSitInside) {
    Build(3, 4);
    std::vector<std::string> tiles;
    const Object* corners[4] = {};
    const char* cornerNames[] = {"wall-leftDown", "wall-RightDown", "wall-leftUp", "wall-RightUp"};
    for (const auto& child : layout.wallRoot->children()) {
        // rfind with start position 0 can match at the beginning alone, so this is a prefix test.
        if (child->name().rfind("BlueTile_", 0) == 0) {
            tiles.push_back(child->name());
            const Vec3 p = child->transform().localPosition();
            // The name holds the tile's cell, minus sign included, as in BlueTile_-1_2. The casts
            // lose nothing because ring tiles stand on whole numbers.
            EXPECT_EQ(child->name(), "BlueTile_" + std::to_string(static_cast<int>(p.x)) + "_" +
                                         std::to_string(static_cast<int>(p.y)));
            EXPECT_TRUE(p.x < 0 || p.y < 0 || p.x >= 3 || p.y >= 4) << child->name();
        }
        for (int i = 0; i < 4; ++i)
            if (child->name() == cornerNames[i]) corners[i] = child.get();
    }
    EXPECT_EQ(tiles.size(), 14u);  // (3 + 2) x (4 + 2) - 12 cells - 4 corners
    // The ring's corner cells are (-1, -1), (3, -1), (-1, 4) and (3, 4). Moved 0.17 inward they
    // give -1 + 0.17 = -0.83, 3 - 0.17 = 2.83 and 4 - 0.17 = 3.83.
    const Vec3 at[] = {{-0.83f, -0.83f, 0}, {2.83f, -0.83f, 0}, {-0.83f, 3.83f, 0}, {2.83f, 3.83f, 0}};
    const WallType kinds[] = {WallType::墙角下左, WallType::墙角下右, WallType::墙角上左, WallType::墙角上右};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(corners[i], nullptr) << cornerNames[i];
        ExpectAt(*corners[i], at[i]);
        EXPECT_EQ(corners[i]->GetComponent<wall>()->wallType, kinds[i]);
    }

    // The trigger lays another ring and clears itself; without a board it lays nothing.
    const size_t before = layout.wallRoot->children().size();
    layout.walls->重新生成墙 = true;
    layout.walls->OnValidate();
    EXPECT_FALSE(layout.walls->重新生成墙);
    // One ring is 14 tiles plus 4 corners. The new ring is added to the old one, which is not
    // removed, so laying it twice leaves two sets of pieces.
    EXPECT_EQ(layout.wallRoot->children().size(), before + 18);
    layout.walls->uMap = nullptr;
    layout.walls->GenerateWalls();
    EXPECT_EQ(layout.wallRoot->children().size(), before + 18);
}

// One door to place: the brush's cell on the ring, and the position, name and inner cells expected
// from it. The cells are listed from the lowest column or row upward.
struct DoorCase {
    const char* label;
    WallType kind;
    int length;
    float bx, by;  // the brush
    Vec3 at;
    const char* name;
    std::vector<std::string> cells;
};

void PrintTo(const DoorCase& c, std::ostream* os) { *os << c.label; }

class DoorFromBrush : public LayoutTest, public ::testing::WithParamInterface<DoorCase> {};

// The brush marks the first cell of a door, whereas the placed door stands at the middle of its
// length. The list of cells has to be worked back from that middle.
TEST_P(DoorFromBrush, StandsOnTheRingAndListsTheCellsInside) {
    const DoorCase& k = GetParam();
    Build(5, 6);
    wall* door = PlaceWall(k.kind, k.length, k.bx, k.by);
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(layout.brush->是否生成);
    EXPECT_EQ(door->wallType, k.kind);
    EXPECT_EQ(door->gameObject().name(), k.name);
    ExpectAt(door->gameObject(), k.at);
    EXPECT_TRUE(door->openPoint.empty());  // listed only on request
    // Placing a door does not fill the list; this trigger with an OnValidate does, and is cleared
    // by it.
    door->ReflishDoorPoint = true;
    door->OnValidate();
    EXPECT_FALSE(door->ReflishDoorPoint);
    EXPECT_EQ(Names(door->openPoint), k.cells);
}

// The middle is the brush plus (length - 1) / 2 along the side, and the door sits 0.18 inward.
// left3: y = 2 + 1 = 3 and x = -1 + 0.18 = -0.82, with rows 2 to 4 of column 0 inside. right2: y =
// 1 + 0.5 = 1.5 and x = 5 - 0.18 = 4.82. The name tells side and length but not the variant, so a
// JiXie door on the right is door-right_2 as well.
INSTANTIATE_TEST_SUITE_P(
    Sides, DoorFromBrush,
    ::testing::Values(
        DoorCase{"left3", WallType::左门, 3, -1, 2, {-0.82f, 3, -0.01f}, "door-left_3", {"0-2", "0-3", "0-4"}},
        DoorCase{"right2", WallType::JiXie右门, 2, 5, 1, {4.82f, 1.5f, -0.01f}, "door-right_2", {"4-1", "4-2"}},
        DoorCase{"top1", WallType::Star上门, 1, 3, 6, {3, 5.82f, -0.01f}, "door-up_1", {"3-5"}},
        DoorCase{"bottom3", WallType::下门, 3, 1, -1, {2, -0.82f, -0.01f}, "door-down_3", {"1-0", "2-0", "3-0"}},
        // No length is one cell.
        DoorCase{"noLength", WallType::右门, 0, 5, 4, {4.82f, 4, -0.01f}, "door-right_1", {"4-4"}}),
    [](const auto& info) { return std::string(info.param.label); });

// The length is not stored apart from the name, so renaming a piece changes which cells it covers.
// The position must be changed with it, since the cells are counted from the piece's middle.
TEST_F(LayoutTest, APieceReadsItsLengthFromItsName) {
    Build(5, 6);
    wall* door = PlaceWall(WallType::左门, 1, -1, 2);
    ASSERT_NE(door, nullptr);
    // Renamed by hand to two cells: the cells follow the name, from the piece's position.
    door->gameObject().setName("door-left_2 (1)");
    // Two cells centred on y = 2.5 begin at 2.5 - 0.5 = 2, which gives rows 2 and 3.
    door->transform().setLocalPosition({-0.82f, 2.5f, -0.01f});
    door->ReflishDoorPoint = true;
    door->OnValidate();
    EXPECT_EQ(door->gameObject().name(), "door-left_2");
    EXPECT_EQ(Names(door->openPoint), (std::vector<std::string>{"0-2", "0-3"}));
    // A name without a length lists nothing.
    door->gameObject().setName("door");
    door->ReflishDoorPoint = true;
    door->OnValidate();
    // The two cells found before are gone: a failed reading empties the list instead of keeping
    // the old one.
    EXPECT_TRUE(door->openPoint.empty());
    // Nor does a length no board has, or a door dragged far off.
    for (const char* name : {"door-left_2000000000", "door-left_99999999999", "door-left_3x"}) {
        door->gameObject().setName(name);
        door->transform().setLocalPosition({1e30f, -1e30f, 0});
        door->ReflishDoorPoint = true;
        door->OnValidate();
        EXPECT_TRUE(door->openPoint.empty()) << name;
    }
}

// Straight walls are centred like doors but may be longer than 3: 12 cells from column 0 have
// their middle at 0 + 11 / 2 = 5.5. Bends have a fixed shift for their kind instead, such as (1,
// -0.5) for bend37 and none for bend21, and no length in their name.
TEST_F(LayoutTest, SideWallsAndBendsStandWhereTheirKindSays) {
    Build(5, 6);
    const struct {
        WallType kind;
        int length;
        float bx, by;
        Vec3 at;
        const char* name;
    } cases[] = {
        {WallType::左侧墙, 4, -1, 1, {-0.82f, 2.5f, -0.01f}, "wall-left_4"},
        {WallType::上侧墙, 5, 0, 6, {2, 5.82f, -0.01f}, "wall-up_5"},
        {WallType::下侧墙, 12, 0, -1, {5.5f, -0.82f, -0.01f}, "wall-down_12"},
        {WallType::拐角上左外小, 1, 2, 3, {2, 3, -0.01f}, "bend21"},
        {WallType::拐角下u, 1, 2, 3, {2.5f, 3, -0.01f}, "bend30"},
        {WallType::拐角上u2x3, 1, 2, 3, {3, 2.5f, -0.01f}, "bend37"},
        {WallType::拐角左u1x3, 1, 2, 3, {2, 4, -0.01f}, "bend63"},
    };
    for (const auto& k : cases) {
        wall* piece = PlaceWall(k.kind, k.length, k.bx, k.by);
        ASSERT_NE(piece, nullptr) << k.name;
        EXPECT_EQ(piece->gameObject().name(), k.name);
        EXPECT_EQ(piece->wallType, k.kind) << k.name;
        // Walls and bends come out of the brush with the wall colour already set.
        EXPECT_EQ(piece->colorType, ColorType::墙) << k.name;
        ExpectAt(piece->gameObject(), k.at);
    }
}

// A refused kind must leave the brush ready for use: the trigger is cleared, its own child stays
// visible, and nothing is added to the wall root. The empty kind is refused without a message, the
// others with one that names the kind and the reason.
TEST_F(LayoutTest, TheBrushPlacesNothingForKindsWithoutAPiece) {
    Build(5, 6);
    const struct {
        WallType kind;
        int length;
        const char* message;  // nullptr: silent
    } cases[] = {
        {WallType::空, 1, nullptr},
        {WallType::墙角上左, 1, "wall kind 5 (墙角上左) has no template"},
        {WallType::墙角下右, 1, "wall kind 8 (墙角下右) has no template"},
        {WallType::拐角上u3x2, 1, "wall kind 49 (拐角上u3x2) has no template"},
        {WallType::拐角右u3x2, 1, "wall kind 52 (拐角右u3x2) has no template"},
        {WallType::左门, 4, "wall kind 9 (左门) is a door, and doors are 1 to 3 cells long, not 4"},
        {WallType::Star下门, 12, "wall kind 20 (Star下门) is a door"},
    };
    for (const auto& k : cases) {
        // Cleared for each case, so a message left by the one before cannot satisfy this check.
        engine::Log::ClearRecent();
        EXPECT_EQ(PlaceWall(k.kind, k.length, -1, 1), nullptr) << static_cast<int>(k.kind);
        EXPECT_FALSE(layout.brush->是否生成);
        EXPECT_TRUE(layout.brush->uChild->activeSelf());
        if (k.message) {
            EXPECT_TRUE(engine::Log::Contains(k.message, engine::Log::Level::Error)) << k.message;
        } else {
            EXPECT_FALSE(engine::Log::Contains("Brush", engine::Log::Level::Error));
        }
    }
}

// The kind is changed on a single placed piece, so parts shown for one kind must be hidden for the
// next. The name still says door-left_2 throughout: what is shown follows wallType, not the name.
TEST_F(LayoutTest, APieceShowsThePartsOfItsKind) {
    Build(5, 6);
    wall* piece = PlaceWall(WallType::左门, 2, -1, 1);
    ASSERT_NE(piece, nullptr);
    Object& o = piece->gameObject();
    const struct {
        WallType kind;
        bool body, star, bar;
        // Matched as a piece of the logged text with its spacing, which differs: two spaces after
        // 2 and 3, one after 4. Null means that the log is not looked at for this kind.
        const char* line;
    } cases[] = {
        {WallType::左门, true, false, false, "2  false , 9"},
        {WallType::JiXie上门, true, false, true, "3  false , 15"},
        {WallType::Star右门, true, true, false, "4 false , 18"},
        {WallType::左侧墙, false, false, false, nullptr},
    };
    for (const auto& k : cases) {
        // Without this, a line from an earlier kind could still be in the log and be found.
        engine::Log::ClearRecent();
        piece->wallType = k.kind;
        piece->OnValidate();
        SCOPED_TRACE(static_cast<int>(k.kind));
        // The body shows for all three door variants; the star and the bar are each added by one
        // variant, and a side wall shows none of the three parts.
        EXPECT_EQ(Shown(o, "GameObject"), k.body);
        EXPECT_EQ(Shown(o, "xingzuo"), k.star);
        EXPECT_EQ(Shown(o, "jixie"), k.bar);
        if (k.line) {
            EXPECT_TRUE(engine::Log::Contains(k.line, engine::Log::Level::Error)) << k.line;
        }
    }
    EXPECT_FALSE(piece->OpenDoor);
}

TEST_F(LayoutTest, DoorsTakeADoorColourAndWallsTheWallColour) {
    Build(5, 6);
    wall* door = PlaceWall(WallType::上门, 3, 1, 6);
    ASSERT_NE(door, nullptr);
    door->colorType = ColorType::墙;
    door->OnValidate();
    // A door cannot have the wall colour and falls back to color1, whose picture is entry 0;
    // colour N uses entry N - 1, so color13 is entry 12.
    EXPECT_EQ(door->colorType, ColorType::color1);
    EXPECT_EQ(door->spriteRenderer->sprite, door->spritesimg[0]);
    door->colorType = ColorType::color13;
    door->OnValidate();
    EXPECT_EQ(door->spriteRenderer->sprite, door->spritesimg[12]);
    // The picture depends on length as well as colour: this door is 3 cells long, hence door3.
    EXPECT_EQ(door->spriteRenderer->sprite->name(), "sprites/doors/door3_c13");

    wall* side = PlaceWall(WallType::右侧墙, 2, 5, 0);
    side->colorType = ColorType::color5;
    side->OnValidate();
    // The opposite rule for a wall: any door colour given to it is replaced by the wall colour.
    EXPECT_EQ(side->colorType, ColorType::墙);

    // The lock follows its flag on any kind.
    door->Lock = true;
    door->OnValidate();
    EXPECT_TRUE(door->uLock->activeSelf());
    door->Lock = false;
    door->OnValidate();
    EXPECT_FALSE(door->uLock->activeSelf());
}

// The ice flag and its count are kept in step. A frozen door counts at least 1, an unfrozen one is
// set to 0, and a piece that is no door loses both values whatever was entered.
TEST_F(LayoutTest, OnlyADoorKeepsIce) {
    Build(5, 6);
    wall* door = PlaceWall(WallType::下门, 2, 1, -1);
    ASSERT_NE(door, nullptr);
    // Reads the text anew on every call, so it can be used after each OnValidate.
    auto countText = [&] { return door->uishuliang->GetComponent<engine::WorldText>()->text; };

    door->是否冰冻 = true;
    door->冰冻数量 = 0;
    door->OnValidate();
    EXPECT_EQ(door->冰冻数量, 1);
    EXPECT_TRUE(door->uiBing->activeSelf());
    EXPECT_TRUE(door->uishuliang->activeSelf());
    EXPECT_EQ(countText(), "<sprite=1>");
    door->冰冻数量 = 12;
    door->OnValidate();
    EXPECT_EQ(countText(), "<sprite=1><sprite=2>");

    door->是否冰冻 = false;
    door->OnValidate();
    // The 12 is thrown away with the flag, so freezing the door again starts from 1 unless a new
    // count is given.
    EXPECT_EQ(door->冰冻数量, 0);
    EXPECT_FALSE(door->uiBing->activeSelf());
    EXPECT_FALSE(door->uishuliang->activeSelf());

    wall* side = PlaceWall(WallType::下侧墙, 2, 3, -1);
    side->是否冰冻 = true;
    side->冰冻数量 = 4;
    side->OnValidate();
    // The flag itself is cleared, not just hidden, so changing this piece into a door later does
    // not make it frozen.
    EXPECT_FALSE(side->是否冰冻);
    EXPECT_EQ(side->冰冻数量, 0);
    EXPECT_FALSE(side->uiBing->activeSelf());
}
