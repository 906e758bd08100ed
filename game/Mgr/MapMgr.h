#pragma once
// Runs the level in play: loads its file, creates the board, keeps the countdown and the
// outcome, shakes the board when a bomb goes off, and tears the board down.
#include <map>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/Base/GameEnums.h"
#include "game/Base/Singleton.h"
#include "game/Shape/LevelConfig.h"

class MapMgr : public Singleton<MapMgr> {
public:
    // Tints by colour number (scissors and ropes); 9 is an olive, set apart from green 8.
    std::map<int, engine::Color> wallColors{DefaultWallColors()};
    engine::Ref<engine::Object> LevObj;
    bool bStart = false;
    bool bPlay = false;
    GameRunState gameRunState = GameRunState::None;
    int gameTime = 180;
    int GameRunTime = 0;

private:
    engine::RoutineHandle runtime;

public:
    engine::Vec2 vecHeammerInitPoint{};
    engine::Vec2 vecHeammerEndPoint{};

private:
    float shakeAmount = 0.1f;
    engine::Vec3 originalPosition{};
    float decreaseFactor = 1.0f;
    engine::RoutineHandle shakeCoro;

public:
    // The tint table a level manager starts with (for pieces built without one).
    static const std::map<int, engine::Color>& DefaultWallColors();

    void InitMap();
    // Builds a board from a record already read (tools that load a level file by path);
    // `levelNumber` names the board object.
    void InitMapFromRecord(std::unique_ptr<LevelConfig> record, int levelNumber);
    // nullptr when the level has no readable file (logged).
    std::unique_ptr<LevelConfig> GetLevelConfig(int lv);
    void DestroyMap();
    void ClearMap();
    void StartGame();
    void ShakePane();
    void GudieCreateHairdryer();
    void GudieCreateHammer();

    bool countdownRunning() const { return runtime.running(); }
    bool shaking() const { return shakeCoro.running(); }

private:
    engine::Routine RunGameKeepTime();
    engine::Routine Shake();
    void StopShake();
    void DestroyChildren();
};
