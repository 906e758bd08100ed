#pragma once
// A play test: one fixture level built headless by the real game, a pointer scripted in board
// units, and the screen controllers reset so each test starts with every screen unbound.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Entity/ShapeEntity.h"
#include "game/Entity/WallEntity.h"
#include "game/Mgr/MapMgr.h"
#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/GameCostHP/GameCostSystem.h"
#include "game/UI/GameGuide/GameGuideSystem.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/GameOver/GameOverSystem.h"
#include "game/UI/GamePause/GamePauseSystem.h"
#include "game/UI/GamePay/GamePaySystem.h"
#include "game/UI/GameRevive/GameReviveSystem.h"
#include "game/UI/GameUseItem/GameUseItemSystem.h"
#include "tools/sim/SimWorld.h"

// A panel that counts its openings and remembers when the last one happened.
class CountingPanel : public UIBase {
public:
    int shown = 0;
    double at = -1;
    void InitUI() override {
        ++shown;
        at = engine::Scene::Current() ? engine::Scene::Current()->time() : -1;
    }
    void HideView() override {}
};

class PlayWorld : public ::testing::Test {
protected:
    std::unique_ptr<SimWorld> world;

    void TearDown() override { world.reset(); }

    // Builds tests/fixtures/play/<name>.json.
    void Load(const std::string& name) {
        SimOptions o;
        o.levelFile = std::string(TW_FIXTURES) + "/play/" + name + ".json";
        world.reset();  // a world uninstalls the profile and platform it installed
        world = std::make_unique<SimWorld>(o);
        ASSERT_TRUE(world->Load()) << name;
    }

    // Binds a screen controller to a fresh closed panel that counts its openings.
    template <typename System>
    CountingPanel* Bind(const std::string& name) {
        engine::Object* o = engine::NewObject(name);
        auto* panel = o->AddComponent<CountingPanel>();
        System::Instance().InitView(o);
        System::Instance().CloseView();
        return panel;
    }

    LevelsEntity& board() { return *world->board(); }
    MapMgr& map() { return *world->map(); }

    static engine::Vec2Int CellOf(const ShapeEntity& s) {
        const engine::Vec3 p = s.transform().position();
        return {engine::Mathf::RoundToInt(p.x), engine::Mathf::RoundToInt(p.y)};
    }

    // The free block (in the board's list) whose anchor stands on `cell`.
    ShapeEntity* BlockAt(engine::Vec2Int cell) {
        for (auto& o : board().cShapeObject)
            if (auto* s = o ? o->GetComponent<ShapeEntity>() : nullptr; s && !s->IsCoverShape() && CellOf(*s) == cell)
                return s;
        return nullptr;
    }
    ShapeEntity* CoverAt(engine::Vec2Int cell) {
        for (auto& o : board().cShapeObject)
            if (auto* s = o ? o->GetComponent<ShapeEntity>() : nullptr; s && s->IsCoverShape() && CellOf(*s) == cell)
                return s;
        return nullptr;
    }
    bool OnBoard(const ShapeEntity* s) {
        for (auto& o : board().cShapeObject)
            if (o && o->GetComponent<ShapeEntity>() == s) return true;
        return false;
    }

    WallEntity* Door(int side, size_t index) {
        auto& doors = board().cDoorObject[side];
        return index < doors.size() && doors[index] ? doors[index]->GetComponent<WallEntity>() : nullptr;
    }
    bool Locked(int side, size_t index) {
        WallEntity* w = Door(side, index);
        return w && w->bLock;
    }

    static engine::Vec2 At(engine::Vec2Int c) { return {static_cast<float>(c.x), static_cast<float>(c.y)}; }

    // Presses on `from`, drags to `to` and holds two frames there, then lifts the finger.
    void DragCell(engine::Vec2Int from, engine::Vec2Int to, double seconds = 0.3) {
        world->Down(At(from));
        world->Drag(At(to), seconds);
        world->Frames(2);
        world->Up();
    }
    // A drag that ends with the block gone: waits for the longest leave animation to end.
    void Exit(engine::Vec2Int from, engine::Vec2Int to) {
        DragCell(from, to);
        world->Seconds(1.2);
    }
};
