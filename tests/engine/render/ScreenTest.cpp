// Following the drawable size: the renderer draws over the whole output whatever viewport SDL was
// left with, and a change of screen size keeps the pointer on its window point.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

bool near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.06f && std::fabs(a.g - b.g) < 0.06f && std::fabs(a.b - b.b) < 0.06f;
}

TEST(DrawableSize, AFrameCoversTheWholeOutputWhateverViewportWasLeft) {
    const Color bg = Color::FromBytes(20, 20, 20), red = Color::FromBytes(230, 40, 40);
    Scene scene;
    Object* c = scene.CreateObject("Main Camera");
    c->transform().setPosition({0, 0, -10});
    auto* cam = c->AddComponent<Camera>();
    cam->orthographicSize = 5;
    cam->backgroundColor = bg;
    auto* sr = scene.CreateObject("centre")->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::RoundedRect({2, 2});
    sr->color = red;

    auto r = Renderer::CreateOffscreen(360, 640);
    ASSERT_TRUE(r);
    // What a window keeps after a change of mode SDL's renderer did not see: the old, smaller size.
    const SDL_Rect stale{0, 0, 270, 480};
    ASSERT_EQ(SDL_RenderSetViewport(r->sdl(), &stale), 0);
    r->Render(scene);
    EXPECT_EQ(Screen::width(), 360);
    EXPECT_EQ(Screen::height(), 640);
    SDL_Rect vp{};
    SDL_RenderGetViewport(r->sdl(), &vp);
    EXPECT_EQ(vp.w, 360);
    EXPECT_EQ(vp.h, 640);
    EXPECT_TRUE(near(r->ReadPixel(180, 320), red)) << "the camera's centre is the output's centre";
    for (auto [x, y] : {std::pair{2, 2}, {357, 2}, {2, 637}, {357, 637}})
        EXPECT_TRUE(near(r->ReadPixel(x, y), bg)) << "corner " << x << ", " << y;
}

TEST(DrawableSize, AResizeKeepsTheHeldAndQueuedPointerOnItsWindowPoint) {
    Scene scene;  // the pointer and the screen size are the scene's
    Screen::SetSize(540, 960);
    Input::PointerDown({100, 900});  // 60 pixels below the top edge
    Input::BeginFrame();
    Input::PointerMove({120, 860});
    Screen::SetSize(540, 700);
    EXPECT_EQ(Input::mousePosition(), (Vec2{100, 640}));
    Input::BeginFrame();
    EXPECT_EQ(Input::mousePosition(), (Vec2{120, 600})) << "a move queued before the resize";
    Screen::SetSize(600, 1066);
    EXPECT_EQ(Input::mousePosition(), (Vec2{120, 966}));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Screen::SetSize(600, 1066);  // the same size again changes nothing
    EXPECT_EQ(Input::mousePosition(), (Vec2{120, 966}));
}

}  // namespace
