#pragma once
// A layout scene for one test: its own engine scene, the layout built on it, and helpers that
// place pieces the way a designer does (a tile's trigger, the brush), each through OnValidate.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "authoring/layout/LayoutScene.h"
#include "authoring/layout/Shape.h"
#include "authoring/layout/mapchild.h"
#include "authoring/layout/textall.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

class LayoutTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    std::optional<engine::Scene::Use> use{std::in_place, *scene};
    authoring::LayoutScene layout;

    void SetUp() override { engine::Log::ClearRecent(); }

    authoring::mapchild& Grid() { return *layout.grid; }
    void Build(int w, int h) { layout = authoring::BuildLayoutScene(*scene, w, h); }

    // Places a block of `kind` on cell (c, r) through the tile's trigger; null when none was placed.
    authoring::Shape* PlaceShape(ShapeType kind, int c, int r) {
        authoring::Tarrin* tile = Grid().TileAt(c, r);
        tile->shapeType = kind;
        tile->生成图形或障碍物 = true;
        tile->OnValidate();
        tile->shapeType = ShapeType::空;
        return tile->placed ? tile->placed->GetComponent<authoring::Shape>() : nullptr;
    }

    // Places a piece with the brush standing at (x, y).
    authoring::wall* PlaceWall(WallType kind, int length, float x, float y) {
        authoring::walltouch& brush = *layout.brush;
        brush.transform().setLocalPosition({x, y, 0});
        brush.wallType = kind;
        brush.wallLenght = static_cast<WallLenght>(length);
        brush.是否生成 = true;
        // The brush keeps no handle on what it placed: a new last child of the wall root is it.
        engine::Transform& root = layout.wallRoot->transform();
        const int before = root.childCount();
        brush.OnValidate();
        if (root.childCount() == before) return nullptr;
        return root.GetChild(root.childCount() - 1).gameObject().GetComponent<authoring::wall>();
    }
};
