#pragma once
// The level-layout scene the editor works on: a camera, the object "Map" carrying mapchild with
// its 108 tiles, and the map's four roots (walls with textall and a brush, blocks with
// shaperoot, obstacles with Obsroot, gate tiles with walk), plus the guide marker with Testguide.
// Every template it instantiates is registered under "layout/..." by RegisterLayoutTemplates.
//
// Template names (the object names, which name cleaning and the level file's ObjName follow):
//   "layout/tile"                  a map tile (Tarrin, child "child")
//   "layout/ring"                  ring tile, copied as "BlueTile_x_y"
//   "layout/corner0".."corner3"    corners: objects "wall-leftUp", "wall-leftDown", "wall-RightUp",
//                                  "wall-RightDown", each with a wall of kind 5, 7, 6, 8
//   "layout/wall-<side>_<L>"       side walls, side = left|right|up|down, L = 1..12
//   "layout/door-<side>_<N>"       doors, N = 1..3
//   "layout/bend<K>"               wall bends and links, K = 21..48 and 53..64
//   "layout/Shape<T>"              blocks T = 1..65 (Shape with every part named after its field)
//   "layout/Obs<T>"                obstacles T = 1..14 (Obs)
//   "layout/terrain<T>"            gate tiles T = 1..10 (terrainwalk)
//   "layout/guide"                 the guide marker (Testguide, child "hand")
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Scene;
}

namespace authoring {

class mapchild;
class textall;
class walltouch;
class Testguide;

void RegisterLayoutTemplates();

struct LayoutScene {
    engine::Ref<engine::Object> camera;   // "Main Camera"
    engine::Ref<engine::Object> map;      // "Map"
    engine::Ref<engine::Object> wallRoot, shapeRoot, obsRoot, walkRoot;
    engine::Ref<mapchild> grid;
    engine::Ref<textall> walls;
    engine::Ref<walltouch> brush;         // a child of the wall root
    engine::Ref<Testguide> guide;
};

// Builds the layout scene for an empty board of width x height (all cells walkable, the ring
// and corners laid). Registers the templates on first use.
LayoutScene BuildLayoutScene(engine::Scene& scene, int width = 5, int height = 6);

// Frames the board with the scene's camera (the board and its ring in view, centred).
void FrameLayoutCamera(const LayoutScene& layout);
// The same framing for any camera over a board of width x height cells at the scene origin.
void FrameBoardCamera(engine::Camera& camera, int width, int height);

}  // namespace authoring
