// The map's tiles and string, and placing pieces from a tile's trigger.
#include <ostream>
#include <string>

#include "LayoutTestEnv.h"

using namespace authoring;
using engine::Vec3;

namespace {

std::string Name(const engine::Object& o) { return o.name(); }

}  // namespace

// The tile pool is fixed at kMapColumns by kMapRows, 108 tiles by the logged count, whatever size
// the map has. Build(4, 5) puts 20 of them on cells and parks the other 88, so the loop walks the
// whole pool and checks both outcomes.
TEST_F(LayoutTest, ReLayoutPlacesNamesAndParksTheTiles) {
    Build(4, 5);
    EXPECT_TRUE(engine::Log::Contains("地图 宽： 4,高：5,地图块数量：108", engine::Log::Level::Error));
    EXPECT_FALSE(Grid().重新生成);
    for (int c = 0; c < kMapColumns; ++c)
        for (int r = 0; r < kMapRows; ++r) {
            // TileAt answers for parked tiles too, which is why pool coordinates and not the map's
            // size can be used here.
            Tarrin* tile = Grid().TileAt(c, r);
            ASSERT_NE(tile, nullptr);
            const Vec3 p = tile->transform().localPosition();
            SCOPED_TRACE(std::to_string(c) + "-" + std::to_string(r));
            if (c < 4 && r < 5) {
                EXPECT_EQ(p, Vec3(static_cast<float>(c), static_cast<float>(r), 0));
                EXPECT_EQ(Name(tile->gameObject()), std::to_string(c) + "-" + std::to_string(r));
                EXPECT_TRUE(tile->可行走);
                EXPECT_TRUE(tile->child->activeSelf());
                // The map's own table is indexed column first, then row, and holds the tile's
                // object rather than the Tarrin component.
                EXPECT_EQ(Grid().gameObjects[c][r].get(), &tile->gameObject());
            } else {
                // A parked tile is moved out along both axes, even when just one of its
                // coordinates lies outside the map.
                EXPECT_GE(p.x, 999);
                EXPECT_GE(p.y, 999);
                EXPECT_FALSE(tile->可行走);
                EXPECT_FALSE(tile->child->activeSelf());
            }
        }
    // 4 x 5 gives 20 characters; parked tiles add none to the string.
    EXPECT_EQ(Grid().MapString, std::string(20, '1'));
}

TEST_F(LayoutTest, ATilesWalkableFlagIsItsCharacterOfTheString) {
    Build(4, 5);
    Tarrin* tile = Grid().TileAt(2, 1);
    tile->可行走 = false;
    tile->OnValidate();
    EXPECT_FALSE(tile->child->activeSelf());
    std::string expected(20, '1');
    // The string runs column by column, so a tile's index is column * height + row: (2, 1) on a
    // map 5 high is 2 * 5 + 1 = 11.
    expected[2 * 5 + 1] = '0';
    EXPECT_EQ(Grid().MapString, expected);

    // A change of the map's own values builds the string from the tiles' active state, which
    // a hole does not change; only regenerating resets the flags.
    Grid().OnValidate();
    EXPECT_EQ(Grid().MapString, std::string(20, '1'));
    EXPECT_FALSE(tile->可行走);
    Grid().重新生成 = true;
    Grid().OnValidate();
    EXPECT_TRUE(tile->可行走);
    EXPECT_TRUE(tile->child->activeSelf());
}

TEST_F(LayoutTest, ShrinkingTheMapParksTheTilesLeftOutside) {
    Build(6, 6);
    Grid().Width = 3;
    Grid().Height = 2;
    Grid().重新生成 = true;
    // Width and Height have to be set before this call, since the layout is made from the values
    // OnValidate finds.
    Grid().OnValidate();
    EXPECT_EQ(Grid().MapString, "111111");
    // Column 4 is outside the new width of 3 while row 1 still fits the height of 2; one
    // coordinate out of range is enough to park a tile.
    Tarrin* outside = Grid().TileAt(4, 1);
    EXPECT_GE(outside->transform().localPosition().x, 999);
    EXPECT_FALSE(outside->可行走);
    // The table shrinks with the map to 3 columns of 2 rows, so indexes valid for the 6 x 6 map
    // can now run past its end, while TileAt still reaches the outside tiles.
    ASSERT_EQ(Grid().gameObjects.size(), 3u);
    EXPECT_EQ(Grid().gameObjects[0].size(), 2u);
}

// The three kinds set on one tile together with the piece expected from them. When name is null,
// root and depth are not looked at.
struct PlaceCase {
    const char* label;
    ShapeType shape;
    ObsType obs;
    WalkEnum gate;
    const char* name;  // of the placed piece; nullptr: nothing placed
    int root;          // 0 shapes, 1 obstacles, 2 gates
    float depth;
};

// GoogleTest finds this overload by argument type and prints the label for a failing case instead
// of the struct's raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.label; }

class PlaceFromTile : public LayoutTest, public ::testing::WithParamInterface<PlaceCase> {};

// A tile can have a block, an obstacle and a gate chosen at once, yet one trigger places at most
// one piece: the block goes before the obstacle, and the obstacle before the gate.
TEST_P(PlaceFromTile, FirstKindSetWins) {
    const PlaceCase& k = GetParam();
    Build(5, 6);
    Tarrin* tile = Grid().TileAt(3, 4);
    tile->shapeType = k.shape;
    tile->obsType = k.obs;
    tile->walkType = k.gate;
    tile->生成图形或障碍物 = true;
    // Counts taken before the trigger let the check below measure what was added, independent of
    // what the roots already hold.
    const int before[] = {layout.shapeRoot->transform().childCount(), layout.obsRoot->transform().childCount(),
                          layout.walkRoot->transform().childCount()};
    tile->OnValidate();
    EXPECT_FALSE(tile->生成图形或障碍物);
    const engine::Object* roots[] = {layout.shapeRoot.get(), layout.obsRoot.get(), layout.walkRoot.get()};
    // All three roots are compared, so a kind that lost the choice but was placed as well would
    // fail here too.
    for (int i = 0; i < 3; ++i) {
        const int added = roots[i]->transform().childCount() - before[i];
        EXPECT_EQ(added, k.name && i == k.root ? 1 : 0) << "root " << i;
    }
    if (!k.name) {
        EXPECT_FALSE(tile->placed);
        return;
    }
    ASSERT_TRUE(tile->placed);
    EXPECT_EQ(tile->placed->transform().parent(), &roots[k.root]->transform());
    EXPECT_EQ(Name(*tile->placed), k.name);
    // The piece takes the tile's cell as its local position under its root; gates alone among
    // these cases sit at depth 0.01.
    EXPECT_EQ(tile->placed->transform().localPosition(), Vec3(3, 4, k.depth));
}

// blockOverObstacle sets all three kinds and obstacleOverGate two, which together pin the order of
// choice. The lambda turns the labels into test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PlaceFromTile,
    ::testing::Values(PlaceCase{"block", ShapeType::图形7, ObsType::空, WalkEnum::Kong, "Shape7", 0, 0},
                      PlaceCase{"blockOverObstacle", ShapeType::图形2, ObsType::障碍物横2格, WalkEnum::Walk4, "Shape2", 0, 0},
                      PlaceCase{"obstacleOverGate", ShapeType::空, ObsType::障碍物横2格, WalkEnum::Walk4, "Obs3", 1, 0},
                      PlaceCase{"gate", ShapeType::空, ObsType::空, WalkEnum::Walk10, "terrain10", 2, 0.01f},
                      PlaceCase{"cover", ShapeType::覆盖图形65, ObsType::空, WalkEnum::Kong, "Shape65", 0, 0},
                      PlaceCase{"nothingChosen", ShapeType::空, ObsType::空, WalkEnum::Kong, nullptr, 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(LayoutTest, ARootWithoutItsListPlacesNothingAndClearsTheTrigger) {
    Build(5, 6);
    layout.obsRoot->GetComponent<Obsroot>()->uObs.resize(2);  // no template for kind 3
    Tarrin* tile = Grid().TileAt(1, 1);
    tile->obsType = ObsType::障碍物横2格;
    tile->生成图形或障碍物 = true;
    tile->OnValidate();
    // The trigger is cleared although nothing was placed, so a later OnValidate does not try again
    // by itself.
    EXPECT_FALSE(tile->生成图形或障碍物);
    EXPECT_FALSE(tile->placed);
    EXPECT_EQ(layout.obsRoot->transform().childCount(), 0);
}

// Spaces go wherever they stand, and the text is cut at the first parenthesis, so "a(b)(c)" leaves
// "a" and "(Clone)" leaves an empty name. Hyphens, underscores and minus signs stay, because piece
// names carry their kind, length or cell in them.
TEST(CleanName, DropsSpacesAndWhatFollowsAParenthesis) {
    const std::pair<const char*, const char*> cases[] = {
        {"Shape3 (1)", "Shape3"},          {"Shape3(Clone)", "Shape3"}, {" door-left_3 (2)", "door-left_3"},
        {"wall - up_4", "wall-up_4"},      {"a(b)(c)", "a"},            {"(Clone)", ""},
        {"BlueTile_-1_2", "BlueTile_-1_2"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(CleanName(in), out) << in;
}
