/*
 * Tests a block from its level record to its state in play. A test fills a record, creates the
 * block from its template and calls InitShape(), then checks the overlays, tints, links to other
 * blocks and whether the block may be picked up. Records stay in the fixture because blocks keep
 * pointers to them, and the board above the blocks is a bare one made by hand. The closing tests
 * cover cell conversion and compare the templates with the shape catalogue through the physics
 * world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/resources/Resources.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Entity/ShapeEntity.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/MapMgr.h"
#include "game/Templates/ShapeTemplates.h"
#include "../GameTestEnv.h"

using namespace engine;

namespace {

// Records hold coordinates as text; formatting a float with {} gives the shortest form that reads
// back exactly, such as "0.5".
PointVer3 Pt(float x, float y, float z = 0) { return {fmt::format("{}", x), fmt::format("{}", y), fmt::format("{}", z)}; }

std::string TextOf(const Ref<Object>& o) { return o->GetComponent<WorldText>()->text; }
SpriteRenderer* Art(const Ref<Object>& o) { return o->GetComponentInChildren<SpriteRenderer>(true); }

// Distinct pictures, so "which sprite" never compares two missing ones.
std::vector<SpritePtr> Swatches(int n) {
    std::vector<SpritePtr> out;
    // Each picture is a separate object, so pointer comparison tells them apart.
    for (int i = 1; i <= n; ++i) out.push_back(Sprite::RoundedRect({0.1f * i, 0.1f}));
    return out;
}

class ShapeEntityTest : public GameTestEnv {
protected:
    MapMgr* map = nullptr;
    Object* board = nullptr;
    Object* shapes = nullptr;
    // A deque, because adding at the end leaves references to earlier elements valid. A vector
    // could move the records while blocks still point at them.
    std::deque<CTreeData> records;  // the board owns the records in play; here the test does

    void SetUp() override {
        GameTestEnv::SetUp();
        RegisterShapeTemplates();
        NewObject("Main Camera")->AddComponent<Camera>();
        map = NewObject("MapMgr")->AddComponent<MapMgr>();
        board = NewObject("level1", &map->transform());
        // Blocks look for the board's LevelsEntity during InitShape(), so it has to exist before
        // any block is placed.
        board->AddComponent<LevelsEntity>();
        map->LevObj = board;
        shapes = NewObject("Shape", &board->transform());
    }

    // Fills only what every block needs; tests set the special fields on the returned reference
    // before the block is initialised.
    CTreeData& Record(int shape, int colour, float x, float y) {
        CTreeData& r = records.emplace_back();
        r.ShapeID = shape;
        r.ColorID = colour;
        r.point = Pt(x, y);
        r.ShapeScale = Pt(1, 1, 1);
        return r;
    }

    // Stops before InitShape(), so that a test can replace sprite lists or remove parts of the
    // template first. The record's coordinates must be readable numbers, as they are dereferenced
    // here directly.
    ShapeEntity* Spawn(const CTreeData& r) {
        Object* o = Instantiate("shapebf/Shape" + std::to_string(r.ShapeID), &shapes->transform());
        o->transform().setLocalPosition({*r.point.X(), *r.point.Y(), 0});
        return o->GetComponent<ShapeEntity>();
    }

    ShapeEntity* Place(CTreeData& r) {
        ShapeEntity* s = Spawn(r);
        // The block keeps this pointer, so the record must outlive it. The flag marks a main
        // block, as opposed to a child of another block.
        s->InitShape(&r, true);
        return s;
    }
};

TEST_F(ShapeEntityTest, PlainRecordShowsNoOverlaysAndIsMovable) {
    CTreeData& r = Record(3, 2, 1, 1);
    // A scale other than 1 shows that it is taken from the record and not left at the template's
    // value.
    r.ShapeScale = Pt(0.5f, 0.5f, 1);
    ShapeEntity* s = Place(r);
    EXPECT_TRUE(s->bMoveShape);
    EXPECT_FALSE(s->bOverTouch);
    EXPECT_TRUE(s->bMainShape);
    EXPECT_EQ(s->levelEntity.get(), board->GetComponent<LevelsEntity>());
    EXPECT_EQ(s->rigidbody2D->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(s->transform().localScale(), Vec3(0.5f, 0.5f, 1));
    EXPECT_EQ(s->Width, 1);
    EXPECT_EQ(s->Height, 2);
    EXPECT_EQ(s->vector2s, GameLevelConfigQuib::FindShape(3)->lisPos);
    // Templates contain all the overlays, so a plain record has to switch each of them off.
    for (const Ref<Object>* o : {&s->uArrow, &s->uFreeze, &s->uStarsign, &s->uLockRoot, &s->uKey, &s->uScissors,
                                 &s->uRopeRoot, &s->uBoom, &s->uLight, &s->childroot, &s->uAdhesionRoot})
        EXPECT_FALSE((*o)->activeSelf()) << (*o)->name();
}

TEST_F(ShapeEntityTest, IceAndLockCountsDecidePickUp) {
    struct Case {
        int freeze, lock;
        bool ice;
        const char* iceText;
        bool lockRoot, lockCount;
        const char* lockText;
        bool movable;
    };
    // A positive ice or lock count holds the block. At -1 the two differ: ice shows nothing at
    // all, while the lock keeps its root visible without a number. In both cases the block can be
    // moved.
    const Case cases[] = {
        {3, 0, true, "<sprite=3>", false, false, "", false},
        {12, 0, true, "<sprite=1><sprite=2>", false, false, "", false},
        {-1, 0, false, "", false, false, "", true},
        {0, 2, false, "", true, true, "2", false},
        {0, -1, false, "", true, false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Freeze " << c.freeze << " Lock " << c.lock);
        CTreeData& r = Record(2, 1, 1, 1);
        r.Freeze = c.freeze;
        r.Lock = c.lock;
        ShapeEntity* s = Place(r);
        EXPECT_EQ(s->bFreeze, c.freeze);
        EXPECT_EQ(s->bLock, c.lock);
        EXPECT_EQ(s->uFreeze->activeSelf(), c.ice);
        if (c.ice) {
            EXPECT_TRUE(s->uFreezeCount->activeSelf());
            EXPECT_EQ(TextOf(s->uFreezeCount), c.iceText);
        }
        EXPECT_EQ(s->uLockRoot->activeSelf(), c.lockRoot);
        if (c.lockRoot) {
            EXPECT_EQ(s->uLockCount->activeSelf(), c.lockCount);
        }
        // The number is read only where it is shown; a lock uses plain digits, unlike the sprite
        // digits of the ice.
        if (c.lockCount) {
            EXPECT_EQ(TextOf(s->uLockCount), c.lockText);
        }
        EXPECT_EQ(s->bMoveShape, c.movable);
    }
}

TEST_F(ShapeEntityTest, KeyStarScissorsAndBombTakeTheManagersTints) {
    map->wallColors[4] = Color(0.1f, 0.2f, 0.3f);  // the live table, not a copy of its defaults
    CTreeData& r = Record(1, 1, 0, 0);
    r.Key = 1;
    r.Starsign = 1;
    r.Scissors = 4;
    r.Boom = 15;
    ShapeEntity* s = Place(r);
    EXPECT_TRUE(s->uKey->activeSelf());
    EXPECT_TRUE(s->bStar);
    EXPECT_TRUE(s->uStarsign->activeSelf());
    EXPECT_EQ(s->bScissors, 4);
    EXPECT_TRUE(s->uScissors->activeSelf());
    // The colour number indexes this table directly, so scissors of colour 4 use entry 4. The
    // sprite lists further down start at colour 1 and use the number minus one.
    EXPECT_EQ(Art(s->uScissors)->color, Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(s->bBoom, 15);
    EXPECT_TRUE(s->uBoom->activeSelf());
    EXPECT_EQ(TextOf(s->uBoomTime), "15");
    // A key, a star, scissors and a bomb are carried by the block and do not hold it, unlike ice,
    // a lock or ropes.
    EXPECT_TRUE(s->bMoveShape);
}

TEST_F(ShapeEntityTest, RopesShowOnePartPerColourAndHoldTheBlock) {
    CTreeData& r = Record(6, 1, 2, 2);
    // The rope count is the length of this list: two colours use parts 0 and 1 in order, and the
    // other four parts stay hidden.
    r.eRope = {3, 5};
    ShapeEntity* s = Place(r);
    EXPECT_EQ(s->bRope, 2);
    EXPECT_TRUE(s->uRopeRoot->activeSelf());
    ASSERT_EQ(s->uRope.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(s->uRope[i]->activeSelf(), i < 2) << i;
    EXPECT_EQ(Art(s->uRope[0])->color, map->wallColors[3]);
    EXPECT_EQ(Art(s->uRope[1])->color, map->wallColors[5]);
    ASSERT_EQ(s->mRopeDic.size(), 2u);
    // The lookup goes from a rope's colour to its part, so that scissors of that colour can find
    // the rope to remove.
    EXPECT_EQ(s->mRopeDic[3].get(), s->uRope[0].get());
    EXPECT_EQ(s->mRopeDic[5].get(), s->uRope[1].get());
    EXPECT_FALSE(s->bMoveShape);
}

TEST_F(ShapeEntityTest, ArrowsConstrainTheBody) {
    using C = RigidbodyConstraints2D;
    struct Case {
        int arrow;
        C constraints;
        bool upDown, leftRight;
        Vec2 reached;  // after a move request from (2, 2) to (4, 5)
    };
    // An arrow freezes the axis it does not point along: 2 allows up and down, so a request for
    // (4, 5) ends at (2, 5), and 1 allows left and right, ending at (4, 2). Rotation is frozen in
    // every case.
    const Case cases[] = {
        {2, C::FreezePositionX | C::FreezeRotation, true, false, {2, 5}},
        {1, C::FreezePositionY | C::FreezeRotation, false, true, {4, 2}},
        {0, C::FreezeRotation, false, false, {4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Arrow " << c.arrow);
        CTreeData& r = Record(1, 1, 2, 2);
        r.Arrow = c.arrow;
        ShapeEntity* s = Place(r);
        EXPECT_EQ(s->bArrow, c.arrow);
        EXPECT_EQ(s->rigidbody2D->constraints(), c.constraints);
        EXPECT_EQ(s->uArrow->activeSelf(), c.arrow != 0);
        if (c.arrow != 0) {
            EXPECT_EQ(s->uArrowUpDown->activeSelf(), c.upDown);
            EXPECT_EQ(s->uArrowLeftRight->activeSelf(), c.leftRight);
        }
        s->rigidbody2D->MovePosition({4, 5});
        // The move is only a request until physics has stepped, so a few frames pass before the
        // position is read.
        Frames(3);
        EXPECT_NEAR(s->transform().position().x, c.reached.x, 1e-4);
        EXPECT_NEAR(s->transform().position().y, c.reached.y, 1e-4);
        // The next case starts at the same cell, so this block and its colliders have to be gone
        // first.
        Destroy(&s->gameObject());
        Frames(1);
    }
}

TEST_F(ShapeEntityTest, ColourSpriteComesFromTheListOnlyForBlocksWithAnEntry) {
    struct Case {
        int shape, colour;
        size_t listSize;
        bool fromList;
    };
    // In order: an ordinary colour, the last entry of the list, a list too short for the colour,
    // and a cover, which ignores the list even though an entry exists.
    const Case cases[] = {{4, 3, 13, true}, {4, 13, 13, true}, {4, 3, 2, false}, {25, 3, 13, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " colour " << c.colour);
        CTreeData& r = Record(c.shape, c.colour, 0, 0);
        ShapeEntity* s = Spawn(r);
        s->uimgColor = Swatches(static_cast<int>(c.listSize));
        // Taken before InitShape(), so that "unchanged" means the template's own picture.
        const SpritePtr before = s->spriteRenderer->sprite;
        s->InitShape(&r, true);
        // Colours start at 1 and the list at 0, so colour 13 takes entry 12.
        EXPECT_EQ(s->spriteRenderer->sprite, c.fromList ? s->uimgColor[c.colour - 1] : before);
    }
}

TEST_F(ShapeEntityTest, CoverShapeIsNeverPickableAndShowsItsCount) {
    CTreeData& r = Record(25, 0, 3, 3);
    r.CoverCount = 4;
    ShapeEntity* s = Place(r);
    // Covers have no colour variants, so their list is empty and colour 0 is never looked up.
    EXPECT_TRUE(s->uimgColor.empty());
    EXPECT_TRUE(s->IsCoverShape());
    EXPECT_TRUE(s->bOverTouch);
    EXPECT_FALSE(s->bMoveShape);
    EXPECT_EQ(s->mCoverCount, 4);
    EXPECT_TRUE(s->uCoverCount->activeSelf());
    EXPECT_EQ(TextOf(s->uCoverCount), "<sprite=4>");
    // A key or scissors leaving runs the lock and rope steps on every block, covers included.
    s->DecreaseLock(1);
    s->DecreaseRope(3);
    EXPECT_FALSE(s->bMoveShape);

    CTreeData& bare = Record(30, 0, 0, 0);
    bare.CoverCount = 2;
    ShapeEntity* t = Spawn(bare);
    // Simulates a template without the count text. The block must log this and leave its count at
    // 0, although the record says 2, and still refuse to be picked up.
    t->uCoverCount = nullptr;
    t->InitShape(&bare, true);
    EXPECT_TRUE(Log::Contains("Shape ID 30 uCoverCount is null !", Log::Level::Error));
    EXPECT_EQ(t->mCoverCount, 0);
    EXPECT_FALSE(t->bMoveShape);
}

TEST_F(ShapeEntityTest, MissingRecordIsLoggedWithTheLevelNumber) {
    auto* cfg = NewObject("GameConfig")->AddComponent<GameConfig>();
    // The level number in the message comes from this component and not from the block.
    cfg->GameLevelID = 7;
    ShapeEntity* s = Spawn(Record(1, 1, 0, 0));
    s->InitShape(nullptr, true);
    EXPECT_TRUE(Log::Contains("Shape Data is null,level id 7", Log::Level::Error));
    // InitShape() returns without storing anything, so the block has no record to work from.
    EXPECT_EQ(s->cTree, nullptr);
}

TEST_F(ShapeEntityTest, NestedChildIsHiddenUnpickableAndColoursTheIcon) {
    CTreeData& r = Record(2, 1, 1, 1);
    // Mode 1 nests the child hidden inside the block; mode 2, tested below, links visible blocks
    // side by side.
    r.Embedded = 1;
    CTreeData missing;
    // The first child has no template. It is logged and skipped, so the child list ends up shorter
    // than the record's.
    missing.ShapeID = 99;
    r.Children.push_back(missing);
    CTreeData child;
    child.ShapeID = 1;
    child.ColorID = 5;
    child.point = Pt(0.5f, 0.5f);
    child.ShapeScale = Pt(1, 1, 1);
    // The vector stores a copy, and the child block will point at that copy. Children must
    // therefore not be added once InitShape() has run.
    r.Children.push_back(child);

    ShapeEntity* s = Spawn(r);
    s->uChildColor = Swatches(13);
    s->InitShape(&r, true);
    EXPECT_TRUE(Log::Contains("load wall path shapebf/Shape99 is null", Log::Level::Error));
    EXPECT_EQ(s->bEmbedded, 1);
    EXPECT_TRUE(s->childroot->activeSelf());
    ASSERT_EQ(s->bChildEmbedded.size(), 1u);
    Object* o = s->bChildEmbedded[0].get();
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->transform().parent(), &s->childroot->transform());
    // The child's point is relative to the block that holds it, not to the board.
    EXPECT_EQ(o->transform().localPosition(), Vec3(0.5f, 0.5f, 0));
    auto* c = o->GetComponent<ShapeEntity>();
    EXPECT_FALSE(c->bMainShape);
    // The second record belongs to the first child object: after a skipped child the two lists no
    // longer share indices.
    EXPECT_EQ(c->cTree, &r.Children[1]);
    // The icon takes the hidden child's colour, here 5 and so entry 4, and stands at z -0.1, in
    // front of the block.
    EXPECT_EQ(s->childIcon->GetComponent<SpriteRenderer>()->sprite, s->uChildColor[4]);
    EXPECT_FLOAT_EQ(s->childIcon->transform().localPosition().z, -0.1f);
    EXPECT_EQ(s->bMainAdhesion, 0);
}

// Main block: a horizontal pair at (2, 3)-(3, 3). Members in order: A, a pair on top of it;
// B right of its second cell; C right of B (touches B only); D far away; E left of the first
// cell; F below the second.
TEST_F(ShapeEntityTest, LinkedChildrenStandAtTheirCellsWithConnectorsOnEveryTouchingPair) {
    CTreeData& r = Record(4, 1, 2, 3);
    r.Embedded = 2;
    auto member = [](int shape, float x, float y) {
        CTreeData m;
        m.ShapeID = shape;
        m.ColorID = 2;
        m.point = Pt(x, y);
        m.ShapeScale = Pt(1, 1, 1);
        return m;
    };
    // A covers (2, 4) and (3, 4), above both cells of the main block; the others have one cell
    // each.
    r.Children = {member(4, 2, 4), member(1, 4, 3), member(1, 5, 3),
                  member(1, 7, 7), member(1, 1, 3), member(1, 3, 2)};
    ShapeEntity* s = Spawn(r);
    // Two separate pictures, so that the checks can tell which was chosen: mHeng joins blocks
    // above or below each other, mShu blocks side by side.
    const SpritePtr heng = Sprite::RoundedRect({0.4f, 0.2f}), shu = Sprite::RoundedRect({0.2f, 0.4f});
    s->mHeng = heng;
    s->mShu = shu;
    s->InitShape(&r, true);

    EXPECT_EQ(s->bMainAdhesion, 1);
    EXPECT_EQ(s->bEmbedded, 2);
    EXPECT_FALSE(s->childroot->activeSelf());
    EXPECT_TRUE(s->uAdhesionRoot->activeSelf());
    ASSERT_EQ(s->bChildEmbedded.size(), 6u);
    std::vector<ShapeEntity*> m;
    for (auto& o : s->bChildEmbedded) m.push_back(o->GetComponent<ShapeEntity>());
    // These are board positions. Linked children stand where their record says, even though their
    // parent is the main block at (2, 3).
    const Vec3 at[] = {{2, 4, 0}, {4, 3, 0}, {5, 3, 0}, {7, 7, 0}, {1, 3, 0}, {3, 2, 0}};
    // Touching any block of the group is enough: C only touches B and counts, while D at (7, 7)
    // touches nothing.
    const bool touching[] = {true, true, true, false, true, true};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(m[i]->gameObject().activeSelf());
        EXPECT_EQ(m[i]->transform().parent(), &s->uAdhesionChild->transform());
        EXPECT_EQ(m[i]->transform().position(), at[i]);
        EXPECT_EQ(m[i]->bMainAdhesion, 2);
        EXPECT_EQ(m[i]->bEmbedded, 2);
        EXPECT_EQ(m[i]->uMainAdhesionObject.get(), &s->gameObject());
        EXPECT_EQ(m[i]->bAdhesionOtherShape, touching[i]);
    }

    // The main block's connectors, half a cell from its own cell toward each neighbour.
    struct Link {
        Vec3 local;
        SpritePtr sprite;
    };
    // Members are taken in order and compared with each main cell. A lies above both cells and
    // gives two links; B lies right of the second cell, so 1 + 0.5 = 1.5; E gives -0.5 on the
    // left; F lies below the second cell. C and D give none.
    const Link links[] = {{{0, 0.5f, 0}, heng}, {{1, 0.5f, 0}, heng}, {{1.5f, 0, 0}, shu},
                          {{-0.5f, 0, 0}, shu}, {{1, -0.5f, 0}, heng}};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(s->uAdhesionList[i]->activeSelf());
        EXPECT_EQ(s->uAdhesionList[i]->transform().localPosition(), links[i].local);
        EXPECT_EQ(s->uAdhesionList[i]->GetComponent<SpriteRenderer>()->sprite, links[i].sprite);
    }
    // Connectors beyond the five used must be switched off, or the template's own would show.
    EXPECT_FALSE(s->uAdhesionList[5]->activeSelf());

    // B draws its link to C; A (touching no later member) shows none; F, the last, hides its root.
    EXPECT_TRUE(m[1]->uAdhesionRoot->activeSelf());
    EXPECT_TRUE(m[1]->uAdhesionList[0]->activeSelf());
    // B at (4, 3) and C at (5, 3) are neighbours in x, so the connector stands half a cell to the
    // right of B.
    EXPECT_EQ(m[1]->uAdhesionList[0]->transform().localPosition(), Vec3(0.5f, 0, 0));
    EXPECT_FALSE(m[1]->uAdhesionList[1]->activeSelf());
    EXPECT_TRUE(m[0]->uAdhesionRoot->activeSelf());
    // A's cell (3, 4) and B's cell (4, 3) meet only at a corner, which does not count as touching.
    EXPECT_FALSE(m[0]->uAdhesionList[0]->activeSelf());
    EXPECT_FALSE(m[5]->uAdhesionRoot->activeSelf());
}

TEST_F(ShapeEntityTest, HideRestrictHidesTheRecordsOverlaysAndTheArtwork) {
    CTreeData& r = Record(2, 1, 1, 1);
    r.Arrow = 1;
    r.Key = 1;
    r.Boom = 9;
    r.eRope = {2};
    ShapeEntity* s = Place(r);
    // Used when a cover lies on the block: the overlays go and the artwork is hidden, but the
    // record stays as it was.
    s->HideRestrict();
    // The scissors were never shown; they are listed to check that hiding does not switch on
    // overlays the record lacks.
    for (const Ref<Object>* o : {&s->uArrow, &s->uKey, &s->uBoom, &s->uRopeRoot, &s->uScissors})
        EXPECT_FALSE((*o)->activeSelf()) << (*o)->name();
    Object& art = s->spriteRenderer->gameObject();
    EXPECT_FALSE(art.activeSelf());
    // The artwork is also moved back to z 0.1, behind its usual place.
    EXPECT_FLOAT_EQ(art.transform().position().z, 0.1f);
    EXPECT_EQ(OverlapPoint({1, 1}), nullptr);  // the colliders went with the artwork
    EXPECT_FALSE(s->bMoveShape);               // still roped: uncovering recomputes it, not hiding
}

TEST_F(ShapeEntityTest, CellConversionsCeilTruncateAndFloor) {
    shapes->transform().setLocalPosition({10, 0, 0});  // world and local differ by 10 in x
    struct Case {
        Vec3 local;
        Vec2Int ceil, trunc, floor;
    };
    // Ceil works on the position within the parent, trunc and floor on the world position, which
    // is 10 further in x. In the last row local -10.5 gives ceil -10, while world -0.5 gives trunc
    // 0 but floor -1; only below zero do trunc and floor part.
    const Case cases[] = {
        {{2, 3, 0}, {2, 3}, {12, 3}, {12, 3}},
        {{1.2f, 3.7f, 0}, {2, 4}, {11, 3}, {11, 3}},
        {{2.5f, 0.5f, 0}, {3, 1}, {12, 0}, {12, 0}},
        {{-10.5f, -0.5f, 0}, {-10, 0}, {0, 0}, {-1, -1}},
    };
    ShapeEntity* s = Place(Record(10, 1, 0, 0));  // offsets (0,0) (0,1) (-1,1) (-2,1)
    auto cells = [](Vec2Int a) {
        return std::vector<Vec2Int>{a, {a.x, a.y + 1}, {a.x - 1, a.y + 1}, {a.x - 2, a.y + 1}};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.local.x << ", " << c.local.y);
        s->transform().setLocalPosition(c.local);
        // GetOtherVector() and GetMainPoint() return every cell of the block, the anchor cell plus
        // the catalogue offsets; GetGridPosition() converts just one point.
        EXPECT_EQ(s->GetOtherVector(), cells(c.ceil));
        EXPECT_EQ(s->GetMainPoint(), cells(c.trunc));
        EXPECT_EQ(ShapeEntity::GetGridPosition(s->transform().position()), c.floor);
    }
}

// Guards the agreement between templates and catalogue: a block is touched through its colliders
// but placed by its catalogue cells, so a difference would make it react where it does not lie.
TEST_F(ShapeEntityTest, EveryTemplateHasOneColliderPerCatalogueCell) {
    std::vector<ShapeEntity*> built;
    for (int id = 1; id <= 65; ++id) {
        Object* o = Instantiate("shapebf/Shape" + std::to_string(id), &shapes->transform());
        ASSERT_NE(o, nullptr) << id;
        // Ten units between blocks keep a point tested for one of them from hitting another. All
        // are built before the checks, so neighbours are present on both sides.
        o->transform().setLocalPosition({10.0f * id, 0, 0});
        built.push_back(o->GetComponent<ShapeEntity>());
    }
    for (int id = 1; id <= 65; ++id) {
        SCOPED_TRACE(id);
        ShapeEntity* s = built[id - 1];
        ASSERT_NE(s, nullptr);
        const auto& cells = GameLevelConfigQuib::FindShape(id)->lisPos;
        auto* body = s->GetComponent<Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->bodyType(), RigidbodyType2D::Kinematic);
        EXPECT_EQ(body->constraints(), RigidbodyConstraints2D::FreezeRotation);
        EXPECT_EQ(body->collisionDetectionMode(), CollisionDetectionMode2D::Continuous);

        Object& art = s->spriteRenderer->gameObject();
        EXPECT_NE(art.name().find("tuxin"), std::string::npos);
        EXPECT_EQ(art.GetComponents<BoxCollider2D>().size(), cells.size());
        // Equal to the count on the artwork alone, so no collider sits elsewhere in the template.
        // Hiding the artwork therefore takes the whole block out of the physics world.
        EXPECT_EQ(s->gameObject().GetComponentsInChildren<BoxCollider2D>(true).size(), cells.size());
        // Numbers up to 23 are coloured blocks; from 24 on they are covers, which draw above them,
        // have no colour list and carry a count text.
        EXPECT_EQ(s->spriteRenderer->sortingOrder, id <= 23 ? 10 : 20);
        EXPECT_EQ(s->uimgColor.size(), id <= 23 ? 13u : 0u);
        EXPECT_EQ(s->uChildColor.size(), 13u);
        EXPECT_EQ(bool(s->uCoverCount), id > 23);
        EXPECT_EQ(s->uRope.size(), 6u);
        // A cell has four sides, so four connectors per cell are enough even if every side has a
        // neighbour.
        EXPECT_GE(s->uAdhesionList.size(), 4 * cells.size());
        for (const Ref<Object>* o : {&s->childroot, &s->childIcon, &s->uArrow, &s->uArrowUpDown,
                                     &s->uArrowLeftRight, &s->uFreeze, &s->uFreezeCount, &s->uStarsign,
                                     &s->uLockRoot, &s->uLockCount, &s->uKey, &s->uScissors, &s->uRopeRoot,
                                     &s->uBoom, &s->uBoomTime, &s->uAdhesionChild, &s->uAdhesionRoot,
                                     &s->uEffect, &s->uLight})
            EXPECT_TRUE(*o);

        // Through the physics world: every covered cell of the bounding box hits this block's
        // artwork, every empty one hits nothing.
        int minX = 0, maxX = 0, maxY = 0;
        // No minimum is kept for y, because the anchor is in the first filled row and offsets
        // never go below it. In x they may be negative.
        for (Vec2Int c : cells) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            maxY = std::max(maxY, c.y);
        }
        for (int x = minX; x <= maxX; ++x)
            for (int y = 0; y <= maxY; ++y) {
                const bool covered = std::find(cells.begin(), cells.end(), Vec2Int{x, y}) != cells.end();
                // Shape 10, for example, stands at x 100 and its box runs from -2 to 0: the point
                // (98, 1) must hit it, while (98, 0) must find nothing.
                BoxCollider2D* hit = OverlapPoint({10.0f * id + x, static_cast<float>(y)});
                EXPECT_EQ(hit ? &hit->gameObject() : nullptr, covered ? &art : nullptr) << x << "," << y;
            }
    }
}

}  // namespace
