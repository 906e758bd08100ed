// The page's window.tintway hooks (web/pre.js) for browser tests and players' bug reports: the
// state dump tintway-sim prints, and where a UI element or a board point is on the canvas. They
// answer in the canvas's pixels from its bottom-left; the page turns that into CSS pixels.
#include <emscripten.h>

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "tools/sim/SimWorld.h"

namespace {

// The game's scene: the one the page's main made, alive until the page goes.
engine::Scene* gameScene() { return engine::Scene::Current(); }

const char* answer(std::string json) {
    static std::string text;  // read by the page before the next call
    text = std::move(json);
    return text.c_str();
}

const char* answer(engine::Vec2 p) { return answer(nlohmann::json{{"x", p.x}, {"y", p.y}}.dump()); }

const char* none() { return answer("null"); }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tintway_dump() {
    engine::Scene* scene = gameScene();
    return scene ? answer(DumpGameState(*scene, true)) : none();
}

EMSCRIPTEN_KEEPALIVE const char* tintway_where(const char* name) {
    engine::Scene* scene = gameScene();
    engine::Vec2 centre{};
    if (!scene || !name || !UiElementCentre(*scene, name, centre)) return none();
    return answer(centre);
}

EMSCRIPTEN_KEEPALIVE const char* tintway_board_point(float x, float y) {
    engine::Scene* scene = gameScene();
    if (!scene) return none();
    engine::Scene::Use use(*scene);
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return none();
    const engine::Vec3 s = camera->WorldToScreenPoint({x, y, 0});
    return answer(engine::Vec2{s.x, s.y});
}

}  // extern "C"
