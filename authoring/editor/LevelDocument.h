#pragma once
// The level being edited: its own scene holding the layout scene, the values no component holds,
// the file it came from, and every edit the palette, the inspector, the keys and the script make.
// Each edit drives the layout components (their values, then OnValidate) and is undoable: the
// records are snapshotted before it and loaded back on undo. After each edit the board's checks
// are worked out again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "authoring/editor/Brush.h"
#include "authoring/editor/Fields.h"
#include "authoring/layout/LayoutScene.h"
#include "authoring/layout/LevelLayout.h"
#include "engine/core/Math.h"
#include "game/Shape/LevelConfig.h"

namespace engine {
class Scene;
class Object;
}  // namespace engine

namespace authoring {

inline constexpr int kNewLevelSeconds = 120;

// What a placed piece is, for hit tests, selection and the checks' messages.
enum class PieceKind { None, Tile, Block, Obstacle, Gate, Bend, SideWall, Door, Corner, Guide };

class LevelDocument {
public:
    LevelDocument();
    ~LevelDocument();
    LevelDocument(const LevelDocument&) = delete;
    LevelDocument& operator=(const LevelDocument&) = delete;

    engine::Scene& scene() { return *scene_; }
    LayoutScene& layout() { return layout_; }
    int width() const;
    int height() const;
    int seconds() const;

    // ---- files ----
    // A fresh board of w x h (1..9 x 1..12): all cells walkable, the frame closed, no pieces.
    bool New(int w, int h, std::string& why);
    bool Open(const std::string& path, std::string& why);
    // What the last Open could not hold (the layout keeps one debuff a block, no exit lists).
    const std::vector<std::string>& openNotes() const { return openNotes_; }
    // Refuses a board that would not open again, and writes nothing then.
    bool Save(const std::string& path, std::string& why);
    // Loads the saved file again, as one undoable edit.
    bool Revert(std::string& why);
    // A recovery file's board, to be saved where it belongs: `original` its path, still unsaved.
    bool OpenRecovered(const std::string& file, const std::string& original, std::string& why);
    // The records of a level file, or null with a reason naming the file.
    static std::unique_ptr<LevelConfig> ReadLevel(const std::string& file, std::string& why);
    const std::string& path() const { return path_; }
    // Grows whenever the layout scene may have changed: a view drawn at one revision stays right.
    unsigned revision() const { return revision_; }
    bool dirty() const { return dirty_; }

    // ---- edits ----
    // Uses the brush at board position `at` (a cell, or a ring position for walls and doors).
    // False with the reason in `message` when nothing changed.
    bool Apply(const Brush& brush, engine::Vec2Int at, std::string& message);
    // Removes the piece at `at`, or the selection.
    bool RemoveAt(engine::Vec2Int at, std::string& message);
    bool RemoveSelected(std::string& message);
    // R on the selection: a door to the next side, an obstacle or bend to its next kind.
    bool RotateSelected(std::string& message);
    // Drags the selection by whole cells: pieces on the board stay on it, a door slides along its
    // side (the side's walls laid again around it).
    bool MoveSelected(engine::Vec2Int delta, std::string& message);
    // Glues the block at `at` to the selected block: one linked group that moves as one, the
    // selection its main block. Refused when either is a cover, carries or is a nested block, the
    // block at `at` is in a group already, or it touches neither the main block nor its group.
    bool GlueAt(engine::Vec2Int at, std::string& message);
    // The selected group's glued blocks stand alone again.
    bool UnglueSelected(std::string& message);
    // Hides a block of catalogue kind 1..23 and `colour` (0: the carrier's) inside the selected
    // block, released when the carrier leaves; kind 0 takes it out again.
    bool SetInner(int kind, int colour, std::string& message);
    bool Resize(int w, int h, std::string& why);
    bool SetSeconds(int seconds);
    // Writes an inspector field of the selection (the component's change notice follows).
    bool SetField(const std::string& name, const std::string& value, std::string& why);
    // The same for a field the inspector already holds; `write` changes the value.
    bool ChangeField(const ComponentFields& component, const Field& field, const std::function<bool()>& write,
                     std::string& why);

    bool Undo();
    bool Redo();
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }

    // ---- pieces ----
    struct Piece {
        PieceKind kind = PieceKind::None;
        engine::Object* object = nullptr;
        std::vector<engine::Vec2Int> cells;  // board cells or ring positions it covers
        int wallKind = 0, length = 0;        // walls and doors
    };
    // The topmost piece at a position (a cover over its block), else the cell's tile.
    Piece PieceAt(engine::Vec2Int at) const;
    Piece Describe(engine::Object* object) const;
    std::vector<Piece> Pieces() const;
    bool Select(engine::Vec2Int at);
    void SelectObject(engine::Object* object);
    // The primary selection: the piece the inspector shows.
    engine::Object* selection() const;
    Piece selected() const { return Describe(selection()); }
    // Blocks, obstacles, gates and bends may be selected together: all of them, the primary first.
    std::vector<engine::Object*> selectedAll() const;
    // Selects the pieces lying wholly inside the box of cells between `a` and `b`; `add` keeps the
    // selection. The number selected.
    int SelectBox(engine::Vec2Int a, engine::Vec2Int b, bool add);
    // Adds the piece at `at` to the selection, or takes it out when it is in it already.
    bool SelectAdd(engine::Vec2Int at);

    // ---- clipboard ----
    // The selected blocks (with what they carry or glue), obstacles and gates, their places
    // counted from the bottom-left cell of all their cells.
    struct Clipboard {
        std::vector<CTreeData> blocks;
        std::vector<CObstacles> obstacles;
        std::vector<CWalkData> gates;
        std::vector<engine::Vec2Int> cells;  // every cell they cover, from (0, 0)
        bool empty() const { return blocks.empty() && obstacles.empty() && gates.empty(); }
    };
    bool Copy(std::string& message);
    bool Cut(std::string& message);  // copies, then removes: one undoable edit
    // The clipboard with its bottom-left cell at `at`, replacing what it lands on; the pasted
    // pieces become the selection.
    bool Paste(engine::Vec2Int at, std::string& message);
    // The selection copied beside itself, where it fits (the clipboard stays as it was).
    bool Duplicate(std::string& message);
    const Clipboard& clipboard() const { return clipboard_; }

    // ---- checks ----
    LevelConfig Export() const;
    // The board's faults, one line each; empty when it passes.
    const std::vector<std::string>& checks() const { return checks_; }
    // Where the side's plain walls and doors stand: a position on the frame for ring position `at`.
    static bool OnRing(engine::Vec2Int at, int w, int h);

private:
    struct Picked {
        PieceKind kind = PieceKind::None;
        engine::Vec3 at{};
    };
    struct Snapshot {
        LevelConfig config;
        LevelExtras extras;
        std::vector<Picked> selection;  // the primary first
    };
    // The selection, one piece or several (the primary first), and what is selected after it.
    void Pick(engine::Object* o);
    std::vector<Picked> Picks() const;
    bool CopyTo(Clipboard& clip, std::string& message) const;
    bool PasteRecords(const Clipboard& clip, engine::Vec2Int at, std::string& message);
    Snapshot Take() const;
    void Restore(const Snapshot& s);
    void Begin();     // an edit starts: snapshot for undo
    void Cancel();    // it changed nothing after all
    void Commit();    // it is done: flush, checks
    void Flush();
    void Recheck();
    void Remove(engine::Object* o);
    // The block `o` belongs to on the board (its group's or carrier's main block), or null.
    engine::Object* TopBlock(engine::Object* o) const;
    // That block's index in the records' blocks; -1 for anything else.
    int TopBlockIndex(engine::Object* o) const;
    // An edit made on the records: `edit` changes them (false and a reason: nothing changes), the
    // layout is laid out again from them and the selected block's main block stays selected.
    bool EditRecords(const std::function<bool(LevelConfig&, std::string&)>& edit, std::string& message,
                     const std::vector<Picked>* select = nullptr);

    engine::Object* PlaceWallPiece(int wallKind, int length, engine::Vec2Int brushCell);
    engine::Object* PlaceFromTile(engine::Vec2Int cell, int shape, int obs, int walk);
    bool PlaceSide(const Brush& b, engine::Vec2Int at, std::string& message);
    // Re-lays the plain walls of a side around its doors so that the frame stays closed; `keep`
    // (a piece just placed) wins over what it overlaps.
    void Recut(Side side, engine::Object* keep);
    void RecutAll();
    std::vector<Piece> SidePieces(Side side) const;
    void RemoveOverlapping(const std::vector<engine::Vec2Int>& cells, bool covers);

    std::unique_ptr<engine::Scene> scene_;
    LayoutScene layout_;
    LevelExtras extras_;
    std::vector<std::string> openNotes_;
    std::string path_;
    bool dirty_ = false;
    unsigned revision_ = 0;
    engine::Ref<engine::Object> selection_;
    std::vector<engine::Ref<engine::Object>> more_;  // further selected pieces
    Clipboard clipboard_;
    std::vector<Snapshot> undo_, redo_;
    std::vector<std::string> checks_;
};

const char* PieceKindName(PieceKind k);

}  // namespace authoring
