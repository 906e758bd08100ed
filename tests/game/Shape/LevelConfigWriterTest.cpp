// The writer is the reader's inverse: every shipped level file comes back byte for byte, and
// what it writes for records the files never hold (empty points, LiftExits) reads back the same.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/Shape/LevelConfigReader.h"
#include "game/Shape/LevelConfigWriter.h"

namespace {

// Binary mode keeps line endings as they are on disk, which a byte for byte comparison needs. A
// file that can't be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LevelConfigWriter, EveryShippedLevelIsWrittenBackAsItsOwnText) {
    for (int lv = 1; lv <= 300; ++lv) {
        const std::string text = ReadFile(std::string(TW_SOURCE_ASSETS) + "/Config/level" + std::to_string(lv) + ".json");
        auto cfg = ParseLevelConfig(text, lv);
        ASSERT_TRUE(cfg) << lv;
        ASSERT_EQ(WriteLevelConfig(*cfg), text) << "level " << lv;
    }
}

TEST(LevelConfigWriter, WhatTheFilesNeverHoldReadsBack) {
    auto cfg = ParseLevelConfig(
        R"({"CreameraPoint":{"y":"3"},"Width":1,"Height":1,"MapData":"1","wallDatas":[],"shapeDatas":[
            {"point":{"x":"0","y":"0","z":"0"},"ShapeScale":{"x":"1","y":"1","z":"1"},"LiftExits":[{"x":"1"}],
             "eRope":[2,5],"ColorID":3,"ShapeID":1}]})",
        1);
    ASSERT_TRUE(cfg);
    // Parse, write, parse again: the two written texts must match, and the field checks below
    // catch anything both writes would drop alike.
    auto again = ParseLevelConfig(WriteLevelConfig(*cfg), 1);
    ASSERT_TRUE(again);
    EXPECT_EQ(WriteLevelConfig(*again), WriteLevelConfig(*cfg));
    // The input gave only y, so x has to come back absent.
    EXPECT_FALSE(again->CreameraPoint.x);
    ASSERT_TRUE(again->shapeDatas[0].LiftExits);
    EXPECT_EQ(again->shapeDatas[0].LiftExits->size(), 1u);
    EXPECT_EQ(again->shapeDatas[0].eRope, (std::vector<int>{2, 5}));
}

TEST(LevelConfigWriter, DecimalTexts) {
    const struct {
        double v;
        // 4.82f widened to double is about 4.8200002 and 0.1 + 0.2 is slightly above 0.3, so the
        // text must be rounded, not printed in full. Rounding -0.001 must give "0" with no minus
        // sign left over.
        const char* text;
    } cases[] = {{3, "3"}, {-0.82, "-0.82"}, {2.5, "2.5"}, {4.82f, "4.82"}, {-0.001, "0"}, {0.1 + 0.2, "0.3"}, {-30, "-30"}};
    for (const auto& c : cases) EXPECT_EQ(DecimalText(c.v), c.text) << c.v;
}

}  // namespace
