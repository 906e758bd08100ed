/*
 * Assembles the editor's board scene in code: camera, map tiles, walls with a brush, the roots for
 * pieces, and the guide. Templates are registered first, then the roots' components receive the
 * template paths they work with, and the grid is linked to the other roots. Only after this wiring
 * do the grid and then the walls regenerate through OnValidate. The camera is framed last, from
 * the size held by the grid.
 */
#include "authoring/layout/LayoutScene.h"

#include <algorithm>
#include <string>

#include "authoring/layout/Shape.h"
#include "authoring/layout/mapchild.h"
#include "authoring/layout/textall.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "game/Base/GameEnums.h"

using namespace engine;

namespace authoring {

namespace {

constexpr float kCameraDepth = -30;  // as the game's board camera stands
constexpr float kFrameMargin = 0.4f;  // world units of sky kept around the ring
constexpr int kBrushOrder = 7;         // the brush's marker, over the frame

// Both ends are included: 1 to 3 gives three paths, and a last below first gives none.
std::vector<std::string> Paths(const std::string& prefix, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

// In the door and wall lists the index is the length minus one, so LeftWall[0] is the one-cell
// "layout/wall-left_1".
void FillWallTemplates(textall& t) {
    t.wallJiao = {"layout/corner0", "layout/corner1", "layout/corner2", "layout/corner3"};
    t.wallMap = "layout/ring";
    t.LeftDoor = Paths("layout/door-left_", 1, 3);
    t.RightDoor = Paths("layout/door-right_", 1, 3);
    t.UpDoor = Paths("layout/door-up_", 1, 3);
    t.DownDoor = Paths("layout/door-down_", 1, 3);
    t.LeftWall = Paths("layout/wall-left_", 1, 12);
    t.RightWall = Paths("layout/wall-right_", 1, 12);
    t.UpWall = Paths("layout/wall-up_", 1, 12);
    t.DownWall = Paths("layout/wall-down_", 1, 12);
    t.GuaiXIao = Paths("layout/bend", 21, 24);
    t.GuaiDa = Paths("layout/bend", 25, 28);
    t.GuaiU = Paths("layout/bend", 29, 32);
    t.GuaiLianJie = Paths("layout/bend", 33, 36);
    t.GuaiU2x3 = Paths("layout/bend", 37, 40);
    t.Guaiu2x2 = Paths("layout/bend", 41, 44);
    t.GuaiU3x3 = Paths("layout/bend", 45, 48);
    t.Guaiu3x2.clear();  // the bends 49-52 have no pieces
    t.GuaiL2x2 = Paths("layout/bend", 53, 56);
    t.Guai73x1 = Paths("layout/bend", 57, 60);
    t.Guaiu1x3 = Paths("layout/bend", 61, 64);
}

}  // namespace

LayoutScene BuildLayoutScene(Scene& scene, int width, int height) {
    // Held until return, because the Instantiate calls below are not told which scene to use.
    Scene::Use use(scene);
    RegisterLayoutTemplates();
    LayoutScene L;

    Object* camera = scene.CreateObject("Main Camera");
    camera->AddComponent<Camera>();
    L.camera = camera;

    Object* map = scene.CreateObject("Map");
    auto* grid = map->AddComponent<mapchild>();
    // Tiles cover the largest board whatever size was asked for, made column by column and named
    // column-row, such as "4-0".
    for (int c = 0; c < kMapColumns; ++c)
        for (int r = 0; r < kMapRows; ++r)
            if (Object* tile = Instantiate("layout/tile", &map->transform()))
                tile->setName(std::to_string(c) + "-" + std::to_string(r));
    L.map = map;
    L.grid = grid;

    Object* wallRoot = scene.CreateObject("Wall");
    auto* walls = wallRoot->AddComponent<textall>();
    walls->uMap = map;
    FillWallTemplates(*walls);
    Object* brush = scene.CreateObject("Brush", &wallRoot->transform());
    // x = -1 is the left side of the ring, one cell outside column 0.
    brush->transform().setLocalPosition({-1, 0, 0});
    auto* touch = brush->AddComponent<walltouch>();
    Object* marker = scene.CreateObject("marker", &brush->transform());
    auto* mark = marker->AddComponent<SpriteRenderer>();
    mark->sprite = Sprite::RoundedRect({0.9f, 0.9f}, 0.12f, 0.06f, Color::white());
    mark->color = Color{1, 1, 1, 0.3f};
    mark->sortingOrder = kBrushOrder;
    marker->SetActive(false);
    touch->uChild = marker;
    L.wallRoot = wallRoot;
    L.walls = walls;
    L.brush = touch;

    Object* shapeRoot = scene.CreateObject("Shape");
    // Ids without cells get no template but still have a path here, so an entry's index stays its
    // id minus kFirstBlockShape.
    shapeRoot->AddComponent<shaperoot>()->uShape = Paths("layout/Shape", kFirstBlockShape, kLastShape);
    Object* obsRoot = scene.CreateObject("Obstacles");
    obsRoot->AddComponent<Obsroot>()->uObs = Paths("layout/Obs", 1, 14);
    Object* walkRoot = scene.CreateObject("Walk");
    walkRoot->AddComponent<walk>()->gameObjs = Paths("layout/terrain", 1, 10);
    L.shapeRoot = shapeRoot;
    L.obsRoot = obsRoot;
    L.walkRoot = walkRoot;
    grid->uWall = wallRoot;
    grid->uShape = shapeRoot;
    grid->uObs = obsRoot;
    grid->uWalk = walkRoot;

    if (Object* guide = Instantiate("layout/guide")) {
        guide->setName("Guide");
        L.guide = guide->GetComponent<Testguide>();
    }

    // Size and flags are plain assignments, so OnValidate is called by hand after them. The grid
    // goes first because the walls refer to the map through uMap.
    grid->Width = width;
    grid->Height = height;
    grid->重新生成 = true;
    grid->OnValidate();
    walls->重新生成墙 = true;
    walls->OnValidate();
    FrameLayoutCamera(L);
    return L;
}

// Reads the grid's current size, so call it again after a resize. Without a camera or grid it does
// nothing.
void FrameLayoutCamera(const LayoutScene& layout) {
    Camera* cam = layout.camera ? layout.camera->GetComponent<Camera>() : nullptr;
    if (!cam || !layout.grid) return;
    FrameBoardCamera(*cam, layout.grid->Width, layout.grid->Height);
}

void FrameBoardCamera(Camera& cam, int width, int height) {
    const float W = static_cast<float>(std::clamp(width, 1, kMapColumns));
    const float H = static_cast<float>(std::clamp(height, 1, kMapRows));
    // The board's cells run from -0.5 to W - 0.5; the ring adds one cell on every side.
    const float halfW = (W + 2) / 2 + kFrameMargin, halfH = (H + 2) / 2 + kFrameMargin;
    // A zero or negative aspect would break the division below, so a square view is assumed.
    const float aspect = cam.aspect() > 0 ? cam.aspect() : 1;
    cam.transform().setPosition({(W - 1) / 2, (H - 1) / 2, kCameraDepth});
    // orthographicSize is half the view's height, so the half width is divided by the aspect and
    // the larger need wins. A 5 x 6 board has halves 3.9 and 4.4: at aspect 0.5 the width decides
    // with 7.8, at aspect 1 the height with 4.4.
    cam.orthographicSize = std::max(halfH, halfW / aspect);
}

}  // namespace authoring
