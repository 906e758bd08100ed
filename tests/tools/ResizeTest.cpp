// A window resize while a block is held: the block stays where it is until the pointer moves,
// then follows the pointer in the new camera mapping.
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/tools/PlayWorld.h"

using engine::Ref;
using engine::Vec2;
using engine::Vec3;

namespace {

class HeldResize : public PlayWorld {
protected:
    // A fixture level framed by a 540 x 960 window, the desktop default.
    void LoadAt(const std::string& name, int w, int h) {
        SimOptions o;
        o.levelFile = std::string(TW_FIXTURES) + "/play/" + name + ".json";
        o.screenWidth = w;
        o.screenHeight = h;
        world.reset();
        world = std::make_unique<SimWorld>(o);
        ASSERT_TRUE(world->Load()) << name;
    }
    // Where the still pointer now is on the board, through the camera.
    static Vec2 PointerOnBoard() {
        const Vec2 s = engine::Input::mousePosition();
        const Vec3 w = engine::Camera::main()->ScreenToWorldPoint({s.x, s.y, 0});
        return {w.x, w.y};
    }
};

struct Size {
    int w, h;
};
const Size kResizes[] = {{540, 700}, {600, 1066}, {540, 1400}, {400, 960}};

TEST_F(HeldResize, AHeldBlockStaysPutThroughAResizeThenFollowsInTheNewMapping) {
    for (const Size to : kResizes) {
        SCOPED_TRACE(testing::Message() << "540 x 960 to " << to.w << " x " << to.h);
        LoadAt("slide", 540, 960);
        Ref<ShapeEntity> block = BlockAt({0, 1});
        ASSERT_TRUE(block);
        world->Down({0, 1});
        world->Frames(3);
        ASSERT_EQ(board().uiTouchShape, block.get());
        const Vec3 before = block->transform().position();

        engine::Screen::SetSize(to.w, to.h);
        world->Frames(20);
        EXPECT_NEAR(block->transform().position().x, before.x, 1e-3) << world->Dump();
        EXPECT_NEAR(block->transform().position().y, before.y, 1e-3) << world->Dump();

        // Two cells to the right in the new mapping: the block moves two cells.
        const Vec2 start = PointerOnBoard();
        world->Drag(start + Vec2{2, 0}, 0.3);
        world->Frames(10);
        world->Up();
        EXPECT_EQ(CellOf(*block), (engine::Vec2Int{2, 1})) << world->Dump();
        world.reset();
    }
}

TEST_F(HeldResize, AResizeDoesNotSendAHeldBlockThroughADoor) {
    for (const Size to : kResizes) {
        SCOPED_TRACE(testing::Message() << "540 x 960 to " << to.w << " x " << to.h);
        LoadAt("leave", 540, 960);
        Ref<ShapeEntity> blue = BlockAt({1, 0});
        ASSERT_TRUE(blue);
        world->Down({1, 0});
        world->Frames(2);
        engine::Screen::SetSize(to.w, to.h);
        world->Frames(60);
        EXPECT_FALSE(blue->bOverTouch) << world->Dump();
        EXPECT_TRUE(OnBoard(blue.get()));
        EXPECT_EQ(CellOf(*blue), (engine::Vec2Int{1, 0})) << world->Dump();
        world->Up();
        world.reset();
    }
}

}  // namespace
