// A canvas that keeps the reference aspect: on a wide output it is the largest 9:16 box centred
// in it, and the layout, the hit test and the click follow the box; taller outputs keep the
// whole output and match the width.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

struct KeepAspect : ::testing::Test {
    Scene scene;
    Canvas* canvas = nullptr;
    Object* corner = nullptr;  // 100 x 100 in the canvas's bottom-left corner
    int clicks = 0;

    KeepAspect() {
        Scene::Use use(scene);
        Input::Attach(scene);
        scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
        Object* c = scene.CreateObject("Canvas");
        canvas = c->AddComponent<Canvas>();
        canvas->scaleMode = CanvasScaleMode::KeepReferenceAspect;
        c->AddComponent<RectTransform>()->Stretch();
        corner = scene.CreateObject("corner", &c->transform());
        auto* rt = corner->AddComponent<RectTransform>();
        rt->SetAnchor({0, 0});
        rt->pivot = {0, 0};
        rt->sizeDelta = {100, 100};
        corner->AddComponent<Image>();
        corner->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    }
};

}  // namespace

TEST_F(KeepAspect, TheCanvasIsTheCentredColumnAndTheHitTestFollowsIt) {
    struct Case {
        int w, h;
        float scale;
        Rect rect;  // output pixels
    };
    const Case cases[] = {
        {1920, 1080, 0.5625f, Rect(656.25f, 0, 607.5f, 1080)},  // wide: sky either side
        {540, 960, 0.5f, Rect(0, 0, 540, 960)},                 // exactly 9:16
        {1080, 2400, 1.0f, Rect(0, 0, 1080, 2400)},             // taller: whole output, width matched
    };
    Scene::Use use(scene);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        Screen::SetSize(c.w, c.h);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
        const Rect r = canvas->screenRect();
        EXPECT_NEAR(r.x, c.rect.x, 0.01);
        EXPECT_NEAR(r.width, c.rect.width, 0.01);
        EXPECT_NEAR(r.height, c.rect.height, 0.01);
        EXPECT_NEAR(canvas->size().x, 1080, 0.01);
        EXPECT_NEAR(canvas->size().y, c.rect.height / c.scale, 0.01);

        Vec2 corners[4];
        corner->GetComponent<RectTransform>()->GetScreenCorners(corners);
        EXPECT_NEAR(corners[0].x, c.rect.x, 0.01);
        EXPECT_NEAR(corners[2].x, c.rect.x + 100 * c.scale, 0.01);
        EXPECT_NEAR(corners[2].y, 100 * c.scale, 0.01);

        const Vec2 inside{c.rect.x + 50 * c.scale, 50 * c.scale};
        EXPECT_EQ(UI::RaycastAll(inside).size(), 1u);
        EXPECT_NEAR(UI::ScreenToCanvas(*canvas, inside).x, 50, 0.01);
        if (c.rect.x > 0) {
            EXPECT_TRUE(UI::RaycastAll({c.rect.x - 5, 50 * c.scale}).empty()) << "the side is not canvas";
        }

        // A real press and release there clicks the button.
        const int before = clicks;
        Input::PointerDown(inside);
        scene.Tick(1.0f / 60);
        Input::PointerUp(inside);
        scene.Tick(1.0f / 60);
        EXPECT_EQ(clicks, before + 1);
    }
}

TEST_F(KeepAspect, TheOtherModeStillCoversTheWholeOutput) {
    Scene::Use use(scene);
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Screen::SetSize(1920, 1080);
    const Rect r = canvas->screenRect();
    EXPECT_EQ(r, Rect(0, 0, 1920, 1080));
    EXPECT_NEAR(canvas->scaleFactor(), Canvas::ScaleFor({1080, 1920}, 0.5f, 1920, 1080), 1e-5);
}
