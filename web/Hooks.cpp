// The page's window.tintway hooks (web/pre.js) for browser tests and players' bug reports: the
// state dump tintway-sim prints, and where a UI element or a board point is on the canvas. They
// answer in the canvas's pixels from its bottom-left; the page turns that into CSS pixels.
#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "tools/sim/SimWorld.h"

namespace {

// The game's scene: the one the page's main made, alive until the page goes.
engine::Scene* gameScene() { return engine::Scene::Current(); }

const char* answer(const nlohmann::json& j) {
    static std::string text;  // read by the page before the next call
    text = j.dump();
    return text.c_str();
}

nlohmann::json point(engine::Vec2 p) { return {{"x", p.x}, {"y", p.y}}; }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tintway_dump() {
    engine::Scene* scene = gameScene();
    static std::string text;
    text = scene ? DumpGameState(*scene, true) : "null";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tintway_where(const char* name) {
    engine::Scene* scene = gameScene();
    engine::Vec2 centre{};
    if (!scene || !name || !UiElementCentre(*scene, name, centre)) return answer(nullptr);
    return answer(point(centre));
}

EMSCRIPTEN_KEEPALIVE const char* tintway_board_point(float x, float y) {
    engine::Scene* scene = gameScene();
    if (!scene) return answer(nullptr);
    engine::Scene::Use use(*scene);
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return answer(nullptr);
    const engine::Vec3 s = camera->WorldToScreenPoint({x, y, 0});
    return answer(point({s.x, s.y}));
}

}  // extern "C"
