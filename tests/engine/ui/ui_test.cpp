/*
 * Checks the UI layer through a small scene: where rectangles land on the output, which elements a
 * screen point hits and in what order, how presses become button clicks, and what the renderer
 * draws. The fixture owns a scene with one canvas, and tests hang elements on it through a helper.
 * Layout is checked by corner coordinates, by raycasts and by pixels read back from an offscreen
 * renderer. The canvas scale follows the screen size, so a test that needs another output sets it
 * before it measures or renders.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

struct Ui : ::testing::Test {
    Scene scene;
    Object* canvasObj = nullptr;
    Canvas* canvas = nullptr;

    // An output of 1080 x 1920 gives the canvas a scale of 1, so canvas units equal output pixels
    // and the canvas centre is the point (540, 960). The hit-test coordinates below rest on that.
    Ui() {
        Screen::SetSize(1080, 1920);
        canvasObj = scene.CreateObject("Canvas");
        canvas = canvasObj->AddComponent<Canvas>();
    }

    // An image element at `pos` (canvas units from the canvas centre) of `size`.
    Object* element(const char* name, Transform* parent, Vec2 pos, Vec2 size) {
        // A null parent means the canvas itself. The position counts from the element's anchor, so
        // a test that moves the anchors afterwards also moves the element.
        Object* o = scene.CreateObject(name, parent ? parent : &canvasObj->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        o->transform().setLocalPosition({pos.x, pos.y, 0});
        o->AddComponent<Image>();
        return o;
    }
    // Turns hits into names, so that one comparison covers both the members and their order.
    static std::vector<std::string> names(const std::vector<Object*>& v) {
        std::vector<std::string> out;
        for (auto* o : v) out.push_back(o->name());
        return out;
    }
};

using Names = std::vector<std::string>;

}  // namespace

// btnA covers x 340 to 640 and btnB 440 to 740. The centre lies in both, x 360 only in btnA, and a
// point 300 above the centre only in the 800-unit panel. The label comes before its parent but
// after btnB, because a later sibling lies over the whole subtree of an earlier one.
TEST_F(Ui, RaycastListsTargetsTopFirstAndSkipsInactiveAndDecoration) {
    Object* panel = element("panel", nullptr, {0, 0}, {800, 800});
    element("btnA", &panel->transform(), {-50, 0}, {300, 200});
    element("btnB", &panel->transform(), {50, 0}, {300, 200});  // later sibling: on top
    element("hidden", &panel->transform(), {0, 0}, {300, 200})->SetActive(false);
    element("decor", &panel->transform(), {0, 0}, {300, 200})->GetComponent<Image>()->raycastTarget = false;
    Object* label = scene.CreateObject("label", &scene.Find("btnA")->transform());
    label->AddComponent<RectTransform>()->Stretch();
    label->AddComponent<Text>()->text = "A";

    const Vec2 centre{540, 960};
    EXPECT_EQ(names(UI::RaycastAll(centre)), (Names{"btnB", "label", "btnA", "panel"}));
    EXPECT_EQ(names(UI::RaycastAll({540 - 180, 960})), (Names{"label", "btnA", "panel"}));
    EXPECT_EQ(names(UI::RaycastAll({540, 960 + 300})), (Names{"panel"}));
    EXPECT_TRUE(UI::RaycastAll({10, 10}).empty());

    // A canvas with a higher sorting order is over this one; a disabled graphic is not hit.
    Object* top = scene.CreateObject("Popup");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    element("popup", &top->transform(), {0, 0}, {100, 100});
    scene.Find("btnB")->GetComponent<Image>()->setEnabled(false);
    EXPECT_EQ(names(UI::RaycastAll(centre)), (Names{"popup", "label", "btnA", "panel"}));
    // Deactivating the canvas object takes its elements out of the hit test, so the label leads
    // again.
    top->SetActive(false);
    EXPECT_EQ(names(UI::RaycastAll(centre)).front(), "label");
}

TEST_F(Ui, HitTestFollowsScaleRotationAndLocalPosition) {
    Object* e = element("e", nullptr, {0, 0}, {400, 100});
    e->transform().setLocalRotation(90);  // now 100 wide, 400 tall
    // The turned element reaches 200 up but 50 sideways, so the same distance of 180 hits
    // vertically and misses horizontally.
    EXPECT_EQ(UI::RaycastAll({540, 960 + 180}).size(), 1u);
    EXPECT_TRUE(UI::RaycastAll({540 + 180, 960}).empty());
    e->transform().setLocalRotation(0);
    // The width shrinks to 200, so the right edge is 100 from the centre and 150 misses. Moved by
    // 300, the element reaches 400, and 390 hits.
    e->transform().setLocalScale({0.5f, 1, 1});
    EXPECT_TRUE(UI::RaycastAll({540 + 150, 960}).empty());
    e->transform().setLocalPosition({300, 0, 0});  // the anchored position
    EXPECT_EQ(UI::RaycastAll({540 + 300 + 90, 960}).size(), 1u);
}

TEST_F(Ui, ButtonsClickOnlyWhenInteractableAndReleasedOverThem) {
    Input::Attach(scene);
    scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
    Object* b = element("btnStart", nullptr, {0, 0}, {300, 200});
    auto* button = b->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Object* label = scene.CreateObject("label", &b->transform());  // presses on the label reach the button
    label->AddComponent<RectTransform>()->Stretch();
    label->AddComponent<Text>()->text = "开始";
    scene.Tick(1.0f / 60);

    // Press and release both arrive before the first tick, so a tap that begins and ends within
    // one frame has to count as well.
    auto tap = [&](Vec2 down, Vec2 up) {
        Input::PointerDown(down);
        Input::PointerUp(up);
        scene.Tick(1.0f / 60);
        scene.Tick(1.0f / 60);
    };
    const Vec2 on{540, 960}, off{100, 100};
    tap(on, on);
    EXPECT_EQ(clicks, 1);
    tap(on, off);
    EXPECT_EQ(clicks, 1) << "released elsewhere";
    tap(off, on);
    EXPECT_EQ(clicks, 1) << "pressed elsewhere";

    button->interactable = false;
    tap(on, on);
    EXPECT_EQ(clicks, 1) << "not interactable";
    // drawColor carries the button's state: a white image comes out an even grey while disabled,
    // white again once interactable, and darker while pressed.
    const Color grey = b->GetComponent<Image>()->drawColor();
    EXPECT_LT(grey.r, 0.7f);
    EXPECT_EQ(grey.r, grey.g);
    // The label is the child on top and is hit first, so the button is the last name in the list.
    EXPECT_EQ(names(UI::RaycastAll(on)).back(), "btnStart") << "still hit, so it blocks what is below";

    button->interactable = true;
    EXPECT_EQ(b->GetComponent<Image>()->drawColor(), Color::white());
    Input::PointerDown(on);
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(button->isPressed());
    EXPECT_LT(b->GetComponent<Image>()->drawColor().r, 1.0f);
    b->SetActive(false);  // a panel closing under the finger
    Input::PointerUp(on);
    scene.Tick(1.0f / 60);
    EXPECT_EQ(clicks, 1);
}

// The scene's click hook runs for every button's real clicks only, before its listeners.
TEST_F(Ui, ClickHookRunsBeforeTheListenersOfEveryClick) {
    std::vector<std::string> heard;
    // Click is called directly, so no event system or pointer is needed. While b is not
    // interactable its Click returns false and the hook stays silent, so the three attempts leave
    // "hook a", "a" and "hook b"; b has no listener of its own.
    Button::SetClickHook([&](Button& b) { heard.push_back("hook " + b.gameObject().name()); });
    auto* a = element("a", nullptr, {0, 0}, {10, 10})->AddComponent<Button>();
    auto* b = element("b", nullptr, {0, 0}, {10, 10})->AddComponent<Button>();
    a->onClick.AddListener([&] { heard.push_back("a"); });
    b->interactable = false;
    EXPECT_TRUE(a->Click());
    EXPECT_FALSE(b->Click());
    b->interactable = true;
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(heard, (Names{"hook a", "a", "hook b"}));
    {
        Scene other;  // hooks are the scene's
        EXPECT_TRUE(other.CreateObject("c")->AddComponent<Button>()->Click());
    }
    EXPECT_EQ(heard.size(), 3u);
    // An empty function removes the hook. The listener of a still runs, which takes the count from
    // 3 to 4.
    Button::SetClickHook({});
    EXPECT_TRUE(a->Click());
    EXPECT_EQ(heard.size(), 4u) << "the listener alone";
}

TEST_F(Ui, CanvasScalesToTheOutput) {
    // Anchored to the top-right corner, 40 in and 60 down, 200 x 100.
    Object* e = element("corner", nullptr, {-40, -60}, {200, 100});
    auto* rt = e->GetComponent<RectTransform>();
    rt->SetAnchor({1, 1});
    // With anchor and pivot both at the top right, the position places the element's top-right
    // corner. The far edges then lie 40 + 200 = 240 from the right and 60 + 100 = 160 from the
    // top, times the scale.
    rt->pivot = {1, 1};
    struct Case {
        int w, h;
        float scale;
    };
    // The scale is the geometric mean of the width and height ratios to 1080 x 1920. For 1080 x
    // 2400 these are 1 and 1.25, hence the root of 1.25, about 1.118.
    for (const Case c : {Case{1080, 1920, 1.0f}, Case{540, 960, 0.5f}, Case{1080, 2400, std::sqrt(1.25f)}}) {
        Screen::SetSize(c.w, c.h);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4) << c.w << "x" << c.h;
        Vec2 corners[4];
        rt->GetScreenCorners(corners);
        const float W = static_cast<float>(c.w), H = static_cast<float>(c.h), s = c.scale;
        EXPECT_NEAR(corners[2].x, W - 40 * s, 0.01);  // top-right
        EXPECT_NEAR(corners[2].y, H - 60 * s, 0.01);
        EXPECT_NEAR(corners[0].x, W - 240 * s, 0.01);  // bottom-left
        EXPECT_NEAR(corners[0].y, H - 160 * s, 0.01);
    }

    // Drawn where the layout says: render at 540 x 960.
    Screen::SetSize(540, 960);
    auto r = Renderer::CreateOffscreen(540, 960);
    e->GetComponent<Image>()->color = Color{1, 0, 0};
    r->Render(scene);
    // At scale 0.5 the element is 100 x 50 pixels, 20 from the right edge and 30 from the top,
    // with y counted from the bottom. The first pixel is its centre; the second lies 10 pixels
    // beyond its left edge.
    const Color in = r->ReadPixel(540 - 20 - 50, 960 - 30 - 25), out = r->ReadPixel(540 - 20 - 110, 960 - 30 - 25);
    EXPECT_GT(in.r, 0.9f);
    EXPECT_LT(in.g, 0.1f);
    EXPECT_LT(out.r, 0.1f);
}

TEST_F(Ui, StretchedElementsFollowTheirParentAndFillShowsPart) {
    Object* bar = element("bar", nullptr, {0, 0}, {600, 60});
    Object* fill = element("fill", &bar->transform(), {0, 0}, {-20, -20});
    auto* rt = fill->GetComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // With stretched anchors sizeDelta is added to the parent's size: 600 - 20 by 60 - 20 gives
    // 580 x 40. The rect counts from the centred pivot, so it starts at (-290, -20).
    EXPECT_EQ(rt->rect(), Rect(-290, -20, 580, 40));

    auto* img = fill->GetComponent<Image>();
    img->type = Image::Type::Filled;
    // A quarter of 580 is 145, so the visible part runs from -290 to -145: x -200 is inside it and
    // x 0 is not.
    img->fillAmount = 0.25f;
    img->color = Color{0, 1, 0};
    bar->GetComponent<Image>()->color = Color{0, 0, 1};
    auto r = Renderer::CreateOffscreen(1080, 1920);
    r->Render(scene);
    auto px = [&](float x) { return r->ReadPixel(static_cast<int>(540 + x), 960); };
    EXPECT_GT(px(-200).g, 0.9f);  // the first quarter, from the left
    EXPECT_GT(px(0).b, 0.9f);     // the rest shows the bar behind
}

TEST_F(Ui, CameraCanvasSitsAmongSpritesByOrder) {
    Object* camObj = scene.CreateObject("Main Camera");
    camObj->transform().setPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 5;
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->planeDistance = 1;
    canvas->sortingOrder = 10;
    element("panel", nullptr, {0, 0}, {2000, 2000})->GetComponent<Image>()->color = Color{0, 0, 1};
    Object* fx = scene.CreateObject("effect");
    auto* sr = fx->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::RoundedRect({1, 1});
    sr->color = Color{1, 0, 0};
    sr->sortingOrder = 20;

    auto r = Renderer::CreateOffscreen(540, 960);
    r->Render(scene);
    // The canvas plane is 1 unit from the camera and the sprite 10, yet the sprite shows. Sorting
    // order decides here, 20 against 10, not depth.
    EXPECT_GT(r->ReadPixel(270, 480).r, 0.9f) << "the effect over the camera-mode canvas";
    sr->sortingOrder = 5;
    r->Render(scene);
    EXPECT_GT(r->ReadPixel(270, 480).b, 0.9f) << "the canvas over a lower-order sprite";
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    sr->sortingOrder = 20;
    r->Render(scene);
    EXPECT_GT(r->ReadPixel(270, 480).b, 0.9f) << "an overlay is over every sprite";
}

TEST_F(Ui, AShrinkingLineStaysInsideItsRectangle) {
    Screen::SetSize(540, 960);
    auto r = Renderer::CreateOffscreen(540, 960);
    Object* o = scene.CreateObject("label", &canvasObj->transform());
    o->AddComponent<RectTransform>()->sizeDelta = {160, 80};
    auto* t = o->AddComponent<Text>();
    t->text = "99.99K";
    t->fontSize = 72;
    t->bold = true;
    t->wrap = false;
    t->alignment = TextAnchor::MiddleCenter;
    // Ink on the label's row left of its rectangle (80 canvas units from the centre, 40 pixels).
    auto inkOutside = [&] {
        r->Render(scene);
        // At scale 0.5 the rectangle spans x 230 to 310; the scan ends at 227, which leaves a
        // margin of two pixels. Rows 470 to 489 cross the label's middle.
        for (int x = 0; x < 270 - 42; ++x)
            for (int y = 470; y < 490; ++y)
                if (r->ReadPixel(x, y).r > 0.5f) return true;
        return false;
    };
    // Without this check the next one could pass on text that was never drawn or never overflowed.
    ASSERT_TRUE(inkOutside()) << "the line is wider than its rectangle at its own size";
    t->shrinkToFit = true;
    EXPECT_FALSE(inkOutside());
}
