/*
 * Instantiates wall and door templates, sets them up from hand-built records and reads back child
 * visibility, sprites, material values and collider overlaps. The fixture gives each test an empty
 * scene, in-memory preferences and a small asset folder, and owns the records that the doors point
 * to. Tests call the state methods directly, then use Seconds to carry fades and bursts forward.
 * Door switches and lock moves take two calls: one marks the change as pending and the next
 * applies it and starts the fade, so the order of those calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/resources/Resources.h"
#include "game/Entity/WallEntity.h"
#include "game/Templates/WallTemplates.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Records hold coordinates as text, and InitWall turns them into integers: Cell(2, 5) gives "2",
// "5", "0" and is read back from pointVer3s as {2, 5}.
PointVer3 Cell(int x, int y) { return {std::to_string(x), std::to_string(y), "0"}; }

class WallEntityTest : public ::testing::Test {
protected:
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    std::filesystem::path assets;
    // Held by pointer so that a record keeps its address when the vector grows; references from
    // Record and pointers given to InitWall stay valid.
    std::vector<std::unique_ptr<CWallData>> records;  // the board owns records; here the test does

    void SetUp() override {
        Prefs::Use(PreferenceStore::Open(PreferenceStore::kInMemory));
        assets = std::filesystem::path(::testing::TempDir()) /
                 ("tw-wall-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An aborted run never reaches TearDown, so its leftovers are removed before the folder is
        // built again.
        std::filesystem::remove_all(assets);
        std::filesystem::create_directories(assets / "sprites" / "doors");
        // A few pictures, so that "which sprite" is not a comparison of two missing ones.
        for (const char* name : {"door2_c3", "lock_right", "lock_left"})
            std::ofstream(assets / "sprites" / "doors" / (std::string(name) + ".svg"))
                << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"70\" height=\"70\"><rect width=\"70\" "
                   "height=\"70\" fill=\"#79d847\"/></svg>";
        Resources::SetRoot(assets.string());
        // Log assertions search the recent lines, so messages from an earlier test must not be
        // there to satisfy them.
        Log::ClearRecent();
        RegisterWallTemplates();
    }

    void TearDown() override {
        // The scene goes first, while the records that its walls point to still exist; the
        // fixture's own members are destroyed only after TearDown.
        scene.reset();
        std::filesystem::remove_all(assets);
    }

    void Seconds(double s) {
        // Adding a half rounds to the nearest frame, so a product just under a whole number does
        // not lose one: 0.1 s gives 6.5, cut to 6 frames, and 0.75 s gives 45.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) scene->Tick(kFrame);
    }

    // Returns a reference so that a test can still set bLock, bFreeze or bOpen; that has to happen
    // before Door passes the record to InitWall.
    CWallData& Record(int wallType, const std::string& objName, std::vector<PointVer3> cells = {}, int colour = 1) {
        auto r = std::make_unique<CWallData>();
        r->WallType = wallType;
        r->ObjName = objName;
        r->ColorID = colour;
        r->DoorPoint = std::move(cells);
        records.push_back(std::move(r));
        return *records.back();
    }

    // A door template set up from a record, standing at `pos`.
    WallEntity& Door(const std::string& objName, CWallData& rec, Vec3 pos = {}) {
        Object* o = Instantiate("door/" + objName);
        EXPECT_NE(o, nullptr) << objName;
        o->transform().setPosition(pos);
        auto* w = o->GetComponent<WallEntity>();
        // Only the address is passed, which is why the record has to come from Record and not from
        // a local variable.
        w->InitWall(&rec);
        return *w;
    }

    static float Offset(const Ref<Object>& o) {
        auto* m = o->GetComponent<SpriteRenderer>()->sharedMaterial().get();
        // A missing material gives -1, which cannot be mistaken for 0 (closed) or 0.85 (open).
        return m ? m->GetFloat("_DisappearOffset") : -1;
    }
    static std::string Label(const WallEntity& w) { return w.uishuliang->GetComponent<WorldText>()->text; }
};

// Colours count from 1 and sprites from 0, so ColorID 3 must show spritesimg[2]. For this two-cell
// door that is door2_c3, one of the pictures written in SetUp.
TEST_F(WallEntityTest, InitWallShowsTheDoorsKindAndColour) {
    WallEntity& plain = Door("door-up_2", Record(11, "door-up_2", {Cell(2, 5), Cell(3, 5)}, 3));
    ASSERT_EQ(plain.spritesimg.size(), 13u);
    ASSERT_NE(plain.spritesimg[2], nullptr);
    EXPECT_EQ(plain.spriteRenderer->sprite, plain.spritesimg[2]);
    EXPECT_TRUE(plain.uiDoor->activeSelf());
    for (auto* part : {&plain.uiStar, &plain.uiSpecialOn, &plain.uiSpecialOff, &plain.uiBing})
        EXPECT_FALSE((*part)->activeSelf());
    EXPECT_EQ(plain.pointVer3s, (std::vector<Vec2Int>{{2, 5}, {3, 5}}));
    EXPECT_FALSE(plain.bLock);
    EXPECT_EQ(plain.bFreeze, 0);

    // WallType 19 differs from 11 here by showing the star part.
    WallEntity& star = Door("door-up_2", Record(19, "door-up_2"));
    EXPECT_TRUE(star.uiStar->activeSelf());

    // A wall record hides every door part.
    WallEntity& wall = Door("door-up_2", Record(3, "door-up_2"));
    for (auto* part : {&wall.uiDoor, &wall.uiStar, &wall.uiSpecialOn, &wall.uiSpecialOff, &wall.uiBing})
        EXPECT_FALSE((*part)->activeSelf());
}

TEST_F(WallEntityTest, LockValueChoosesTheLockKind) {
    // In bLock, 0 means no lock, 1 the right-hand lock and the other values tried, 2 and 5, the
    // left-hand one. WallType 15 ignores the value.
    struct Case {
        int wallType, bLock;
        bool locked, right;
    } cases[] = {{11, 0, false, false}, {11, 1, true, true}, {11, 2, true, false},
                 {19, 5, true, false},  {15, 1, false, false} /* mechanical doors carry no lock */};
    for (const Case& c : cases) {
        CWallData& rec = Record(c.wallType, "door-up_1", {Cell(0, 5)});
        rec.bLock = c.bLock;
        WallEntity& d = Door("door-up_1", rec);
        SCOPED_TRACE(testing::Message() << "WallType " << c.wallType << " bLock " << c.bLock);
        EXPECT_EQ(d.bLock, c.locked);
        EXPECT_EQ(d.uiSpecialOff->activeSelf(), c.locked);
        // Without a lock, neither the side nor the picture has a meaning to check.
        if (!c.locked) continue;
        EXPECT_EQ(d.bLockRight, c.right);
        // Both pictures must have loaded; two null sprites would compare equal and hide a wrong
        // choice.
        ASSERT_NE(d.uRightLock, nullptr);
        ASSERT_NE(d.uLeftLock, nullptr);
        EXPECT_EQ(d.uiSpecialOff->GetComponent<SpriteRenderer>()->sprite, c.right ? d.uRightLock : d.uLeftLock);
    }
}

TEST_F(WallEntityTest, MechanicalDoorSwitchesWithAQuickFade) {
    // A record with bOpen set gives a door that stands at the open offset right after InitWall,
    // with no frames run.
    CWallData& openRec = Record(15, "door-up_2");
    openRec.bOpen = 1;
    WallEntity& open = Door("door-up_2", openRec);
    EXPECT_TRUE(open.bOpenDoor);
    EXPECT_TRUE(open.uiSpecialOn->activeSelf());
    EXPECT_FLOAT_EQ(Offset(open.uiSpecialOn), 0.85f);
    auto* mat = open.uiSpecialOn->GetComponent<SpriteRenderer>()->sharedMaterial().get();
    EXPECT_EQ(mat->GetInt("_Direction"), 1);
    // The fade writes to the material, so a door using the loaded one directly would fade every
    // other user of it too.
    EXPECT_NE(mat, Material::Load("Materi/DoorSprite").get()) << "the door's own copy";

    WallEntity& d = Door("door-up_2", Record(15, "door-up_2"));
    EXPECT_FALSE(d.bOpenDoor);
    EXPECT_FLOAT_EQ(Offset(d.uiSpecialOn), 0);

    // This call only marks the switch as pending; bOpenDoor changes in ReflushDoorState, which
    // also clears the mark.
    d.ReflushDoorOpenState();
    EXPECT_TRUE(d.bOpenState);
    d.ReflushDoorState();
    EXPECT_TRUE(d.bOpenDoor);
    EXPECT_FALSE(d.bOpenState);
    // No frame has run yet, so the logical state is already open while the picture still shows the
    // start of the fade. Six frames later it has reached 0.85.
    EXPECT_FLOAT_EQ(Offset(d.uiSpecialOn), 0) << "fades from closed";
    Seconds(0.1);
    EXPECT_FLOAT_EQ(Offset(d.uiSpecialOn), 0.85f);
    // Nothing was marked this time, yet the door flips back: ReflushDoorState toggles on each call
    // and does not depend on bOpenState.
    d.ReflushDoorState();
    EXPECT_FALSE(d.bOpenDoor);
    Seconds(0.1);
    EXPECT_FLOAT_EQ(Offset(d.uiSpecialOn), 0);

    // Frozen: neither switches nor drops the pending switch.
    CWallData& frozenRec = Record(15, "door-up_2");
    frozenRec.bFreeze = 2;
    WallEntity& frozen = Door("door-up_2", frozenRec);
    frozen.ReflushDoorOpenState();
    frozen.ReflushDoorState();
    EXPECT_TRUE(frozen.bOpenState);
    EXPECT_FALSE(frozen.bOpenDoor);

    // This component never went through InitWall and has no record. Both calls must return without
    // touching one, and the error must be logged.
    WallEntity bare;
    bare.ReflushDoorState();
    bare.ReflushDoorLock(false);
    EXPECT_TRUE(Log::Contains("CWallData is null !", Log::Level::Error));
}

// The count is drawn as one sprite tag per decimal digit, so 10 becomes the tags for 1 and 0, and
// 9 a single tag.
TEST_F(WallEntityTest, FreezeCountsDownToThaw) {
    CWallData& rec = Record(11, "door-up_2", {Cell(2, 5), Cell(3, 5)});
    rec.bFreeze = 10;
    WallEntity& d = Door("door-up_2", rec);
    EXPECT_TRUE(d.uiBing->activeSelf());
    // Asks about the whole hierarchy because the label can also be hidden through a parent.
    EXPECT_TRUE(d.uishuliang->activeInHierarchy());
    EXPECT_EQ(Label(d), "<sprite=1><sprite=0>");

    d.DecreaseFreeze();
    EXPECT_EQ(d.bFreeze, 9);
    EXPECT_EQ(Label(d), "<sprite=9>");
    ASSERT_EQ(d.uEffect->transform().childCount(), 1) << "one burst per step";
    // Half a second is 30 frames, enough for the burst to end and leave the effect parent empty
    // for the count below.
    Seconds(0.5);
    EXPECT_EQ(d.uEffect->transform().childCount(), 0) << "the burst removes itself";

    // Nine steps take the count from 9 to 0. No frames run in between, so all nine bursts are
    // still attached when the extra call is checked: a tenth child would mean that a thawed door
    // still bursts.
    for (int i = 0; i < 9; ++i) d.DecreaseFreeze();
    EXPECT_EQ(d.bFreeze, 0);
    EXPECT_FALSE(d.uiBing->activeSelf());
    EXPECT_FALSE(d.uishuliang->activeInHierarchy());
    d.DecreaseFreeze();
    EXPECT_EQ(d.bFreeze, 0);
    EXPECT_EQ(d.uEffect->transform().childCount(), 9) << "no burst once thawed";
}

TEST_F(WallEntityTest, LockWalksFromDoorToDoor) {
    CWallData& fromRec = Record(11, "door-up_1", {Cell(0, 5)});
    fromRec.bLock = 1;
    WallEntity& from = Door("door-up_1", fromRec);
    WallEntity& to = Door("door-left_1", Record(9, "door-left_1", {Cell(0, 2)}));

    // The side is set by hand on the receiving door, whose own record has no lock; it decides
    // which lock picture appears after the move.
    to.bLockRight = true;
    // Marks the lock as arriving and names the door it comes from. Nothing is drawn until
    // ReflushDoorLock clears the mark and starts the fade.
    to.ReflushDoorLockState(false, &from.gameObject());
    EXPECT_TRUE(to.bLock);
    EXPECT_TRUE(to.bLockState);
    to.ReflushDoorLock(false);
    EXPECT_FALSE(to.bLockState);
    EXPECT_TRUE(to.uiSpecialOff->activeSelf());
    EXPECT_EQ(to.uiSpecialOff->GetComponent<SpriteRenderer>()->sprite, to.uRightLock);
    auto* mat = to.uiSpecialOff->GetComponent<SpriteRenderer>()->sharedMaterial().get();
    // The lock fades with _Direction 2, where an opening door uses 1, and its offset runs down
    // from 1 (gone) to 0 (fully shown).
    EXPECT_EQ(mat->GetInt("_Direction"), 2);
    EXPECT_FLOAT_EQ(mat->GetFloat("_DisappearOffset"), 1);
    Seconds(0.1);
    EXPECT_FLOAT_EQ(mat->GetFloat("_DisappearOffset"), 0);
    // Checked after the fade: the lock now exists on one door only, and the receiver has let go of
    // its reference to the giver.
    EXPECT_FALSE(from.bLock);
    EXPECT_FALSE(from.uiSpecialOff->activeSelf());
    EXPECT_FALSE(to.oldParent);

    // With the picture already hidden, only the flags go.
    to.uiSpecialOff->SetActive(false);
    to.bLockState = true;
    to.PlayJumpAnim();
    EXPECT_FALSE(to.bLock);
    EXPECT_FALSE(to.bLockState);
    // The same material pointer shows that this path did not make another copy for a fade nobody
    // would see.
    EXPECT_EQ(to.uiSpecialOff->GetComponent<SpriteRenderer>()->sharedMaterial().get(), mat);
}

TEST_F(WallEntityTest, ExitEffectLightsTheCellsTheBlockPassed) {
    // Door cells given out of order on purpose: parts follow the board coordinate along the edge.
    struct Case {
        int wallType;
        const char* name;
        std::vector<PointVer3> cells;
        Vec3 pos;
        int side;
        Vec2Int passed;
        int shown;
    } cases[] = {
        {11, "door-up_3", {Cell(4, 5), Cell(2, 5), Cell(3, 5)}, {3, 5.82f, 0}, 1, {4, 5}, 2},
        {12, "door-down_3", {Cell(2, 0), Cell(3, 0), Cell(4, 0)}, {3, -0.82f, 0}, 2, {2, 0}, 0},
        {9, "door-left_3", {Cell(0, 1), Cell(0, 2), Cell(0, 3)}, {-0.82f, 2, 0}, 3, {0, 3}, 2},
        {10, "door-right_3", {Cell(5, 3), Cell(5, 1), Cell(5, 2)}, {5.82f, 2, 0}, 4, {5, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallEntity& d = Door(c.name, Record(c.wallType, c.name, c.cells, 7), c.pos);
        // The second block cell is shifted by 7 both ways and meets no door cell, so exactly one
        // part may light up. It proves that cells are matched and not merely counted.
        d.ShowEffect(c.side, 1, 1, {c.passed, {c.passed.x + 7, c.passed.y + 7}}, nullptr);
        ASSERT_EQ(d.uEffect->transform().childCount(), 1);
        auto* fx = d.uEffect->transform().GetChild(0).gameObject().GetComponent<EffectDoorXiaochu>();
        ASSERT_NE(fx, nullptr);
        ASSERT_EQ(fx->uEffect.size(), 3u);
        EXPECT_FLOAT_EQ(fx->Lengh, 3);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(fx->uEffect[k]->activeSelf(), k == c.shown) << k;
        // The index alone could be right on a mirrored effect, so the lit part must also stand at
        // the passed cell's coordinate. Sides 3 and 4 run along y, 1 and 2 along x.
        const Vec3 at = fx->uEffect[c.shown]->transform().position();
        const bool alongY = c.side >= 3;
        EXPECT_NEAR(alongY ? at.y : at.x, alongY ? c.passed.y : c.passed.x, 1e-4);
    }

    // As wide as the door: every part; the effect then goes by itself.
    WallEntity& two = Door("door-left_2", Record(9, "door-left_2", {Cell(0, 1), Cell(0, 2)}, 5), {-0.82f, 1.5f, 0});
    two.ShowEffect(3, 1, 2, {{0, 1}, {0, 2}}, nullptr);
    ASSERT_EQ(two.uEffect->transform().childCount(), 1);
    Object& fx = two.uEffect->transform().GetChild(0).gameObject();
    // The effect's name is built from the side, the door's length in words and the colour: left,
    // two, 5.
    EXPECT_EQ(fx.name(), "lefttwo5(Clone)");
    for (auto& part : fx.GetComponent<EffectDoorXiaochu>()->uEffect) EXPECT_TRUE(part->activeSelf());
    // Brackets the lifetime: still there after 45 frames, gone after 51.
    Seconds(0.75);
    EXPECT_EQ(two.uEffect->transform().childCount(), 1);
    Seconds(0.1);
    EXPECT_EQ(two.uEffect->transform().childCount(), 0);

    WallEntity& four =
        Door("door-up_3", Record(11, "door-up_3", {Cell(0, 5), Cell(1, 5), Cell(2, 5), Cell(3, 5)}), {1.5f, 5.82f, 0});
    // The record has four cells, and no effect is created for that length; the call must simply do
    // nothing.
    four.ShowEffect(1, 1, 1, {{0, 5}}, nullptr);
    EXPECT_EQ(four.uEffect->transform().childCount(), 0);
}

TEST_F(WallEntityTest, EveryFramePieceIsSolidWhereItIsDrawn) {
    std::vector<std::string> paths;
    // Four sides with twelve wall lengths and three door lengths each make 60 pieces; the corners
    // and the tile bring it to 65.
    for (const char* side : {"left", "right", "up", "down"}) {
        for (int l = 1; l <= 12; ++l) paths.push_back("wall/wall-" + std::string(side) + "_" + std::to_string(l));
        for (int n = 1; n <= 3; ++n) paths.push_back("door/door-" + std::string(side) + "_" + std::to_string(n));
    }
    for (const char* c : {"wall/wall-leftDown", "wall/wall-leftUp", "wall/wall-RightDown", "wall/wall-RightUp", "wall/wall-tile"})
        paths.push_back(c);

    PhysicsWorld& physics = PhysicsWorld::Of(*scene);
    // One wall record serves every piece, door templates included, since only the geometry matters
    // here.
    CWallData& sideWall = Record(1, "wall-left_1");
    float x = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Object* o = Instantiate(path);
        ASSERT_NE(o, nullptr);
        // Pieces stay in the scene, so they stand 40 units apart; a probe just outside one must
        // not hit its neighbour.
        o->transform().setPosition({x += 40, 0, 0});
        auto* w = o->GetComponent<WallEntity>();
        auto* col = o->GetComponent<BoxCollider2D>();
        ASSERT_NE(w, nullptr);
        ASSERT_NE(col, nullptr);
        w->InitWall(&sideWall);  // a wall record: door parts hidden where the piece has them
        // Plain wall templates may have no door part at all, so a null part counts as hidden.
        EXPECT_TRUE(!w->uiDoor || !w->uiDoor->activeSelf());
        EXPECT_FALSE(col->isTrigger());
        EXPECT_EQ(o->GetComponentInParent<Rigidbody2D>(), nullptr);

        SpriteRenderer* art = w->spriteRenderer.get();
        ASSERT_NE(art, nullptr);
        Vec2 half = art->size() * 0.5f;
        // The sprite size is measured before rotation. A quarter turn swaps width and height: at
        // 90 or 270 degrees the remainder is 90, at 0 or 180 it is 0. Rounding absorbs float error
        // in the angle.
        if (std::lround(art->transform().rotation()) % 180 != 0) half = {half.y, half.x};
        const Vec2 c = art->transform().position().xy();
        constexpr float e = 0.03f;
        // Probes the middle of each edge, 0.03 inside and 0.03 outside. The inner point must hit
        // this collider and the outer one nothing, so the solid edge may differ from the drawn
        // edge by no more than that.
        for (Vec2 dir : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
            const Vec2 edge{c.x + dir.x * half.x, c.y + dir.y * half.y};
            EXPECT_EQ(physics.OverlapPoint(edge - dir * e), col) << dir.x << "," << dir.y;
            EXPECT_EQ(physics.OverlapPoint(edge + dir * e), nullptr) << dir.x << "," << dir.y;
        }
    }
}

}  // namespace
