#pragma once
// The scenes the game runs.
namespace engine {
class Scene;
}

// The game's start-up scene: the board's objects, GameMgr, the bridge, and the canvas with every
// screen's panel (closed until GameMgr binds them and opens the splash and the home screen). On a
// window wider than 9:16 the canvas is a centred portrait column with the sky beside it.
void BuildGameScene(engine::Scene& scene);

// A scene that holds one board: the camera, the profile, the level manager and the templates.
// Used by the developer option that starts straight into a level, and by the headless runner.
void BuildBoardScene(engine::Scene& scene);
// Builds level `n` on a board scene for this run only (the profile's stored level is kept);
// false when it could not be read (logged).
bool StartBoardLevel(int n);
