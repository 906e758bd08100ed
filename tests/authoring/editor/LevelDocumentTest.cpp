// The editor's edits on the layout scene: doors cut into the frame and it stays closed, a resize
// keeps what still fits, undo and redo give back the records, inspector fields by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "authoring/editor/LevelDocument.h"
#include "authoring/layout/textall.h"
#include "game/Base/GameEnums.h"
#include "levels/Check.h"
#include "tests/engine/app/Process.h"

using authoring::Brush;
using authoring::LevelDocument;
using authoring::Side;
using authoring::Tool;

namespace {

Brush Door(Side side, int length, int colour, authoring::DoorKind kind = authoring::DoorKind::Plain) {
    Brush b;
    b.tool = Tool::Door;
    b.side = side;
    b.length = length;
    b.colour = colour;
    b.door = kind;
    return b;
}

Brush Block(int kind, int colour) {
    Brush b;
    b.tool = Tool::Block;
    b.kind = kind;
    b.colour = colour;
    return b;
}

// The pieces of one side as "name@first" (doors) or "wall length" in order along the side.
std::vector<std::string> SideOf(const LevelConfig& cfg, const std::string& side) {
    std::vector<std::pair<float, std::string>> v;
    for (const CWallData& w : cfg.wallDatas) {
        if (w.ObjName.find("-" + side + "_") == std::string::npos) continue;
        const bool vertical = side == "left" || side == "right";
        v.push_back({vertical ? *w.point.Y() : *w.point.X(), w.ObjName + (IsDoorType(w.WallType) ? " c" + std::to_string(w.ColorID) : "")});
    }
    std::sort(v.begin(), v.end());
    std::vector<std::string> out;
    for (auto& p : v) out.push_back(p.second);
    return out;
}

struct Doc : ::testing::Test {
    LevelDocument doc;
    std::string why, message;
    void SetUp() override { ASSERT_TRUE(doc.New(4, 5, why)) << why; }
    void Passes() {
        const LevelConfig cfg = doc.Export();
        std::string w;
        EXPECT_TRUE(twl::CheckConventions(cfg, w)) << w;
    }
};

TEST_F(Doc, DoorsCutTheSideWallsAndTheFrameStaysClosed) {
    EXPECT_EQ(SideOf(doc.Export(), "left"), (std::vector<std::string>{"wall-left_5"}));
    ASSERT_TRUE(doc.Apply(Door(Side::Left, 2, 3), {-1, 1}, message)) << message;
    ASSERT_TRUE(doc.Apply(Block(1, 3), {0, 0}, message)) << message;
    EXPECT_EQ(SideOf(doc.Export(), "left"), (std::vector<std::string>{"wall-left_1", "door-left_2 c3", "wall-left_2"}));
    Passes();
    // A longer door over the first replaces it; a click inside the board uses the brush's side
    // at the clicked row, kept on the side.
    ASSERT_TRUE(doc.Apply(Door(Side::Left, 3, 4), {2, 4}, message)) << message;
    EXPECT_EQ(SideOf(doc.Export(), "left"), (std::vector<std::string>{"wall-left_2", "door-left_3 c4"}));
    // A wall over a door closes that part of it: the door goes, the walls are laid again.
    Brush wall;
    wall.tool = Tool::Wall;
    wall.side = Side::Down;
    wall.length = 1;
    ASSERT_TRUE(doc.Apply(Door(Side::Down, 2, 2), {0, -1}, message)) << message;
    ASSERT_TRUE(doc.Apply(wall, {1, -1}, message)) << message;
    EXPECT_EQ(SideOf(doc.Export(), "down"), (std::vector<std::string>{"wall-down_4"}));
    // A click on another side of the frame places there, whatever the brush's side.
    ASSERT_TRUE(doc.Apply(Door(Side::Left, 1, 3), {1, -1}, message)) << message;
    EXPECT_EQ(SideOf(doc.Export(), "down"), (std::vector<std::string>{"wall-down_1", "door-down_1 c3", "wall-down_2"}));
    Passes();
    // A removed door's gap is walled again; the frame's walls and corners are not removable.
    ASSERT_TRUE(doc.RemoveAt({-1, 3}, message)) << message;
    EXPECT_EQ(SideOf(doc.Export(), "left"), (std::vector<std::string>{"wall-left_5"}));
    EXPECT_FALSE(doc.RemoveAt({-1, 3}, message));
    EXPECT_FALSE(doc.RemoveAt({-1, -1}, message));
    Passes();
}

// The wall brush's marker shows where it places while it places, and is gone from the board after.
TEST_F(Doc, TheWallBrushLeavesNoMarkerBehind) {
    Brush wall;
    wall.tool = Tool::Wall;
    wall.side = Side::Down;
    ASSERT_TRUE(doc.Apply(Door(Side::Left, 1, 3), {-1, 2}, message)) << message;
    ASSERT_TRUE(doc.Apply(wall, {-1, 2}, message)) << message;
    ASSERT_TRUE(doc.layout().brush);
    ASSERT_TRUE(doc.layout().brush->uChild);
    EXPECT_FALSE(doc.layout().brush->uChild->activeInHierarchy());
}

// A board Open would refuse is not written, and the reason is said; the file there is kept.
TEST_F(Doc, ABoardThatWouldNotOpenAgainIsNotSaved) {
    twtest::TempDir dir;
    const std::string file = dir / "level.json";
    ASSERT_TRUE(doc.Save(file, why)) << why;
    const std::string before = twtest::ReadFile(file);
    ASSERT_TRUE(doc.New(1, 1, why));
    Brush bend;
    bend.tool = Tool::Bend;
    bend.kind = 21;
    ASSERT_TRUE(doc.Apply(bend, {0, 0}, message)) << message;
    EXPECT_FALSE(doc.Save(file, why));
    EXPECT_NE(why.find("not saved"), std::string::npos) << why;
    EXPECT_NE(why.find("9 wall pieces"), std::string::npos) << why;
    EXPECT_EQ(twtest::ReadFile(file), before);
    EXPECT_TRUE(doc.dirty());
}

// Every reason a file does not open names the file.
TEST_F(Doc, OpenErrorsNameTheFile) {
    twtest::TempDir dir;
    std::ofstream(dir / "text.json") << "not json";
    std::filesystem::create_directory(dir / "folder.json");
    const struct {
        std::string file, reason;
    } cases[] = {{dir / "missing.json", "no such file"}, {dir / "folder.json", "it is a folder"}, {dir / "text.json", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_FALSE(doc.Open(c.file, why));
        EXPECT_NE(why.find(c.file), std::string::npos) << why;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST_F(Doc, ResizeKeepsWhatFitsAndUndoRedoGiveTheRecordsBack) {
    ASSERT_TRUE(doc.Apply(Door(Side::Right, 2, 2), {4, 3}, message)) << message;
    ASSERT_TRUE(doc.Apply(Door(Side::Up, 1, 1), {0, 5}, message)) << message;
    ASSERT_TRUE(doc.Apply(Block(1, 2), {3, 4}, message)) << message;
    ASSERT_TRUE(doc.Apply(Block(1, 1), {0, 0}, message)) << message;
    const LevelConfig before = doc.Export();

    // 6 x 3: the right door (rows 3-4) and the block at row 4 no longer fit; the top door moves
    // up to the new top edge with its cell.
    ASSERT_TRUE(doc.Resize(6, 3, why)) << why;
    const LevelConfig small = doc.Export();
    EXPECT_EQ(SideOf(small, "right"), (std::vector<std::string>{"wall-right_3"}));
    EXPECT_EQ(SideOf(small, "up"), (std::vector<std::string>{"door-up_1 c1", "wall-up_5"}));
    ASSERT_EQ(small.shapeDatas.size(), 1u);
    for (const CWallData& w : small.wallDatas)
        if (w.ObjName == "door-up_1") {
            EXPECT_EQ(*w.point.Y(), 2.82f);
            ASSERT_EQ(w.DoorPoint.size(), 1u);
            EXPECT_EQ(*w.DoorPoint[0].YInt(), 2);
        }
    Passes();

    ASSERT_TRUE(doc.Undo());
    const LevelConfig undone = doc.Export();
    EXPECT_EQ(undone.Width, 4);
    EXPECT_EQ(undone.wallDatas.size(), before.wallDatas.size());
    EXPECT_EQ(SideOf(undone, "right"), SideOf(before, "right"));
    EXPECT_EQ(undone.shapeDatas.size(), 2u);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.Export().Width, 6);
    EXPECT_FALSE(doc.Redo());
}

TEST_F(Doc, InspectorFieldsAreWrittenByNameAndAKindChangeRemakesThePiece) {
    ASSERT_TRUE(doc.Apply(Block(1, 3), {1, 1}, message)) << message;
    ASSERT_TRUE(doc.selection());
    EXPECT_TRUE(doc.SetField("debuffType", "绳子", why)) << why;
    EXPECT_TRUE(doc.SetField("debufCount", "2", why)) << why;
    EXPECT_TRUE(doc.SetField("debufColor", "3,5", why)) << why;
    EXPECT_TRUE(doc.SetField("shapeType", "4", why)) << why;
    const LevelConfig cfg = doc.Export();
    ASSERT_EQ(cfg.shapeDatas.size(), 1u);
    EXPECT_EQ(cfg.shapeDatas[0].ShapeID, 4) << "the block is made again from its new kind";
    EXPECT_EQ(cfg.shapeDatas[0].ColorID, 3);
    EXPECT_EQ(cfg.shapeDatas[0].eRope, (std::vector<int>{3, 5})) << "and keeps its other values";

    struct Bad {
        const char* field;
        const char* value;
        const char* why;
    };
    for (const Bad& b : {Bad{"colorType", "15", "colorType takes a member of ColorType"},
                         Bad{"debufCount", "-1", "debufCount takes a whole number 0..999"},
                         Bad{"是否是炸弹图形", "yes", "是否是炸弹图形 takes 0 or 1"},
                         Bad{"AdhesionID", "1", "AdhesionID is held only"},
                         Bad{"wallType", "1", "the selected block has no field wallType"}}) {
        SCOPED_TRACE(b.field);
        EXPECT_FALSE(doc.SetField(b.field, b.value, why));
        EXPECT_EQ(why, b.why);
    }
    // A door may become another door kind of its side, not a wall.
    ASSERT_TRUE(doc.Apply(Door(Side::Left, 1, 2), {-1, 0}, message)) << message;
    EXPECT_TRUE(doc.SetField("wallType", "Star左门", why)) << why;
    EXPECT_FALSE(doc.SetField("wallType", "右门", why));
    EXPECT_EQ(doc.selected().wallKind, 17);
}

TEST_F(Doc, DraggedPiecesStayOnTheBoardAndADoorSlidesAlongItsSide) {
    ASSERT_TRUE(doc.Apply(Door(Side::Up, 2, 3), {0, 5}, message)) << message;
    ASSERT_TRUE(doc.MoveSelected({5, -2}, message)) << message;  // along the side only, kept on it
    EXPECT_EQ(SideOf(doc.Export(), "up"), (std::vector<std::string>{"wall-up_2", "door-up_2 c3"}));
    for (const CWallData& w : doc.Export().wallDatas)
        if (w.ObjName == "door-up_2") {
            ASSERT_EQ(w.DoorPoint.size(), 2u);
            EXPECT_EQ(*w.DoorPoint[0].XInt(), 2) << "its cells follow it";
        }
    EXPECT_FALSE(doc.Apply(Block(3, 3), {3, 4}, message)) << "two cells tall: no room on the top row";
    EXPECT_EQ(message, "the block does not fit on the board there");
    ASSERT_TRUE(doc.Apply(Block(3, 3), {3, 3}, message)) << message;
    EXPECT_FALSE(doc.MoveSelected({0, 1}, message)) << "its top cell would leave the board";
    EXPECT_EQ(message, "the block would leave the board");
    ASSERT_TRUE(doc.MoveSelected({-2, -3}, message)) << message;
    const LevelConfig cfg = doc.Export();
    ASSERT_EQ(cfg.shapeDatas.size(), 1u);
    EXPECT_EQ(*cfg.shapeDatas[0].point.X(), 1.0f);
    EXPECT_EQ(*cfg.shapeDatas[0].point.Y(), 0.0f);
    Passes();
}

}  // namespace

namespace {

// Opening a level the layout cannot hold whole names what it leaves out; a grey cover stays
// grey (the board counts it as finished); a save that cannot be written says so and leaves the
// file it would have replaced as it was.
TEST_F(Doc, OpeningSaysWhatIsNotKeptAndAFailedSaveLosesNothing) {
    const std::string play = std::string(TW_FIXTURES) + "/play/";
    ASSERT_TRUE(doc.Open(play + "win_once.json", why)) << why;
    EXPECT_TRUE(doc.openNotes().empty());
    int greyCovers = 0;
    for (const CTreeData& s : doc.Export().shapeDatas) greyCovers += s.ShapeID > 23 && s.ColorID == 11;
    EXPECT_EQ(greyCovers, 1);

    ASSERT_TRUE(doc.Open(play + "key_ice.json", why)) << why;
    ASSERT_EQ(doc.openNotes().size(), 1u);
    EXPECT_NE(doc.openNotes().front().find("2 debuffs"), std::string::npos) << doc.openNotes().front();
    const CTreeData first = doc.Export().shapeDatas.front();
    EXPECT_EQ(first.Freeze, 1);
    EXPECT_EQ(first.Lock, 0);

    twtest::TempDir dir;
    const std::string kept = dir / "kept.json";
    ASSERT_TRUE(doc.Save(kept, why)) << why;
    const std::string before = twtest::ReadFile(kept);
    std::filesystem::create_directory(dir / "blocked.json");  // a folder where the file should go
    EXPECT_FALSE(doc.Save(dir / "blocked.json", why));
    EXPECT_NE(why.find("cannot save " + (dir / "blocked.json") + ": it is a folder"), std::string::npos) << why;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "no temporary file is left";
    EXPECT_EQ(twtest::ReadFile(kept), before);
}

}  // namespace

namespace {

// Linked groups and nested blocks are made in the editor: glued blocks become the main block's
// children (and only touching ones), a nested block is the carrier's one child; each is one
// undoable edit, and the file keeps the conventions.
TEST_F(Doc, GluesTouchingBlocksIntoAGroupAndHidesABlockInsideAnother) {
    ASSERT_TRUE(doc.Apply(Door(Side::Left, 2, 3), {-1, 1}, message)) << message;
    ASSERT_TRUE(doc.Apply(Block(1, 3), {0, 1}, message)) << message;
    ASSERT_TRUE(doc.Apply(Block(1, 3), {0, 2}, message)) << message;
    ASSERT_TRUE(doc.Apply(Block(1, 3), {3, 4}, message)) << message;
    ASSERT_TRUE(doc.Apply(Block(3, 3), {2, 0}, message)) << message;

    ASSERT_TRUE(doc.Select({0, 1}));
    EXPECT_FALSE(doc.GlueAt({3, 4}, message)) << "a block that does not touch the group";
    EXPECT_NE(message.find("touch"), std::string::npos) << message;
    ASSERT_TRUE(doc.GlueAt({0, 2}, message)) << message;
    LevelConfig cfg = doc.Export();
    ASSERT_EQ(cfg.shapeDatas.size(), 3u);
    EXPECT_EQ(cfg.shapeDatas[0].Embedded, 2);
    ASSERT_EQ(cfg.shapeDatas[0].Children.size(), 1u);
    EXPECT_EQ(cfg.shapeDatas[0].Children[0].point.Y(), 2.0f);
    Passes();

    ASSERT_TRUE(doc.Select({2, 0}));
    ASSERT_TRUE(doc.SetInner(1, 0, message)) << message;
    cfg = doc.Export();
    const CTreeData& carrier = cfg.shapeDatas[2];
    EXPECT_EQ(carrier.Embedded, 1);
    ASSERT_EQ(carrier.Children.size(), 1u);
    EXPECT_EQ(carrier.Children[0].ColorID, 3) << "the carrier's colour by default";
    EXPECT_FALSE(doc.GlueAt({0, 1}, message)) << "a carrier cannot join a group";
    Passes();

    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Export().shapeDatas[2].Embedded, 0);
    ASSERT_TRUE(doc.Select({0, 2}));  // a glued block selects its group
    ASSERT_TRUE(doc.UnglueSelected(message)) << message;
    EXPECT_EQ(doc.Export().shapeDatas.size(), 4u);
    EXPECT_EQ(doc.Export().shapeDatas[0].Embedded, 0);
}

}  // namespace
