/*
 * Draws small scenes into offscreen renderers and judges them by reading pixels back, beside
 * checks of camera numbers, logs, fonts and text layout. Most drawing tests stand on one fixture
 * that holds a scene and a renderer: a test puts sprites into the scene, draws a frame, then asks
 * for the colour at a world point, which the camera maps to a pixel. A read shows the last frame
 * drawn, so a change to the scene needs a new draw before the next check. Where a frame may be
 * skipped or composed from a layer, a second renderer drawing the same scene in full is the
 * reference. The resource root and the font variable are shared by the whole process, so the tests
 * that change them put them back.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/render/detail/TextLayout.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/TestProduct.h"

using namespace engine;

namespace {

// 20/255 is about 0.078 per channel, just above the default tolerance of near(), so a pixel left
// black does not pass for background.
const Color kBackground = Color::FromBytes(20, 20, 20);

// The engine registers no material of its own; the tests' wipe.
constexpr const char* kWipe = "test/Wipe";
// Has to run before Material::Load(kWipe). The fixture does it for its tests; a test outside the
// fixture calls it itself.
void registerWipe() { Material::Register(kWipe, Material::MakeWipe(kWipe)); }

// Compares red, green and blue and ignores alpha. The default 0.06 is about 15 steps of 255, wide
// enough for blending and rounding; pass a smaller eps where a faint trace matters.
bool near(Color a, Color b, float eps = 0.06f) {
    return std::fabs(a.r - b.r) < eps && std::fabs(a.g - b.g) < eps && std::fabs(a.b - b.b) < eps;
}

// A scene with a main camera showing world (-5..5) x (-5..5) on a 200 x 200 output (20 px per unit).
struct World : ::testing::Test {
    // Declared before the renderer, so it is destroyed after it. The camera pointer below is
    // borrowed from an object of this scene.
    Scene scene;
    std::unique_ptr<Renderer> r = Renderer::CreateOffscreen(200, 200);
    Camera* cam = nullptr;

    // Runs afresh for each test, as gtest builds a new fixture every time. The camera stands at z
    // -10 looking towards larger z, so a sprite at z -5 is nearer than one at z 3.
    World() {
        registerWipe();
        Object* o = scene.CreateObject("Main Camera");
        o->transform().setPosition({0, 0, -10});
        cam = o->AddComponent<Camera>();
        cam->orthographicSize = 5;
        cam->backgroundColor = kBackground;
    }
    // The position is the centre and the size is in world units: the default 2 x 2 at the origin
    // spans -1..1, which is 40 x 40 pixels here. The returned component belongs to the scene;
    // tests keep the pointer to change it between draws.
    SpriteRenderer* square(const char* name, Color c, Vec3 pos, Vec2 size = {2, 2}, int order = 0) {
        Object* o = scene.CreateObject(name);
        o->transform().setPosition(pos);
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::RoundedRect(size);
        sr->color = c;
        sr->sortingOrder = order;
        return sr;
    }
    // The pixel at a world point.
    Color at(Vec2 world) {
        // Both calls count y upwards from the bottom edge, so the point passes straight through:
        // world (2.8, 1) gives 100 + 56 and 100 + 20, pixel (156, 120).
        Vec3 s = cam->WorldToScreenPoint(world);
        return r->ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // Draws unconditionally, unlike RenderChanged, which may decide to leave the last frame
    // standing.
    void draw() { r->Render(scene); }
};

}  // namespace

TEST(Camera, ScreenAndWorldRoundTripUnderOrthographicSize) {
    Scene scene;
    // No renderer takes part in this test, so the screen size the camera works from is set by
    // hand.
    Screen::SetSize(1080, 1920);
    Object* o = scene.CreateObject("Main Camera");
    o->transform().setPosition({4, 5.5f, -30});
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = 8;
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), 120.0f);  // 1920 px over 16 units
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);

    const Vec3 centre = cam->ScreenToWorldPoint({540, 960, 0});
    EXPECT_FLOAT_EQ(centre.x, 4);
    EXPECT_FLOAT_EQ(centre.y, 5.5f);
    EXPECT_FLOAT_EQ(cam->ScreenToWorldPoint({0, 1920, 0}).y, 5.5f + 8);   // top edge: size above the centre
    EXPECT_FLOAT_EQ(cam->ScreenToWorldPoint({0, 0, 0}).x, 4 - 4.5f);      // 540 px left of centre
    EXPECT_FLOAT_EQ(cam->ScreenToWorldPoint({0, 0, 30}).z, 0);            // z: distance from the camera

    // The view spans x from -0.5 to 8.5, so -3.25 and 9 lie off screen: the conversions must carry
    // on past the edges and not clamp. The point at z 2 also checks that depth survives the trip.
    for (Vec3 w : {Vec3{0, 0, 0}, Vec3{-3.25f, 11, 2}, Vec3{9, -1.5f, 0}}) {
        const Vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w));
        EXPECT_NEAR(back.x, w.x, 1e-4);
        EXPECT_NEAR(back.y, w.y, 1e-4);
        EXPECT_NEAR(back.z, w.z, 1e-4);
    }
}

// The choice is made anew as objects change: any camera will do until the named one exists, and
// hiding the named one gives the role back.
TEST(Camera, MainPrefersTheObjectNamedMainCamera) {
    Scene scene;
    auto* other = scene.CreateObject("Side")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), other);
    Object* m = scene.CreateObject("Main Camera");
    auto* main = m->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), main);
    m->SetActive(false);
    EXPECT_EQ(Camera::main(), other);
}

TEST_F(World, SortingOrderThenDepthThenCreation) {
    const Color red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, yellow{1, 1, 0};
    square("low-near", red, {0, 0, -5});
    auto* high = square("high-far", green, {0, 0, 20}, {2, 2}, 1);
    draw();
    EXPECT_TRUE(near(at({0, 0}), green)) << "higher sorting order is drawn over a nearer sprite";

    // Out of the way, or its higher order would go on covering the centre and hide how equal
    // orders are settled. Of the two left, z -5 is 5 units from the camera and z 3 is 13.
    high->setEnabled(false);
    square("same-order-farther", blue, {0, 0, 3});
    draw();
    EXPECT_TRUE(near(at({0, 0}), red)) << "equal order: the nearer (smaller z) is drawn last";

    square("same-order-same-depth-later", yellow, {0, 0, -5});
    draw();
    EXPECT_TRUE(near(at({0, 0}), yellow)) << "equal order and depth: creation order";
    EXPECT_TRUE(near(at({4, 4}), kBackground));
}

// Every pixel of two renderers' last frames, the same.
bool samePictures(Renderer& a, Renderer& b) {
    // Samples every second column and row, 10000 points of a 200 x 200 frame, and compares them
    // exactly, with no tolerance. The second renderer must be at least as large as the first.
    for (int y = 0; y < a.height(); y += 2)
        for (int x = 0; x < a.width(); x += 2) {
            const Color p = a.ReadPixel(x, y), q = b.ReadPixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) return false;
        }
    return true;
}

// A frame that would look like the last one is not drawn; any change that shows is. Drawn on
// change, with the still copies under a moving one composed into a layer, the picture is the
// one a full draw makes.
TEST_F(World, AFrameIsDrawnOnlyWhenItWouldLookDifferent) {
    // A flat fill of the whole output (a canvas image without a picture), still squares below and
    // above a moving one.
    Object* canvasObject = scene.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;  // in the camera pass, under the squares
    canvas->sortingOrder = -1;
    // Anchors at opposite corners with a zero sizeDelta stretch the image over its whole parent,
    // so nothing of the camera's background shows while it exists.
    Object* sky = scene.CreateObject("Sky", &canvasObject->transform());
    auto* skyRect = sky->AddComponent<RectTransform>();
    skyRect->anchorMin = {0, 0};
    skyRect->anchorMax = {1, 1};
    skyRect->sizeDelta = {0, 0};
    sky->AddComponent<Image>()->color = Color::FromBytes(40, 60, 120);
    // Sixteen squares 0.5 wide at steps of 0.6, from x -4.5 to 4.5, so they never touch each
    // other. At y -3 they also stay clear of the mover, which keeps to y -1..1.
    for (int i = 0; i < 16; ++i)
        square("below", Color{0.1f * static_cast<float>(i % 8), 0.5f, 0.3f}, {-4.5f + 0.6f * static_cast<float>(i), -3, 0},
               {0.5f, 0.5f});
    SpriteRenderer* mover = square("mover", Color{1, 0.8f, 0}, {0, 0, 0}, {2, 2}, 1);
    // Overlaps the mover from a higher order, so still content has to be put back on top of the
    // moving square in each frame.
    square("above", Color{0, 0, 1}, {0.5f, 0.5f, 0}, {1, 1}, 2);
    for (int i = 0; i < 4; ++i) square("apart", Color{1, 0, 1}, {-4.0f + static_cast<float>(i), 4, 0}, {0.5f, 0.5f}, 3);

    EXPECT_TRUE(r->RenderChanged(scene));
    EXPECT_FALSE(r->RenderChanged(scene)) << "nothing changed";
    EXPECT_TRUE(r->RenderChanged(scene, true)) << "asked for (the window was exposed)";

    // The reference: it draws every frame from scratch, from the same scene, and so shares no kept
    // layer with r.
    auto full = Renderer::CreateOffscreen(200, 200);
    for (int frame = 0; frame < 6; ++frame) {
        mover->transform().setPosition({0.3f * static_cast<float>(frame), 0, 0});
        // Frame 0 sets the mover to the place it already has, so nothing is drawn; from frame 1 on
        // it shifts by 0.3 units, 6 pixels, each time.
        EXPECT_EQ(r->RenderChanged(scene), frame > 0) << frame;
        full->Render(scene);
        EXPECT_TRUE(samePictures(*r, *full)) << "frame " << frame;
    }
    mover->color = Color{0, 1, 0};
    EXPECT_TRUE(r->RenderChanged(scene)) << "a new tint";
    // A changed value alone does not cause a draw, only one that would show. The white set here
    // stays hidden until the sky is destroyed, and the last checks then expect to see it.
    cam->backgroundColor = Color{1, 1, 1};
    EXPECT_FALSE(r->RenderChanged(scene)) << "the sky covers the background";
    scene.Destroy(sky);
    scene.Tick(1 / 60.f);
    EXPECT_TRUE(r->RenderChanged(scene));
    full->Render(scene);
    EXPECT_TRUE(samePictures(*r, *full));
    EXPECT_TRUE(near(at({4.5f, 4.5f}), Color{1, 1, 1}));
}

// Still copies that change between the moving frames (a counter's new digit, a tile under its
// overlapping neighbours), one that goes and comes back: every frame is still the one a full draw
// makes, the layer mended where they lie.
TEST_F(World, ChangesUnderTheLayerKeepThePictureOfAFullDraw) {
    // The tiles are 0.9 wide at steps of 0.6, so neighbours overlap by 0.3, and their alpha is
    // 0.8. Mending one therefore has to redraw its neighbours in the right order: tile 3 spans x
    // -3.15..-2.25 and shares strips with tiles 2 and 4.
    std::vector<SpriteRenderer*> tiles;
    for (int i = 0; i < 16; ++i) {
        const float k = static_cast<float>(i);
        tiles.push_back(square("tile", Color{0.06f * k, 0.5f, 0.3f, 0.8f}, {-4.5f + 0.6f * k, -3, 0}, {0.9f, 0.9f}));
    }
    // Sorted above the mover but away from its path, so it is still content lying over the moving
    // square in order, though not in place.
    SpriteRenderer* digit = square("digit", Color{1, 1, 1}, {-3, 3, 0}, {1, 1}, 2);
    SpriteRenderer* mover = square("mover", Color{1, 0.8f, 0}, {0, 0, 0}, {2, 2}, 1);
    auto full = Renderer::CreateOffscreen(200, 200);
    for (int frame = 0; frame < 12; ++frame) {
        mover->transform().setPosition({0.3f * static_cast<float>(frame), 0, 0});
        // The changes fall on every second frame from 4 to 10, with a frame between them in which
        // only the mover moves. So both the mended layer and its later reuse are compared.
        if (frame == 4) digit->color = Color{0, 1, 1};
        if (frame == 6) tiles[3]->color = Color{1, 0, 0};
        if (frame == 8) tiles[5]->gameObject().SetActive(false);
        if (frame == 10) tiles[5]->gameObject().SetActive(true);
        // True for frame 0 as well, although the mover has not moved yet: it is this renderer's
        // first frame.
        EXPECT_TRUE(r->RenderChanged(scene)) << frame;
        full->Render(scene);
        EXPECT_TRUE(samePictures(*r, *full)) << "frame " << frame;
    }
}

// A view drawn into a target texture (the editor's viewport) is framed for the texture, not the
// window: the whole texture is covered and the camera's centre lands in the texture's centre.
TEST_F(World, ATargetTextureIsDrawnOverWholeAtItsOwnSize) {
    square("centre", Color{1, 0, 0}, {0, 0, 0}, {2, 2});
    // At 120 x 60 the camera's 10 units of height take 60 pixels, 6 per unit, so the 2 x 2 square
    // should cover 12 pixels each way around (60, 30).
    SDL_Texture* target = SDL_CreateTexture(r->sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 120, 60);
    ASSERT_NE(target, nullptr) << SDL_GetError();
    // Bound before draw(), since the renderer frames the view for whatever target is current.
    ASSERT_EQ(SDL_SetRenderTarget(r->sdl(), target), 0);
    draw();
    EXPECT_EQ(r->width(), 120);
    EXPECT_EQ(r->height(), 60);
    EXPECT_EQ(cam->pixelWidth(), 120);
    // Reads from the target bound at that moment, so it has to be used before the target is
    // released. One ARGB8888 pixel is 4 bytes, hence the pitch, and the colour is unpacked from
    // bits 16, 8 and 0.
    auto pixel = [&](int x, int y) {
        const SDL_Rect one{x, y, 1, 1};
        Uint32 px = 0;
        EXPECT_EQ(SDL_RenderReadPixels(r->sdl(), &one, SDL_PIXELFORMAT_ARGB8888, &px, 4), 0);
        return Color::FromBytes(static_cast<int>((px >> 16) & 0xff), static_cast<int>((px >> 8) & 0xff),
                                static_cast<int>(px & 0xff));
    };
    EXPECT_TRUE(near(pixel(60, 30), Color{1, 0, 0}));
    EXPECT_TRUE(near(pixel(118, 58), kBackground)) << "the far corner of the texture is cleared too";
    SDL_SetRenderTarget(r->sdl(), nullptr);
    SDL_DestroyTexture(target);
    draw();
    EXPECT_EQ(r->width(), 200) << "back on the output";
}

TEST_F(World, TransformPlacesRotatesAndScales) {
    auto* sr = square("bar", Color::white(), {2, 1, 0}, {2, 1});
    Object& o = sr->gameObject();
    draw();
    EXPECT_TRUE(near(at({2.8f, 1}), Color::white()));
    EXPECT_TRUE(near(at({2, 1.8f}), kBackground));
    o.transform().setRotation(90);  // now 1 wide, 2 tall
    o.transform().setLocalScale({1.5f, 1, 1});  // 3 long along its own x, i.e. world y
    draw();
    EXPECT_TRUE(near(at({2, 2.3f}), Color::white()));
    EXPECT_TRUE(near(at({2.8f, 1}), kBackground));
}

// A picture turned by a quarter turn covers exactly the pixels an unturned picture of the turned
// size covers: frame pieces on the four sides of the board meet without a gap or an overlap.
TEST_F(World, QuarterTurnedPicturesStayOnThePixelGrid) {
    // The bounding box and number of the pixels that differ from the background. The minimums
    // start above any coordinate and the maximums below, so the first such pixel sets all four.
    struct Lit {
        int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1, count = 0;
        bool operator==(const Lit&) const = default;
    };
    auto piece = [&](float degrees, Vec2 size) {
        Scene::Use use(scene);
        // Deliberately off the pixel grid: at 20 pixels per unit the centre lies 7.4 and 8.2
        // pixels from the middle, and the size used below is 60.6 x 25.4 pixels. The outcome
        // depends on how edges are rounded.
        auto* sr = square("piece", Color::white(), {0.37f, 0.41f, 0}, size);
        sr->transform().setRotation(degrees);
        draw();
        Lit l;
        // Scans the whole output with a tolerance of 0.02, about 5 steps of 255, so that a faintly
        // touched edge pixel counts too.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (!near(r->ReadPixel(x, y), kBackground, 0.02f)) {
                    l.minX = std::min(l.minX, x), l.maxX = std::max(l.maxX, x);
                    l.minY = std::min(l.minY, y), l.maxY = std::max(l.maxY, y);
                    ++l.count;
                }
        // The piece is removed before the next one is measured; left in the scene, it would add
        // its own pixels to the next box and count.
        Destroy(&sr->gameObject());
        scene.Tick(0);
        return l;
    };
    const Vec2 size{3.03f, 1.27f};
    for (float degrees : {90.0f, 180.0f, -90.0f}) {
        SCOPED_TRACE(degrees);
        // Quarter turns swap width and height, 3.03 x 1.27 becoming 1.27 x 3.03, while a half turn
        // keeps them.
        const Vec2 turned = degrees == 180.0f ? size : Vec2{size.y, size.x};
        EXPECT_EQ(piece(degrees, size), piece(0, turned));
    }
}

// The wipe hides clamp(offset) of the sprite from the side _Direction names in its own frame.
TEST_F(World, WipeHidesFromTheNamedSide) {
    struct Case {
        int direction;
        float rotation;
        Vec2 hidden, shown;  // world points, the square spans -2..2
    };
    // Read from the unturned rows, 1 hides from the left, 2 from the right, 3 from the bottom and
    // 4 from the top. Half of a 4-unit square is 2 units, so the edge of the wipe runs through the
    // centre and the points at 1.5 lie well to either side.
    const Case cases[] = {
        {1, 0, {-1.5f, 0}, {1.5f, 0}},  {2, 0, {1.5f, 0}, {-1.5f, 0}}, {3, 0, {0, -1.5f}, {0, 1.5f}},
        {4, 0, {0, 1.5f}, {0, -1.5f}},  {1, 90, {0, -1.5f}, {0, 1.5f}},  // its left faces down after a quarter turn
        {4, 180, {0, -1.5f}, {0, 1.5f}},
    };
    auto shared = Material::Load(kWipe);
    ASSERT_TRUE(shared);
    auto* sr = square("block", Color{1, 0.5f, 0}, {0, 0, 0}, {4, 4});
    for (const Case& c : cases) {
        // A fresh copy for each case, since writing to the loaded material would change it for
        // every other user. The check after the loop reads the loaded one to prove it untouched.
        auto m = std::make_shared<Material>(*shared);
        m->SetInt("_Direction", c.direction);
        m->SetFloat("_DisappearOffset", 0.5f);
        sr->SetMaterial(m);
        sr->transform().setRotation(c.rotation);
        draw();
        EXPECT_TRUE(near(at(c.hidden), kBackground)) << "direction " << c.direction << " rotation " << c.rotation;
        EXPECT_TRUE(near(at(c.shown), sr->color)) << "direction " << c.direction << " rotation " << c.rotation;
    }
    EXPECT_EQ(shared->GetFloat("_DisappearOffset"), 0) << "copies leave the shared material alone";

    sr->material()->SetFloat("_DisappearOffset", 1.1f);  // past the end: all hidden
    draw();
    EXPECT_TRUE(near(at({0, 0}), kBackground));
}

TEST_F(World, MaterialTweensAndCopies) {
    auto* sr = square("s", Color::white(), {0, 0, 0});
    sr->SetSharedMaterial(Material::Load(kWipe));
    // The first call makes the renderer's own copy and later calls return that same one, so the
    // pointer stays good for the tween below.
    Material* own = sr->material();
    EXPECT_NE(own, Material::Load(kWipe).get()) << "material() copies a shared material";
    EXPECT_EQ(sr->material(), own) << "and keeps the copy";
    EXPECT_TRUE(own->HasProperty("_Direction"));
    DOFloat(*own, "_DisappearOffset", 0.85f, 0.05f).SetEase(Ease::Linear);
    // Six ticks are 0.1 s, twice the tween's 0.05 s, so the value must have stopped exactly at its
    // end and not run past it.
    for (int i = 0; i < 6; ++i) scene.Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(own->GetFloat("_DisappearOffset"), 0.85f);

    // Emptied first, so that the error found below can only come from this load.
    Log::ClearRecent();
    EXPECT_EQ(Material::Load("test/NoSuch"), nullptr);
    EXPECT_TRUE(Log::Contains("test/NoSuch", Log::Level::Error));
}

TEST_F(World, MissingSpriteLogsOnceAndDrawsNothing) {
    // Both loads return null, but the second must stay silent: a sprite asked for again and again
    // would otherwise flood the log.
    Log::ClearRecent();
    EXPECT_EQ(Sprite::Load("sprites/test/not-there"), nullptr);
    EXPECT_EQ(Sprite::Load("sprites/test/not-there"), nullptr);
    int lines = 0;
    for (auto& l : Log::Recent())
        if (l.level == Log::Level::Error && l.text.find("sprites/test/not-there") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);

    auto* sr = square("ghost", Color::white(), {0, 0, 0});
    sr->sprite = Sprite::Load("sprites/test/not-there");
    draw();
    for (Vec2 p : {Vec2{0, 0}, Vec2{0.9f, 0.9f}, Vec2{-0.9f, 0}}) EXPECT_TRUE(near(at(p), kBackground));
}

TEST_F(World, PngPicturesLoadAndScale) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(TW_BINARY_DIR) / "render-test-assets";
    fs::create_directories(root / "sprites/test");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 50, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    // Opaque green in ARGB order. The 50 x 20 pixels become 0.5 x 0.2 units at 100 pixels per
    // unit.
    SDL_FillRect(s, nullptr, 0xff00ff00u);
    ASSERT_EQ(IMG_SavePNG(s, (root / "sprites/test/bar.png").c_str()), 0);
    SDL_FreeSurface(s);
    const std::string oldRoot = Resources::Root();
    Resources::SetRoot(root.string());
    auto bar = Sprite::Load("sprites/test/bar");
    // Restored before the result is asserted, so a failed load cannot leave later tests looking in
    // this folder.
    Resources::SetRoot(oldRoot);
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isVector());
    EXPECT_FLOAT_EQ(bar->size().x, 0.5f);
    EXPECT_FLOAT_EQ(bar->size().y, 0.2f);
    auto* sr = square("bar", Color::white(), {0, 0, 0});
    sr->sprite = bar;
    // Spans -2..2 by -0.8..0.8, so (1.8, 0.6) is just inside a corner and (0, 1) just above the
    // top edge.
    sr->transform().setLocalScale({8, 8, 1});  // 4 x 1.6 units
    draw();
    EXPECT_TRUE(near(at({1.8f, 0.6f}), Color{0, 1, 0}));
    EXPECT_TRUE(near(at({0, 1}), kBackground));
}

TEST_F(World, SvgIsRasterisedAtTheDrawnSize) {
    auto digit = Sprite::Load("sprites/digits/1");
    ASSERT_TRUE(digit);
    EXPECT_FLOAT_EQ(digit->size().x, 0.7f);  // 70 x 100 px at 100 px per unit
    EXPECT_FLOAT_EQ(digit->size().y, 1.0f);
    auto* sr = square("one", Color::white(), {0, 0, 0});
    sr->sprite = digit;
    sr->transform().setLocalScale({4, 4, 1});
    draw();
    // At scale 4 the digit is 56 x 80 pixels. The growth checked below is at least the whole new
    // raster, 71680 bytes, so the smaller one is still counted beside it.
    const size_t bytesAt4 = r->textureBytes();
    sr->transform().setLocalScale({8, 8, 1});
    draw();
    // A new raster of 4x the pixels (112 x 160 at 20 px per unit and scale 8).
    EXPECT_GE(r->textureBytes() - bytesAt4, size_t{112 * 160 * 4});
    EXPECT_TRUE(near(at({0.3f, 0}), Color::white())) << "the stem of the 1 is white";

    r->OnTargetsReset();  // a lost device: textures are made again on the next frame
    EXPECT_EQ(r->textureBytes(), 0u);
    draw();
    EXPECT_TRUE(near(at({0.3f, 0}), Color::white()));
}

TEST_F(World, TextShowsChineseAndInlineDigits) {
    Object* o = scene.CreateObject("label");
    auto* t = o->AddComponent<WorldText>();
    t->text = "关卡";
    t->fontSize = 3;
    t->color = Color::white();
    draw();
    // Samples 31 columns by 25 rows around the centre. Red above 0.5 separates the white glyphs
    // from the background's 0.078.
    int lit = 0;
    for (int y = -12; y <= 12; ++y)
        for (int x = -30; x <= 30; x += 2)
            if (r->ReadPixel(100 + x, 100 + y).r > 0.5f) ++lit;
    EXPECT_GT(lit, 20) << "the glyphs of 关卡 are drawn";

    // A wrap width of 0 means no limit, so both tags land on one line as two sprite items, each
    // naming its digit picture.
    const auto L = detail::LayoutText("<sprite=1><sprite=2>", 0, 40, 0, 1);
    ASSERT_TRUE(L.valid);
    ASSERT_EQ(L.lines.size(), 1u);
    ASSERT_EQ(L.lines[0].items.size(), 2u);
    EXPECT_TRUE(L.lines[0].items[0].isSprite && L.lines[0].items[1].isSprite);
    EXPECT_EQ(L.lines[0].items[0].sprite->name(), "sprites/digits/1");
    EXPECT_EQ(L.lines[0].items[1].sprite->name(), "sprites/digits/2");
    EXPECT_NEAR(L.lines[0].items[1].x, L.lines[0].items[0].w, 0.01);  // side by side

    t->text = "<sprite=1><sprite=2>";
    t->fontSize = 2;
    draw();
    // White digit fill shows left and right of the centre; the gap between them stays dark.
    const float half = L.lines[0].items[0].w / 40 * 2 * 20;  // one digit's width in pixels
    // Counts nearly white pixels in a band of 20 rows about the centre line. The pair is centred,
    // so the digits meet at x 100 and each side has to show its own.
    auto whiteIn = [&](int x0, int x1) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 90; y < 110; ++y)
                if (near(r->ReadPixel(x, y), Color::white(), 0.1f)) ++n;
        return n;
    };
    EXPECT_GT(whiteIn(static_cast<int>(100 - half), 100), 10);
    EXPECT_GT(whiteIn(100, static_cast<int>(100 + half)), 10);
}

TEST(Text, WrapsBetweenChineseCharactersAndAtSpaces) {
    // Eight characters and no space, so a break can only fall between characters. If they are
    // equally wide, 0.6 of the line holds four (4.8 rounded down), which leaves four for the
    // second line.
    const auto one = detail::LayoutText("剩余时间剩余时间", 0, 30, 0, 1);
    ASSERT_TRUE(one.valid);
    ASSERT_EQ(one.lines.size(), 1u);
    const auto wrapped = detail::LayoutText("剩余时间剩余时间", 0, 30, one.width * 0.6f, 1);
    EXPECT_EQ(wrapped.lines.size(), 2u);
    // The newline breaks the line even without a wrap width, while the space leaves "level one"
    // together as one item.
    const auto words = detail::LayoutText("level one\nnext", 0, 30, 0, 1);
    ASSERT_EQ(words.lines.size(), 2u);
    EXPECT_EQ(words.lines[0].items[0].text, "level one");
}

// A scene for the eye: rounded blocks, a wipe half way, Chinese and inline-digit labels, written to
// <build>/scene.png.
TEST(Scene, WritesAPictureOfBlocksWipeAndLabels) {
    Scene scene;
    // 960 pixels over 16 units is 60 per unit. With the camera at (3.5, 5) the view covers x -1..8
    // and y -3..13, the 8 x 10 board with room above and below.
    auto r = Renderer::CreateOffscreen(540, 960);
    ASSERT_TRUE(r);
    Object* camObj = scene.CreateObject("Main Camera");
    camObj->transform().setPosition({3.5f, 5, -30});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 8;
    cam->backgroundColor = Color::FromBytes(236, 240, 245);

    // One sprite shared by all the cells; at 0.94 of a unit it leaves a gap of about 3.6 pixels
    // between neighbours.
    auto cell = Sprite::RoundedRect({0.94f, 0.94f}, 0.18f);
    const Color colours[] = {Color::FromBytes(239, 83, 80), Color::FromBytes(66, 165, 245),
                             Color::FromBytes(102, 187, 106), Color::FromBytes(255, 202, 40),
                             Color::FromBytes(171, 71, 188)};
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 10; ++y) {
            Object* o = scene.CreateObject("cell");
            o->transform().setPosition({static_cast<float>(x), static_cast<float>(y), 1});
            auto* sr = o->AddComponent<SpriteRenderer>();
            sr->sprite = cell;
            sr->color = Color::FromBytes(200, 208, 220);
        }
    auto block = [&](Vec2 at, Vec2 size, Color c, float rot = 0) {
        Object* o = scene.CreateObject("tuxin");
        o->transform().setPosition({at.x, at.y, 0});
        o->transform().setRotation(rot);
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite::RoundedRect(size, 0.22f, 0.05f, Color::FromBytes(40, 44, 60));
        sr->color = c;
        sr->sortingOrder = 2;
        return sr;
    };
    block({0.5f, 0}, {1.9f, 0.9f}, colours[0]);
    block({3, 1}, {0.9f, 2.9f}, colours[1]);
    block({5.5f, 3.5f}, {1.9f, 1.9f}, colours[2]);
    block({1, 5.5f}, {2.9f, 0.9f}, colours[3], 90);
    // Spans x 5.05..6.95. Direction 2 with offset 0.5 hides it from the right as far as its middle
    // at x 6.
    auto* leaving = block({6, 7.5f}, {1.9f, 0.9f}, colours[4]);
    registerWipe();
    auto wipe = std::make_shared<Material>(*Material::Load(kWipe));
    wipe->SetInt("_Direction", 2);
    wipe->SetFloat("_DisappearOffset", 0.5f);
    leaving->SetMaterial(wipe);

    Object* count = scene.CreateObject("count", &leaving->transform());
    auto* wt = count->AddComponent<WorldText>();
    wt->text = "<sprite=1><sprite=2>";
    wt->fontSize = 0.5f;
    wt->sortingOrder = 3;
    // Puts the label's centre at world x 5.55, in the half that stays. That is only 3 pixels from
    // the point sampled at the end, which must show the block's colour, so moving or resizing the
    // label can break that check.
    count->transform().setLocalPosition({-0.45f, 0, 0});

    Object* canvasObj = scene.CreateObject("Canvas");
    canvasObj->AddComponent<Canvas>();
    Object* bar = scene.CreateObject("top", &canvasObj->transform());
    auto* barRt = bar->AddComponent<RectTransform>();
    barRt->anchorMin = {0, 1};
    barRt->anchorMax = {1, 1};
    barRt->pivot = {0.5f, 1};
    // Added to the span between the anchors: the bar is 60 narrower than its canvas, and 190 tall
    // because both anchors share the same height.
    barRt->sizeDelta = {-60, 190};
    bar->transform().setLocalPosition({0, -40, 0});
    auto* barImg = bar->AddComponent<Image>();
    barImg->sprite = Sprite::Load("sprites/engine/rounded");
    barImg->type = Image::Type::Sliced;
    barImg->color = Color::FromBytes(52, 73, 110);
    Object* title = scene.CreateObject("title", &bar->transform());
    title->AddComponent<RectTransform>()->Stretch();
    auto* text = title->AddComponent<Text>();
    text->text = "关卡 12 剩余时间";
    text->fontSize = 64;
    text->bold = true;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::white();

    Object* badge = scene.CreateObject("badge", &canvasObj->transform());
    auto* badgeRt = badge->AddComponent<RectTransform>();
    // Both anchors at one point, so here sizeDelta is the full size, unlike the stretched bar
    // above.
    badgeRt->SetAnchor({0.5f, 0});
    badgeRt->pivot = {0.5f, 0};
    badgeRt->sizeDelta = {600, 140};
    badge->transform().setLocalPosition({0, 60, 0});
    auto* badgeImg = badge->AddComponent<Image>();
    badgeImg->sprite = Sprite::Load("sprites/engine/rounded");
    badgeImg->type = Image::Type::Sliced;
    badgeImg->color = Color::FromBytes(255, 167, 38);
    Object* label = scene.CreateObject("gold", &badge->transform());
    label->AddComponent<RectTransform>()->Stretch();
    auto* gold = label->AddComponent<Text>();
    gold->text = "金币 <sprite=3><sprite=0><sprite=0>";
    gold->fontSize = 72;
    gold->alignment = TextAnchor::MiddleCenter;
    gold->outline = true;
    gold->color = Color::white();

    r->Render(scene);
    const std::string path = std::string(TW_BINARY_DIR) + "/scene.png";
    ASSERT_TRUE(r->SavePNG(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);

    // The wiped block keeps its left half only.
    const Vec3 kept = cam->WorldToScreenPoint({5.5f, 7.5f, 0}), gone = cam->WorldToScreenPoint({6.6f, 7.5f, 0});
    EXPECT_TRUE(near(r->ReadPixel(static_cast<int>(kept.x), static_cast<int>(kept.y)), colours[4]));
    // The wider tolerance makes this check stricter: the colour has to be clearly different, so a
    // block that was merely faded would fail. The two reads are near pixels (390, 630) and (456,
    // 630).
    EXPECT_FALSE(near(r->ReadPixel(static_cast<int>(gone.x), static_cast<int>(gone.y)), colours[4], 0.2f));
}

TEST(Font, ChineseFontFoundAndOverridableByEnvironment) {
    twtest::ScopedProduct product;
    // Makes the next Regular() look the font up again. It is repeated after each change of the
    // variable, which would otherwise not be noticed.
    Font::Reset();
    const std::string found = Font::Regular().path;
    ASSERT_FALSE(found.empty()) << "fontconfig found no font covering Chinese";

    setenv("TESTBED_FONT", "/no/such/font.ttf", 1);
    Font::Reset();
    // Cleared before Regular(), as the warning is written during that lookup.
    Log::ClearRecent();
    EXPECT_EQ(Font::Regular().path, found) << "a bad override falls back to the lookup";
    EXPECT_TRUE(Log::Contains("TESTBED_FONT", Log::Level::Warning));

    // The font just found is a file known to exist. Its path would equal the normal lookup's, so
    // the family, which holds the variable's name, shows that the override was taken.
    setenv("TESTBED_FONT", found.c_str(), 1);
    Font::Reset();
    EXPECT_EQ(Font::Regular().family, "TESTBED_FONT");
    // The override names a single file for both weights, so bold has to be synthesised from it.
    EXPECT_TRUE(Font::Bold().syntheticBold);
    EXPECT_TRUE(detail::LayoutText("剩余", 1, 24, 0, 1).valid);

    // The environment outlives the test, so the variable is removed and the font choice dropped
    // for those that follow. Only EXPECTs stand after the first setenv, so a failed check still
    // gets here.
    unsetenv("TESTBED_FONT");
    Font::Reset();
}
