// The layout drawn: pieces cover the cells they stand on, as on the game's board.
#include <cmath>

#include "LayoutTestEnv.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

using namespace authoring;
using engine::Color;

namespace {

bool Near(Color a, Color b, float tolerance = 0.06f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

}  // namespace

TEST_F(LayoutTest, PiecesAreDrawnOnTheirCells) {
    constexpr int kW = 480, kH = 640;
    engine::Screen::SetSize(kW, kH);
    Build(3, 3);
    Shape* block = PlaceShape(ShapeType::图形4, 0, 1);  // cells (0, 1) and (1, 1)
    ASSERT_NE(block, nullptr);
    block->colorType = ColorType::color12;
    block->OnValidate();
    Tarrin* hole = Grid().TileAt(2, 2);
    hole->可行走 = false;
    hole->OnValidate();

    auto renderer = engine::Renderer::CreateOffscreen(kW, kH);
    renderer->Render(*scene);
    const engine::Camera* camera = layout.camera->GetComponent<engine::Camera>();
    auto at = [&](float x, float y) {
        const engine::Vec3 s = camera->WorldToScreenPoint({x, y, 0});
        return renderer->ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // Off the white symbols: a cell's face near its top-right corner.
    const Color red = Color::FromBytes(220, 52, 52), floor = Color::FromBytes(234, 238, 245);
    EXPECT_TRUE(Near(at(1.35f, 1.3f), red));
    EXPECT_TRUE(Near(at(0.35f, 1.3f), red));
    EXPECT_TRUE(Near(at(2.35f, 1.3f), floor));
    EXPECT_TRUE(Near(at(1.35f, 0.3f), floor));
    // A hole shows the wall tile the board fills it with (the middle of its art), not the floor.
    EXPECT_TRUE(Near(at(2.0f, 2.1f), Color::FromBytes(53, 58, 79)));
    // The whole ring is in view.
    const engine::Vec3 low = camera->WorldToScreenPoint({-1.5f, -1.5f, 0}), high = camera->WorldToScreenPoint({3.5f, 3.5f, 0});
    EXPECT_GE(low.x, 0);
    EXPECT_GE(low.y, 0);
    EXPECT_LE(high.x, kW);
    EXPECT_LE(high.y, kH);
}
