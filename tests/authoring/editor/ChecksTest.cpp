// The status bar's checks on the board's records: each fault named once, a sound board silent.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "authoring/editor/Checks.h"
#include "game/Shape/LevelConfigReader.h"

namespace {

// Level 1: a 3 x 4 board, one colour-9 block at (1, 1) under a top door of its colour at column 1.
LevelConfig LevelOne() {
    // If the file can't be opened, the stream yields nothing and the parser is handed an empty
    // string; a failed parse then becomes a default config.
    std::ifstream in(std::string(TW_SOURCE_ASSETS) + "/Config/level1.json");
    std::stringstream s;
    s << in.rdbuf();
    auto cfg = ParseLevelConfig(s.str(), 1);
    return cfg ? *cfg : LevelConfig{};
}

// Returns a reference into `c`, so a case that writes to the door's point changes the config under
// test.
CWallData& Door(LevelConfig& c) {
    for (CWallData& w : c.wallDatas)
        if (w.ObjName == "door-up_1") return w;
    return c.wallDatas.front();
}

TEST(BoardChecks, EachFaultIsNamed) {
    // The unspoiled level has to be silent first; otherwise a line found below might come from the
    // level and not from the spoiling.
    ASSERT_EQ(authoring::BoardChecks(LevelOne()), std::vector<std::string>{});
    struct Case {
        const char* name;
        std::function<void(LevelConfig&)> spoil;
        const char* says;
    };
    // `says` is only the start of the expected line, so "conventions: " accepts any detail after
    // it.
    const Case cases[] = {
        {"two blocks on a cell", [](LevelConfig& c) { c.shapeDatas.push_back(c.shapeDatas.front()); },
         "overlapping pieces on cell (1, 1)"},
        {"an obstacle under a block",
         [](LevelConfig& c) { c.obstacles.push_back({1, 14, {std::string("1"), std::string("1"), std::string("0")}}); },
         "overlapping pieces on cell (1, 1)"},
        {"a door off the frame", [](LevelConfig& c) { Door(c).point.y = "2.5"; }, "door door-up_1 at (1, 2.5) is not on the frame"},
        {"a door past the side's end", [](LevelConfig& c) { Door(c).point.x = "3"; }, "door door-up_1 at (3, 3.82) is not on the frame"},
        {"a block without its door", [](LevelConfig& c) { c.shapeDatas.front().ColorID = 4; }, "a color4 block at (1, 1) has no door of its colour"},
        {"a hole under the block", [](LevelConfig& c) { c.MapData[5] = '0'; }, "conventions: "},
        {"records the game refuses", [](LevelConfig& c) { c.RunTime = -1; }, "the records do not read back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reloads the level, so one case's damage never reaches the next.
        LevelConfig cfg = LevelOne();
        c.spoil(cfg);
        const auto lines = authoring::BoardChecks(cfg);
        // Stops the whole test on an empty result, which also keeps `lines.front()` below valid.
        ASSERT_FALSE(lines.empty());
        bool found = false;
        // `rfind` from position 0 can match only at the line's start; other lines may accompany
        // the expected one, in any order.
        for (const std::string& l : lines) found = found || l.rfind(c.says, 0) == 0;
        EXPECT_TRUE(found) << lines.front();
    }
}

}  // namespace
