#pragma once
// What the game shows when it starts. For now a small test scene: a camera, a few sprites and a
// canvas with a button and a text; the game's screens replace it.
namespace engine {
class Scene;
}

void BuildStartupScene(engine::Scene& scene);
