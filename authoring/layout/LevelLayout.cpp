/*
 * Turns level records into objects in the layout scene and turns the scene back into records.
 * LoadLevel clears and rebuilds the scene, then instantiates a template per record, copies the
 * values onto its component and calls OnValidate so the component settles its look. ExportLevel
 * walks the children of the layout roots, skips inactive ones, and reads the component values
 * back. The two are meant to mirror each other: corners and hole tiles are skipped on load because
 * export generates them from the board size and map string. Values with no component travel
 * through LevelExtras, and load problems gather in one notes list that is returned to the caller.
 */
#include "authoring/layout/LevelLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "authoring/layout/Shape.h"
#include "authoring/layout/mapchild.h"
#include "authoring/layout/textall.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "game/Shape/LevelConfigWriter.h"

using namespace engine;

namespace authoring {

namespace {

using Notes = std::vector<std::string>;

// What the load could not hold: logged, and kept for the caller.
template <typename... A>
void Note(Notes& notes, fmt::format_string<A...> f, A&&... a) {
    // The finished text goes to the log as an argument, not as the format, so braces inside a name
    // cannot be taken for placeholders. Logging comes before the move, which gives the string
    // away.
    std::string text = fmt::format(f, std::forward<A>(a)...);
    Log::Error("{}", text);
    notes.push_back(std::move(text));
}

int Int(float v) { return static_cast<int>(std::nearbyint(v)); }

// The side a wall or door kind stands on (1 top, 2 bottom, 3 left, 4 right), 0 for the rest.
int SideOf(int kind) {
    // Kinds 1-4 and the three door groups 9-12, 13-16 and 17-20 repeat the order left, right, top,
    // bottom. Corners 5-8 fall to the default, as do bends.
    switch (kind) {
        case 1: case 9: case 13: case 17: return 3;
        case 2: case 10: case 14: case 18: return 4;
        case 3: case 11: case 15: case 19: return 1;
        case 4: case 12: case 16: case 20: return 2;
        default: return 0;
    }
}

bool IsDoor(int kind) { return kind >= 9 && kind <= 20; }
bool IsCorner(int kind) { return kind >= 5 && kind <= 8; }

// ---- loading ----

void Dress(Shape& s, const CTreeData& r, Notes& notes) {
    // Copies the record's values onto the component without calling OnValidate; the caller does
    // that once position and children are in place.
    s.colorType = static_cast<ColorType>(r.ColorID);
    s.arrowType = static_cast<ArrowType>(r.Arrow);
    s.debuffType = DebuffType::空;
    s.debufCount = 0;
    s.ScissorsColor = ColorType::空;
    s.debufColor.clear();
    // One debuff per block, as the authoring values hold it; a file naming several keeps the first.
    int kinds = 0;
    // Counts each debuff found and answers true just for the first, so the caller stores a value
    // only for the kind that is kept. The order of the checks below decides the winner: Freeze 3
    // with Lock 2 keeps the freeze with count 3, and kinds ends at 2.
    auto take = [&](DebuffType t) {
        if (++kinds == 1) s.debuffType = t;
        return kinds == 1;
    };
    // The field is tested before take() is called, so an absent debuff is not counted.
    if (r.Freeze > 0 && take(DebuffType::冰冻)) s.debufCount = r.Freeze;
    if (r.Lock > 0 && take(DebuffType::锁)) s.debufCount = r.Lock;
    // A key carries no count or colour, so the answer of take() is not needed.
    if (r.Key != 0) take(DebuffType::钥匙);
    if (r.Scissors != 0 && take(DebuffType::剪刀)) s.ScissorsColor = static_cast<ColorType>(r.Scissors);
    if (!r.eRope.empty() && take(DebuffType::绳子)) {
        s.debufCount = static_cast<int>(r.eRope.size());
        for (int c : r.eRope) s.debufColor.push_back(static_cast<ColorType>(c));
    }
    if (kinds > 1)
        Note(notes, "block {} at ({}, {}) has {} debuffs; the layout keeps the first", r.ShapeID, r.point.x.value_or("?"),
             r.point.y.value_or("?"), kinds);
    if (!r.UpExits.empty() || !r.DownExits.empty() || !r.RightExits.empty() || (r.LiftExits && !r.LiftExits->empty()))
        Note(notes, "block {} at ({}, {}) has exit lists, which the layout does not keep", r.ShapeID, r.point.x.value_or("?"),
             r.point.y.value_or("?"));
    s.是否是星座图形 = r.Starsign != 0;
    s.是否是炸弹图形 = r.Boom != 0;
    s.boomCount = r.Boom;
    s.mCoverCount = r.CoverCount;
    // Shapes above 23 also keep their colour here, because ReflushColor overwrites colorType on a
    // cover. BlockRecord reads the cover's colour back from this field.
    s.mCoverColor = r.ShapeID > 23 ? static_cast<ColorType>(r.ColorID) : ColorType::空;
}

// Creates one block from the template named after its shape number. A missing template or one
// without a Shape is noted and gives null, and a half-made object is destroyed so it cannot be
// exported later. The block is not validated yet.
Shape* PlaceBlock(const CTreeData& r, Transform* parent, Vec3 local, Notes& notes) {
    Object* o = Instantiate("layout/Shape" + std::to_string(r.ShapeID), parent);
    Shape* s = o ? o->GetComponent<Shape>() : nullptr;
    if (!s) {
        Note(notes, "no layout block for shape {}", r.ShapeID);
        if (o) Destroy(o);
        return nullptr;
    }
    o->transform().setLocalPosition(local);
    s->shapeType = static_cast<ShapeType>(r.ShapeID);
    Dress(*s, r, notes);
    return s;
}

void LoadBlock(const LayoutScene& layout, const CTreeData& r, Notes& notes) {
    // A block on the board sits on whole cells, so its coordinates are rounded; missing ones count
    // as 0.
    const Vec3 at{static_cast<float>(Int(r.point.X().value_or(0))), static_cast<float>(Int(r.point.Y().value_or(0))), 0};
    Shape* s = PlaceBlock(r, &layout.shapeRoot->transform(), at, notes);
    if (!s) return;
    if (r.Embedded == 1 && !r.Children.empty() && s->childroot) {
        // A stacked block holds one inner block, the first child record. Its point is an offset
        // inside childroot and is used unrounded.
        const CTreeData& c = r.Children.front();
        const Vec3 local{c.point.X().value_or(0), c.point.Y().value_or(0), 0};
        if (Shape* inner = PlaceBlock(c, &s->childroot->transform(), local, notes)) inner->OnValidate();
        s->是否有叠加图形 = true;
    } else if (r.Embedded == 2 && s->uAdhesionChild) {
        for (const CTreeData& c : r.Children) {
            // Glued children are stored with board positions, not offsets from their parent. They
            // are created at the holder's origin and then moved by world position.
            Shape* glued = PlaceBlock(c, &s->uAdhesionChild->transform(), {}, notes);
            if (!glued) continue;
            glued->transform().setPosition({static_cast<float>(Int(c.point.X().value_or(0))),
                                            static_cast<float>(Int(c.point.Y().value_or(0))), 0});
            // Each glued child is validated before the parent. Its own validation switches its
            // joints off while its Adhesion is unset, and the parent's pass below switches on the
            // joints between children; the reverse order would hide them again.
            glued->OnValidate();
        }
        s->Adhesion = true;
        s->bReflushAdhesion = true;
    } else if (r.Embedded != 0) {
        Note(notes, "block {} is marked Embedded {} without the children the layout can show", r.ShapeID, r.Embedded);
    }
    // Runs last, since stacking scale and joints are worked out from the children placed above.
    s->OnValidate();
}

void LoadWall(const LayoutScene& layout, const CWallData& r, Notes& notes) {
    // The template is chosen by the record's object name; WallType only sets the component's kind.
    Object* o = Instantiate("layout/" + r.ObjName, &layout.wallRoot->transform());
    wall* w = o ? o->GetComponent<wall>() : nullptr;
    if (!w) {
        Note(notes, "no layout piece for wall {} ({})", r.ObjName, r.WallType);
        if (o) Destroy(o);
        return;
    }
    o->transform().setLocalPosition({r.point.X().value_or(0), r.point.Y().value_or(0), r.point.Z().value_or(0)});
    w->wallType = static_cast<WallType>(r.WallType);
    w->colorType = static_cast<ColorType>(r.ColorID);
    w->OpenDoor = r.bOpen != 0;
    w->是否冰冻 = r.bFreeze > 0;
    w->冰冻数量 = r.bFreeze;
    // Any nonzero bLock means locked, and 1 picks the right-hand lock. ExportLevel writes 1 or 2
    // to match.
    w->Lock = r.bLock != 0;
    w->LockRight = r.bLock == 1;
    w->ReflishDoorPoint = true;
    w->OnValidate();
}

// ---- export ----

std::vector<Object*> Children(const Ref<Object>& root) {
    // Takes a snapshot of the direct children, inactive ones included, so callers check activeSelf
    // themselves. A null root gives an empty list.
    std::vector<Object*> out;
    if (!root) return out;
    Transform& t = root->transform();
    for (int i = 0; i < t.childCount(); ++i) out.push_back(&t.GetChild(i).gameObject());
    return out;
}

// The caller chooses the position: local for board blocks and stacked ones, world for glued ones.
// It is rounded to whole cells in each case.
CTreeData BlockRecord(Shape& s, Vec3 at) {
    CTreeData r;
    r.point = MakePoint(Int(at.x), Int(at.y), 0);
    r.ShapeID = static_cast<int>(s.shapeType);
    // A cover's colorType is forced to color1 by ReflushColor, so its real colour comes from
    // mCoverColor.
    r.ColorID = static_cast<int>(s.IsCover() ? s.mCoverColor : s.colorType);
    r.ShapeScale = MakePoint(1, 1, 1);
    r.Arrow = static_cast<int>(s.arrowType);
    // Writes just the field of the current debuff; the others stay at the record's defaults, so a
    // reload finds a single kind.
    switch (s.debuffType) {
        case DebuffType::冰冻: r.Freeze = s.debufCount; break;
        case DebuffType::锁: r.Lock = s.debufCount; break;
        case DebuffType::钥匙: r.Key = 1; break;
        case DebuffType::剪刀: r.Scissors = static_cast<int>(s.ScissorsColor); break;
        case DebuffType::绳子:
            // Bounded by both the count and the colours present: a count of 4 with 2 colours
            // writes 2 entries.
            for (int i = 0; i < s.debufCount && i < static_cast<int>(s.debufColor.size()); ++i)
                r.eRope.push_back(static_cast<int>(s.debufColor[static_cast<size_t>(i)]));
            break;
        default: break;
    }
    r.Starsign = s.是否是星座图形 ? 1 : 0;
    r.Boom = s.是否是炸弹图形 ? s.boomCount : 0;
    r.CoverCount = s.IsCover() ? s.mCoverCount : 0;
    return r;
}

}  // namespace

std::vector<std::string> LoadLevel(LayoutScene& layout, const LevelConfig& config, LevelExtras& extras) {
    Notes notes;
    // The scene is fetched before layout is replaced below, because layout.map is the way to reach
    // it.
    Scene& scene = layout.map->scene();
    Scene::Use use(scene);
    scene.Clear();
    // Board sizes outside the supported range are pulled into it, so a width of 0 becomes 1.
    // Everything after this must use the new layout, as the old one pointed into the cleared
    // scene.
    layout = BuildLayoutScene(scene, std::clamp(config.Width, 1, kMapColumns), std::clamp(config.Height, 1, kMapRows));
    // The values are listed in the member order of LevelExtras, so reordering that struct means
    // changing this line too.
    extras = {config.ID, config.CreameraSize, config.CreameraPoint, config.startPoint, config.endPoint};
    mapchild& grid = *layout.grid;
    grid.游戏时长 = config.RunTime;
    // Loops over the grid's clamped size, not the config's. Tiles that are cells are left as they
    // were built.
    for (int c = 0; c < grid.Width; ++c)
        for (int r = 0; r < grid.Height; ++r)
            if (!MapDataIsCell(config, c, r))
                if (Tarrin* t = grid.TileAt(c, r)) {
                    t->可行走 = false;
                    t->OnValidate();
                }
    for (const CWallData& w : config.wallDatas)
        if (!IsCorner(w.WallType) && w.WallType != 0) LoadWall(layout, w, notes);  // the ring lays corners; holes make tiles
    for (const CTreeData& s : config.shapeDatas) LoadBlock(layout, s, notes);
    for (const CObstacles& o : config.obstacles) {
        Object* p = Instantiate("layout/Obs" + std::to_string(o.ObstacleID), &layout.obsRoot->transform());
        Obs* obs = p ? p->GetComponent<Obs>() : nullptr;
        if (!obs) {
            Note(notes, "no layout obstacle {}", o.ObstacleID);
            if (p) Destroy(p);
            continue;
        }
        p->transform().setLocalPosition({o.Point.X().value_or(0), o.Point.Y().value_or(0), 0});
        obs->wallType = static_cast<ObsType>(o.ObstacleID);
        obs->colorType = static_cast<ColorType>(o.ColorID);
        obs->OnValidate();
    }
    for (const CWalkData& g : config.walkDatas) {
        Object* p = Instantiate("layout/terrain" + std::to_string(g.walkID), &layout.walkRoot->transform());
        terrainwalk* tw = p ? p->GetComponent<terrainwalk>() : nullptr;
        if (!tw) {
            Note(notes, "no layout gate {}", g.walkID);
            if (p) Destroy(p);
            continue;
        }
        // The gate's row is cut toward zero, so 2.7 becomes 2, while x is kept as it is.
        p->transform().setLocalPosition({g.Point.X().value_or(0), std::trunc(g.Point.Y().value_or(0)), 0.01f});
        tw->walk = static_cast<WalkEnum>(g.walkID);
    }
    if (layout.guide) {
        Testguide& guide = *layout.guide;
        guide.是否引导 = config.bGuide != 0;
        // The marker moves only when both coordinates are present; otherwise it stays where the
        // new layout put it.
        if (config.startPoint.X() && config.startPoint.Y())
            guide.transform().setLocalPosition({*config.startPoint.X(), *config.startPoint.Y(), -0.5f});
        guide.OnValidate();
    }
    return notes;
}

LevelConfig ExportLevel(const LayoutScene& layout, const LevelExtras& extras) {
    LevelConfig c;
    mapchild& grid = *layout.grid;
    grid.ReflushMapData();  // the string of the walkable flags, whatever changed last
    const int W = grid.Width, H = grid.Height;
    c.ID = extras.ID;
    c.CreameraSize = extras.CreameraSize;
    // Without a stored camera y, the camera is centred on the rows and raised by 0.6: a height of
    // 10 gives 9 / 2 + 0.6 = 5.1.
    c.CreameraPoint = extras.CreameraPoint.y ? extras.CreameraPoint : MakePoint(0, (H - 1) / 2.0 + 0.6, -30);
    c.RunTime = grid.游戏时长;
    c.Width = W;
    c.Height = H;
    c.MapData = grid.MapString;

    // Side walls and doors by side (top, bottom, left, right) and along it, then bends in scene
    // order, then the corners and the hole tiles, as the board expects them.
    struct Piece {
        wall* w;
        int rank;
        float along;
    };
    std::vector<Piece> pieces;
    for (Object* o : Children(layout.wallRoot)) {
        wall* w = o->GetComponent<wall>();
        // Corners in the scene are passed over because four fresh ones are written below; keeping
        // both would duplicate them.
        if (!w || !o->activeSelf() || IsCorner(static_cast<int>(w->wallType))) continue;
        const int side = SideOf(static_cast<int>(w->wallType));
        const Vec3 p = o->transform().localPosition();
        // Top and bottom pieces are ordered by x, left and right ones by y. Pieces without a side
        // get rank 5 and equal keys, which puts them last.
        pieces.push_back({w, side ? side : 5, side == 1 || side == 2 ? p.x : side ? p.y : 0});
    }
    // The sort has to be stable: bends compare equal, and only stability keeps them in scene
    // order.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.along < b.along;
    });
    for (const Piece& piece : pieces) {
        wall& w = *piece.w;
        const int kind = static_cast<int>(w.wallType);
        CWallData r;
        const Vec3 p = w.transform().localPosition();
        r.point = MakePoint(p.x, p.y, 0);
        r.WallType = kind;
        r.ObjName = CleanName(w.gameObject().name());
        if (IsDoor(kind)) {
            // Asks for the door's cells to be worked out again before openPoint is read below.
            w.ReflishDoorPoint = true;
            w.ReflushPoint();
            r.ColorID = static_cast<int>(w.colorType);
            // Only kinds 13-16 can be written as open; OpenDoor on another door kind gives 0.
            r.bOpen = kind >= 13 && kind <= 16 && w.OpenDoor ? 1 : 0;
            // Loading treats a door as frozen only when this number is above 0, so a frozen door
            // with count 0 is written as 1.
            r.bFreeze = w.是否冰冻 ? std::max(1, w.冰冻数量) : 0;
            r.bLock = w.Lock ? (w.LockRight ? 1 : 2) : 0;
            for (const Ref<Object>& tile : w.openPoint) {
                if (!tile) continue;
                const std::string& n = tile->name();
                // The tile's cell is read from its name, split at the first dash: "3-7" becomes x
                // "3", y "7", z "0". Names without a dash are left out.
                const size_t dash = n.find('-');
                if (dash == std::string::npos) continue;
                r.DoorPoint.push_back({n.substr(0, dash), n.substr(dash + 1), "0"});
            }
        }
        c.wallDatas.push_back(std::move(r));
    }
    // One corner for each end of the board. With W 8 and H 10, wall-RightUp lands at (7, 9).
    const struct {
        const char* name;
        int kind, x, y;
    } corners[4] = {{"wall-leftDown", 7, 0, 0}, {"wall-leftUp", 5, 0, H - 1}, {"wall-RightDown", 8, W - 1, 0}, {"wall-RightUp", 6, W - 1, H - 1}};
    for (const auto& k : corners) {
        CWallData r;
        r.point = MakePoint(k.x, k.y, 0);
        r.WallType = k.kind;
        r.ObjName = k.name;
        c.wallDatas.push_back(std::move(r));
    }
    // Each hole gets a tile record, column by column and upward in each. The map string just
    // exported is what decides, so records and string agree. WallType keeps its default.
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if (!MapDataIsCell(c, x, y)) {
                CWallData r;
                r.point = MakePoint(x, y, 0);
                r.ObjName = "wall-tile";
                c.wallDatas.push_back(std::move(r));
            }

    for (Object* o : Children(layout.shapeRoot)) {
        Shape* s = o->GetComponent<Shape>();
        if (!s || !o->activeSelf()) continue;
        // Blocks are written in the order of the scene's children.
        CTreeData r = BlockRecord(*s, o->transform().localPosition());
        if (s->是否有叠加图形 && s->childroot) {
            for (Object* k : Children(s->childroot))
                if (Shape* inner = k->GetComponent<Shape>()) {
                    r.Children.push_back(BlockRecord(*inner, k->transform().localPosition()));
                    // One inner block is written, matching the single one LoadBlock places.
                    break;
                }
            // A block flagged as stacked but holding no block is written as plain, because a mark
            // without children would only raise a note on loading.
            r.Embedded = r.Children.empty() ? 0 : 1;
        } else if (s->Adhesion && s->uAdhesionChild) {
            for (Object* k : Children(s->uAdhesionChild))
                if (Shape* glued = k->GetComponent<Shape>()) r.Children.push_back(BlockRecord(*glued, k->transform().position()));
            r.Embedded = r.Children.empty() ? 0 : 2;
        }
        c.shapeDatas.push_back(std::move(r));
    }
    for (Object* o : Children(layout.obsRoot))
        if (Obs* obs = o->GetComponent<Obs>(); obs && o->activeSelf()) {
            const Vec3 p = o->transform().localPosition();
            c.obstacles.push_back({static_cast<int>(obs->wallType), static_cast<int>(obs->colorType), MakePoint(p.x, p.y, 0)});
        }
    for (Object* o : Children(layout.walkRoot))
        if (terrainwalk* tw = o->GetComponent<terrainwalk>(); tw && o->activeSelf()) {
            const Vec3 p = o->transform().localPosition();
            c.walkDatas.push_back({static_cast<int>(tw->walk), MakePoint(p.x, p.y, 0)});
        }
    // With the guide off, the start and end points stay empty in the result, even if extras holds
    // some.
    if (layout.guide && layout.guide->是否引导) {
        c.bGuide = 1;
        const Vec3 g = layout.guide->transform().localPosition();
        c.startPoint = MakePoint(g.x, g.y, 0);
        c.endPoint = extras.endPoint;
        if (!c.endPoint.x || !c.endPoint.y) {
            // Two cells along the marked direction: enough for the hand to show the way.
            static const Vec2 kDir[5] = {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}};
            // The direction is clamped to the table, so a value outside 0-4 cannot index past it.
            // A marker at (3, 4) with direction 1 ends at (3, 6).
            const Vec2 d = kDir[std::clamp(static_cast<int>(layout.guide->dire), 0, 4)];
            c.endPoint = MakePoint(g.x + 2 * d.x, g.y + 2 * d.y, 0);
        }
    }
    return c;
}

std::string WriteLevelJson(const LevelConfig& config) { return WriteLevelConfig(config); }

}  // namespace authoring
