/*
 * Checks ParseLevelConfig, which turns the text of a level file into a config, or returns null and
 * logs one error naming the level and member. The first tests compare whole fixtures with the
 * expected records. The table tests mostly start from small.json, change one thing in it through
 * helpers that return text generators, and parse the result as level 7: one table must be refused,
 * the other accepted without an error. The log is shared by all tests, so it has to be cleared
 * before error lines are counted. A last sweep runs the same reader over the shipped levels.
 */
#include "game/Shape/LevelConfigReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

namespace {

using json = nlohmann::json;
namespace Log = engine::Log;

// Read as binary so that the parser gets the bytes of the file unchanged. A file that can't be
// opened gives an empty text, which the parser refuses, so the test fails at its null check.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(TW_FIXTURES) + "/levels/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts error lines only, so warnings or notes in the recent log make no difference. The count
// covers everything logged since the last ClearRecent.
long ErrorLines() {
    const auto lines = Log::Recent();
    return std::count_if(lines.begin(), lines.end(), [](const Log::Line& l) { return l.level == Log::Level::Error; });
}

// Coordinates are kept as the text of the file, so this compares spelling and not value: "2" and
// "2.0" would differ. A component that is absent equals no text and fails too.
void ExpectPoint(const PointVer3& p, const char* x, const char* y, const char* z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

// Every member of every record is written in small.json with a value that tells it apart, so a
// member mapped from the wrong name or into the wrong field shows up here.
TEST(LevelConfigReader, SmallFixtureMapsEveryMember) {
    Log::ClearRecent();
    const auto cfg = ParseLevelConfig(ReadFixture("small.json"), 3);
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(ErrorLines(), 0);

    EXPECT_EQ(cfg->ID, 3);
    EXPECT_EQ(cfg->CreameraSize, "10.5");
    ExpectPoint(cfg->CreameraPoint, "1.5", "2", "-10");
    EXPECT_EQ(cfg->RunTime, 90);
    EXPECT_EQ(cfg->Width, 4);
    EXPECT_EQ(cfg->Height, 5);
    // One character for each cell, 4 times 5.
    EXPECT_EQ(cfg->MapData, std::string(20, '1'));
    EXPECT_EQ(cfg->bGuide, 1);
    ExpectPoint(cfg->startPoint, "1", "3", "0");
    ExpectPoint(cfg->endPoint, "1", "1", "0");

    ASSERT_EQ(cfg->wallDatas.size(), 12u);
    const CWallData& wall = cfg->wallDatas[0];
    ExpectPoint(wall.point, "-0.82", "2", "0");
    EXPECT_EQ(wall.ObjName, "wall-left_5");
    EXPECT_EQ(wall.WallType, 1);
    EXPECT_TRUE(wall.DoorPoint.empty());
    // The number at the end of a door's name is its length in cells: door-right_2 has two
    // DoorPoint entries.
    const CWallData& door = cfg->wallDatas[2];
    ExpectPoint(door.point, "3.82", "2.5", "0");
    EXPECT_EQ(door.ObjName, "door-right_2");
    EXPECT_EQ(door.ColorID, 3);
    EXPECT_EQ(door.WallType, static_cast<int>(WallType::右门));
    EXPECT_EQ(door.bOpen, 0);
    EXPECT_EQ(door.bFreeze, 2);
    EXPECT_EQ(door.bLock, 1);
    ASSERT_EQ(door.DoorPoint.size(), 2u);
    // The coordinate is stored as text; XInt and YInt convert it when asked.
    EXPECT_EQ(door.DoorPoint[1].XInt(), 3);
    EXPECT_EQ(door.DoorPoint[1].YInt(), 3);
    const CWallData& mech = cfg->wallDatas[6];
    EXPECT_EQ(mech.WallType, static_cast<int>(WallType::JiXie下门));
    EXPECT_EQ(mech.bOpen, 1);
    EXPECT_EQ(cfg->wallDatas[11].ObjName, "wall-RightUp");
    EXPECT_EQ(cfg->wallDatas[11].WallType, static_cast<int>(WallType::墙角上右));

    ASSERT_EQ(cfg->shapeDatas.size(), 4u);
    const CTreeData& carrier = cfg->shapeDatas[0];
    ExpectPoint(carrier.point, "0", "0", "0");
    ExpectPoint(carrier.ShapeScale, "1", "1", "1");
    EXPECT_EQ(carrier.ShapeID, 1);
    EXPECT_EQ(carrier.ColorID, 3);
    EXPECT_EQ(carrier.Arrow, 1);
    EXPECT_EQ(carrier.Freeze, 2);
    // The order of the ropes in the file is kept.
    EXPECT_EQ(carrier.eRope, (std::vector<int>{2, 4}));
    EXPECT_EQ(carrier.Embedded, 1);
    ASSERT_EQ(carrier.UpExits.size(), 1u);
    ExpectPoint(carrier.UpExits[0], "0", "1", "0");
    EXPECT_TRUE(carrier.DownExits.empty());
    // Unlike the other exit lists, this one tells a missing member from an empty list, so it has
    // to be checked for presence before it is read. The second block below has none.
    ASSERT_TRUE(carrier.LiftExits.has_value());
    ExpectPoint(carrier.LiftExits->at(0), "-1", "0", "0");
    ASSERT_EQ(carrier.Children.size(), 1u);
    // Children are records of the same type as their parent, read with the same members at each
    // depth.
    EXPECT_EQ(carrier.Children[0].ShapeID, 2);
    EXPECT_EQ(carrier.Children[0].ColorID, 5);
    EXPECT_TRUE(carrier.Children[0].Children.empty());
    EXPECT_FALSE(cfg->shapeDatas[1].LiftExits.has_value());

    const CTreeData& star = cfg->shapeDatas[1];
    EXPECT_EQ(star.Starsign, 1);
    EXPECT_EQ(star.Key, 1);
    const CTreeData& bomb = cfg->shapeDatas[2];
    EXPECT_EQ(bomb.Arrow, 2);
    EXPECT_EQ(bomb.Lock, 2);
    EXPECT_EQ(bomb.Scissors, 4);
    EXPECT_EQ(bomb.Boom, 30);
    const CTreeData& cover = cfg->shapeDatas[3];
    EXPECT_EQ(cover.ShapeID, static_cast<int>(ShapeType::覆盖图形24));
    EXPECT_EQ(cover.CoverCount, 3);

    ASSERT_EQ(cfg->walkDatas.size(), 1u);
    EXPECT_EQ(cfg->walkDatas[0].walkID, 3);
    ExpectPoint(cfg->walkDatas[0].Point, "2", "3", "0");
    ASSERT_EQ(cfg->obstacles.size(), 1u);
    EXPECT_EQ(cfg->obstacles[0].ObstacleID, 1);
    ExpectPoint(cfg->obstacles[0].Point, "3", "4", "0");
}

TEST(LevelConfigReader, MissingMembersKeepRecordDefaults) {
    // Close to the least the reader accepts: the board size and map, the camera's y, each wall's
    // full point and name, each block's full point and scale, and x and y for a gate. Everything
    // left out here must fall back to its default.
    const auto cfg = ParseLevelConfig(R"({"Width": 1, "Height": 1, "MapData": "1", "CreameraPoint": {"y": "0"},
        "wallDatas": [{"point": {"x": "0", "y": "0", "z": "0"}, "ObjName": "wall-leftDown"}],
        "shapeDatas": [{"point": {"x": "0", "y": "0", "z": "0"}, "ShapeScale": {"x": "1", "y": "1", "z": "1"}}],
        "obstacles": [{"Point": {"x": "0", "y": "0", "z": "0"}}],
        "walkDatas": [{"Point": {"x": "0", "y": "0"}}]})",
                                      1);
    ASSERT_NE(cfg, nullptr);
    // Still 0 although 1 was passed in: the ID comes from the file, and the argument does not fill
    // it.
    EXPECT_EQ(cfg->ID, 0);
    EXPECT_EQ(cfg->RunTime, 0);
    EXPECT_EQ(cfg->bGuide, 0);
    EXPECT_EQ(cfg->CreameraSize, "");
    EXPECT_FALSE(cfg->CreameraPoint.x.has_value());
    // The guide points may be absent because bGuide is 0; with bGuide 1 the table below expects a
    // refusal for a missing component.
    EXPECT_FALSE(cfg->startPoint.x || cfg->startPoint.y || cfg->startPoint.z);

    const CWallData& w = cfg->wallDatas.at(0);
    EXPECT_EQ(w.ColorID + w.WallType + w.bOpen + w.bFreeze + w.bLock, 0);
    EXPECT_TRUE(w.DoorPoint.empty());

    const CTreeData& t = cfg->shapeDatas.at(0);
    EXPECT_EQ(t.ColorID + t.ShapeID + t.Arrow + t.Freeze + t.Starsign + t.Key + t.Lock + t.Scissors + t.Boom +
                  t.Embedded + t.CoverCount,
              0);
    EXPECT_TRUE(t.eRope.empty() && t.Children.empty() && t.UpExits.empty() && t.DownExits.empty() &&
                t.RightExits.empty());
    // Missing must stay apart from present but empty, so there is no list here at all.
    EXPECT_FALSE(t.LiftExits.has_value());

    EXPECT_EQ(cfg->obstacles.at(0).ObstacleID, 0);
    EXPECT_EQ(cfg->obstacles.at(0).ColorID, 0);
    EXPECT_EQ(cfg->walkDatas.at(0).walkID, 0);
    EXPECT_FALSE(cfg->walkDatas.at(0).Point.z.has_value());
}

TEST(LevelConfigReader, LargeFixtureFollowsTheBoardConventions) {
    const auto cfg = ParseLevelConfig(ReadFixture("large.json"), 250);
    ASSERT_NE(cfg, nullptr);
    // 9 by 12 is the largest board the reader takes; the fault table refuses a width of 10 and a
    // height of 13.
    EXPECT_EQ(cfg->Width, 9);
    EXPECT_EQ(cfg->Height, 12);
    EXPECT_EQ(cfg->shapeDatas.size(), 40u);
    EXPECT_FALSE(cfg->walkDatas.empty());
    EXPECT_FALSE(cfg->obstacles.empty());

    int withChildren = 0;
    bool grandchild = false;
    for (const CTreeData& b : cfg->shapeDatas) {
        if (!b.Children.empty()) ++withChildren;
        // Looks one level further down, so that the fixture is known to hold a child that has
        // children of its own.
        for (const CTreeData& c : b.Children) grandchild |= !c.Children.empty();
    }
    EXPECT_GE(withChildren, 4);
    EXPECT_TRUE(grandchild);

    int doors = 0;
    for (const CWallData& w : cfg->wallDatas) {
        SCOPED_TRACE(w.ObjName);
        // Plain walls and corners have no door cells to check.
        if (w.ObjName.find("door") == std::string::npos) continue;
        ++doors;
        EXPECT_TRUE(w.WallType >= 9 && w.WallType <= 20);
        // Takes the last character of the name as a digit, so "door-right_2" gives 2. This works
        // for lengths up to 9 only.
        const int length = w.ObjName.back() - '0';
        EXPECT_EQ(static_cast<int>(w.DoorPoint.size()), length);
        // The conversions are dereferenced without a check because the reader refuses a door cell
        // that is missing or not a whole number, as the fault table shows. Being within the rows
        // and columns is not enough here: the map must also mark the place as a cell.
        for (const PointVer3& p : w.DoorPoint) EXPECT_TRUE(MapDataIsCell(*cfg, *p.XInt(), *p.YInt()));
    }
    // Without this count the loop would pass on a file with no doors in it.
    EXPECT_EQ(doors, 5);
}

// One row per kind of fault: each must refuse the file with exactly one error line that names
// the level and the member path.
struct Fault {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    // A function and not a string, so the text is built when its own test runs; a fixture that
    // can't be parsed then fails that test and not the setting up of the table.
    std::function<std::string()> text;
    // Matched as a part of the logged line, so a row may stop in the middle of a message when the
    // rest adds nothing.
    std::string expected;  // follows "level 7: "
};

// Parses afresh on each call, so a change made for one row can't reach another.
json Small() { return json::parse(ReadFixture("small.json")); }

// Overwrites the member at a JSON pointer, or adds it when the object lacks it, which is how the
// unknown members get in. The value is copied into the function, but the pointer text is not, so
// it has to be a literal or outlive the table.
std::function<std::string()> Set(const char* pointer, json value) {
    return [pointer, value] {
        json j = Small();
        j[json::json_pointer(pointer)] = value;
        return j.dump();
    };
}

std::function<std::string()> Remove(const char* pointer) {
    return [pointer] {
        json j = Small();
        const json::json_pointer p(pointer);
        // Splits the path into its parent and last key: /wallDatas/1/point/z erases "z" from
        // /wallDatas/1/point. A parent that does not exist throws, so a mistyped path does not go
        // unnoticed. The key is erased by name, so the parent must be an object and not a list.
        j.at(p.parent_pointer()).erase(p.back());
        return j.dump();
    };
}

// small.json with the list at `pointer` holding `n` copies of its element `from`.
std::function<std::string()> Copies(const char* pointer, std::size_t n, std::size_t from = 0) {
    return [pointer, n, from] {
        json j = Small();
        json& list = j[json::json_pointer(pointer)];
        // The element is copied n times before the old list is overwritten. Nothing else of the
        // list remains: 2000 copies from index 2 give a list of 2000 equal blocks, whatever stood
        // there before.
        list = json(std::vector<json>(n, list.at(from)));
        return j.dump();
    };
}

// For texts that are not derived from small.json, above all those that are no valid JSON and could
// not be written by dump.
std::function<std::string()> Raw(std::string text) {
    return [text] { return text; };
}

std::string NestedChildren(int depth) {
    json j = Small();
    json* node = &j["shapeDatas"][1];
    // Each pass gives the current block one child, a copy of the fourth block, and steps down into
    // it. The copy is taken from outside the branch that grows, so it stays the same size. Depth 2
    // ends at shapeDatas[1].Children[0].Children[0].
    for (int i = 0; i < depth; ++i) {
        (*node)["Children"] = json::array({j["shapeDatas"][3]});
        node = &(*node)["Children"][0];
    }
    return j.dump();
}

std::string Oversized() {
    std::string text = ReadFixture("small.json");
    // The spaces go in right after the opening brace, where JSON allows them. The text stays
    // valid, so its size is the only thing left to refuse.
    text.insert(1, kLevelFileMaxBytes, ' ');
    return text;
}

// small.json with an unknown member holding `depth` nested arrays.
std::string DeepArrays(int depth) {
    // The fixture's own opening brace is cut off by substr and replaced by the one in front of
    // "junk", so the rest of the level follows as usual. The root object counts as one level: 23
    // arrays make 24 levels and pass, 24 arrays make 25 and are refused.
    return R"({"junk": )" + std::string(depth, '[') + std::string(depth, ']') + "," + ReadFixture("small.json").substr(1);
}

class LevelConfigFault : public testing::TestWithParam<Fault> {};

TEST_P(LevelConfigFault, IsRefusedWithOneErrorNamingThePath) {
    Log::ClearRecent();
    EXPECT_EQ(ParseLevelConfig(GetParam().text(), 7), nullptr);
    // One line for the whole file, however many members are at fault: 2000 surplus blocks must not
    // log 2000 errors.
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_TRUE(Log::Contains("level 7: " + GetParam().expected, Log::Level::Error))
        << (Log::Recent().empty() ? std::string("nothing logged") : Log::Recent().back().text);
}

// Ranges in the messages follow the 4x5 fixture: cells are columns 0..3 and rows 0..4, the wall
// frame reaches -2..5 and -2..6, and children, camera and guide may lie 12 further out than the
// cells. A block's position is rounded to a cell, so x 3.5 is refused here while 3.4 is accepted
// in the other table. An obstacle gets no such leeway: -0.25 is already off the board.
const Fault kFaults[] = {
    {"EmptyText", Raw(""), "not valid JSON at byte 1"},
    {"Truncated", Raw(R"({"ID": 1,)"), "not valid JSON at byte"},
    {"Oversized", Oversized, "file is " + std::to_string(Oversized().size()) + " bytes, more than the 1048576 allowed"},
    {"RootNotObject", Raw("[1]"), "root: expected a JSON object, found array"},
    {"NestingOneOverTheLimit", [] { return DeepArrays(kLevelFileMaxJsonDepth); }, "JSON nests deeper than 24 levels"},
    {"HostileNesting", [] { return DeepArrays(200000); }, "JSON nests deeper than 24 levels"},
    {"IntegerGivenFloat", Set("/ID", 1.0), "ID: expected a JSON integer, found number 1.0"},
    {"IntegerGivenString", Set("/RunTime", "90"), "RunTime: expected a JSON integer, found string \"90\""},
    {"IntegerGivenBool", Set("/bGuide", true), "bGuide: expected a JSON integer, found boolean true"},
    {"IntegerGivenNull", Set("/ID", nullptr), "ID: expected a JSON integer, found null"},
    {"IntegerAbove32Bits", Set("/RunTime", 2147483648u), "RunTime: integer 2147483648 does not fit 32 bits"},
    {"IntegerBelow32Bits", Set("/RunTime", -2147483649), "RunTime: integer -2147483649 does not fit 32 bits"},
    {"WidthZero", Set("/Width", 0), "Width: 0 is outside 1..9"},
    {"WidthTen", Set("/Width", 10), "Width: 10 is outside 1..9"},
    {"HeightThirteen", Set("/Height", 13), "Height: 13 is outside 1..12"},
    {"HeightMissing", Remove("/Height"), "Height: 0 is outside 1..12"},
    {"MapDataMissing", Remove("/MapData"), "MapData: missing"},
    {"MapDataShort", Set("/MapData", "1111"), "MapData: holds 4 characters, a 4x5 board needs 20"},
    {"MapDataNotText", Set("/MapData", 5), "MapData: expected a JSON string"},
    {"CameraPointMissing", Remove("/CreameraPoint"), "CreameraPoint.y: missing"},
    {"CameraYUnparseable", Set("/CreameraPoint/y", "abc"), "CreameraPoint.y: string \"abc\" is not a finite"},
    {"CameraPointNotObject", Set("/CreameraPoint", json::array()), "CreameraPoint: expected a JSON object"},
    {"UnreadComponentWrongType", Set("/CreameraPoint/x", 1), "CreameraPoint.x: expected a JSON string, found number"},
    {"WallsNotArray", Set("/wallDatas", json::object()), "wallDatas: expected a JSON array, found object"},
    {"WallNotObject", Set("/wallDatas/0", "wall"), "wallDatas[0]: expected a JSON object"},
    {"WallPointZMissing", Remove("/wallDatas/1/point/z"), "wallDatas[1].point.z: missing"},
    {"WallPointMissing", Remove("/wallDatas/1/point"), "wallDatas[1].point.x: missing"},
    {"WallObjNameMissing", Remove("/wallDatas/4/ObjName"), "wallDatas[4].ObjName: missing"},
    {"WallObjNameEmpty", Set("/wallDatas/4/ObjName", ""), "wallDatas[4].ObjName: empty"},
    {"WallIntegerWrongType", Set("/wallDatas/2/bLock", 1.5), "wallDatas[2].bLock: expected a JSON integer"},
    {"DoorCellFraction", Set("/wallDatas/2/DoorPoint/1/y", "3.5"),
     "wallDatas[2].DoorPoint[1].y: string \"3.5\" is not a whole number"},
    {"DoorCellMissing", Remove("/wallDatas/2/DoorPoint/0/x"), "wallDatas[2].DoorPoint[0].x: missing"},
    {"BlockPointNumber", Set("/shapeDatas/1/point/x", 3),
     "shapeDatas[1].point.x: expected a JSON string, found number 3"},
    {"ChildScaleMissing", Remove("/shapeDatas/0/Children/0/ShapeScale/y"),
     "shapeDatas[0].Children[0].ShapeScale.y: missing"},
    {"ChildPointDecimalComma", Set("/shapeDatas/0/Children/0/point/x", "1,5"),
     "shapeDatas[0].Children[0].point.x: string \"1,5\" is not a finite decimal number"},
    {"RopeNotInteger", Set("/shapeDatas/0/eRope/1", "2"), "shapeDatas[0].eRope[1]: expected a JSON integer"},
    {"ChildrenNotArray", Set("/shapeDatas/0/Children", json::object()), "shapeDatas[0].Children: expected a JSON array"},
    {"ChildrenTooDeep", [] { return NestedChildren(kLevelFileMaxChildrenDepth); },
     [] {
         // Run at once while the table is built, so the path follows the constant. The refused
         // block is the one eight children down, and its path repeats .Children[0] eight times;
         // one level less is accepted in the other table.
         std::string path = "shapeDatas[1]";
         for (int i = 0; i < kLevelFileMaxChildrenDepth; ++i) path += ".Children[0]";
         return path + ": Children nested deeper than 8 levels";
     }()},
    {"ObstaclePointNan", Set("/obstacles/0/Point/y", "nan"), "obstacles[0].Point.y: string \"nan\" is not a finite"},
    {"ObstacleIdString", Set("/obstacles/0/ObstacleID", "1"), "obstacles[0].ObstacleID: expected a JSON integer"},
    {"GatePointXMissing", Remove("/walkDatas/0/Point/x"), "walkDatas[0].Point.x: missing"},
    {"GuideStartMissing", Remove("/startPoint/z"), "startPoint.z: missing"},
    {"GuideEndOverflow", Set("/endPoint/x", "1e999"), "endPoint.x: string \"1e999\" is not a finite"},
    // Files the loader must refuse because no board can hold them: the board's cost grows with
    // the square of the pieces, and its integer arithmetic on cells, colours and timers wraps.
    {"OverlappingBlockCopies", Copies("/shapeDatas", 2000, 2),
     "shapeDatas: 2001 pieces in all, more than the 80 a 4x5 board can hold"},
    {"ThousandsOfObstacles", Copies("/obstacles", 5000),
     "obstacles: 5005 pieces in all, more than the 80 a 4x5 board can hold"},
    {"TooManyChildren", Copies("/shapeDatas/0/Children", 80),
     "shapeDatas[0].Children: 86 pieces in all, more than the 80 a 4x5 board can hold"},
    {"TooManyWallPieces", Copies("/wallDatas", 23),
     "wallDatas: 23 wall pieces, more than the 22 that frame a 4x5 board with 0 holes"},
    {"DoorCellMinInt", Set("/wallDatas/2/DoorPoint/0/y", "-2147483648"),
     "wallDatas[2].DoorPoint[0].y: string \"-2147483648\" is off the rows 0..4 of the 4x5 board"},
    {"DoorCellOffTheBoard", Set("/wallDatas/6/DoorPoint/0/x", "4"),
     "wallDatas[6].DoorPoint[0].x: string \"4\" is off the columns 0..3 of the 4x5 board"},
    {"DoorLongerThanASide", Copies("/wallDatas/2/DoorPoint", 6),
     "wallDatas[2].DoorPoint: 6 door cells, more than the 5 along the longest side of a 4x5 board"},
    {"DoorColourMinInt", Set("/wallDatas/2/ColorID", -2147483648),
     "wallDatas[2].ColorID: -2147483648 is outside 0..14"},
    {"WallTypeUnknown", Set("/wallDatas/0/WallType", 65), "wallDatas[0].WallType: 65 is outside 0..64"},
    {"WallOutsideTheFrame", Set("/wallDatas/1/point/x", "5.5"),
     "wallDatas[1].point.x: string \"5.5\" is outside the frame -2..5 of the 4x5 board"},
    {"WallHuge", Set("/wallDatas/4/point/y", "1e30"),
     "wallDatas[4].point.y: string \"1e30\" is outside the frame -2..6 of the 4x5 board"},
    {"WallDepthHuge", Set("/wallDatas/4/point/z", "-1e30"),
     "wallDatas[4].point.z: string \"-1e30\" is outside the depths -1000..1000 of the 4x5 board"},
    {"BlockOffTheBoard", Set("/shapeDatas/1/point/x", "3.5"),
     "shapeDatas[1].point.x: string \"3.5\" is off the columns 0..3 of the 4x5 board"},
    {"BlockHuge", Set("/shapeDatas/1/point/y", "1e30"),
     "shapeDatas[1].point.y: string \"1e30\" is off the rows 0..4 of the 4x5 board"},
    {"BlockBelowTheBoard", Set("/shapeDatas/2/point/y", "-0.6"),
     "shapeDatas[2].point.y: string \"-0.6\" is off the rows 0..4 of the 4x5 board"},
    {"ChildFarAway", Set("/shapeDatas/0/Children/0/point/x", "-1e30"),
     "shapeDatas[0].Children[0].point.x: string \"-1e30\" is far from -12..15 of the 4x5 board"},
    {"ScaleHuge", Set("/shapeDatas/0/ShapeScale/x", "1e30"),
     "shapeDatas[0].ShapeScale.x: string \"1e30\" is not a scale of 0.0625 to 16, either sign"},
    {"ScaleTiny", Set("/shapeDatas/0/Children/0/ShapeScale/y", "-1e-30"),
     "shapeDatas[0].Children[0].ShapeScale.y: string \"-1e-30\" is not a scale of 0.0625 to 16, either sign"},
    {"ScaleZero", Set("/shapeDatas/0/ShapeScale/x", "0"),
     "shapeDatas[0].ShapeScale.x: string \"0\" is not a scale of 0.0625 to 16, either sign"},
    {"DepthScaleTiny", Set("/shapeDatas/0/ShapeScale/z", "1e-30"),
     "shapeDatas[0].ShapeScale.z: string \"1e-30\" is not a scale of 0.0625 to 16, either sign, nor 0"},
    {"ObstacleLeftOfTheBoard", Set("/obstacles/0/Point/x", "-0.25"),
     "obstacles[0].Point.x: string \"-0.25\" is off the columns 0..3 of the 4x5 board"},
    {"GateOffTheBoard", Set("/walkDatas/0/Point/y", "5"),
     "walkDatas[0].Point.y: string \"5\" is off the rows 0..4 of the 4x5 board"},
    {"CameraFarAway", Set("/CreameraPoint/y", "1e30"),
     "CreameraPoint.y: string \"1e30\" is far from -12..16 of the 4x5 board"},
    {"GuideFarAway", Set("/startPoint/x", "100"), "startPoint.x: string \"100\" is far from -12..15 of the 4x5 board"},
    {"LevelIdNegative", Set("/ID", -1), "ID: -1 is outside 0..100000"},
    {"RunTimeNegative", Set("/RunTime", -5), "RunTime: -5 is outside 0..86400"},
    {"RunTimeMaxInt", Set("/RunTime", 2147483647), "RunTime: 2147483647 is outside 0..86400"},
    {"BlockColourUnknown", Set("/shapeDatas/1/ColorID", 15), "shapeDatas[1].ColorID: 15 is outside 0..14"},
    {"ShapeUnknown", Set("/shapeDatas/1/ShapeID", 66), "shapeDatas[1].ShapeID: 66 is outside 0..65"},
    {"ArrowUnknown", Set("/shapeDatas/0/Arrow", 3), "shapeDatas[0].Arrow: 3 is outside 0..2"},
    {"FreezeNegative", Set("/shapeDatas/0/Freeze", -1), "shapeDatas[0].Freeze: -1 is outside 0..999"},
    {"LockMinInt", Set("/shapeDatas/2/Lock", -2147483648), "shapeDatas[2].Lock: -2147483648 is outside 0..999"},
    {"ScissorsUntinted", Set("/shapeDatas/2/Scissors", 12), "shapeDatas[2].Scissors: 12 is outside 0..11"},
    {"RopeColourZero", Set("/shapeDatas/0/eRope/1", 0), "shapeDatas[0].eRope[1]: 0 is outside 1..11"},
    {"RopeTwice", Set("/shapeDatas/0/eRope/1", 2), "shapeDatas[0].eRope[1]: rope colour 2 twice"},
    {"SevenRopes", Set("/shapeDatas/0/eRope", json::array({1, 2, 3, 4, 5, 6, 7})),
     "shapeDatas[0].eRope: 7 ropes, more than the 6 a block can carry"},
    {"BombMaxInt", Set("/shapeDatas/2/Boom", 2147483647), "shapeDatas[2].Boom: 2147483647 is outside 0..86400"},
    {"EmbeddedUnknown", Set("/shapeDatas/0/Embedded", 3), "shapeDatas[0].Embedded: 3 is outside 0..2"},
    {"CoverCountHuge", Set("/shapeDatas/3/CoverCount", 1000000), "shapeDatas[3].CoverCount: 1000000 is outside 0..999"},
    {"DoorFreezeNegative", Set("/wallDatas/2/bFreeze", -1), "wallDatas[2].bFreeze: -1 is outside 0..999"},
    {"ObstacleUnknown", Set("/obstacles/0/ObstacleID", 15), "obstacles[0].ObstacleID: 15 is outside 0..14"},
    {"GateUnknown", Set("/walkDatas/0/walkID", 11), "walkDatas[0].walkID: 11 is outside 0..10"},
};

// Uses the row's name in place of an index, so a failing row can be read from the test's name and
// run alone.
INSTANTIATE_TEST_SUITE_P(Table, LevelConfigFault, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) { return info.param.name; });

// Members that nothing reads may hold anything, and unknown members are ignored.
struct Tolerated {
    // Follows the same naming rule as in Fault. There is no expected text, since success must
    // leave no error line behind.
    const char* name;
    std::function<std::string()> text;
};

class LevelConfigTolerated : public testing::TestWithParam<Tolerated> {};

TEST_P(LevelConfigTolerated, IsAccepted) {
    Log::ClearRecent();
    // The config has to come back and the log has to stay free of errors: a member that is
    // tolerated is not reported as an error either.
    EXPECT_NE(ParseLevelConfig(GetParam().text(), 7), nullptr);
    EXPECT_EQ(ErrorLines(), 0);
}

// The counterpart of kFaults. Some rows put odd values into members whose type does not matter,
// and others stand just inside a limit whose far side is refused above, so moving a bound by one
// breaks a row in one of the two tables.
const Tolerated kTolerated[] = {
    {"CameraSizeObject", Set("/CreameraSize", json{{"w", 1}})},
    {"CameraSizeNumber", Set("/CreameraSize", 12.5)},
    {"ObstacleColorText", Set("/obstacles/0/ColorID", "red")},
    {"UpExitsNumber", Set("/shapeDatas/0/UpExits", 5)},
    {"LiftExitsNull", Set("/shapeDatas/0/LiftExits", nullptr)},
    {"RightExitsOfNumbers", Set("/shapeDatas/0/RightExits", json::array({1, 2}))},
    {"UnknownRootMember", Set("/Comment", json::array({json::object()}))},
    {"UnknownBlockMember", Set("/shapeDatas/0/Extra", json{{"x", nullptr}})},
    {"NoWalls", Set("/wallDatas", json::array())},
    {"NoBlocks", Set("/shapeDatas", json::array())},
    {"NoGuideNoGuidePoints",
     [] {
         // With bGuide at 0 the guide points are not required: one is removed and the other left
         // empty. Removing part of startPoint while bGuide is 1 is refused as GuideStartMissing.
         json j = Small();
         j["bGuide"] = 0;
         j.erase("startPoint");
         j["endPoint"] = json::object();
         return j.dump();
     }},
    {"UnreadComponentsMissing",
     [] {
         // The camera's x and a gate's z may be absent, and a door cell's z may hold text that is
         // no number. A wrong JSON type is another matter: a number as the camera's x is refused
         // in the fault table.
         json j = Small();
         j["CreameraPoint"].erase("x");
         j["walkDatas"][0]["Point"].erase("z");
         j["wallDatas"][2]["DoorPoint"][0]["z"] = "anything";
         return j.dump();
     }},
    {"MapDataLonger", Set("/MapData", std::string(40, '1'))},
    {"ChildrenAtTheLimit", [] { return NestedChildren(kLevelFileMaxChildrenDepth - 1); }},
    // The frame ring just outside the board, and the edges of the board's cells.
    {"WallsOnTheRingCorners",
     [] {
         // The two opposite corners of the frame, -2,-2 and 5,6, are both still inside; the fault
         // table refuses a wall at 5.5.
         json j = Small();
         j["wallDatas"][0]["point"] = {{"x", "-2"}, {"y", "-2"}, {"z", "0"}};
         j["wallDatas"][1]["point"] = {{"x", "5"}, {"y", "6"}, {"z", "0"}};
         return j.dump();
     }},
    {"BlockRoundingOntoTheLastColumn", Set("/shapeDatas/1/point/x", "3.4")},
    {"PiecesAtTheLimit", Copies("/obstacles", 80 - 6)},
    {"SixRopes", Set("/shapeDatas/0/eRope", json::array({1, 2, 3, 4, 5, 11}))},
    {"MirroredScale", Set("/shapeDatas/1/ShapeScale/x", "-1")},
    {"FlatDepthScale", Set("/shapeDatas/1/ShapeScale/z", "0")},
    {"NestingWithinTheLimit", [] { return DeepArrays(kLevelFileMaxJsonDepth - 1); }},
};

INSTANTIATE_TEST_SUITE_P(Table, LevelConfigTolerated, testing::ValuesIn(kTolerated),
                         [](const testing::TestParamInfo<Tolerated>& info) { return info.param.name; });

// The bounds on what a board can hold must leave every real level alone.
TEST(LevelConfigReader, EveryShippedLevelAndFixtureLoads) {
    namespace fs = std::filesystem;
    int files = 0;
    // The shipped levels show that the limits are not too tight, and the fixtures add files that
    // must be refused. A root that does not exist makes the iterator throw, so it is not passed
    // over.
    for (const fs::path& root : {fs::path(TW_SOURCE_ASSETS) / "Config", fs::path(TW_FIXTURES)}) {
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (e.path().extension() != ".json") continue;
            SCOPED_TRACE(e.path().string());
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            // Cleared for each file so that the message printed on a failure belongs to this file
            // and not to an earlier one.
            Log::ClearRecent();
            // Fixtures made to be refused live under levels/refused.
            const bool refused = e.path().parent_path().filename() == "refused";
            // Works in both directions: a file under "refused" that loads is as much a failure as
            // a normal level that does not. The level number only has to be some number here, so 1
            // serves for each file.
            EXPECT_EQ(ParseLevelConfig(text.str(), 1) == nullptr, refused)
                << (Log::Recent().empty() ? std::string() : Log::Recent().back().text);
            ++files;
        }
    }
    // Guards against a sweep that finds next to nothing, for instance after the levels were moved,
    // and would otherwise pass. Files meant to be refused are counted too.
    EXPECT_GE(files, 50);
}

TEST(LevelConfigReader, UnreadMembersKeepTheirValueWhenWellFormed) {
    json j = Small();
    // An obstacle's colour may hold anything, yet an integer is still stored. The size in the next
    // line is a number where text belongs, so it is dropped without a refusal and the member keeps
    // its default.
    j["obstacles"][0]["ColorID"] = 9;
    j["CreameraSize"] = 5;
    const auto cfg = ParseLevelConfig(j.dump(), 1);
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->obstacles[0].ColorID, 9);
    EXPECT_EQ(cfg->CreameraSize, "");
}

}  // namespace
