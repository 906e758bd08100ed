#pragma once
// The board: built from a level record (cells, walls and doors, colour gates, blocks, obstacles,
// the hairdryer and tutorial objects), and run during play.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/Shape/LevelConfig.h"

class ShapeEntity;

class LevelsEntity : public engine::Component {
public:
    engine::Ref<engine::Object> uiHand;
    bool HideHand = false;
    bool OverHand = false;
    int MapWidth = 0;
    int MapHeight = 0;
    // [x][y]: -1 where the level has no cell, 0 where it has one.
    std::vector<std::vector<int>> iMapArray;
    engine::Ref<ShapeEntity> uiTouchShape;
    engine::Vec2 previousPos{};
    std::unique_ptr<LevelConfig> levelCfg;
    engine::Ref<engine::Camera> uiCamera;
    int gameRunTime = 0;
    // Door pieces by side (1 top, 2 bottom, 3 left, 4 right), in level-file order.
    std::map<int, std::vector<engine::Ref<engine::Object>>> cDoorObject;
    std::vector<engine::Ref<engine::Object>> cShapeObject;
    std::vector<engine::Ref<engine::Object>> cWalkObject;
    std::vector<engine::Ref<engine::Object>> cObstaclesObject;
    std::vector<engine::Ref<engine::Object>> cLockObject;
    engine::Ref<engine::Object> uHairdrye;
    engine::Ref<engine::Object> uHandGudie;
    std::vector<std::string> uibtn{"btnexit", "btnTime", "btnstop", "btnHairdrye", "btnHammer", "btnbuygold"};
    bool chackWin = false;
    int delectcount = 0;
    // Hammer strikes on their way to a block: the board may still be cleared by them.
    int hammersUnderWay = 0;
    // Counts the changes of what the door test reads of the doors (the door list, a door's ice,
    // lock or mechanical state): a held block's last "no door here" stands while it is unchanged.
    long long doorVersion() const { return doorVersion_; }
    void DoorsChanged() { ++doorVersion_; }

    void InitLevel(std::unique_ptr<LevelConfig> levelConfig);
    void CreateMap(int width, int height, const std::string& mapData);
    void CreateWall(std::vector<CWallData>& wallDatas);
    void CreaterWalk(std::vector<CWalkData>& walkDatas);
    void CreateShape(std::vector<CTreeData>& shapeDatas);
    void CreateObs(std::vector<CObstacles>& obstacles);
    void CreaterHairdrye();
    void CreateGuide(const PointVer3& startPoint, const PointVer3& endPoint);
    void ReflushLevelUI();
    void GudieCreateHairdryer();
    void GudieCreateHammer();

    // ---- play ----
    void StartBoomTime();
    void ReflushWalk(bool en);
    bool ChackOtherShape(const std::vector<engine::Vec2Int>& point) const;
    bool ChackObstacles(const std::vector<engine::Vec2Int>& point) const;
    void DestroyShape(engine::Object* uShape);
    void ChackChildShape();
    engine::Routine WiteLoadShowOver();
    void DestroyObsObject();
    void UseItem();
    engine::Routine WaiteHideHairdrye();
    // A hammer or hairdryer is still acting: its outcome (a win, maybe) is not known yet.
    bool BoosterUnderWay() const { return hammersUnderWay > 0 || hairdryeCoro.running(); }
    void ReflushCoverShape(int _cost);
    void ReflushCoverShapeCount();

    // ---- door mechanisms ----
    static int ChackDir(int dir, bool bright);
    int ChackDoorDirection(engine::Object* uDoor) const;
    engine::Object* JumpNext(bool bright, int dir, engine::Object* dor, bool jump);
    // One step of a lock that leaves door `from` walking right (clockwise) or left: the next
    // lockable door along the side, else round the frame; none when there is none.
    engine::Object* LockStep(engine::Object* from, bool bright);
    void ReflushJumpUnLockDoorState(float tim);
    void ReflushJumpUnLockDoor();
    void ReflushLockDoorUseItemDelectShape();
    void ReflushMaxJumpUnLockDoor(int _count);
    void ReflushMechanicalDoorState(bool state);
    void ReflushFreezeState();
    void ReflushUnLockDoorState();
    void ReflushDecreaseRopeState(int colorID);
    void ReflushBoomAddTime(int tim);

    // The camera's half height for a board, as framed on a screen of the given pixel size.
    static float CameraSize(int width, int height, int id, int screenW, int screenH);

    // The group objects under the board.
    engine::Object* Group(const char* name) const;

protected:
    void Update() override;

private:
    // The level screen's buttons under a screen point (touches there never start the level).
    bool TouchOnLevelButton(engine::Vec2 screen) const;
    // Sides that hold at least one door.
    int DoorSideCount() const;
    engine::RoutineHandle winCoro;
    engine::RoutineHandle hairdryeCoro;
    long long doorVersion_ = 0;
};
