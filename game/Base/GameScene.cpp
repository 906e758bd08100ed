#include "game/Base/GameScene.h"

#include "engine/core/Scene.h"

void BuildStartupScene(engine::Scene& scene) {
    scene.CreateObject("Main Camera");
    for (const char* name : {"Block 1", "Block 2", "Block 3"}) scene.CreateObject(name);
    auto* canvas = scene.CreateObject("Canvas");
    scene.CreateObject("Button", &canvas->transform());
    scene.CreateObject("Text", &canvas->transform());
}
