/*
 * Renders a button offscreen and reads its centre pixel to learn which sprite its target image
 * shows. Each sprite is one pure colour, so the pixel names the state: red for the image's own,
 * green for pressed, blue for disabled. Pointer events and button settings change the state
 * between reads, and each read ticks the scene first so that the change is taken in before
 * drawing.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

SpritePtr solid(const char* name, const char* hex) {
    return Sprite::FromSVG(name, std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10px\" height=\"10px\" "
                                             "viewBox=\"0 0 10 10\"><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"") +
                                     hex + "\"/></svg>");
}

}  // namespace

// The target image shows the pressed or disabled sprite in those states, its own otherwise, and
// its own when the state has none; a graphic on another object swaps the same way.
TEST(ButtonSpriteSwap, TargetImageShowsTheSpriteOfTheState) {
    Scene scene;
    Screen::SetSize(200, 200);
    Input::Attach(scene);
    scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
    Object* c = scene.CreateObject("Canvas");
    auto* canvas = c->AddComponent<Canvas>();
    // Equal to the output size, so one canvas unit is one pixel and the 100 x 100 key, centred,
    // covers the pixel read at (100, 100).
    canvas->referenceResolution = {200, 200};
    Object* key = scene.CreateObject("key", &c->transform());
    key->AddComponent<RectTransform>()->sizeDelta = {100, 100};
    Object* face = scene.CreateObject("face", &key->transform());
    face->AddComponent<RectTransform>()->Stretch();
    auto* img = face->AddComponent<Image>();
    img->sprite = solid("own", "#ff0000");
    // The button sits on the parent and its graphic on the child, which covers the case of a
    // graphic on another object.
    auto* b = key->AddComponent<Button>();
    b->setTargetGraphic(img);
    // White tints leave the pixel's colour to the sprite alone; a darker tint could pull a channel
    // below the 0.5 threshold.
    b->pressedColor = b->disabledColor = Color::white();
    b->pressedSprite = solid("pressed", "#00ff00");

    auto r = Renderer::CreateOffscreen(200, 200);
    auto shown = [&] {
        scene.Tick(1.0f / 60);
        r->Render(scene);
        const Color p = r->ReadPixel(100, 100);
        return p.r > 0.5f ? "own" : p.g > 0.5f ? "pressed" : p.b > 0.5f ? "disabled" : "none";
    };
    EXPECT_STREQ(shown(), "own");
    Input::PointerDown({100, 100});
    EXPECT_STREQ(shown(), "pressed");
    Input::PointerUp({100, 100});
    EXPECT_STREQ(shown(), "own");

    b->interactable = false;
    EXPECT_STREQ(shown(), "own") << "no disabled sprite: the image's own";
    b->disabledSprite = solid("disabled", "#0000ff");
    EXPECT_STREQ(shown(), "disabled");
    Input::PointerDown({100, 100});
    EXPECT_STREQ(shown(), "disabled") << "a disabled button held down still looks disabled";
    Input::PointerUp({100, 100});
    // Interactable is restored first, so the next check depends on the component being disabled
    // and not on the disabled state.
    b->interactable = true;
    b->setEnabled(false);
    Input::PointerDown({100, 100});
    EXPECT_STREQ(shown(), "own") << "a disabled component shows nothing of its state";
    Input::PointerUp({100, 100});
}
