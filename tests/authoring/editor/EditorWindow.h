#pragma once
// A real editor on SDL's dummy video driver and a software renderer, for tests that drive its
// actions, keys and mouse in-process; its config and home folders are the test's own.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "authoring/editor/Editor.h"
#include "tests/engine/app/Process.h"

namespace twtest {

struct EditorWindow {
    explicit EditorWindow(const std::string& folder, int w = 1280, int h = 800) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) ADD_FAILURE() << SDL_GetError();
        window = SDL_CreateWindow("editor test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (!window || !renderer) ADD_FAILURE() << SDL_GetError();
        options.configFolder = folder + "/config";
        options.userFolder = folder + "/home";
        std::filesystem::create_directories(options.userFolder);
        Make();
    }
    ~EditorWindow() {
        editor.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    // A new editor on the same window (the last one closed as a designer closes it).
    void Make() {
        editor.reset();
        editor = std::make_unique<authoring::Editor>(window, renderer, options);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) editor->Frame(1.0f / 60, authoring::Editor::Draw::Never);
    }
    // A click (or press and release) on a board position, as the mouse's events.
    void Click(engine::Vec2 board, int button = 0) {
        engine::Vec2 px{};
        ASSERT_TRUE(editor->BoardToWindow(board, px));
        editor->InjectMouse(1, px);
        editor->InjectMouse(0, px, button);
        Frames(1);
        editor->InjectMouse(2, px, button);
        Frames(1);
    }
    void Key(int sym, unsigned mods = 0) {
        editor->InjectKey(sym, mods);
        Frames(1);
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    authoring::EditorOptions options;
    std::unique_ptr<authoring::Editor> editor;
};

}  // namespace twtest
