#pragma once
// What the game shows when it starts. For now a small test scene: a camera, a few sprites and a
// canvas with a button and a text; the game's screens replace it.
namespace engine {
class Scene;
}

void BuildStartupScene(engine::Scene& scene);

// The game's start-up scene: the board's objects, GameMgr, the bridge, and the canvas with every
// screen's panel (closed until GameMgr binds them and opens the splash and the home screen).
void BuildGameScene(engine::Scene& scene);

// A scene that holds one board: the camera, the profile, the level manager and the templates.
// Used by the developer option that starts straight into a level, and by the headless runner.
void BuildBoardScene(engine::Scene& scene);
// Builds level `n` on a board scene for this run only (the profile's stored level is kept);
// false when it could not be read (logged).
bool StartBoardLevel(int n);
