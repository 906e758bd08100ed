// The back key as the engine reports it: Escape and the phone's back key from SDL, auto-repeat
// ignored, latched per frame like the pointer (one press per frame, none lost).
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

SDL_Event keyDown(SDL_Scancode code, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Frames in which the back key reads down, over `frames` frames.
int backFrames(Scene& scene, int frames) {
    int n = 0;
    for (int i = 0; i < frames; ++i) {
        scene.Tick(1.0f / 60);
        n += Input::GetKeyDown(Key::Back) ? 1 : 0;
    }
    return n;
}

}  // namespace

TEST(BackKey, EscapeAndThePhoneBackKeyArePressesAndRepeatsAreNot) {
    struct Case {
        const char* what;
        SDL_Event event;
        int frames;
    };
    const Case cases[] = {
        {"Escape", keyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), 1},
        {"AC_BACK", keyDown(SDL_SCANCODE_AC_BACK, SDLK_AC_BACK), 1},
        {"held Escape repeating", keyDown(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true), 0},
        {"another key", keyDown(SDL_SCANCODE_B, SDLK_b), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        Scene::Use use(scene);
        Input::Attach(scene);
        Input::HandleSDLEvent(c.event, 540, 960, 540, 960);
        EXPECT_EQ(backFrames(scene, 3), c.frames);
    }
}

TEST(BackKey, PressesBetweenTwoFramesAreReportedOnePerFrame) {
    Scene scene;
    Scene::Use use(scene);
    Input::Attach(scene);
    EXPECT_FALSE(Input::GetKeyDown(Key::Back));
    Input::KeyPress(Key::Back);
    Input::KeyPress(Key::Back);
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyDown(Key::Back));
    scene.Tick(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyDown(Key::Back));
    scene.Tick(1.0f / 60);
    EXPECT_FALSE(Input::GetKeyDown(Key::Back));
    Input::KeyPress(Key::Back);
    Input::Reset();  // a scene change forgets it
    EXPECT_EQ(backFrames(scene, 2), 0);
}
