/*
 * Turns a level record into a playing board and frames the camera on it. InitLevel takes ownership
 * of the record, sets the camera, then runs the Create methods, each of which makes a named group
 * object under the board or a single helper object, and fills the lists that play later reads. The
 * records handed to the pieces' components are addresses inside levelCfg, so they live no longer
 * than it does. A missing template is logged and skipped, so the rest of the board still gets
 * built. Last come the tutorial and the booster offer, which depend on the stored level number
 * rather than on the record.
 */
#include "game/Entity/LevelsEntity.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "game/Entity/LevelGuide.h"
#include "game/Entity/ObsEntity.h"
#include "game/Entity/ShapeEntity.h"
#include "game/Entity/WalkEntity.h"
#include "game/Entity/WallEntity.h"
#include "game/Mgr/GameConfig.h"
#include "game/UI/GameGuide/GameGuideSystem.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/GameUseItem/GameUseItemSystem.h"

using namespace engine;

namespace {

// Case-sensitive substring test; the wall placement relies on the case to tell "wall-right" from
// "wall-RightUp".
bool contains(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

// The player's stored level number, or 0 when there is no GameConfig instance.
int storedLevel() {
    auto* cfg = GameConfig::Instance();
    return cfg ? static_cast<int>(cfg->GameLevelID) : 0;
}

}  // namespace

// Looks the group up by the name its Create method gave it ("Map", "Wall", "Walk", "Shape",
// "Obstacles"), so a rename there must be made at the callers too. Gives nullptr when no such
// child is found.
Object* LevelsEntity::Group(const char* name) const {
    Transform* t = transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

// Takes the board width plus a margin as the base, then scales it by the screen ratio. Height
// matters only for width 7: 7x8 gives a base of 7.3, while 7x9 gives 7.8.
float LevelsEntity::CameraSize(int W, int H, int id, int screenW, int screenH) {
    float b;
    if (W == 4) b = W + 1.6f;
    else if (W <= 5) b = W + 1.2f;
    else if (W == 6) b = W + 0.8f;
    else if (W == 7) b = std::abs(W - H) <= 1 ? W + 0.3f : W + 0.8f;
    else b = W + 0.3f;
    // Integer division: any screen narrower than it is tall gives 0, and so does a zero height.
    // InitLevel passes a column of at most 9/16 of the height, so it gets 0 and the size becomes
    // base * 1.4375; width 6 gives 6.8 * 1.4375 = 9.775.
    const int r = screenH > 0 ? screenW / screenH : 0;
    float size = r <= 0 ? b + (static_cast<float>(r) - 0.5625f + 1) * b : b - (1 - (static_cast<float>(r) - 0.5625f)) * b;
    if (id == 10) size += 2.8f;
    return size;
}

// Without a record nothing changes. Without a main camera the new record is already held in
// levelCfg, but no piece of the board is built.
void LevelsEntity::InitLevel(std::unique_ptr<LevelConfig> levelConfig) {
    if (!levelConfig) {
        Log::Error("levelConfig is null !");
        return;
    }
    levelCfg = std::move(levelConfig);
    transform().setLocalPosition({0, 0, 0});
    Object* camObj = FindObject("Main Camera");
    Camera* cam = camObj ? camObj->GetComponent<Camera>() : nullptr;
    if (!cam) {
        Log::Error("scene main camera is null !");
        return;
    }
    LevelConfig& cfg = *levelCfg;
    uiCamera = cam;
    // Cells are centred on whole coordinates, so the middle of a board is half a cell less than
    // half its width: width 6 spans 0 to 5 and centres on 2.5.
    cam->transform().setPosition({cfg.Width * 0.5f - 0.5f, cfg.CreameraPoint.Y().value_or(0), -30});
    // Framed for the portrait column: a window wider than 9:16 shows the board as the column
    // does, with sky beside it, and the UI's column stays over it.
    const int columnWidth = std::min(cam->pixelWidth(), cam->pixelHeight() * 9 / 16);
    cam->orthographicSize = CameraSize(cfg.Width, cfg.Height, cfg.ID, columnWidth, cam->pixelHeight());
    chackWin = false;
    gameRunTime = cfg.RunTime;

    // The map goes first because it sets MapWidth, from which the hairdryer's position is worked
    // out.
    CreateMap(cfg.Width, cfg.Height, cfg.MapData);
    CreateWall(cfg.wallDatas);
    CreaterWalk(cfg.walkDatas);
    CreateShape(cfg.shapeDatas);
    CreateObs(cfg.obstacles);
    CreaterHairdrye();
    if (cfg.bGuide != 0) CreateGuide(cfg.startPoint, cfg.endPoint);

    // Tutorial opening with this level.
    auto& guide = GameGuideSystem::Instance();
    const int lv = storedLevel();
    // Entry i of guideLevel belongs to guide type i + 1. Only the first entry for this level
    // counts, and it opens only if it is not marked over and GameGuideID has not yet reached its
    // number.
    for (size_t i = 0; i < guide.guideLevel.size(); ++i) {
        if (guide.guideLevel[i] != lv) continue;
        auto* gc = GameConfig::Instance();
        if (guide.guideLevelOver[i] == 0 && gc && gc->GameGuideID < static_cast<int>(i) + 1) {
            guide.guideType = static_cast<GuideType>(i + 1);
            Ref<LevelsEntity> self(this);
            // The callback runs later, from the guide, so it tests its reference to the board
            // before using it.
            guide.CallBack = [self] {
                if (self) self->ReflushLevelUI();
            };
            guide.ShowView();
        }
        break;
    }
    // Booster offer after a failure of this level (the first loss arms it).
    if (auto* gc = GameConfig::Instance()) GameUseItemSystem::ArmAfterLoss(*gc, lv);
    // Offered only past level 16 and at a count of exactly 1. Raising the count before showing the
    // view keeps this test from passing again while the count stays at 2.
    if (auto* gc = GameConfig::Instance();
        gc && gc->Gamefaillevel == lv && gc->GamefaillevelCount == 1 && lv > 16) {
        gc->GamefaillevelCount += 1;
        GameUseItemSystem::Instance().ShowView();
    }
}

void LevelsEntity::ReflushLevelUI() { GameLevelSystem::Instance().SetInitUI(); }

// Fills iMapArray and lays one cell object for each covered position. The size is stored even when
// the data is empty, but the array is then left as it was.
void LevelsEntity::CreateMap(int width, int height, const std::string& mapData) {
    Object* group = NewObject("Map", &transform());
    MapWidth = width;
    MapHeight = height;
    if (width <= 0 || height <= 0 || mapData.empty()) return;
    iMapArray.assign(static_cast<size_t>(width), std::vector<int>(static_cast<size_t>(height), -1));
    const bool haveCell = Templates::Has("shapebf/map");
    if (!haveCell) Log::Error("load map path shapebf/map is null");
    // Data shorter than the board leaves the remaining cells at -1; characters beyond width *
    // height are ignored.
    const size_t n = std::min(mapData.size(), static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t k = 0; k < n; ++k) {
        // The text runs column by column, each from the bottom up: with height 8, character 10 is
        // x = 1, y = 2.
        const int x = static_cast<int>(k) / height;
        const int y = static_cast<int>(k) % height;
        if (mapData[k] == '0') {
            iMapArray[static_cast<size_t>(x)][static_cast<size_t>(y)] = -1;
            continue;
        }
        iMapArray[static_cast<size_t>(x)][static_cast<size_t>(y)] = 0;
        // The array is filled even without the cell template, so only the visible cell is lost.
        if (!haveCell) continue;
        Object* cell = Instantiate("shapebf/map", &group->transform());
        cell->transform().setLocalPosition({static_cast<float>(x), static_cast<float>(y), 0});
        cell->setName(std::to_string(x) + "-" + std::to_string(y));
    }
}

// Places walls and doors and sorts the doors by side. A lockable door with a lock goes into both
// cDoorObject and cLockObject.
void LevelsEntity::CreateWall(std::vector<CWallData>& wallDatas) {
    cDoorObject.clear();
    cLockObject.clear();
    // The old door list is gone, so a "no door here" remembered from it must no longer count.
    DoorsChanged();
    Object* group = NewObject("Wall", &transform());
    if (wallDatas.empty()) {
        Log::Error("wallDatas data is null,level id {}", storedLevel());
        return;
    }
    for (CWallData& w : wallDatas) {
        const std::string& name = w.ObjName;
        const bool door = contains(name, "door");
        const std::string path = (door ? "door/" : "wall/") + name;
        if (!Templates::Has(path)) {
            Log::Error("load wall path {}{} fail", door ? "door/" : "wall/", name);
            continue;
        }
        Object* piece = Instantiate(path, &group->transform());
        const float x = w.point.X().value_or(0), y = w.point.Y().value_or(0), z = w.point.Z().value_or(0);
        Vec3 pos{x, y, z};
        // Side pieces are pushed 0.82 outwards from the whole part of their coordinate, the other
        // axis staying as recorded: a right wall at x = 5.4 lands at 5.82. Truncation goes towards
        // zero, so -0.6 counts as 0.
        if (contains(name, "wall-down") || contains(name, "door-down")) pos = {x, std::trunc(y) - 0.82f, z};
        else if (contains(name, "wall-left") || contains(name, "door-left")) pos = {std::trunc(x) - 0.82f, y, z};
        else if (contains(name, "wall-right") || contains(name, "door-right")) pos = {std::trunc(x) + 0.82f, y, z};
        else if (contains(name, "wall-up") || contains(name, "door-up")) pos = {x, std::trunc(y) + 0.82f, z};
        // Corners are tested after the sides and overwrite their result, because "wall-leftDown"
        // also contains "wall-left" and has already been placed as a left wall.
        if (contains(name, "wall-leftDown")) pos = {std::trunc(x) - 0.83f, std::trunc(y) - 0.83f, z};
        else if (contains(name, "wall-leftUp")) pos = {std::trunc(x) - 0.83f, std::trunc(y) + 0.83f, z};
        else if (contains(name, "wall-RightDown")) pos = {std::trunc(x) + 0.83f, std::trunc(y) - 0.83f, z};
        else if (contains(name, "wall-RightUp")) pos = {std::trunc(x) + 0.83f, std::trunc(y) + 0.83f, z};
        piece->transform().setLocalPosition(pos);
        if (auto* we = piece->GetComponent<WallEntity>()) we->InitWall(&w);
        // Side 0 means the type is not a door on any side, so the piece gets no entry.
        if (int side = static_cast<int>(DoorSideOfType(w.WallType))) cDoorObject[side].emplace_back(piece);
        if (w.bLock >= 1 && IsLockableDoorType(w.WallType)) cLockObject.emplace_back(piece);
    }
}

void LevelsEntity::CreaterWalk(std::vector<CWalkData>& walkDatas) {
    cWalkObject.clear();
    Object* group = NewObject("Walk", &transform());
    for (CWalkData& g : walkDatas) {
        const std::string path = "walk/terrain" + std::to_string(g.walkID);
        if (!Templates::Has(path)) {
            Log::Error("load walk path {} is null", path);
            continue;
        }
        Object* tile = Instantiate(path, &group->transform());
        // The small z keeps the tile off the depth of the map cells, which lie at 0. Only y is cut
        // to a whole number; x keeps its fraction.
        tile->transform().setLocalPosition({g.Point.X().value_or(0), std::trunc(g.Point.Y().value_or(0)), 0.01f});
        if (auto* we = tile->GetComponent<WalkEntity>()) we->InitWalk(g.walkID);
        cWalkObject.emplace_back(tile);
    }
}

// Works in two passes: every block is placed and initialised first, then covers are linked to the
// blocks beneath them. Linking during the first pass would miss blocks listed after their cover.
void LevelsEntity::CreateShape(std::vector<CTreeData>& shapeDatas) {
    cShapeObject.clear();
    Object* group = NewObject("Shape", &transform());
    if (shapeDatas.empty()) {
        Log::Error("shapeDatas data is null,level id {}", storedLevel());
        return;
    }
    std::vector<Ref<ShapeEntity>> covers;
    for (CTreeData& rec : shapeDatas) {
        const std::string path = "shapebf/Shape" + std::to_string(rec.ShapeID);
        if (!Templates::Has(path)) {
            Log::Error("load wall path shapebf/Shape/{} is null", rec.ShapeID);
            continue;
        }
        Object* block = Instantiate(path, &group->transform());
        const float x = rec.point.X().value_or(0), y = rec.point.Y().value_or(0);
        block->transform().setLocalPosition({x, y, rec.point.Z().value_or(0)});
        block->transform().setLocalPosition({Mathf::Round(x), Mathf::Round(y), 0});
        auto* se = block->GetComponent<ShapeEntity>();
        if (se) se->InitShape(&rec, true);
        cShapeObject.emplace_back(block);
        if (se && IsCoverShapeId(rec.ShapeID)) covers.emplace_back(se);
    }
    if (covers.empty()) return;
    for (auto& b : cShapeObject) {
        auto* block = b ? b->GetComponent<ShapeEntity>() : nullptr;
        // Covers are never linked to one another, only to ordinary blocks.
        if (!block || block->IsCoverShape()) continue;
        const auto cells = block->GetOtherVector();
        for (auto& c : covers) {
            if (!c) continue;
            const auto coverCells = c->GetOtherVector();
            bool share = false;
            // One common cell is enough to count as covered.
            for (auto a : cells)
                for (auto q : coverCells) share = share || a == q;
            if (!share) continue;
            // The link is kept on both sides. A block under two covers gets two parents, and
            // HideRestrict runs once for each.
            c->mCoverList.emplace_back(&block->gameObject());
            block->mCoverParent.emplace_back(&c->gameObject());
            block->HideRestrict();
        }
    }
}

// Obstacles keep their recorded position unrounded, unlike blocks.
void LevelsEntity::CreateObs(std::vector<CObstacles>& obstacles) {
    cObstaclesObject.clear();
    Object* group = NewObject("Obstacles", &transform());
    for (CObstacles& o : obstacles) {
        const std::string path = "Obstacl/Obs" + std::to_string(o.ObstacleID);
        if (!Templates::Has(path)) {
            Log::Error("load obs path Obstacl/Obs{} is null", o.ObstacleID);
            continue;
        }
        Object* obs = Instantiate(path, &group->transform());
        obs->transform().setLocalPosition({o.Point.X().value_or(0), o.Point.Y().value_or(0), o.Point.Z().value_or(0)});
        if (auto* oe = obs->GetComponent<ObsEntity>()) oe->InitObs(&o);
        cObstaclesObject.emplace_back(obs);
    }
}

// Made once with the board and kept inactive until it is needed. Its "Haird" child is set at half
// the map width, below the bottom row: x = 3 for width 6.
void LevelsEntity::CreaterHairdrye() {
    if (!Templates::Has("guide/Hairdrye")) {
        Log::Error("load Guide path guide/Hairdrye is null");
        return;
    }
    Object* h = Instantiate("guide/Hairdrye", &transform());
    h->transform().setLocalPosition({0, 0, 0});
    h->setName("Hairdrye");
    uHairdrye = h;
    if (Transform* haird = h->transform().Find("Haird"))
        haird->setLocalPosition({MapWidth * 0.5f, -2.5f, -6});
    h->SetActive(false);
}

void LevelsEntity::CreateGuide(const PointVer3& startPoint, const PointVer3& endPoint) {
    // Reset before the template check, so the flag is cleared even when no guide can be made.
    HideHand = false;
    if (!Templates::Has("guide/Guide")) {
        Log::Error("load Guide path guide/Guide is null");
        return;
    }
    Object* g = Instantiate("guide/Guide", &transform());
    g->transform().setLocalPosition({0, 0, 0});
    g->setName("Guide");
    if (auto* lg = g->GetComponent<LevelGuide>()) lg->InitGuide(startPoint, endPoint);
    uiHand = g;
}

// Both boosters' tutorials use the same pointing hand.
void LevelsEntity::GudieCreateHairdryer() { GudieCreateHammer(); }

// Points a hand at a randomly drawn block. The empty check must come before the draw, which needs
// at least one block to choose from.
void LevelsEntity::GudieCreateHammer() {
    if (cShapeObject.empty()) return;
    Object* block = cShapeObject[static_cast<size_t>(Random::Range(0, static_cast<int>(cShapeObject.size())))].get();
    if (!block) return;
    if (!Templates::Has("guide/hand")) {
        Log::Error("load Guide path guide/hand is null");
        return;
    }
    Object* hand = Instantiate("guide/hand", &transform());
    const Vec3 p = block->transform().localPosition();
    // The block's position is local to its group and the hand's to the board, so they agree only
    // while the "Shape" group sits unmoved and unscaled on the board. A block at (2, 3) puts the
    // hand at (2.5, 2.5).
    hand->transform().setLocalPosition({p.x + 0.5f, p.y - 0.5f, 0});
    uHandGudie = hand;
}
