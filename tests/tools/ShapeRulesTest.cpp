// Block rules seen through play: ice, locks and ropes freed by leaving blocks, linked groups
// that split and regroup, cover stacks, and the bomb countdown with its explosion.
#include <algorithm>
#include <vector>

#include "engine/render/WorldText.h"
#include "game/Base/CountLabel.h"
#include "tests/tools/PlayWorld.h"

using engine::Object;
using engine::Ref;
using engine::Vec2Int;
using engine::Vec3;

namespace {

// The helpers here read entities or drive one gesture and keep no state of their own, so a test
// may call them between any two steps.
class Rules : public PlayWorld {
protected:
    // A null object and an object without a WorldText both give an empty string, so nothing is
    // dereferenced when a label is gone.
    static std::string Label(const Ref<Object>& o) {
        auto* t = o ? o->GetComponent<engine::WorldText>() : nullptr;
        return t ? t->text : std::string();
    }
    // Keeps the order and the length of bChildEmbedded, with a null in place of an empty entry, so
    // an index here matches the index there. The pointers are raw: a test that needs a member
    // after an exit wraps it in a Ref first, which then reads false once the block is gone.
    static std::vector<ShapeEntity*> Members(const ShapeEntity& main) {
        std::vector<ShapeEntity*> out;
        for (auto& c : main.bChildEmbedded) out.push_back(c ? c->GetComponent<ShapeEntity>() : nullptr);
        return out;
    }
    // Entries of uAdhesionList that are null or switched off do not count, so this is the number
    // of connectors switched on and not the length of the list.
    static int ShownConnectors(const ShapeEntity& s) {
        return static_cast<int>(std::count_if(s.uAdhesionList.begin(), s.uAdhesionList.end(),
                                              [](const Ref<Object>& c) { return c && c->activeSelf(); }));
    }
    // A drag that must not move the block: it is not picked up.
    void TryDrag(const Ref<ShapeEntity>& s, Vec2Int from, Vec2Int to) {
        // The position is compared exactly, with no tolerance, so even a slight shift that would
        // round back to the same cell counts as a pick-up.
        const Vec3 before = s->transform().position();
        DragCell(from, to);
        EXPECT_EQ(s->transform().position(), before) << "the block was picked up";
    }
};

// ---- ice, locks, ropes ----

TEST_F(Rules, IceTwoNeedsTwoExits) {
    Load("ice2");
    Ref<ShapeEntity> ice = BlockAt({1, 1});
    ASSERT_TRUE(ice);
    // Each exit takes one from bFreeze: from 2 to 1 here and from 1 to 0 at the next exit.
    // bMoveShape must stay false until the count is 0.
    Exit({3, 1}, {3, 0});
    EXPECT_EQ(ice->bFreeze, 1);
    EXPECT_FALSE(ice->bMoveShape);
    EXPECT_EQ(Label(ice->uFreezeCount), CountLabel(1));
    // The target is the cell the block later leaves by, so it is the ice that holds it here and
    // not a blocked route.
    TryDrag(ice, {1, 1}, {1, 3});
    Exit({3, 2}, {3, 0});
    EXPECT_EQ(ice->bFreeze, 0);
    EXPECT_TRUE(ice->bMoveShape);
    Exit({1, 1}, {1, 3});
    // The Ref reads false once its block has been destroyed, which is how these tests see that a
    // block has left.
    EXPECT_FALSE(ice);
    EXPECT_EQ(map().gameRunState, GameRunState::Win);
}

TEST_F(Rules, KeyLeavingFreesALockedFrozenBlockAtOnce) {
    Load("key_ice");
    Ref<ShapeEntity> locked = BlockAt({1, 1});
    ASSERT_TRUE(locked);
    EXPECT_FALSE(locked->bMoveShape);
    Exit({3, 1}, {3, 0});
    // One exit must bring both counts to 0. If the ice waited for an exit of its own, the block
    // could not move yet and the drag below would fail.
    EXPECT_EQ(locked->bLock, 0);
    EXPECT_EQ(locked->bFreeze, 0);
    EXPECT_TRUE(locked->bMoveShape);
    Exit({1, 1}, {1, 3});
    EXPECT_EQ(map().gameRunState, GameRunState::Win);
}

TEST_F(Rules, RopesOfTwoColoursNeedBothScissors) {
    Load("ropes");
    Ref<ShapeEntity> tied = BlockAt({1, 1});
    ASSERT_TRUE(tied);
    Exit({3, 1}, {3, 0});  // scissors of colour 2
    // bRope counts the ropes left while mRopeDic is keyed by colour, so the two must shrink
    // together: after colour 2 goes, the count is 1 and just the key 5 remains.
    EXPECT_EQ(tied->bRope, 1);
    EXPECT_EQ(tied->mRopeDic.count(2), 0u);
    EXPECT_EQ(tied->mRopeDic.count(5), 1u);
    EXPECT_FALSE(tied->bMoveShape);
    TryDrag(tied, {1, 1}, {1, 3});
    Exit({3, 2}, {3, 0});  // scissors of colour 5
    EXPECT_EQ(tied->bRope, 0);
    EXPECT_TRUE(tied->bMoveShape);
    Exit({1, 1}, {1, 3});
    EXPECT_EQ(map().gameRunState, GameRunState::Win);
}

// ---- linked groups ----

TEST_F(Rules, MemberLeavesThroughItsDoorAndTheMainBlockStaysPickable) {
    // Blue main block with a green member to its right and a purple one above; the right door is green.
    Load("linked_member");
    Ref<ShapeEntity> main = BlockAt({1, 1});
    ASSERT_TRUE(main);
    // The size is asserted before indexing, and the indices follow the member order of the level:
    // green is 0 and purple is 1.
    ASSERT_EQ(Members(*main).size(), 2u);
    Ref<ShapeEntity> green = Members(*main)[0];
    Ref<ShapeEntity> purple = Members(*main)[1];
    EXPECT_EQ(ShownConnectors(*main), 2);

    // The main block is dragged one cell to the right. That carries green to the right door, while
    // main ends at {2, 1} and must stay on the board, since it is the member that leaves.
    Exit({1, 1}, {2, 1});
    EXPECT_FALSE(green);
    ASSERT_TRUE(main);
    EXPECT_TRUE(OnBoard(main.get()));
    EXPECT_EQ(CellOf(*main), (Vec2Int{2, 1}));
    EXPECT_FALSE(main->bOverTouch);
    EXPECT_TRUE(main->bMoveShape);
    // Purple moves up from index 1 to index 0: the entry of the departed member is removed and not
    // left as a null.
    EXPECT_EQ(Members(*main), (std::vector<ShapeEntity*>{purple.get()}));
    EXPECT_EQ(CellOf(*purple), (Vec2Int{2, 2}));
    // Redrawn: one connector, on the main block's top edge.
    EXPECT_EQ(ShownConnectors(*main), 1);
    // The remaining connector must be the first entry of the list. Its position is local to the
    // main block, half a cell above the centre.
    EXPECT_EQ(main->uAdhesionList[0]->transform().localPosition(), (Vec3{0, 0.5f, 0}));

    // Still pickable, through its member too: the pair moves back as one.
    DragCell({2, 2}, {1, 2});
    // The drag held purple's cell and moved it by {-1, 0}, so main goes from {2, 1} to {1, 1} by
    // the same step.
    EXPECT_EQ(CellOf(*main), (Vec2Int{1, 1}));
    EXPECT_EQ(CellOf(*purple), (Vec2Int{1, 2}));
}

TEST_F(Rules, GroupMovesAsOneBodyLitTogetherAndStopsAtTheFrame) {
    Load("linked_member");
    Ref<ShapeEntity> main = BlockAt({1, 1});
    ASSERT_TRUE(main);
    ASSERT_EQ(Members(*main).size(), 2u);
    world->Down({1, 1});
    // The drag asks for two cells up, from {1, 1} to {1, 3}. Purple starts one cell above main and
    // reaches the top row after one step, so main must stop at {1, 2}.
    world->Drag({1, 3}, 0.4);
    world->Frames(10);
    // Checked before Up, because the light goes off again when the block is released.
    EXPECT_TRUE(main->uLight->activeSelf());
    for (ShapeEntity* m : Members(*main)) {
        EXPECT_TRUE(m->uLight->activeSelf());
        EXPECT_EQ(m->GetComponent<engine::Rigidbody2D>(), nullptr) << "its colliders move with the main body";
    }
    world->Up();
    // The member above meets the top frame first.
    EXPECT_EQ(CellOf(*main), (Vec2Int{1, 2}));
    // Members keep their offset from the main block, here {0, 1}, even when the frame cuts the
    // drag short.
    EXPECT_EQ(CellOf(*Members(*main)[1]), (Vec2Int{1, 3}));
    EXPECT_FALSE(main->uLight->activeSelf());
}

TEST_F(Rules, MemberLeftWithoutATouchingNeighbourBecomesAFreeBlock) {
    Load("linked_chain");
    Ref<ShapeEntity> main = BlockAt({1, 1});
    ASSERT_TRUE(main);
    ASSERT_EQ(Members(*main).size(), 2u);
    Ref<ShapeEntity> green = Members(*main)[0], purple = Members(*main)[1];
    // Main and purple shift one cell right along with green, to {2, 1} and {3, 2}. Those cells
    // meet only at a corner, so nothing joins the two once green has gone.
    Exit({1, 1}, {2, 1});  // the green member leaves by the right door
    EXPECT_FALSE(green);
    ASSERT_TRUE(main && purple);
    EXPECT_TRUE(main->bChildEmbedded.empty());
    EXPECT_TRUE(OnBoard(purple.get()));
    // A block standing alone has bMainAdhesion at 1, as a group's main block has, but no children
    // and no uMainAdhesionObject. It also needs its own Rigidbody2D, which a member does not have.
    EXPECT_EQ(purple->bMainAdhesion, 1);
    EXPECT_EQ(purple->uMainAdhesionObject, nullptr);
    EXPECT_NE(purple->GetComponent<engine::Rigidbody2D>(), nullptr) << "a body of its own again";
    EXPECT_EQ(ShownConnectors(*main), 0);
    // They now move apart.
    DragCell({3, 2}, {3, 3});
    EXPECT_EQ(CellOf(*purple), (Vec2Int{3, 3}));
    // Main still stands where the exit left it, which shows that dragging purple no longer pulls
    // it along.
    EXPECT_EQ(CellOf(*main), (Vec2Int{2, 1}));
}

TEST_F(Rules, MainBlockLeavesAndTheFirstMemberLeads) {
    Load("linked_main");
    Ref<ShapeEntity> main = BlockAt({1, 1});
    ASSERT_TRUE(main);
    ASSERT_EQ(Members(*main).size(), 2u);
    // Both members are taken as Refs before the exit, since the list they are read from belongs to
    // the block that is about to be destroyed.
    Ref<ShapeEntity> first = Members(*main)[0];
    Ref<ShapeEntity> second = Members(*main)[1];
    Exit({1, 1}, {0, 1});
    EXPECT_FALSE(main);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(OnBoard(first.get()));
    // OnBoard holds for the block that leads a group and not for its members, so after the regroup
    // just the new leader passes.
    EXPECT_FALSE(OnBoard(second.get()));
    EXPECT_EQ(first->bMainAdhesion, 1);
    EXPECT_EQ(Members(*first), (std::vector<ShapeEntity*>{second.get()}));
    // The link has to agree in both directions: the leader lists the member, and the member points
    // back at the leader's object.
    EXPECT_EQ(second->uMainAdhesionObject.get(), &first->gameObject());
    EXPECT_EQ(ShownConnectors(*first), 1);
    DragCell({1, 1}, {1, 3});
    EXPECT_EQ(CellOf(*first), (Vec2Int{1, 3}));
    // The second block was not touched. It ends one cell right of the first, at {2, 3}, because
    // the group moved as one.
    EXPECT_EQ(CellOf(*second), (Vec2Int{2, 3}));
}

TEST_F(Rules, RegroupFollowsTheMemberOrderAndDoesNotMergeGroups) {
    // Members A-B-C in a row above the main block, listed C, A, B.
    Load("linked_cab");
    Ref<ShapeEntity> main = BlockAt({1, 1});
    ASSERT_TRUE(main);
    ASSERT_EQ(Members(*main).size(), 3u);
    Ref<ShapeEntity> c = Members(*main)[0], a = Members(*main)[1], b = Members(*main)[2];
    Exit({1, 1}, {1, 0});
    EXPECT_FALSE(main);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(CellOf(*a), (Vec2Int{1, 1}));
    EXPECT_EQ(CellOf(*b), (Vec2Int{2, 1}));
    EXPECT_EQ(CellOf(*c), (Vec2Int{3, 1}));
    // Taken in list order, C starts a group, A does not touch C and starts another, and B touches
    // both but joins C, the earlier one. A stays alone although B lies next to it, as joining B
    // does not merge the two groups.
    EXPECT_EQ(c->bMainAdhesion, 1);
    EXPECT_EQ(Members(*c), (std::vector<ShapeEntity*>{b.get()}));
    EXPECT_EQ(b->uMainAdhesionObject.get(), &c->gameObject());
    EXPECT_EQ(a->bMainAdhesion, 1);
    EXPECT_TRUE(a->bChildEmbedded.empty());
    EXPECT_TRUE(OnBoard(c.get()));
    EXPECT_TRUE(OnBoard(a.get()));
    EXPECT_FALSE(OnBoard(b.get()));
}

TEST_F(Rules, MembersMeetingAtACornerAreNotGlued) {
    Load("linked_corner");
    Ref<ShapeEntity> main = BlockAt({1, 1});
    ASSERT_TRUE(main);
    ASSERT_EQ(Members(*main).size(), 2u);
    Ref<ShapeEntity> right = Members(*main)[0], above = Members(*main)[1];
    Exit({1, 1}, {1, 0});
    ASSERT_TRUE(right && above);
    // The exit moved the group down one cell, so the two survivors stand at {2, 0} and {1, 1}.
    // They differ by one in x and in y, so they share a corner but no edge.
    EXPECT_EQ(CellOf(*right), (Vec2Int{2, 0}));
    EXPECT_EQ(CellOf(*above), (Vec2Int{1, 1}));
    for (ShapeEntity* s : {right.get(), above.get()}) {
        EXPECT_EQ(s->bMainAdhesion, 1);
        EXPECT_TRUE(s->bChildEmbedded.empty());
        EXPECT_TRUE(OnBoard(s));
        EXPECT_EQ(ShownConnectors(*s), 0);
    }
}

// ---- cover stacks ----

TEST_F(Rules, CoversCountDownWithExitsAndReleaseTheirBlocks) {
    // A crate of 3 on the blue block; the wide purple block under two crates of 1 and 2.
    Load("covers");
    Ref<ShapeEntity> blue = BlockAt({1, 2});
    Ref<ShapeEntity> purple = BlockAt({1, 0});
    Ref<ShapeEntity> crate = CoverAt({1, 2});
    Ref<ShapeEntity> crate1 = CoverAt({1, 0});
    Ref<ShapeEntity> crate2 = CoverAt({2, 0});
    Ref<ShapeEntity> iced = BlockAt({3, 3});
    Ref<ShapeEntity> bomb = BlockAt({3, 1});
    ASSERT_TRUE(blue && purple && crate && crate1 && crate2 && iced && bomb);
    EXPECT_EQ(Label(crate->uCoverCount), CountLabel(3));
    EXPECT_TRUE(blue->IsCovered());
    // While covered, the sprite's object is switched off, and it must come back when the last
    // cover goes.
    EXPECT_FALSE(blue->spriteRenderer->gameObject().activeSelf());
    TryDrag(blue, {1, 2}, {1, 4});  // also the first touch, which starts the bombs
    EXPECT_TRUE(map().bPlay);
    EXPECT_FALSE(bomb->boomCoro.running()) << "a covered bomb waits";

    // This exit counts on each crate at once: the crate of 3 goes to 2, the crate of 2 to 1, and
    // the crate of 1 is spent and destroyed.
    Exit({4, 1}, {4, 0});
    EXPECT_EQ(crate->mCoverCount, 2);
    EXPECT_EQ(Label(crate->uCoverCount), CountLabel(2));
    EXPECT_FALSE(crate1);
    EXPECT_TRUE(purple->IsCovered()) << "the second crate still lies on it";
    // A crate of 1 spent by one exit hands on nothing: the ice thawed by that exit stays.
    EXPECT_FALSE(iced->IsCovered());
    EXPECT_EQ(iced->bFreeze, 2);
    EXPECT_FALSE(bomb->IsCovered());
    EXPECT_TRUE(bomb->boomCoro.running()) << "an uncovered bomb starts counting";

    // The second exit spends the crate of 2 and brings the crate of 3 down to 1. Purple is
    // released only now, because a block stays covered while any of its covers is left.
    Exit({4, 2}, {4, 0});
    EXPECT_FALSE(crate2);
    EXPECT_FALSE(purple->IsCovered());
    EXPECT_TRUE(purple->spriteRenderer->gameObject().activeSelf());
    EXPECT_TRUE(blue->IsCovered());

    // The third exit spends the last crate, so blue becomes visible and can be dragged.
    Exit({4, 3}, {4, 0});
    EXPECT_FALSE(crate);
    EXPECT_FALSE(blue->IsCovered());
    EXPECT_TRUE(blue->spriteRenderer->gameObject().activeSelf());
    Exit({1, 2}, {1, 4});
    EXPECT_FALSE(blue) << "uncovered, it is picked up and leaves";
}

// ---- bomb ----

class Bomb : public Rules {
protected:
    // Set in SetUp. Its shown count tells how often the revival panel has been opened.
    CountingPanel* revive = nullptr;
    Ref<ShapeEntity> bomb;
    void SetUp() override {
        Rules::SetUp();
        Load("bomb");
        revive = Bind<GameReviveSystem>("GameRevive");
        bomb = BlockAt({1, 1});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests below use
        // bomb without checking it again.
        ASSERT_TRUE(bomb);
        ASSERT_EQ(bomb->bBoom, 3);
    }
    // The press lands away from the bomb, since any first touch starts the count. Down and Up each
    // run one frame, so about 0.03 seconds have passed on return.
    void FirstTouch() {
        world->Down({0, 3});
        world->Up();
    }
};

TEST_F(Bomb, ReachingZeroOffersTheBombRevival) {
    world->Seconds(2);
    EXPECT_EQ(bomb->bBoom, 3) << "waits for the first touch";
    FirstTouch();
    // The count drops at 1 and 2 seconds after the touch, so 2.5 seconds leave 1. The next 0.6
    // seconds cross the third second and reach 0.
    world->Seconds(2.5);
    EXPECT_EQ(bomb->bBoom, 1);
    EXPECT_EQ(revive->shown, 0);
    world->Seconds(0.6);
    EXPECT_EQ(bomb->bBoom, 0);
    EXPECT_EQ(revive->shown, 1);
    EXPECT_EQ(GameReviveSystem::Instance().showType, 2);
    EXPECT_EQ(GameReviveSystem::Instance().shapeEntity.get(), bomb.get());

    // Revived with an advert: a spent bomb gets the full 21 seconds and counts again; the
    // bomb hidden in the carrier is no linked child and keeps its own seconds.
    GameReviveSystem::Instance().CloseView();
    ShapeEntity* carrier = BlockAt({3, 2});
    ASSERT_NE(carrier, nullptr);
    ASSERT_EQ(carrier->bChildEmbedded.size(), 1u);
    ShapeEntity* hidden = carrier->bChildEmbedded[0]->GetComponent<ShapeEntity>();
    board().ReflushBoomAddTime(21);
    EXPECT_EQ(bomb->bBoom, 21);
    EXPECT_EQ(hidden->bBoom, 30);
    // Just over one second, enough for a single step from 21 to 20.
    world->Seconds(1.1);
    EXPECT_EQ(bomb->bBoom, 20);
}

TEST_F(Rules, WonLevelEndsARunningBombWithoutARevival) {
    Load("bomb_win");
    CountingPanel* revive = Bind<GameReviveSystem>("GameRevive");
    Ref<ShapeEntity> bomb = BlockAt({2, 0});
    ASSERT_TRUE(bomb);
    Exit({1, 0}, {1, 3});  // the first touch starts the bomb's one second; the exit wins
    EXPECT_EQ(map().gameRunState, GameRunState::Win);
    // Twice the bomb's one second, so a count still running after the win would have reached 0 and
    // opened the panel.
    world->Seconds(2);
    EXPECT_EQ(revive->shown, 0);
}

TEST_F(Bomb, PauseScreenHoldsTheCountdown) {
    Bind<GamePauseSystem>("GamePause");
    FirstTouch();
    world->Seconds(0.5);
    GamePauseSystem::Instance().ShowView();
    world->Seconds(3);
    EXPECT_EQ(bomb->bBoom, 3);
    GamePauseSystem::Instance().CloseView();
    // The 3 paused seconds must not count: 0.5 and 2.3 make 2.8 seconds of play, which is two
    // steps, from 3 to 1. The last 0.5 brings it to 3.3 and the bomb to 0.
    world->Seconds(2.3);
    EXPECT_EQ(bomb->bBoom, 1);
    EXPECT_EQ(revive->shown, 0);
    world->Seconds(0.5);
    EXPECT_EQ(revive->shown, 1);
}

// The countdown holds its label across each second's wait: a label gone by then is skipped, and
// the count still runs out.
TEST_F(Bomb, CountdownOutlivesItsLabel) {
    FirstTouch();
    world->Seconds(0.5);
    ASSERT_TRUE(bomb->uBoomTime);
    // The label is destroyed halfway through a second, while the countdown is waiting. After 2.5
    // seconds in total the count must be 1, and after 3.6 it must be 0.
    engine::Destroy(bomb->uBoomTime.get());
    world->Seconds(2.0);
    EXPECT_EQ(bomb->bBoom, 1);
    world->Seconds(1.1);
    EXPECT_EQ(bomb->bBoom, 0);
    EXPECT_EQ(revive->shown, 1);
}

TEST_F(Bomb, ExplosionShakesTheBoardThenShowsTheResult) {
    CountingPanel* over = Bind<GameOverSystem>("GameOver");
    FirstTouch();
    world->Seconds(3.2);
    ASSERT_EQ(revive->shown, 1);
    // Taken before the explosion, because the shake moves the map's own transform and must bring
    // it back to exactly this place.
    const Vec3 home = map().transform().localPosition();
    bomb->PlayBoomAnimEffect();  // the revival declined
    EXPECT_FALSE(bomb->uBoom->activeSelf());
    bool moved = false;
    // These 20 frames are a third of a second. Shaking must hold in each of them, but movement is
    // gathered over the whole loop, as a single frame may happen to sit at home.
    for (int i = 0; i < 20; ++i) {
        world->Frame();
        EXPECT_TRUE(map().shaking());
        moved = moved || map().transform().localPosition() != home;
    }
    EXPECT_TRUE(moved) << "the board shakes";
    // That makes about 0.93 seconds since the explosion, still too early for the result. Another
    // 0.3 brings it to about 1.23, when the result is up and the board is at rest.
    world->Seconds(0.6);
    EXPECT_EQ(over->shown, 0);
    world->Seconds(0.3);
    EXPECT_EQ(over->shown, 1);
    EXPECT_FALSE(map().shaking());
    EXPECT_EQ(map().transform().localPosition(), home);
}

}  // namespace
