// Dragging, releasing, leaving and winning, played through the real board with a scripted finger.
#include <algorithm>

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/Mgr/GameConfig.h"
#include "game/UI/GamePause/GamePauseSystem.h"
#include "game/UI/GamePay/GamePaySystem.h"
#include "tests/tools/PlayWorld.h"

using engine::Ref;
using engine::Vec2Int;

namespace {

// Plays fixture levels through a scripted finger and checks when blocks are picked up, where they
// rest, and when they leave and end the level. Each test loads a level, holds Ref handles to the
// blocks it follows, and then alternates pointer moves with waits on the simulated clock. A handle
// turns false once its block is destroyed, which is how the tests tell a block that has left the
// board's list but still slides from one that is gone.
class Play : public PlayWorld {};

TEST_F(Play, LastColouredBlockLeavesWhileHeldAndWinsAtOnceWithGreyLeft) {
    Load("leave");
    // Bound after Load, because Load replaces the whole world, and the panel is an object made in
    // it.
    CountingPanel* over = Bind<GameOverSystem>("GameOver");
    Ref<ShapeEntity> blue = BlockAt({1, 0});
    Ref<ShapeEntity> grey = BlockAt({2, 0});
    ASSERT_TRUE(blue && grey);

    // Walk the finger up one frame at a time until the block qualifies at the top door.
    world->Down({1, 0});
    int frames = 0;
    // Stops on the very frame the block qualifies, since the checks below describe the state
    // between qualifying and leaving. From y = 0, steps of 0.1 reach the cap of 3 in about 30
    // frames, so 60 ends the loop if the door never accepts the block.
    while (!blue->bOverTouch && frames < 60) {
        world->MoveTo({1, std::min(3.0f, world->pointer().y + 0.1f)});
        ++frames;
    }
    ASSERT_TRUE(blue->bOverTouch) << world->Dump();
    // Qualified: snapped into the door's cell and at rest, still on the board for this frame.
    EXPECT_EQ(blue->transform().localPosition(), (engine::Vec3{1, 3, 0}));
    EXPECT_EQ(blue->rigidbody2D->bodyType(), engine::RigidbodyType2D::Kinematic);
    EXPECT_TRUE(OnBoard(blue.get()));
    EXPECT_EQ(map().gameRunState, GameRunState::None);

    // The next frame, finger still down: it leaves, and the grey block does not hold the win.
    world->MoveTo(world->pointer());
    EXPECT_FALSE(OnBoard(blue.get()));
    EXPECT_EQ(board().uiTouchShape, nullptr);
    EXPECT_EQ(map().gameRunState, GameRunState::Win);
    EXPECT_FALSE(map().bStart);
    EXPECT_TRUE(OnBoard(grey.get()));
    const double won = world->time();

    world->Up();
    world->Seconds(0.8);
    // The checks at 0.8 s and 1.0 s bracket the 0.9 s delay between the win and the result screen.
    EXPECT_EQ(over->shown, 0);
    EXPECT_TRUE(grey);
    world->Seconds(0.2);
    EXPECT_EQ(over->shown, 1);
    EXPECT_NEAR(over->at, won + 0.9, 0.02);
    EXPECT_FALSE(grey) << "the grey block goes with the won level";
    EXPECT_FALSE(blue) << "the block is gone once its slide is over";
}

TEST_F(Play, RemovalAfterTheWinOpensNoSecondResult) {
    // The blue block's exit wins; the grey cover's count runs out 0.06 s later and removes it too.
    Load("win_once");
    CountingPanel* over = Bind<GameOverSystem>("GameOver");
    Ref<ShapeEntity> cover = CoverAt({2, 1});
    ASSERT_TRUE(cover);
    world->Down({1, 0});
    world->Drag({1, 3}, 0.3);
    ASSERT_EQ(map().gameRunState, GameRunState::Win);
    const double won = world->time();
    world->Up();
    // Long enough for the cover's removal at 0.06 s, yet short of the result screen at 0.9 s.
    world->Seconds(0.3);
    EXPECT_FALSE(OnBoard(cover.get())) << "the cover was removed after the win";
    EXPECT_EQ(map().gameRunState, GameRunState::Win);
    world->Seconds(1.5);
    EXPECT_EQ(over->shown, 1);
    // A timer restarted by the cover would open the screen near 0.06 + 0.9 = 0.96 s, outside the
    // 0.02 tolerance.
    EXPECT_NEAR(over->at, won + 0.9, 0.02) << "the result screen keeps the first removal's time";
}

TEST_F(Play, FirstTouchOnNothingStartsTheCountdown) {
    Load("leave");
    EXPECT_FALSE(map().bPlay);
    world->Frames(70);
    EXPECT_EQ(map().GameRunTime, 150) << "the countdown waits for the first touch";
    world->Down({0, 3});  // an empty cell
    world->Up();
    EXPECT_TRUE(map().bPlay);
    EXPECT_TRUE(map().countdownRunning());
    // Spans one whole second but not two, so exactly one tick is expected: 150 becomes 149.
    world->Seconds(1.1);
    EXPECT_EQ(map().GameRunTime, 149);
    EXPECT_NE(BlockAt({1, 0}), nullptr) << "the touch held no block";
}

TEST_F(Play, FirstTouchOnALevelButtonStartsNothing) {
    Load("leave");
    engine::Object* canvas = engine::NewObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    engine::Object* button = engine::NewObject("btnstop", &canvas->transform());
    auto* rt = button->AddComponent<engine::RectTransform>();
    rt->SetAnchor({0, 1});
    rt->sizeDelta = {300, 300};
    rt->setAnchoredPosition({150, -150});
    button->AddComponent<engine::Image>();
    // The middle of the button: 150 in from the left and, with y counted upwards, 1920 - 150 =
    // 1770, which is 150 below the top.
    const engine::Vec2 screen{150, 1920 - 150};
    // Guards the setup: if the point missed the button, the press below would test nothing about
    // buttons.
    ASSERT_TRUE(engine::UI::RectangleContainsScreenPoint(*rt, screen));
    // The scripted pointer works in board units, so the pixel is converted through the camera
    // first.
    const engine::Vec3 onButton = engine::Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0});

    world->Down(onButton.xy());
    world->Up();
    EXPECT_FALSE(map().bPlay);
    world->Down({0, 3});
    world->Up();
    EXPECT_TRUE(map().bPlay);
}

TEST_F(Play, LeavingSlidesAndVibratesByTheBlocksSize) {
    // slide is the leave animation's length in seconds; pulses counts the vibrations of leaving,
    // without the one for the pick-up. A tall block that vibrates therefore totals 1 + 3 = 4.
    struct Row {
        const char* fixture;
        Vec2Int to;
        double slide;
        size_t pulses;
    };
    for (bool vibration : {true, false})
        for (Row row : {Row{"leave", {1, 3}, 0.5, 2}, Row{"leave_tall", {1, 2}, 1.0, 3}}) {
            SCOPED_TRACE(std::string(row.fixture) + (vibration ? " vibrating" : " silent"));
            Load(row.fixture);
            // The setting is inverted: 0 turns vibration on and 1 turns it off. It is set after
            // Load, which installs a new profile.
            GameConfig::Instance()->GetopenzhendongOnOff = vibration ? 0 : 1;
            auto& platform = dynamic_cast<engine::ScriptedPlatform&>(engine::Platform::Current());
            Ref<ShapeEntity> block = BlockAt({1, 0});
            ASSERT_TRUE(block);
            world->Down({1, 0});
            EXPECT_EQ(platform.vibrations.size(), vibration ? 1u : 0u) << "the pick-up";
            // Small steps end the drag close to the moment of leaving, so the slide can be timed
            // from here. The limit of 5 ends the loop if the block never leaves.
            while (OnBoard(block.get()) && world->pointer().y < 5)
                world->MoveTo({1, world->pointer().y + 0.1f});
            ASSERT_FALSE(OnBoard(block.get()));
            world->Up();
            // For a 0.5 s slide the block is checked at about 0.45 s and again at 0.55 s.
            world->Seconds(row.slide - 0.05);
            EXPECT_TRUE(block) << "still sliding";
            world->Seconds(0.1);
            EXPECT_FALSE(block);
            EXPECT_EQ(platform.vibrations.size(), vibration ? 1 + row.pulses : 0u);
        }
}

TEST_F(Play, FingerLandingBesideABlockTakesItWhenSlidingOnto) {
    Load("slide");
    Ref<ShapeEntity> c = BlockAt({0, 0});
    ASSERT_TRUE(c);
    world->Down({2, 0});  // an empty cell
    EXPECT_EQ(board().uiTouchShape, nullptr);
    // The finger stays down from the empty cell, so the block is taken without a second press.
    world->Drag({0, 0}, 0.3);
    EXPECT_EQ(board().uiTouchShape.get(), c.get());
    world->Drag({3, 0}, 0.3);
    world->Frames(10);
    world->Up();
    // Any cell from 2 on will do, although the finger ends at 3, so the result does not hang on
    // where along the way the block was taken.
    EXPECT_GE(CellOf(*c).x, 2) << "taken along once the finger reached it";
    EXPECT_EQ(CellOf(*c).y, 0);
}

TEST_F(Play, DraggedBlockStopsAtAnotherWhichStaysPut) {
    Load("slide");
    Ref<ShapeEntity> a = BlockAt({0, 1});
    Ref<ShapeEntity> b = BlockAt({3, 1});
    ASSERT_TRUE(a && b);
    world->Down({0, 1});
    world->Drag({5, 1}, 0.5);
    world->Frames(10);
    EXPECT_LE(a->transform().position().x, 2.11f) << "held against the other block";
    EXPECT_EQ(b->transform().position(), (engine::Vec3{3, 1, 0}));
    world->Up();
    EXPECT_EQ(CellOf(*a), (Vec2Int{2, 1}));
    EXPECT_EQ(b->transform().position(), (engine::Vec3{3, 1, 0}));
}

TEST_F(Play, ArrowBlocksFollowOnlyTheirAxis) {
    Load("slide");
    Ref<ShapeEntity> across = BlockAt({0, 2});  // left-right
    Ref<ShapeEntity> upright = BlockAt({5, 0});  // up-down
    ASSERT_TRUE(across && upright);

    world->Down({0, 2});
    // A diagonal pull, so the part across the arrow has to be ignored. The y is checked before the
    // release, where snapping to a cell could hide a small drift.
    world->Drag({3, 0}, 0.4);
    EXPECT_FLOAT_EQ(across->transform().position().y, 2);
    world->Frames(10);
    world->Up();
    EXPECT_EQ(across->transform().position(), (engine::Vec3{3, 2, 0}));

    world->Down({5, 0});
    world->Drag({2, 2}, 0.4);
    EXPECT_FLOAT_EQ(upright->transform().position().x, 5);
    world->Frames(10);
    world->Up();
    EXPECT_EQ(upright->transform().position(), (engine::Vec3{5, 2, 0}));
}

TEST_F(Play, ReleaseRoundsHalvesToTheEvenCell) {
    struct Row {
        float at;
        float rests;
    };
    // The rows tell the rounding rules apart: rounding halves up would send 2.5 to 3, and cutting
    // off the fraction would send 3.5 to 3 and 2.6 to 2.
    for (Row row : {Row{2.5f, 2}, Row{3.5f, 4}, Row{2.6f, 3}}) {
        SCOPED_TRACE(row.at);
        Load("slide");
        Ref<ShapeEntity> c = BlockAt({0, 0});
        ASSERT_TRUE(c);
        world->Down({0, 0});
        world->Drag({row.at, 0}, 0.3);
        // The pull overshoots by a tenth and settles on the finger within a few frames.
        world->Frames(12);
        // The block must stand exactly on the half before release, as even 2.51 would round to 3
        // and leave the tie untested.
        ASSERT_FLOAT_EQ(c->transform().localPosition().x, row.at);
        world->Up();
        EXPECT_EQ(c->transform().localPosition(), (engine::Vec3{row.rests, 0, 0}));
    }
}

TEST_F(Play, NestedChildComesOutAtItsCarriersCellAndCanBePicked) {
    Load("nested");
    Ref<ShapeEntity> carrier = BlockAt({1, 0});
    ASSERT_TRUE(carrier);
    ASSERT_EQ(carrier->bChildEmbedded.size(), 1u);
    // Taken while the carrier still exists, because the list that leads to the child goes with it.
    Ref<ShapeEntity> child = carrier->bChildEmbedded[0]->GetComponent<ShapeEntity>();
    ASSERT_TRUE(child);
    EXPECT_FALSE(child->bMainShape);
    EXPECT_FALSE(OnBoard(child.get()));

    Exit({1, 0}, {1, 3});
    EXPECT_FALSE(carrier);
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->bMainShape);
    EXPECT_TRUE(OnBoard(child.get()));
    EXPECT_TRUE(child->gameObject().activeInHierarchy());
    EXPECT_EQ(CellOf(*child), (Vec2Int{1, 3}));
    // The carrier's exit alone does not win: the child it released still has to leave.
    EXPECT_EQ(map().gameRunState, GameRunState::None);

    // Picked and dragged to its own door at the bottom, it leaves and wins the level.
    Exit({1, 3}, {1, 0});
    EXPECT_FALSE(child);
    EXPECT_EQ(map().gameRunState, GameRunState::Win);
}

}  // namespace

// A screen over the board takes the finger: a block beneath is not picked up, and once the
// screen closes the same press takes it. The gold screen counts too (it opens as a window over a
// level).
TEST_F(Play, ScreensOverTheBoardKeepTheFingerOffIt) {
    Load("slide");
    Ref<ShapeEntity> c = BlockAt({0, 0});
    ASSERT_TRUE(c);
    Bind<GamePaySystem>("GamePay");
    Bind<GamePauseSystem>("GamePause");
    // The unary plus turns each lambda into a plain function pointer, giving the list the single
    // type that auto needs.
    for (auto open : {+[] { GamePaySystem::Instance().ShowView(); }, +[] { GamePauseSystem::Instance().ShowView(); }}) {
        open();
        world->Down({0, 0});
        world->Frames(2);
        EXPECT_EQ(board().uiTouchShape, nullptr);
        world->Up();
        world->Frames(2);
        // Closes both screens whichever was opened, so the next round and the final press start
        // with neither in the way.
        GamePaySystem::Instance().CloseView();
        GamePauseSystem::Instance().CloseView();
    }
    // The same press now takes the block, which shows that the screens were what kept it from
    // being picked up.
    world->Down({0, 0});
    world->Frames(2);
    EXPECT_EQ(board().uiTouchShape.get(), c.get());
}

// A press anywhere within a block's cells' full squares picks it, the seams between its cell
// colliders and the corners of its squares included; a press beyond them picks nothing.
TEST_F(Play, PressAnywhereOnABlocksCellsPicksIt) {
    const struct {
        engine::Vec2 press;
        bool picks;
    } cases[] = {
        {{0.5f, 1.5f}, true},    // where the four cells of the 2 x 2 block meet
        {{0.5f, 1.0f}, true},    // the seam between two of them
        {{0.0f, 1.5f}, true},    // the seam across the other way
        {{-0.45f, 0.55f}, true}, // near the outer corner of a cell's square
        {{0.5f, 2.6f}, false},   // above the block
    };
    for (const auto& c : cases) {
        Load("square_block");
        ShapeEntity* block = BlockAt({0, 1});
        ASSERT_NE(block, nullptr);
        world->Down(c.press);
        world->Drag(c.press + engine::Vec2{1, 0}, 0.4);
        world->Frames(2);
        world->Up();
        world->Frames(30);
        const Vec2Int want = c.picks ? Vec2Int{1, 1} : Vec2Int{0, 1};
        EXPECT_EQ(CellOf(*block), want)
            << "pressed at " << c.press.x << ", " << c.press.y;
    }
}
