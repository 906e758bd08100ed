/*
 * Fits a pool of tile children to the chosen board size and mirrors them in gameObjects and
 * MapString. mapchild::OnValidate places the tiles and has each one found refresh itself;
 * Tarrin::ReflushTarrin then calls back into ReflushMapData when the parent is named "Map", so the
 * grid and string are rebuilt during the loop as well. OnValidate writes the string last, from the
 * active state of the tile objects, while ReflushMapData goes by 可行走. Tarrin::OnValidate refreshes
 * first and then, if triggered, copies a template onto its cell.
 */
#include "authoring/layout/mapchild.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace authoring {

namespace {

constexpr float kParked = 999;       // tiles outside the board wait this far off, out of sight
constexpr float kGateDepth = 0.01f;  // gate tiles lie just behind blocks and obstacles

// Tests the upper bounds only; the caller counts c and r up from 0.
bool InBoard(const mapchild& m, int c, int r) { return c < m.Width && r < m.Height; }

// gameObjects as Width x Height of empty entries (no entries for a size below 1).
void Allocate(mapchild& m) {
    // The clamp to 0 matters because a negative size cast to size_t would ask for a huge vector.
    m.gameObjects.assign(static_cast<size_t>(std::max(m.Width, 0)),
                         std::vector<Ref<Object>>(static_cast<size_t>(std::max(m.Height, 0))));
}

// Drops a tile whose cell lies outside the allocated grid.
void Store(mapchild& m, int c, int r, Object* tile) {
    if (static_cast<size_t>(c) < m.gameObjects.size() && static_cast<size_t>(r) < m.gameObjects[c].size())
        m.gameObjects[c][r] = tile;
}

// The string in MapData order (columns from x = 0, rows from y = 0 within each), one character
// per cell from `usable`.
template <typename F>
std::string BuildString(const mapchild& m, F&& usable) {
    std::string s;
    for (int c = 0; c < m.Width; ++c)
        for (int r = 0; r < m.Height; ++r) {
            Object* tile = nullptr;
            if (static_cast<size_t>(c) < m.gameObjects.size() && static_cast<size_t>(r) < m.gameObjects[c].size())
                tile = m.gameObjects[c][r].get();
            // A cell without a tile counts as '0', so the length stays Width x Height even for a
            // board larger than the pool. With Height 5, cell (2, 3) is character 2 * 5 + 3 = 13.
            s += tile && usable(*tile) ? '1' : '0';
        }
    return s;
}

// The template root's list entry for kind `kind` (entry kind - 1), or null when there is none.
const std::string* Entry(const std::vector<std::string>& list, int kind) {
    // Kind 0 is rejected here, before the subtraction below could wrap around.
    if (kind < 1 || static_cast<size_t>(kind) > list.size()) return nullptr;
    return &list[static_cast<size_t>(kind) - 1];
}

template <typename T>
T* RootComponent(const Ref<Object>& root) {
    return root ? root->GetComponent<T>() : nullptr;
}

}  // namespace

// The stride is kMapRows whatever Height is, so cell (2, 3) is always child 27. Reordering the
// children moves tiles to other cells. The result is also null when the child is absent or has no
// Tarrin.
Tarrin* mapchild::TileAt(int c, int r) const {
    if (c < 0 || r < 0 || c >= kMapColumns || r >= kMapRows) return nullptr;
    const Transform& t = transform();
    const int i = c * kMapRows + r;
    if (i >= t.childCount()) return nullptr;
    return t.GetChild(i).gameObject().GetComponent<Tarrin>();
}

void mapchild::OnValidate() {
    Log::Error("地图 宽： {0},高：{1},地图块数量：{2}", Width, Height, transform().childCount());
    Allocate(*this);
    int missing = 0;
    for (int c = 0; c < kMapColumns; ++c)
        for (int r = 0; r < kMapRows; ++r) {
            Tarrin* tile = TileAt(c, r);
            if (!tile) {
                ++missing;
                continue;
            }
            Object& o = tile->gameObject();
            if (InBoard(*this, c, r)) {
                o.transform().setLocalPosition({static_cast<float>(c), static_cast<float>(r), 0});
                // Without the trigger, the walkable flags set by hand survive a re-layout.
                if (重新生成) tile->可行走 = true;
                tile->ReflushTarrin();
                // wall::ReflushPoint finds tiles by this "column-row" name, so both must use the
                // same format.
                o.setName(std::to_string(c) + "-" + std::to_string(r));
                // Under a parent not named "Map" the callback does not run, and this call alone
                // fills the grid.
                Store(*this, c, r, &o);
            } else {
                o.transform().setLocalPosition({c + kParked, r + kParked, 0});
                if (重新生成) tile->可行走 = false;
                tile->ReflushTarrin();
            }
        }
    if (missing > 0)
        Log::Error("Map: {} of its {} tiles are missing or lack a Tarrin (one child per cell, column by column)",
                   missing, kMapTiles);
    重新生成 = false;
    MapString = BuildString(*this, [](const Object& tile) { return tile.activeSelf(); });
}

void mapchild::ReflushMapData() {
    Allocate(*this);
    // Clamped to the pool, since Width and Height may be larger than 9 x 12.
    for (int c = 0; c < std::min(Width, kMapColumns); ++c)
        for (int r = 0; r < std::min(Height, kMapRows); ++r)
            if (Tarrin* tile = TileAt(c, r)) Store(*this, c, r, &tile->gameObject());
    MapString = BuildString(*this, [](const Object& tile) {
        const Tarrin* t = tile.GetComponent<Tarrin>();
        return t && t->可行走;
    });
}

void Tarrin::ReflushTarrin() {
    SetActive(child, 可行走);
    Transform* parent = transform().parent();
    if (!parent || parent->gameObject().name() != "Map") return;
    if (auto* map = parent->gameObject().GetComponent<mapchild>()) map->ReflushMapData();
}

void Tarrin::OnValidate() {
    ReflushTarrin();
    if (!生成图形或障碍物) return;
    // Cleared first, so placed stays null if no copy results below.
    placed.reset();
    Transform* parent = transform().parent();
    const mapchild* map = parent ? parent->gameObject().GetComponent<mapchild>() : nullptr;
    const std::string* path = nullptr;
    Ref<Object> root;
    float depth = 0;
    if (map) {
        // The first kind that is set wins, in the order block, obstacle, gate; a missing template
        // does not fall through to the next kind.
        if (shapeType != ShapeType::空) {
            root = map->uShape;
            if (auto* list = RootComponent<shaperoot>(root)) path = Entry(list->uShape, static_cast<int>(shapeType));
        } else if (obsType != ObsType::空) {
            root = map->uObs;
            if (auto* list = RootComponent<Obsroot>(root)) path = Entry(list->uObs, static_cast<int>(obsType));
        } else if (walkType != WalkEnum::Kong) {
            root = map->uWalk;
            if (auto* list = RootComponent<walk>(root)) path = Entry(list->gameObjs, static_cast<int>(walkType));
            depth = kGateDepth;
        }
    }
    if (path && !path->empty()) {
        // A path is found only through a component on root, so root is not null here.
        if (Object* copy = Instantiate(*path, &root->transform())) {
            const Vec3 at = transform().localPosition();
            // The tile's local position is reused under the template root, so pieces meet their
            // cells only while the root and the map share the same frame.
            copy->transform().setLocalPosition({at.x, at.y, depth});
            CleanName(*copy);
            placed = copy;
        }
    }
    // Cleared even when nothing was placed, so one trigger makes one attempt.
    生成图形或障碍物 = false;
}

}  // namespace authoring
