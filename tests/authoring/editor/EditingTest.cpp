// Editing as designers expect: several pieces selected by a box or one by one, nudged, removed,
// copied, cut, pasted and duplicated as one undoable edit each; the view zoomed and panned; a
// failing check leading to its piece; tools on their keys. Driven by the script lines (and the
// mouse where the script has none), on a real editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "authoring/editor/GameColours.h"
#include "authoring/editor/Script.h"
#include "authoring/editor/SolveView.h"
#include "tests/authoring/editor/EditorWindow.h"

using engine::Vec2;
using engine::Vec2Int;

namespace {

struct Editing : ::testing::Test {
    twtest::TempDir dir;
    std::unique_ptr<twtest::EditorWindow> w;
    authoring::Editor& ed() { return *w->editor; }
    void SetUp() override { w = std::make_unique<twtest::EditorWindow>(dir.path().string()); }
    void Run(const std::string& script) {
        std::istringstream in(script);
        std::vector<authoring::ScriptCommand> commands;
        std::string error;
        ASSERT_TRUE(authoring::ParseScript(in, commands, error)) << error;
        ASSERT_EQ(authoring::RunScript(ed(), commands, dir.path().string(), error), 0) << error;
    }
    // A line that cannot be carried out: the script stops there and says why.
    std::string Refused(const std::string& line) {
        std::istringstream in(line + "\n");
        std::vector<authoring::ScriptCommand> commands;
        std::string error;
        EXPECT_TRUE(authoring::ParseScript(in, commands, error)) << error;
        EXPECT_EQ(authoring::RunScript(ed(), commands, {}, error), 1) << line;
        return error;
    }
    // Where the board's pieces stand: "block c3 @0,0" etc., sorted.
    using List = std::vector<std::string>;
    List Pieces() {
        const LevelConfig cfg = ed().doc().Export();
        std::vector<std::string> out;
        auto at = [](const PointVer3& p) {
            return std::to_string(static_cast<int>(*p.X())) + "," + std::to_string(static_cast<int>(*p.Y()));
        };
        for (const CTreeData& s : cfg.shapeDatas) {
            std::string t = "block" + std::to_string(s.ShapeID) + " c" + std::to_string(s.ColorID) + " @" + at(s.point);
            for (const CTreeData& c : s.Children) t += " +" + std::to_string(c.ShapeID) + "@" + at(c.point);
            out.push_back(t);
        }
        for (const CObstacles& o : cfg.obstacles) out.push_back("obstacle" + std::to_string(o.ObstacleID) + " @" + at(o.Point));
        for (const CWalkData& g : cfg.walkDatas) out.push_back("gate" + std::to_string(g.walkID) + " @" + at(g.Point));
        std::sort(out.begin(), out.end());
        return out;
    }
    int Count(const std::string& piece) {
        const List all = Pieces();
        return static_cast<int>(std::count(all.begin(), all.end(), piece));
    }
};

// 5 x 6: two blocks low on the left, an obstacle, a gate.
const char* const kBoard =
    "new 5 6\nbrush block 1 color3\nplace 0 0\nbrush block 2 color5\nplace 1 0\n"
    "brush obstacle 1\nplace 4 4\nbrush gate 3\nplace 2 3\n";

TEST_F(Editing, ABoxAndShiftClicksSelectSeveralPiecesThatMoveAndGoTogether) {
    Run(kBoard);
    const List start = Pieces();
    Run("select-box 0 0 2 1\nexpect-selected 2\nselect-add 4 4\nexpect-selected 3\nselect-add 4 4\nexpect-selected 2\n"
        "nudge 1 2\n");
    EXPECT_EQ(Pieces(), (List{"block1 c3 @1,2", "block2 c5 @2,2", "gate3 @2,3", "obstacle1 @4,4"}));
    EXPECT_NE(Refused("nudge 0 -3").find("would leave the board"), std::string::npos);
    Run("expect-selected 2\n");
    EXPECT_EQ(Pieces().front(), "block1 c3 @1,2");
    Run("undo\n");
    EXPECT_EQ(Pieces(), start) << "the nudge of both is one edit";
    // The arrow keys nudge; Delete removes all of it, one undo brings all back.
    Run("select-box 0 0 4 1\nkey right\nkey delete\n");
    EXPECT_EQ(Pieces(), (List{"gate3 @2,3", "obstacle1 @4,4"}));
    Run("undo\nundo\n");
    EXPECT_EQ(Pieces(), start);
    // A box dragged with the mouse on empty board takes what lies wholly in it; a click on one of
    // them then selects that one, a click on empty board the cell.
    Run("brush select\ndown 4 0\nmove 0 5 0.2\nup\nexpect-selected 4\nclick 4 4\nexpect-selected 1\n"
        "expect-field wallType 1\nclick 3 3\nexpect-field 可行走 1\n");
}

TEST_F(Editing, CopyCutPasteAndDuplicateEachOneUndoableEdit) {
    Run(kBoard);
    // A glued group is copied with its glued block.
    Run("brush block 1 color3\nplace 0 4\nbrush block 1 color3\nplace 1 4\nselect 0 4\nbrush glue\nplace 1 4\n");
    const List start = Pieces();
    ASSERT_EQ(std::count(start.begin(), start.end(), "block1 c3 @0,4 +1@1,4"), 1) << testing::PrintToString(start);

    Run("select-box 0 0 2 3\nexpect-selected 3\ncopy\npaste 2 2\nexpect-selected 3\n");
    List pasted = start;
    pasted.insert(pasted.end(), {"block1 c3 @2,2", "block2 c5 @3,2", "gate3 @4,5"});
    std::sort(pasted.begin(), pasted.end());
    EXPECT_EQ(Pieces(), pasted);
    Run("undo\n");
    EXPECT_EQ(Pieces(), start);

    // Off the board nothing is pasted; over pieces it replaces them, as a brush does.
    EXPECT_NE(Refused("paste 4 0").find("do not fit"), std::string::npos);
    EXPECT_EQ(Pieces(), start);

    Run("select 0 4\ncopy\npaste 0 0\n");
    EXPECT_EQ(Count("block1 c3 @0,0 +1@1,0"), 1) << testing::PrintToString(Pieces());
    EXPECT_EQ(Pieces().size(), start.size() - 1) << "the two blocks it landed on went";
    Run("undo\n");

    // Cut takes the pieces off (one undo), paste puts them back elsewhere.
    Run("select-box 4 4 4 4\ncut\nexpect-selected 0\n");
    EXPECT_EQ(Pieces().size(), start.size() - 1);
    Run("paste 3 5\n");
    EXPECT_EQ(Count("obstacle1 @3,5"), 1);
    Run("undo\nundo\n");
    EXPECT_EQ(Pieces(), start);

    // Duplicate puts the copy beside the original where it lands on nothing (right and left are
    // taken or off the board, below is off it: above); Ctrl+D is the same.
    Run("select 0 0\nduplicate\nexpect-selected 1\n");
    EXPECT_EQ(Count("block1 c3 @0,1"), 1) << testing::PrintToString(Pieces());
    Run("key ctrl+d\n");
    EXPECT_EQ(Pieces().size(), start.size() + 2);
    Run("undo\nundo\n");
    EXPECT_EQ(Pieces(), start);
}

TEST_F(Editing, CtrlVPastesWhereTheNextClickIs) {
    Run(kBoard);
    Run("select 4 4\nkey ctrl+c\nkey ctrl+v\n");
    EXPECT_TRUE(ed().pasting());
    Run("click 3 1\n");
    EXPECT_FALSE(ed().pasting());
    EXPECT_EQ(Count("obstacle1 @3,1"), 1) << testing::PrintToString(Pieces());
}

TEST_F(Editing, ZoomAndPanMoveTheBoardUnderThePointer) {
    Run("new 5 6\n");
    auto cellWidth = [&] {
        Vec2 a{}, b{};
        EXPECT_TRUE(ed().BoardToWindow({0, 0}, a));
        EXPECT_TRUE(ed().BoardToWindow({1, 0}, b));
        return b.x - a.x;
    };
    Vec2 origin{};
    const float fit = cellWidth();
    Run("zoom 2\n");
    EXPECT_NEAR(cellWidth(), 2 * fit, 0.5f);
    ASSERT_TRUE(ed().BoardToWindow({0, 0}, origin));
    Run("pan 1 0\n");
    Vec2 moved{};
    ASSERT_TRUE(ed().BoardToWindow({0, 0}, moved));
    EXPECT_NEAR(moved.x, origin.x - cellWidth(), 0.5f) << "the view moves a cell right: the board a cell left";

    // The wheel zooms about the pointer: the cell under it stays under it.
    Run("key ctrl+0\nmove 3 4\n");
    Vec2 before{}, after{};
    ASSERT_TRUE(ed().BoardToWindow({3, 4}, before));
    Run("wheel 3\n");
    ASSERT_TRUE(ed().BoardToWindow({3, 4}, after));
    EXPECT_GT(cellWidth(), fit * 1.3f);
    EXPECT_NEAR(after.x, before.x, 1.0f);
    EXPECT_NEAR(after.y, before.y, 1.0f);
    Run("key ctrl+0\n");
    EXPECT_NEAR(cellWidth(), fit, 0.5f);
    EXPECT_TRUE(ed().grid());
    Run("key ctrl+g\n");
    EXPECT_FALSE(ed().grid());
}

TEST_F(Editing, AFailingCheckSelectsThePieceItNames) {
    Run("new 4 5\nbrush door left 1 color3\nplace -1 0\nbrush block 1 color3\nplace 0 0\nbrush block 1 color6\nplace 2 3\n"
        "expect-check a color6 block at (2, 3)\nselect 0 0\nselect-check 1\nexpect-field colorType 6\n"
        "brush bend 23\nplace 1 1\nexpect-check covers (1, 1)\n");
    // The bend's check follows the colour's; either leads to its piece.
    const auto& checks = ed().checks();
    for (size_t i = 0; i < checks.size(); ++i)
        if (checks[i].find("covers (1, 1)") != std::string::npos) {
            ASSERT_TRUE(ed().SelectCheck(i)) << ed().message();
            EXPECT_EQ(ed().doc().selected().kind, authoring::PieceKind::Bend);
        }
}

TEST_F(Editing, EachToolHasItsKey) {
    const struct {
        const char* key;
        authoring::Tool tool;
    } keys[] = {{"b", authoring::Tool::Block}, {"w", authoring::Tool::Wall},  {"d", authoring::Tool::Door},
                {"o", authoring::Tool::Obstacle}, {"g", authoring::Tool::Gate}, {"e", authoring::Tool::Erase},
                {"v", authoring::Tool::Select}};
    for (const auto& k : keys) {
        Run(std::string("key ") + k.key + "\n");
        EXPECT_EQ(ed().brush().tool, k.tool) << k.key;
    }
}

// Standing still the editor draws nothing; input and edits draw, and a few frames after them.
TEST_F(Editing, StandingStillNothingIsDrawn) {
    using Draw = authoring::Editor::Draw;
    int drawn = 0;
    for (int i = 0; i < 30; ++i) drawn += ed().Frame(1.0f / 60, Draw::IfChanged);
    EXPECT_LT(drawn, 10);
    drawn = 0;
    for (int i = 0; i < 120; ++i) drawn += ed().Frame(1.0f / 60, Draw::IfChanged);
    EXPECT_EQ(drawn, 0);
    EXPECT_FALSE(ed().NeedsFrame());

    Vec2 px{};
    ASSERT_TRUE(ed().BoardToWindow({1, 1}, px));
    ed().InjectMouse(1, px);
    EXPECT_TRUE(ed().Frame(1.0f / 60, Draw::IfChanged)) << "a pointer move draws";
    drawn = 0;
    for (int i = 0; i < 60; ++i) drawn += ed().Frame(1.0f / 60, Draw::IfChanged);
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 6);
    EXPECT_FALSE(ed().NeedsFrame());

    authoring::Brush b;
    b.tool = authoring::Tool::Block;
    ed().SetBrush(b);
    ASSERT_TRUE(ed().Place({0, 0}));
    EXPECT_TRUE(ed().NeedsFrame()) << "an edit draws";
}

TEST(EditorLook, ThePaletteHasTheColoursOfTheBoardsArt) {
    const auto art = authoring::ReadArtColours(TW_SOURCE_ASSETS);
    EXPECT_EQ(art[11], engine::Color::FromBytes(191, 201, 184)) << "grey, the colour that never leaves, is grey";
    EXPECT_GT(art[12].r, art[12].g + 0.4f) << "red";
    EXPECT_GT(art[13].r, art[13].b + 0.2f) << "brown";
    for (int c = 1; c <= 13; ++c)
        for (int d = c + 1; d <= 13; ++d) EXPECT_NE(art[static_cast<size_t>(c)], art[static_cast<size_t>(d)]) << c << " " << d;
    EXPECT_EQ(authoring::NameColours("block 2 (shape 1, colour 11) from 0,0; colour 3"), "block 2 (shape 1, grey) from 0,0; lime");
}

TEST(EditorLook, TheBoardKeepsItsRoomInASmallWindow) {
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1280, 800}}) {
        twtest::TempDir dir;
        twtest::EditorWindow win(dir.path().string(), w, h);
        const float board = win.editor->boardViewSize().x;
        SCOPED_TRACE(w);
        EXPECT_GE(board, 0.3f * static_cast<float>(w));
        EXPECT_GE(win.editor->boardViewSize().y, 200);
        EXPECT_NEAR(win.editor->paletteWidth() + win.editor->inspectorWidth() + board, static_cast<float>(w), 16);
        // The splitter beside the palette moves its edge, as far as the board's room allows.
        const float palette = win.editor->paletteWidth();
        const float y = static_cast<float>(h) / 2;
        win.editor->InjectMouse(1, {palette, y});
        win.Frames(1);
        win.editor->InjectMouse(0, {palette, y});
        win.Frames(1);
        for (int step = 1; step <= 4; ++step) {
            win.editor->InjectMouse(1, {palette + 100.0f * static_cast<float>(step), y});
            win.Frames(1);
        }
        win.editor->InjectMouse(2, {palette + 400, y});
        win.Frames(2);
        if (w > 1000) {
            EXPECT_GT(win.editor->paletteWidth(), palette + 150);
        }
        EXPECT_GE(win.editor->boardViewSize().x, 0.3f * static_cast<float>(w) - 12);
    }
}

}  // namespace
