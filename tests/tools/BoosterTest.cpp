// The hammer and the hairdryer on the board: one handicap per blow, covers and linked groups,
// blocks blown off the board, the charges spent, and the locks they move.
#include <set>
#include <tuple>
#include <vector>

#include "engine/core/Random.h"
#include "game/Mgr/GameConfig.h"
#include "tests/tools/PlayWorld.h"

using engine::Object;
using engine::Ref;
using engine::Vec2Int;

namespace {

// Plays hammer and hairdryer blows on small boards and checks the blocks, the board and the stored
// charges afterwards. A test loads a fixture, sets the charges, looks up its blocks by cell, then
// touches a cell with a booster picked and lets simulated time pass until the blow has landed.
// Blocks that a blow may destroy are held in Ref, which reads as false once the block is gone, so
// they are looked up before the touch. The pick and the charges sit in singletons shared with the
// game, so the pick goes back to None after a touch.
class Boosters : public PlayWorld {
protected:
    GameConfig& cfg() { return *GameConfig::Instance(); }

    // Both boosters are unlocked even when their count is 0, so a test sets how many there are
    // without also bringing in the locked case.
    void Stock(int hammers, int hairdryers) {
        cfg().GameItemDOneLock = 1;
        cfg().GameItemDOne = hammers;
        cfg().GameItemDTwoLock = 1;
        cfg().GameItemDTwo = hairdryers;
    }

    // Touches `cell` with the booster picked and waits; then the pick ends, as the bar's refresh
    // ends it once the board has spent the booster.
    void Use(UseItemType item, Vec2Int cell, double seconds) {
        // The pick has to be set before the touch, since the touch is what starts the blow, and it
        // stays set while the time runs.
        GameLevelSystem::Instance().useItem = item;
        world->Down(At(cell));
        world->Up();
        world->Seconds(seconds);
        GameLevelSystem::Instance().useItem = UseItemType::None;
    }
    // The blow lands 0.8 s after the touch; a cover's count step follows 0.06 s later.
    void Hammer(Vec2Int cell) { Use(UseItemType::Hammer, cell, 1.0); }
    // 0.8 s to the blow, 2 s more before the board counts what it took.
    void Hairdryer(Vec2Int cell) { Use(UseItemType::Hairdrye, cell, 3.0); }

    // Keeps the order of bChildEmbedded, on which tests rely when they take m[0], m[1] and so on.
    // An empty slot becomes a null entry, so the size still counts it.
    static std::vector<ShapeEntity*> Members(const ShapeEntity& main) {
        std::vector<ShapeEntity*> out;
        for (auto& c : main.bChildEmbedded) out.push_back(c ? c->GetComponent<ShapeEntity>() : nullptr);
        return out;
    }

    // Where every lock stands and which doors are locked, by side and index.
    using Door = std::tuple<int, size_t>;
    // Matches lock objects to door objects by identity and gives {side, index} pairs. Being plain
    // numbers, they can still be compared after another Load has replaced the board. A lock that
    // stands on no door adds nothing.
    std::vector<Door> LockDoors() {
        std::vector<Door> out;
        for (auto& l : board().cLockObject)
            for (auto& [side, doors] : board().cDoorObject)
                for (size_t i = 0; i < doors.size(); ++i)
                    if (doors[i].get() == l.get()) out.emplace_back(side, i);
        return out;
    }
    // Asks each door for its own state instead of looking for lock objects, so a test can check
    // that the two views move together.
    std::vector<Door> LockedDoors() {
        std::vector<Door> out;
        for (auto& [side, doors] : board().cDoorObject)
            for (size_t i = 0; i < doors.size(); ++i)
                if (Locked(side, i)) out.emplace_back(side, i);
        return out;
    }
};

// ---- hammer ----

TEST_F(Boosters, HammerTakesIceThenLockThenTheBlock) {
    Load("boost_hammer");
    Stock(5, 0);
    Ref<ShapeEntity> b = BlockAt({0, 0});
    ASSERT_TRUE(b);
    ASSERT_EQ(b->bFreeze, 2);
    ASSERT_EQ(b->bLock, 1);
    struct Blow {
        int freeze, lock;
        bool moves;
    };
    // The block starts at ice 2 and lock 1. The blows give 1/1, 0/1 and 0/0: the lock is untouched
    // while there is ice, and the block can move only once both are 0.
    for (Blow want : {Blow{1, 1, false}, Blow{0, 1, false}, Blow{0, 0, true}}) {
        Hammer({0, 0});
        ASSERT_TRUE(b && OnBoard(b.get()));
        EXPECT_EQ(b->bFreeze, want.freeze);
        EXPECT_EQ(b->bLock, want.lock);
        EXPECT_EQ(b->bMoveShape, want.moves);
    }
    Hammer({0, 0});
    EXPECT_FALSE(b) << "a block without handicaps is destroyed";
    // Five in stock, three blows in the loop and this last one leave 1.
    EXPECT_EQ(cfg().GameItemDOne, 1) << "one hammer a blow";
}

TEST_F(Boosters, HammerDefusesABombForGood) {
    Load("boost_hammer");
    Stock(1, 0);
    Ref<ShapeEntity> bomb = BlockAt({1, 0});
    ASSERT_TRUE(bomb);
    // Spelled out instead of calling Hammer, because the bomb must be looked at 0.7 s in, before
    // the blow. The later 0.3 s brings the total to the same 1.0 s.
    GameLevelSystem::Instance().useItem = UseItemType::Hammer;
    world->Down(At({1, 0}));
    world->Up();
    world->Seconds(0.7);
    EXPECT_TRUE(bomb->boomCoro.running()) << "the first touch starts the bombs; the blow is 0.8 s away";
    world->Seconds(0.3);
    GameLevelSystem::Instance().useItem = UseItemType::None;
    ASSERT_TRUE(bomb && OnBoard(bomb.get()));
    EXPECT_TRUE(bomb->buseBoomDelete);
    EXPECT_EQ(bomb->bBoom, 0);
    EXPECT_FALSE(bomb->boomCoro.running());
    EXPECT_FALSE(bomb->uBoom->activeSelf());
    // Adding time must not bring a defused bomb back. The two seconds that follow would let a
    // restarted countdown show itself in bBoom or boomCoro.
    board().ReflushBoomAddTime(21);  // what a revival does
    world->Seconds(2);
    EXPECT_EQ(bomb->bBoom, 0);
    EXPECT_FALSE(bomb->boomCoro.running());
    EXPECT_FALSE(bomb->uBoom->activeSelf());
}

TEST_F(Boosters, HammerCutsOneRopeChosenAtRandom) {
    std::set<int> cutFirst;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        Load("boost_hammer");
        // Seeded after Load, so that nothing drawn while loading can shift the choice of rope.
        // Each round reloads the board and gets both ropes back.
        engine::Random::InitState(seed);
        Stock(2, 0);
        ShapeEntity* tied = BlockAt({2, 0});
        ASSERT_TRUE(tied);
        Hammer({2, 0});
        ASSERT_EQ(tied->mRopeDic.size(), 1u);
        const int left = tied->mRopeDic.begin()->first;
        ASSERT_TRUE(left == 3 || left == 7) << left;
        // The block is tied by ropes 3 and 7, and the one cut is worked out from the one left: if
        // 3 remains, 7 went first.
        cutFirst.insert(left == 3 ? 7 : 3);
        // One remaining rope is enough to hold the block; it moves only when the dictionary is
        // empty.
        EXPECT_FALSE(tied->bMoveShape);
        Hammer({2, 0});
        EXPECT_TRUE(tied->mRopeDic.empty());
        EXPECT_TRUE(tied->bMoveShape);
        EXPECT_TRUE(OnBoard(tied));
    }
    EXPECT_EQ(cutFirst, (std::set<int>{3, 7})) << "either rope can go first";
}

TEST_F(Boosters, HammerOnACarrierFreesItsNestedChild) {
    Load("boost_hammer");
    Stock(1, 0);
    Ref<ShapeEntity> carrier = BlockAt({3, 0});
    ASSERT_TRUE(carrier && carrier->bEmbedded == 1);
    // Fetched before the blow, as the carrier that leads to the child is destroyed by it.
    Ref<ShapeEntity> child = carrier->bChildEmbedded.front()->GetComponent<ShapeEntity>();
    ASSERT_FALSE(child->bMainShape);
    Hammer({3, 0});
    EXPECT_FALSE(carrier);
    ASSERT_TRUE(child);
    // The child takes over the carrier's cell and becomes a main block in its own right, which is
    // what lets it be found and dragged.
    EXPECT_EQ(BlockAt({3, 0}), child.get());
    EXPECT_TRUE(child->bMainShape);
    EXPECT_TRUE(child->bMoveShape);
    EXPECT_EQ(child->cTree->ColorID, 2);
}

TEST_F(Boosters, HammerOnACoveredBlockStrikesTheCover) {
    Load("boost_hammer");
    Stock(2, 0);
    Ref<ShapeEntity> under = BlockAt({4, 0});
    Ref<ShapeEntity> cover = CoverAt({4, 0});
    ASSERT_TRUE(under && cover);
    ASSERT_TRUE(under->IsCovered());
    Hammer({4, 0});
    ASSERT_TRUE(cover);
    // The first blow only lowers the count to 1 and the second removes the cover. Neither harms
    // the block below, which becomes movable as soon as it is uncovered.
    EXPECT_EQ(cover->mCoverCount, 1);
    EXPECT_TRUE(under->IsCovered());
    EXPECT_TRUE(OnBoard(under.get()));
    Hammer({4, 0});
    EXPECT_FALSE(cover);
    ASSERT_TRUE(under);
    EXPECT_FALSE(under->IsCovered());
    EXPECT_TRUE(under->bMoveShape);
    EXPECT_TRUE(OnBoard(under.get()));
    EXPECT_EQ(cfg().GameItemDOne, 0);
}

TEST_F(Boosters, HammerOnAKeyUnlocksAndThawsTwice) {
    // The key's own refresh thaws once, the removal thaws again and counts the covers down.
    Load("boost_hammer");
    Stock(1, 0);
    Ref<ShapeEntity> locked = BlockAt({0, 0});
    Ref<ShapeEntity> cover = CoverAt({4, 0});
    Hammer({5, 0});
    EXPECT_EQ(BlockAt({5, 0}), nullptr);
    ASSERT_TRUE(locked && cover);
    // This is the block that starts at ice 2 and lock 1, so a single thaw would leave 1 here.
    EXPECT_EQ(locked->bFreeze, 0);
    EXPECT_EQ(locked->bLock, 0);
    EXPECT_TRUE(locked->bMoveShape);
    EXPECT_EQ(cover->mCoverCount, 1);
}

TEST_F(Boosters, HammerOnALinkedMemberRegroupsTheRestAroundTheMain) {
    // Red main (1,2) with green (2,2), purple (3,2) beyond it and yellow (1,3) above the main.
    Load("boost_hammer");
    Stock(1, 0);
    Ref<ShapeEntity> main = BlockAt({1, 2});
    ASSERT_TRUE(main);
    auto m = Members(*main);
    ASSERT_EQ(m.size(), 3u);
    Ref<ShapeEntity> green = m[0], purple = m[1], yellow = m[2];
    Hammer({2, 2});
    EXPECT_FALSE(green) << "the member itself is struck, not its main block";
    ASSERT_TRUE(main && purple && yellow);
    // Yellow touches the main block directly and stays in its group. Purple at (3,2) was joined to
    // it only through green at (2,2).
    EXPECT_EQ(Members(*main), (std::vector<ShapeEntity*>{yellow.get()}));
    EXPECT_TRUE(OnBoard(purple.get())) << "cut off from the main block, it is a group of its own";
    EXPECT_EQ(purple->bMainAdhesion, 1);
    // A member is not on the board by itself, only through its main block, so this shows that
    // yellow was not split off like purple.
    EXPECT_FALSE(OnBoard(yellow.get()));
}

// ---- hairdryer ----

TEST_F(Boosters, HairdryerBlowsOnEveryBlockOfTheColour) {
    Load("boost_hairdryer");
    Stock(0, 2);
    Ref<ShapeEntity> plain = BlockAt({0, 0}), iced = BlockAt({1, 0}), under = BlockAt({2, 0}),
                     red = BlockAt({3, 0}), main = BlockAt({1, 2});
    Ref<ShapeEntity> cover = CoverAt({2, 0});
    ASSERT_TRUE(plain && iced && under && red && main && cover);
    auto m = Members(*main);
    ASSERT_EQ(m.size(), 2u);
    Ref<ShapeEntity> blue = m[0], purple = m[1];
    // Ice does not save a linked member: it is taken with its 2 still on, while the iced block
    // standing alone loses its ice and stays.
    ASSERT_EQ(blue->bFreeze, 2);

    GameLevelSystem::Instance().useItem = UseItemType::Hairdrye;
    world->Down(At({0, 0}));
    world->Up();
    EXPECT_TRUE(board().uHairdrye->activeSelf());
    // Just past the blow at 0.8 s and well before the board counts at about 2.8 s, so delectcount
    // still holds the blocks taken. The 2.1 s further on complete the usual 3 s.
    world->Seconds(0.9);
    EXPECT_FALSE(OnBoard(plain.get())) << "flying off";
    EXPECT_EQ(iced->bFreeze, 0);
    EXPECT_EQ(board().delectcount, 2) << "the plain block and the frozen member";
    EXPECT_EQ(Members(*main), (std::vector<ShapeEntity*>{})) << "the blue member went at once";
    world->Seconds(2.1);
    GameLevelSystem::Instance().useItem = UseItemType::None;

    EXPECT_FALSE(plain);
    EXPECT_FALSE(blue);
    ASSERT_TRUE(iced && under && red && main && purple && cover);
    EXPECT_TRUE(OnBoard(iced.get()));
    EXPECT_TRUE(OnBoard(red.get()));
    EXPECT_TRUE(under->IsCovered()) << "a covered block is not blown on";
    EXPECT_EQ(cover->mCoverCount, 1) << "the covers count down by the blocks taken";
    EXPECT_TRUE(OnBoard(main.get()));
    EXPECT_TRUE(OnBoard(purple.get()));
    EXPECT_EQ(purple->bMainAdhesion, 1);
    EXPECT_EQ(cfg().GameItemDTwo, 1);
    // The tally returns to 0 once it has been passed on to the covers, ready for the next blow.
    EXPECT_EQ(board().delectcount, 0);
    EXPECT_EQ(board().uiTouchShape.get(), nullptr);
    ASSERT_TRUE(board().uHairdrye);
    EXPECT_FALSE(board().uHairdrye->activeSelf());
    // Blocks remain, so the count must not end the level.
    EXPECT_EQ(map().gameRunState, GameRunState::None);
}

TEST_F(Boosters, HairdryerTakingTheLastGroupWinsTheLevel) {
    Load("boost_group_win");
    Stock(0, 1);
    Hairdryer({2, 1});  // a member: the board hands it over itself
    EXPECT_EQ(map().gameRunState, GameRunState::Win);
    EXPECT_EQ(cfg().GameItemDTwo, 0);
}

// ---- spending ----

TEST_F(Boosters, NothingIsSpentWhereNothingIsApplied) {
    struct Case {
        const char* what;
        UseItemType item;
        // Written straight to the booster's config values: a lock of 1 means unlocked, as in
        // Stock, and 0 means still locked.
        int lock, count;
        Vec2Int cell;
    };
    // Each row has one reason for refusal. The grey block is touched with an unlocked, stocked
    // booster, while the others touch a block that could be struck but lack either the unlock or
    // the charge.
    for (Case c : {Case{"a grey block", UseItemType::Hammer, 1, 3, {3, 3}},
                   Case{"a grey block", UseItemType::Hairdrye, 1, 3, {3, 3}},
                   Case{"a locked hammer", UseItemType::Hammer, 0, 3, {1, 1}},
                   Case{"no hammer left", UseItemType::Hammer, 1, 0, {1, 1}},
                   Case{"a locked hairdryer", UseItemType::Hairdrye, 0, 3, {1, 1}},
                   Case{"no hairdryer left", UseItemType::Hairdrye, 1, 0, {1, 1}}}) {
        SCOPED_TRACE(c.what);
        Load("boost_group_win");
        const bool hammer = c.item == UseItemType::Hammer;
        (hammer ? cfg().GameItemDOneLock : cfg().GameItemDTwoLock) = c.lock;
        (hammer ? cfg().GameItemDOne : cfg().GameItemDTwo) = c.count;
        const size_t blocks = board().cShapeObject.size();
        // The longer wait serves the hammer too, so a late effect of either booster would be seen.
        Use(c.item, c.cell, 3.0);
        EXPECT_EQ(static_cast<int>(hammer ? cfg().GameItemDOne : cfg().GameItemDTwo), c.count);
        EXPECT_EQ(board().cShapeObject.size(), blocks);
        EXPECT_EQ(Members(*BlockAt({1, 1})).size(), 2u);
        EXPECT_EQ(board().uiTouchShape.get(), nullptr);
        EXPECT_FALSE(board().uHairdrye->activeSelf());
    }
}

// ---- locks ----

TEST_F(Boosters, HairdryerWalksEachLockAsFarAsThatManyExits) {
    // The lock's first step goes round two empty sides; the second goes up the left side.
    struct Case {
        Vec2Int dried;
        std::vector<Vec2Int> exits;
        Door lockEndsOn;
    };
    // The lock starts on door {1, 2}. One exit takes it to {3, 0}, and a second takes it on to {3,
    // 1}.
    for (const Case& c : {Case{{0, 3}, {{0, 3}}, {3, 0}}, Case{{1, 3}, {{1, 3}, {1, 2}}, {3, 1}}}) {
        SCOPED_TRACE(c.exits.size());
        Load("lock_round");
        ASSERT_EQ(LockDoors(), (std::vector<Door>{{1, 2}}));
        // Dragged straight up its own column. In the second case (1,3) has to leave before (1,2),
        // because it stands in the way.
        for (Vec2Int e : c.exits) Exit(e, {e.x, 4});
        ASSERT_EQ(BlockAt(c.dried), nullptr);
        // The result of real exits is kept as the yardstick, then the same board is loaded afresh
        // and the hairdryer must end in the same state.
        const auto locks = LockDoors(), locked = LockedDoors();
        EXPECT_EQ(locks, (std::vector<Door>{c.lockEndsOn}));

        Load("lock_round");
        Stock(0, 1);
        Hairdryer(c.dried);
        for (Vec2Int e : c.exits) EXPECT_EQ(BlockAt(e), nullptr);
        EXPECT_EQ(LockDoors(), locks);
        EXPECT_EQ(LockedDoors(), locked);
    }
}

}  // namespace
