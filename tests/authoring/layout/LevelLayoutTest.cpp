// The layout scene holds a level file's values: every shipped level loaded into it and written
// out again gives equal records, and what the editor saves loads back to the same scene.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "authoring/layout/LevelLayout.h"
#include "authoring/layout/Shape.h"
#include "authoring/layout/mapchild.h"
#include "authoring/layout/textall.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/Shape/LevelConfigReader.h"
#include "game/Shape/LevelConfigWriter.h"
#include "levels/Check.h"

using namespace authoring;

namespace {

std::string ShippedText(int lv) {
    std::ifstream in(std::string(TW_SOURCE_ASSETS) + "/Config/level" + std::to_string(lv) + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LevelLayoutTest : public ::testing::Test {
protected:
    engine::Scene scene;
    engine::Scene::Use use{scene};
    LayoutScene layout = BuildLayoutScene(scene);
    LevelExtras extras;
};

TEST_F(LevelLayoutTest, EveryShippedLevelComesBackAsEqualRecords) {
    for (int lv = 1; lv <= 300; ++lv) {
        const std::string text = ShippedText(lv);
        auto cfg = ParseLevelConfig(text, lv);
        ASSERT_TRUE(cfg) << lv;
        engine::Log::ClearRecent();
        LoadLevel(layout, *cfg, extras);
        // (The components' own notices are logged at error level too; a skipped piece says "no layout".)
        EXPECT_FALSE(engine::Log::Contains("no layout")) << "level " << lv;
        const LevelConfig out = ExportLevel(layout, extras);
        ASSERT_EQ(WriteLevelConfig(out), text) << "level " << lv;
    }
}

TEST_F(LevelLayoutTest, ASavedLevelLoadsBackToTheSameScene) {
    // Levels with glued (78) and nested (188) blocks, and a large late board (250).
    int richest = 0;
    for (int lv : {78, 188, 250}) {
        auto cfg = ParseLevelConfig(ShippedText(lv), lv);
        ASSERT_TRUE(cfg);
        LoadLevel(layout, *cfg, extras);
        // Author edits through the components: a frozen door, a block turned into a bomb.
        for (int i = 0; i < layout.wallRoot->transform().childCount(); ++i)
            if (auto* w = layout.wallRoot->transform().GetChild(i).gameObject().GetComponent<wall>();
                w && static_cast<int>(w->wallType) >= 9 && static_cast<int>(w->wallType) <= 12) {
                w->是否冰冻 = true;
                w->冰冻数量 = 0;
                w->OnValidate();
                break;
            }
        auto* block = layout.shapeRoot->transform().GetChild(0).gameObject().GetComponent<Shape>();
        ASSERT_TRUE(block);
        block->是否是炸弹图形 = true;
        block->boomCount = 45;
        block->OnValidate();
        const LevelConfig first = ExportLevel(layout, extras);
        std::string why;
        EXPECT_TRUE(twl::CheckConventions(first, why)) << lv << ": " << why;
        auto reread = ParseLevelConfig(WriteLevelConfig(first), lv);
        ASSERT_TRUE(reread) << lv;
        EXPECT_EQ(first.shapeDatas.front().Boom, 45);
        int frozen = 0;
        for (const CWallData& w : first.wallDatas) frozen += w.bFreeze;
        EXPECT_EQ(frozen, 1) << "a frozen door's count 0 is saved as 1";
        LoadLevel(layout, *reread, extras);
        EXPECT_EQ(WriteLevelConfig(ExportLevel(layout, extras)), WriteLevelConfig(first)) << lv;
        richest = std::max(richest, static_cast<int>(first.shapeDatas.size()));
    }
    EXPECT_GT(richest, 0);
}

}  // namespace
