// What a block shows of its values, the joints of a glued group, obstacles and the guide marker.
#include <string>
#include <vector>

#include "LayoutTestEnv.h"
#include "engine/render/WorldText.h"

using namespace authoring;
using engine::Object;
using engine::Vec3;

namespace {

// Needs a set reference to an object that has a WorldText; neither is checked.
std::string TextOf(const engine::Ref<Object>& o) { return o->GetComponent<engine::WorldText>()->text; }

// An unset reference counts as hidden, so EXPECT_FALSE(On(x)) also holds when the part does not
// exist.
bool On(const engine::Ref<Object>& o) { return o && o->activeSelf(); }

// Hidden joints stay in uAdhesionList, so its size says nothing about how many are in use. The
// shown ones are returned in list order, as plain pointers that the block goes on owning.
std::vector<Object*> ShownJoints(const Shape& s) {
    std::vector<Object*> out;
    for (const auto& j : s.uAdhesionList)
        if (On(j)) out.push_back(j.get());
    return out;
}

}  // namespace

// Every value a cover may not have is set first, then a single OnValidate has to reset them all.
// Flags, counts and kinds are checked as well as the visible parts, since a value left behind
// would still be there to save.
TEST_F(LayoutTest, ACoverShapeDropsWhatOnlyBlocksCarry) {
    Build(5, 6);
    Shape* cover = PlaceShape(ShapeType::覆盖图形30, 2, 1);
    ASSERT_NE(cover, nullptr);
    cover->arrowType = ArrowType::左右;
    cover->debuffType = DebuffType::锁;
    cover->debufCount = 2;
    cover->是否是炸弹图形 = true;
    cover->boomCount = 9;
    cover->是否是星座图形 = true;
    cover->Adhesion = true;
    cover->是否有叠加图形 = true;
    cover->colorType = ColorType::color6;
    cover->OnValidate();

    EXPECT_EQ(cover->arrowType, ArrowType::空);
    EXPECT_EQ(cover->debuffType, DebuffType::空);
    EXPECT_EQ(cover->debufCount, 0);
    EXPECT_FALSE(cover->是否是炸弹图形);
    EXPECT_EQ(cover->boomCount, 0);
    EXPECT_FALSE(cover->是否是星座图形);
    EXPECT_FALSE(cover->Adhesion);
    EXPECT_FALSE(cover->是否有叠加图形);
    // A cover's colour is forced to color1 whatever was chosen, which is why its picture is entry
    // 0 of uimgColor below.
    EXPECT_EQ(cover->colorType, ColorType::color1);
    for (const auto* part : {&cover->uArrow, &cover->uLockRoot, &cover->uBoom, &cover->uStarsign, &cover->uAdhesionRoot,
                             &cover->childroot})
        EXPECT_FALSE(On(*part)) << (*part)->name();
    EXPECT_EQ(cover->spriteRenderer->sprite, cover->uimgColor[0]);
    EXPECT_EQ(cover->spriteRenderer->sprite->name(), "sprites/covers/cover30");
    // A cover counts at least one.
    EXPECT_EQ(cover->mCoverCount, 1);
    EXPECT_TRUE(On(cover->CoverText));
    EXPECT_EQ(TextOf(cover->CoverText), "<sprite=1>");
    cover->mCoverCount = 15;
    cover->OnValidate();
    // Counts are drawn digit by digit with one sprite tag for each decimal digit, so 15 becomes
    // sprite 1 followed by sprite 5.
    EXPECT_EQ(TextOf(cover->CoverText), "<sprite=1><sprite=5>");
}

// The reverse of the cover case: a block keeps arrows, star mark and bomb, and loses its cover
// count. The second half changes values on the same block, so parts shown earlier have to be
// hidden again.
TEST_F(LayoutTest, APlainBlockShowsItsColourArrowsAndMarks) {
    Build(5, 6);
    Shape* block = PlaceShape(ShapeType::图形9, 1, 1);
    ASSERT_NE(block, nullptr);
    block->mCoverCount = 4;
    block->colorType = ColorType::墙;
    block->arrowType = ArrowType::上下;
    block->是否是星座图形 = true;
    block->是否是炸弹图形 = true;
    block->boomCount = 15;
    block->OnValidate();
    // The wall colour is not one a block can have, so it falls back to color1 and the picture
    // follows the corrected value.
    EXPECT_EQ(block->colorType, ColorType::color1);
    EXPECT_EQ(block->spriteRenderer->sprite->name(), "sprites/blocks/shape9_c1");
    EXPECT_TRUE(On(block->uArrow));
    EXPECT_TRUE(On(block->uArrowUpDown));
    EXPECT_FALSE(On(block->uArrowLeftRight));
    EXPECT_TRUE(On(block->uStarsign));
    EXPECT_TRUE(On(block->uBoom));
    EXPECT_EQ(TextOf(block->uBoomTime), "<sprite=1><sprite=5>");
    EXPECT_EQ(block->mCoverCount, 0);
    EXPECT_FALSE(On(block->CoverText));

    block->colorType = ColorType::color12;
    block->arrowType = ArrowType::左右;
    block->是否是炸弹图形 = false;
    block->OnValidate();
    EXPECT_EQ(block->spriteRenderer->sprite->name(), "sprites/blocks/shape9_c12");
    EXPECT_TRUE(On(block->uArrowLeftRight));
    EXPECT_FALSE(On(block->uArrowUpDown));
    EXPECT_FALSE(On(block->uBoom));
    // Taking the bomb flag away also zeroes the count, so setting the flag again later does not
    // bring the old 15 back.
    EXPECT_EQ(block->boomCount, 0);

    // A picture missing for the colour is reported and the picture stays.
    block->uimgColor.resize(3);
    // Colour N uses entry N - 1 of uimgColor. With three entries left, color4 asks for entry 3,
    // the first one missing.
    block->colorType = ColorType::color4;
    block->OnValidate();
    EXPECT_TRUE(engine::Log::Contains("图形 Shape9 颜色异常 ", engine::Log::Level::Error));
    EXPECT_EQ(block->spriteRenderer->sprite->name(), "sprites/blocks/shape9_c12");
}

// One block goes through the kinds in turn, so each step also proves that the marker of the step
// before has been hidden.
TEST_F(LayoutTest, DebuffsShowTheirMarkerAndCount) {
    Build(5, 6);
    Shape* block = PlaceShape(ShapeType::图形2, 1, 1);
    ASSERT_NE(block, nullptr);
    const struct {
        DebuffType kind;
        int count, storedCount;
        // The address of the block's own reference, compared by identity with the markers below;
        // null means that no marker may show.
        const engine::Ref<Object>* shown;
    } cases[] = {
        {DebuffType::冰冻, 12, 12, &block->uFreeze}, {DebuffType::锁, 3, 3, &block->uLockRoot},
        {DebuffType::钥匙, 5, 0, &block->uKey},      {DebuffType::剪刀, 5, 0, &block->uScissors},
        {DebuffType::绳子, 2, 2, &block->uRopeRoot}, {DebuffType::空, 7, 0, nullptr},
    };
    const engine::Ref<Object>* markers[] = {&block->uFreeze, &block->uLockRoot, &block->uKey, &block->uScissors,
                                            &block->uRopeRoot};
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.kind));
        block->debuffType = k.kind;
        block->debufCount = k.count;
        block->OnValidate();
        // Frozen, lock and rope keep their count. Key, scissors and no debuff have none, so the 5
        // or 7 given to them is stored as 0.
        EXPECT_EQ(block->debufCount, k.storedCount);
        for (const auto* m : markers) EXPECT_EQ(On(*m), m == k.shown) << (*m)->name();
    }

    block->debuffType = DebuffType::冰冻;
    block->debufCount = 12;
    block->OnValidate();
    EXPECT_EQ(TextOf(block->uFreezeCount), "<sprite=1><sprite=2>");
    block->debufCount = 0;
    block->OnValidate();
    // A count of 0 hides the number itself; unlike a rope's count it is not raised to 1.
    EXPECT_FALSE(On(block->uFreezeCount));

    block->debuffType = DebuffType::锁;  // a lock's count is plain text
    block->debufCount = 12;
    block->OnValidate();
    EXPECT_TRUE(On(block->uLock));
    EXPECT_EQ(TextOf(block->uLockCount), "12");

    block->debuffType = DebuffType::剪刀;
    block->ScissorsColor = ColorType::color7;
    block->OnValidate();
    // wallColors() is indexed by the colour's own value, so color7 is entry 7, while the picture
    // lists are one lower (color1 is entry 0).
    EXPECT_EQ(block->uScissors->GetComponent<engine::SpriteRenderer>()->color, Shape::wallColors()[7]);
    block->debuffType = DebuffType::空;
    block->OnValidate();
    // The scissors' colour belongs to that debuff and is emptied once the block has none.
    EXPECT_EQ(block->ScissorsColor, ColorType::空);
}

// A block has six rope objects, and the count is forced into 1 to 6 before it decides how many
// show: 9 is stored as 6, and 0 and -3 as 1.
TEST_F(LayoutTest, ARopeCountStaysOneToSix) {
    Build(5, 6);
    Shape* block = PlaceShape(ShapeType::图形4, 1, 1);
    ASSERT_NE(block, nullptr);
    const std::pair<int, int> cases[] = {{9, 6}, {6, 6}, {0, 1}, {-3, 1}, {3, 3}};
    for (const auto& [count, stored] : cases) {
        block->debuffType = DebuffType::绳子;
        block->debufCount = count;
        // Just two colours are listed although up to six ropes show, so OnValidate has to cope
        // with a colour list shorter than the count.
        block->debufColor = {ColorType::color2, ColorType::color9};
        block->OnValidate();
        EXPECT_EQ(block->debufCount, stored) << count;
        // Ropes fill from the front: with a stored count of 3, ropes 0 to 2 show and 3 to 5 are
        // hidden.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(On(block->uRope[static_cast<size_t>(i)]), i < stored) << count << " rope " << i;
    }
    // Ropes take the colours listed for them.
    auto tint = [&](int i) { return block->uRope[static_cast<size_t>(i)]->GetComponent<engine::SpriteRenderer>()->color; };
    // The last pair above left three ropes showing. Rope i takes entry i of debufColor, looked up
    // in wallColors() by the colour's value.
    EXPECT_EQ(tint(0), Shape::wallColors()[2]);
    EXPECT_EQ(tint(1), Shape::wallColors()[9]);
}

// Stacking and glue exclude each other, and which one gives way depends on the call: OnValidate
// with both flags set keeps the stack, while ReflushAdhesion called on a stacked block keeps the
// glue.
TEST_F(LayoutTest, AStackedBlockDropsItsGlue) {
    Build(5, 6);
    Shape* block = PlaceShape(ShapeType::图形2, 1, 1);
    Shape* inner = PlaceShape(ShapeType::图形1, 3, 3);
    ASSERT_TRUE(block && inner);
    inner->transform().SetParent(&block->childroot->transform(), false);
    // Deliberately off the grid. OnValidate brings the block back to whole cells by dropping the
    // fraction, not by rounding to the nearest: 1.6 becomes 1, 1.2 becomes 1, and the depth of
    // -0.3 becomes 0.
    block->transform().setLocalPosition({1.6f, 1.2f, -0.3f});
    block->是否有叠加图形 = true;
    block->Adhesion = true;
    block->OnValidate();
    EXPECT_TRUE(block->是否有叠加图形);
    EXPECT_FALSE(block->Adhesion);
    EXPECT_TRUE(On(block->childroot));
    EXPECT_FALSE(On(block->uAdhesionRoot));
    EXPECT_FALSE(On(block->uAdhesionChild));
    // The stacked block is shrunk through its own local scale, so the outer block keeps its size.
    EXPECT_EQ(inner->transform().localScale(), Vec3(0.8f, 0.8f, 0.8f));
    EXPECT_EQ(block->transform().localPosition(), Vec3(1, 1, 0));

    // Glue set later takes the block out of its stack.
    block->Adhesion = true;
    // Called directly because OnValidate would resolve the two flags the other way and drop the
    // glue again.
    block->ReflushAdhesion();
    EXPECT_FALSE(block->是否有叠加图形);
    EXPECT_FALSE(On(block->childroot));
}

// A glued group: the main block and its children under uAdhesionChild, each at its own cell.
class GluedGroup : public LayoutTest {
protected:
    // Null until the test places it, which must happen before Glue or Refresh since both use it.
    Shape* main = nullptr;

    // The base SetUp comes first to clear the log; Build follows, so the map's own messages are in
    // the log when a test starts.
    void SetUp() override {
        LayoutTest::SetUp();
        Build(6, 6);
    }
    // The child is placed on its cell first and then hung under the main block; passing true keeps
    // it standing on that cell. The order of Glue calls is the order of the children, which
    // decides which block of a touching pair carries the joint.
    Shape* Glue(ShapeType kind, int c, int r) {
        Shape* child = PlaceShape(kind, c, r);
        child->transform().SetParent(&main->uAdhesionChild->transform(), true);
        return child;
    }
    // OnValidate clears bReflushAdhesion, so it is raised again for every rebuild. Adhesion is set
    // here too, so a test that wants the group unglued must call OnValidate itself.
    void Refresh() {
        main->Adhesion = true;
        main->bReflushAdhesion = true;
        main->OnValidate();
    }
};

TEST_F(GluedGroup, AJointSitsOnEverySharedEdge) {
    main = PlaceShape(ShapeType::图形1, 2, 3);
    Glue(ShapeType::图形1, 3, 3);
    Refresh();
    EXPECT_FALSE(main->bReflushAdhesion);
    // The logged number is the count of glued children, not of joints; here both happen to be 1.
    EXPECT_TRUE(engine::Log::Contains("ReflushAdhesion :1", engine::Log::Level::Error));
    ASSERT_EQ(ShownJoints(*main).size(), 1u);
    Object* joint = ShownJoints(*main)[0];
    EXPECT_EQ(joint, main->uAdhesionList[0].get());
    EXPECT_EQ(joint->GetComponent<engine::SpriteRenderer>()->sprite, main->mShu);
    // Joints are placed relative to the block that carries them: the edge between columns 2 and 3
    // lies at x = 2.5, and 2.5 - 2 = 0.5.
    EXPECT_EQ(joint->transform().localPosition(), Vec3(0.5f, 0, 0));
}

// A joint's place is the offset of the block's own cell from its anchor plus half a cell toward
// the neighbour. The arm (1, 2) is (-1, 1) from the anchor (2, 1), and half a cell down gives (-1,
// 0.5). The bar's cell (1, 1) touches two cells of the plus and so yields two joints; its cell (0,
// 1) touches none.
TEST_F(GluedGroup, JointsStandAtTheOwnCellsOffset) {
    // The plus (anchor (2, 1), cells (2,1) (1,2) (2,2) (3,2) (2,3)) with a bar of two under its left
    // arm and a block over its top.
    main = PlaceShape(ShapeType::图形7, 2, 1);
    Glue(ShapeType::图形4, 0, 1);  // (0, 1) (1, 1): below the left arm and left of the anchor
    Glue(ShapeType::图形1, 2, 4);
    Refresh();
    // Kept in list order and compared as a whole, so the order in which the joints are handed out
    // is fixed too, not just their places.
    std::vector<std::pair<Vec3, bool>> got;  // position, vertical bar
    for (Object* j : ShownJoints(*main))
        got.push_back({j->transform().localPosition(), j->GetComponent<engine::SpriteRenderer>()->sprite == main->mShu});
    const std::vector<std::pair<Vec3, bool>> expected = {
        {{-0.5f, 0, 0}, true},   // anchor (2,1) | (1,1)
        {{-1, 0.5f, 0}, false},  // arm (1,2) over (1,1)
        {{0, 2.5f, 0}, false},   // top (2,3) under (2,4)
    };
    EXPECT_EQ(got, expected);
}

// Each touching pair gets one joint, carried by the main block or by the earlier child. (3, 3) was
// glued before (3, 4), so it holds their shared joint and the later block holds none. The main
// block at (2, 3) meets (3, 4) just at a corner, which does not count as touching.
TEST_F(GluedGroup, ChildrenJoinTheChildrenAfterThem) {
    main = PlaceShape(ShapeType::图形1, 2, 3);
    Shape* right = Glue(ShapeType::图形1, 3, 3);
    Shape* above = Glue(ShapeType::图形1, 3, 4);
    Refresh();
    EXPECT_EQ(ShownJoints(*main).size(), 1u);  // only the right one touches the main block
    ASSERT_EQ(ShownJoints(*right).size(), 1u);
    EXPECT_TRUE(On(right->uAdhesionRoot));
    Object* joint = ShownJoints(*right)[0];
    EXPECT_EQ(joint->GetComponent<engine::SpriteRenderer>()->sprite, right->mHeng);
    EXPECT_EQ(joint->transform().localPosition(), Vec3(0, 0.5f, 0));
    EXPECT_TRUE(ShownJoints(*above).empty());

    // Moved apart (here far off the board), the joints go.
    above->transform().setPosition({1e30f, 0, 0});
    Refresh();
    // The joints of the earlier build have to be hidden by the new one, as they remain in the
    // block's list.
    EXPECT_TRUE(ShownJoints(*right).empty());
    // Unglued, the group's parts hide.
    main->Adhesion = false;
    // OnValidate is called directly because Refresh would set Adhesion again.
    main->OnValidate();
    EXPECT_FALSE(On(main->uAdhesionRoot));
    EXPECT_FALSE(On(main->uAdhesionChild));
}

// The two roots are switched separately: the joints' root needs at least one joint to show, while
// the children's root follows the Adhesion flag even when it is empty.
TEST_F(GluedGroup, GlueWithoutChildrenShowsNoJoints) {
    main = PlaceShape(ShapeType::图形2, 2, 3);
    Refresh();
    EXPECT_TRUE(engine::Log::Contains("ReflushAdhesion :0", engine::Log::Level::Error));
    EXPECT_FALSE(On(main->uAdhesionRoot));
    EXPECT_TRUE(On(main->uAdhesionChild));
}

TEST_F(LayoutTest, ObstaclesAndTheGuideMarker) {
    Build(5, 6);
    Tarrin* tile = Grid().TileAt(1, 2);
    tile->obsType = ObsType::障碍物L左上;
    tile->生成图形或障碍物 = true;
    tile->OnValidate();
    ASSERT_TRUE(tile->placed);
    auto* obs = tile->placed->GetComponent<Obs>();
    EXPECT_EQ(obs->wallType, ObsType::障碍物L左上);
    EXPECT_EQ(obs->colorType, ColorType::墙);
    EXPECT_EQ(tile->placed->children().size(), 4u);  // a stone per cell
    tile->placed->setName("Obs14 (3)");
    // A copy's number is dropped from the object's name on validation, so the name goes back to
    // the plain kind name.
    obs->OnValidate();
    EXPECT_EQ(tile->placed->name(), "Obs14");

    Testguide& guide = *layout.guide;
    EXPECT_FALSE(On(guide.hand));
    guide.是否引导 = true;
    // The hand follows the flag in both directions, but not before OnValidate runs.
    guide.OnValidate();
    EXPECT_TRUE(On(guide.hand));
    guide.是否引导 = false;
    guide.OnValidate();
    EXPECT_FALSE(On(guide.hand));
}
