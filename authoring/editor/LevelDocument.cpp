/*
 * Holds the board being edited as a live scene and turns edits into undoable steps. Direct edits
 * change the scene's objects between Begin, which takes a snapshot, and Commit, which drops the
 * redo steps, runs a frame and repeats the checks; a refused edit ends in Cancel. Gluing, nesting
 * and pasting go through EditRecords instead, which changes an exported LevelConfig and loads it
 * back. Snapshots carry the selection by kind and position, because object pointers do not outlast
 * a reload. The plain walls of a side are not edited one by one: Recut lays them again around the
 * doors.
 */
#include "authoring/editor/LevelDocument.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>

#include "authoring/editor/Checks.h"
#include "authoring/editor/SafeFile.h"
#include "authoring/layout/Shape.h"
#include "authoring/layout/mapchild.h"
#include "authoring/layout/textall.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "game/Base/GameEnums.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Shape/LevelConfigReader.h"
#include "game/Shape/LevelConfigWriter.h"

using engine::Object;
using engine::Vec2Int;
using engine::Vec3;

namespace authoring {

namespace {

constexpr size_t kUndoDepth = 200;
constexpr int kMaxDoor = 3;

// Under the default rounding mode halves go to the even number: 0.5 gives 0 and 1.5 gives 2.
int Round(float v) { return static_cast<int>(std::nearbyint(v)); }

// The length a side piece's name carries after its "_" ("door-left_3" is 3).
int NameLength(const std::string& name) {
    const size_t u = name.rfind('_');
    if (u == std::string::npos) return 1;
    int n = 0;
    // Reading stops at the first character that is not a digit. No digits, or a zero, give 1, so a
    // side piece covers at least one cell.
    for (size_t i = u + 1; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i)
        n = n * 10 + (name[i] - '0');
    return n > 0 ? n : 1;
}

// Meant for side wall and door kinds. Side walls count from 1 in the order of Side, and doors from
// 9 in runs of four, one for each side: kind 14 gives (14 - 9) % 4 = 1, the Side with value 1.
Side SideOfKind(int kind) {
    if (IsSideWallType(kind)) return static_cast<Side>(kind - 1);
    return static_cast<Side>((kind - 9) % 4);
}

// The left and right sides run along the height, the other two along the width.
int SideLength(Side s, int w, int h) { return s == Side::Left || s == Side::Right ? h : w; }

// The ring position of index `i` along a side.
Vec2Int RingAt(Side s, int i, int w, int h) {
    // The ring lies one cell outside the board, and y grows upwards. On a board 5 wide and 6 high,
    // index 2 is {5, 2} on the right side and {2, 6} on the upper one.
    switch (s) {
    case Side::Left: return {-1, i};
    case Side::Right: return {w, i};
    case Side::Up: return {i, h};
    case Side::Down: return {i, -1};
    }
    return {};
}

// A removed object stays among the children until the next frame, so those waiting to be destroyed
// are skipped; otherwise an edit would still count pieces it has just removed. A null root gives
// an empty list.
template <typename T>
std::vector<Object*> ChildrenWith(const engine::Ref<Object>& root) {
    std::vector<Object*> out;
    if (!root) return out;
    for (auto& c : root->children())
        if (!c->destroyPending() && c->GetComponent<T>()) out.push_back(c.get());
    return out;
}

}  // namespace

const char* PieceKindName(PieceKind k) {
    switch (k) {
    case PieceKind::None: return "nothing";
    case PieceKind::Tile: return "cell";
    case PieceKind::Block: return "block";
    case PieceKind::Obstacle: return "obstacle";
    case PieceKind::Gate: return "gate";
    case PieceKind::Bend: return "bend";
    case PieceKind::SideWall: return "wall";
    case PieceKind::Door: return "door";
    case PieceKind::Corner: return "corner";
    case PieceKind::Guide: return "guide";
    }
    return "?";
}

// Lays a 5 by 6 board and cuts its side walls without going through Begin or Commit, so a fresh
// document has nothing to undo. The flush comes before the checks, because they judge the exported
// board.
LevelDocument::LevelDocument() : scene_(std::make_unique<engine::Scene>()) {
    engine::Scene::Use use(*scene_);
    layout_ = BuildLayoutScene(*scene_, 5, 6);
    RecutAll();
    layout_.grid->游戏时长 = kNewLevelSeconds;
    Flush();
    Recheck();
}

LevelDocument::~LevelDocument() = default;

// Without a grid the size is 0, so a test such as at.x < width() lets no cell through.
int LevelDocument::width() const { return layout_.grid ? layout_.grid->Width : 0; }
int LevelDocument::height() const { return layout_.grid ? layout_.grid->Height : 0; }
int LevelDocument::seconds() const { return layout_.grid ? layout_.grid->游戏时长 : 0; }

// The four outer corners are not on the ring, since the other coordinate must lie on the board:
// with 5 by 6 cells {-1, 0} is on it and {-1, -1} is not.
bool LevelDocument::OnRing(Vec2Int at, int w, int h) {
    const bool inX = at.x >= 0 && at.x < w, inY = at.y >= 0 && at.y < h;
    return ((at.x == -1 || at.x == w) && inY) || ((at.y == -1 || at.y == h) && inX);
}

// ---- snapshots ----

LevelDocument::Snapshot LevelDocument::Take() const { return {Export(), extras_, Picks()}; }

// The main piece comes first, and Restore relies on that order to make it the main piece again.
std::vector<LevelDocument::Picked> LevelDocument::Picks() const {
    std::vector<Picked> out;
    for (Object* o : selectedAll()) out.push_back({Describe(o).kind, o->transform().localPosition()});
    return out;
}

// Loads a snapshot's board and then looks for each picked piece by kind and position. A piece that
// is not found is left out, and the first one found becomes the main selection. The undo and redo
// lists and dirty_ are left to the caller.
void LevelDocument::Restore(const Snapshot& s) {
    engine::Scene::Use use(*scene_);
    extras_ = s.extras;
    LoadLevel(layout_, s.config, extras_);
    // Carries out the destroys that the load left waiting, before the pieces are listed and
    // matched.
    Flush();
    Pick(nullptr);
    const std::vector<Piece> pieces = Pieces();
    for (const Picked& want : s.selection) {
        Object* found = nullptr;
        for (const Piece& p : pieces) {
            const Vec3 at = p.object->transform().localPosition();
            if (p.kind == want.kind && std::fabs(at.x - want.at.x) < 0.01f && std::fabs(at.y - want.at.y) < 0.01f) {
                found = p.object;
                break;
            }
        }
        // Pieces leaves plain cells out, so a selected cell is looked up on the grid instead.
        if (!found && want.kind == PieceKind::Tile && layout_.grid)
            if (Tarrin* t = layout_.grid->TileAt(Round(want.at.x), Round(want.at.y))) found = &t->gameObject();
        if (!found) continue;
        if (!selection_) selection_ = found;
        else more_.push_back(found);
    }
    Recheck();
}

// Call it before the first change, since the snapshot is of the board as it stands. The 201st step
// pushes out the oldest. An edit that is then refused must call Cancel, or Undo would gain a step
// that changes nothing.
void LevelDocument::Begin() {
    undo_.push_back(Take());
    if (undo_.size() > kUndoDepth) undo_.erase(undo_.begin());
}

// Drops the snapshot but does not touch the board. An edit that has already changed something must
// restore the snapshot first, as ChangeField does.
void LevelDocument::Cancel() {
    if (!undo_.empty()) undo_.pop_back();
}

// A new edit cuts off the steps that were undone, so redo_ is emptied. Flush must come before
// Recheck, or the checks would look at a board on which removed pieces still wait for their
// destroy.
void LevelDocument::Commit() {
    redo_.clear();
    dirty_ = true;
    Flush();
    Recheck();
}

void LevelDocument::Flush() {
    // Destroys wait for the end of a frame; an empty frame carries them out, so what follows an
    // edit (the checks, the next hit test) sees the board as it now is.
    scene_->Tick(0);
    // Grows with each flush, so an unchanged number means no flush has happened since it was read.
    ++revision_;
}

// The checks judge the export, which is also what Save writes.
void LevelDocument::Recheck() { checks_ = BoardChecks(Export()); }

// The present board goes to redo_ before the older one is loaded. The snapshot is moved out of
// undo_ before the pop, because Restore still needs it. The board counts as changed afterwards,
// whichever state the step leads to.
bool LevelDocument::Undo() {
    if (undo_.empty()) return false;
    redo_.push_back(Take());
    Snapshot s = std::move(undo_.back());
    undo_.pop_back();
    Restore(s);
    dirty_ = true;
    return true;
}

// The mirror of Undo. It pushes to undo_ directly and needs no trimming, since each redo puts back
// a step that an undo took off.
bool LevelDocument::Redo() {
    if (redo_.empty()) return false;
    undo_.push_back(Take());
    Snapshot s = std::move(redo_.back());
    redo_.pop_back();
    Restore(s);
    dirty_ = true;
    return true;
}

LevelConfig LevelDocument::Export() const { return ExportLevel(layout_, extras_); }

// ---- groups and nested blocks ----

Object* LevelDocument::TopBlock(Object* o) const {
    // Climbs from an object to the child of the shape root that holds it, so a glued block leads
    // to its group's main block. An object outside that root ends the climb at something without a
    // parent and gives null.
    Object* root = layout_.shapeRoot.get();
    if (!o || !root) return nullptr;
    while (o->transform().parent() && &o->transform().parent()->gameObject() != root) o = &o->transform().parent()->gameObject();
    return o->transform().parent() ? o : nullptr;
}

// The result is used as an index into an export's shapeDatas, so both must count alike: children
// without a Shape and inactive ones are passed over. If the second of three blocks is inactive,
// the third has index 1. Anything that is not under the shape root gives -1.
int LevelDocument::TopBlockIndex(Object* o) const {
    o = TopBlock(o);
    if (!o) return -1;
    // Counted as the export counts the blocks.
    engine::Transform& root = layout_.shapeRoot->transform();
    int i = 0;
    for (int k = 0; k < root.childCount(); ++k) {
        Object& c = root.GetChild(k).gameObject();
        if (!c.GetComponent<Shape>() || !c.activeSelf()) continue;
        if (&c == o) return i;
        ++i;
    }
    return -1;
}

// Runs `edit` on an exported copy, so a refusal leaves the board and the undo list as they were.
// On success the old board is recorded first and the changed copy is loaded. `select` names what
// is selected afterwards; without it the main block is picked again, or nothing when no block was
// selected.
bool LevelDocument::EditRecords(const std::function<bool(LevelConfig&, std::string&)>& edit, std::string& message,
                                const std::vector<Picked>* select) {
    LevelConfig cfg = Export();
    if (!edit(cfg, message)) return false;
    Begin();
    // The main block keeps its place, so the selection finds it again.
    const Object* main = TopBlock(selection());
    // The position is copied now, because the object may not survive the reload in Restore.
    std::vector<Picked> picks;
    if (select) picks = *select;
    else if (main) picks = {{PieceKind::Block, main->transform().localPosition()}};
    Restore({std::move(cfg), extras_, std::move(picks)});
    // Restore has already flushed and rechecked, so these two lines are what remains of Commit's
    // work.
    redo_.clear();
    dirty_ = true;
    return true;
}

namespace {

// The cells of one record alone, without its glued blocks: a point at {2, 3} with offsets {0, 0}
// and {1, 0} gives {2, 3} and {3, 3}. A shape missing from the catalogue gives no cells and so
// touches nothing.
std::vector<Vec2Int> CellsOf(const CTreeData& r) {
    std::vector<Vec2Int> out;
    const BlockShapeMapQuib* e = GameLevelConfigQuib::FindShape(r.ShapeID);
    if (!e) return out;
    const int x = static_cast<int>(std::nearbyint(r.point.X().value_or(0))), y = static_cast<int>(std::nearbyint(r.point.Y().value_or(0)));
    for (Vec2Int d : e->lisPos) out.push_back({x + d.x, y + d.y});
    return out;
}

// A distance of exactly 1 means a shared edge. {2, 3} and {3, 3} touch; {2, 3} and {3, 4} meet
// only at a corner, with distance 2, and do not.
bool Touch(const std::vector<Vec2Int>& a, const std::vector<Vec2Int>& b) {
    for (Vec2Int p : a)
        for (Vec2Int q : b)
            if (std::abs(p.x - q.x) + std::abs(p.y - q.y) == 1) return true;
    return false;
}

}  // namespace

// Joins the block at `at` to the selected block's group. Both indexes are taken from the scene and
// then used on the export made in EditRecords, so nothing may change the board between the two.
bool LevelDocument::GlueAt(Vec2Int at, std::string& message) {
    const int main = TopBlockIndex(selection());
    const int other = TopBlockIndex(PieceAt(at).object);
    if (main < 0) return message = "select the group's main block first", false;
    if (other < 0 || other == main) return message = "no other block at " + std::to_string(at.x) + ", " + std::to_string(at.y), false;
    const bool ok = EditRecords(
        [&](LevelConfig& cfg, std::string& why) {
            CTreeData& a = cfg.shapeDatas[static_cast<size_t>(main)];
            const CTreeData& b = cfg.shapeDatas[static_cast<size_t>(other)];
            if (a.ShapeID > 23 || b.ShapeID > 23) return why = "a cover shape cannot be glued", false;
            // Embedded is 0 for a plain block, 1 for one that carries a nested block and 2 for the
            // main block of a glued group. Children is shared by the last two uses, so a block
            // cannot be both at once.
            if (a.Embedded == 1 || b.Embedded == 1) return why = "a block that carries another cannot be glued", false;
            if (b.Embedded == 2) return why = "that block is the main block of a group already", false;
            // The test is against the main block and those glued to it already, so a chain can
            // grow from its last member.
            std::vector<Vec2Int> group = CellsOf(a);
            for (const CTreeData& c : a.Children) {
                const auto cells = CellsOf(c);
                group.insert(group.end(), cells.begin(), cells.end());
            }
            if (!Touch(group, CellsOf(b))) return why = "glued blocks must touch the group", false;
            // A copy, because `b` refers into the vector that is erased from below. Its point is
            // kept as it is, since glued blocks hold board positions.
            CTreeData child = b;
            child.Embedded = 0;
            child.Children.clear();
            a.Embedded = 2;
            a.Children.push_back(std::move(child));
            // Last of all: the erase shifts the later records, and `a`, `b` and both indexes may
            // be wrong after it.
            cfg.shapeDatas.erase(cfg.shapeDatas.begin() + other);
            return true;
        },
        message);
    if (ok) message = "glued: the group moves as one";
    return ok;
}

// Any block of the group may be the selected one, as TopBlockIndex leads to the main block.
bool LevelDocument::UnglueSelected(std::string& message) {
    const int main = TopBlockIndex(selection());
    if (main < 0) return message = "select a group's block first", false;
    const bool ok = EditRecords(
        [&](LevelConfig& cfg, std::string& why) {
            CTreeData& a = cfg.shapeDatas[static_cast<size_t>(main)];
            if (a.Embedded != 2 || a.Children.empty()) return why = "that block has no glued blocks", false;
            std::vector<CTreeData> freed = std::move(a.Children);
            a.Children.clear();
            a.Embedded = 0;
            // The freed blocks follow their main block: with the main block at index 2, two of
            // them take 3 and 4 and the later records move up by two. Their points are board
            // positions already, so they stay where they were.
            cfg.shapeDatas.insert(cfg.shapeDatas.begin() + main + 1, freed.begin(), freed.end());
            return true;
        },
        message);
    if (ok) message = "unglued";
    return ok;
}

// Kind 0 takes the nested block out; 1 to 23 puts one in, replacing one that is already there. The
// carrier may be selected through any object under it.
bool LevelDocument::SetInner(int kind, int colour, std::string& message) {
    const int main = TopBlockIndex(selection());
    if (main < 0) return message = "select the carrier block first", false;
    const bool ok = EditRecords(
        [&](LevelConfig& cfg, std::string& why) {
            CTreeData& a = cfg.shapeDatas[static_cast<size_t>(main)];
            if (kind == 0) {
                if (a.Embedded != 1) return why = "that block carries nothing", false;
                a.Embedded = 0;
                a.Children.clear();
                return true;
            }
            if (kind < 1 || kind > 23 || !GameLevelConfigQuib::FindShape(kind)) return why = "a nested block is one of the kinds 1..23", false;
            if (a.ShapeID > 23) return why = "a cover shape carries nothing", false;
            const int c = colour ? colour : a.ColorID;  // 0: the carrier's own colour
            if (c < 1 || c > 13) return why = "a nested block needs a colour 1..13", false;
            if (a.Embedded == 2) return why = "a glued group's block cannot carry another", false;
            CTreeData inner;
            // A nested block has no place of its own: it goes where its carrier goes, so its point
            // stays zero.
            inner.point = MakePoint(0, 0, 0);
            inner.ShapeScale = MakePoint(1, 1, 1);
            inner.ShapeID = kind;
            inner.ColorID = c;
            a.Embedded = 1;
            a.Children = {inner};
            return true;
        },
        message);
    if (ok) message = kind ? "a block is hidden inside, released when the carrier leaves" : "the nested block is taken out";
    return ok;
}

// ---- files ----

bool LevelDocument::New(int w, int h, std::string& why) {
    if (w < 1 || w > kMapColumns || h < 1 || h > kMapRows) {
        why = "a board is 1..9 columns by 1..12 rows";
        return false;
    }
    engine::Scene::Use use(*scene_);
    // Doors and bends go too, because Resize would carry over those that still fit. The guide is a
    // single object of the layout, so it is switched off below rather than destroyed.
    for (const Piece& p : Pieces())
        if (p.kind != PieceKind::Tile && p.kind != PieceKind::Guide && p.kind != PieceKind::Corner) Remove(p.object);
    if (layout_.guide) {
        layout_.guide->是否引导 = false;
        layout_.guide->OnValidate();
    }
    Flush();
    // Every cell of the largest board walkable again, then laid out at the new size.
    for (int c = 0; c < kMapColumns; ++c)
        for (int r = 0; r < kMapRows; ++r)
            if (Tarrin* t = layout_.grid->TileAt(c, r)) t->可行走 = true;
    extras_ = {};
    Pick(nullptr);
    layout_.grid->游戏时长 = kNewLevelSeconds;
    // Resize lays the frame, flushes and checks, but it also records an undo step and marks the
    // board dirty. The lines after it therefore have to come after it.
    if (!Resize(w, h, why)) return false;
    undo_.clear();
    redo_.clear();
    // With no path, Revert refuses until the board has been saved or opened.
    path_.clear();
    dirty_ = false;
    return true;
}

// Reads and parses without touching the board, so a caller can give up before it changes anything.
// Null means failure, with the reason in `why`.
std::unique_ptr<LevelConfig> LevelDocument::ReadLevel(const std::string& file, std::string& why) {
    auto text = engine::Resources::ReadText(file, kLevelFileMaxBytes);
    if (text.status != engine::Resources::TextStatus::Ok) {
        std::error_code ec;
        // In the last case the access call is there to set errno to the reason. When it succeeds
        // errno says nothing about this file, and the message is a plain read error.
        if (text.status == engine::Resources::TextStatus::TooLarge) why = file + " is too large for a level file";
        else if (text.status == engine::Resources::TextStatus::Missing) why = "cannot open " + file + ": no such file";
        else if (std::filesystem::is_directory(file, ec)) why = "cannot open " + file + ": it is a folder";
        else why = "cannot read " + file + ": " + (::access(file.c_str(), R_OK) != 0 ? ErrnoReason(errno) : "read error");
        return nullptr;
    }
    // Cleared so that errors left by earlier work are not taken for this file's. When the parse
    // logs several, the last one ends up in `why`.
    engine::Log::ClearRecent();
    auto cfg = ParseLevelConfig(text.text, 0);
    if (!cfg) {
        why = file + " is not a level file";
        for (const auto& l : engine::Log::Recent())
            if (l.level == engine::Log::Level::Error) why = file + ": " + l.text;
    }
    return cfg;
}

// A file that cannot be read or parsed leaves the board, the history and the path alone. A good
// one replaces the board outright: there is no Begin, and both history lists are emptied, so
// opening cannot be undone.
bool LevelDocument::Open(const std::string& file, std::string& why) {
    auto cfg = ReadLevel(file, why);
    if (!cfg) return false;
    engine::Scene::Use use(*scene_);
    extras_ = {};
    openNotes_ = LoadLevel(layout_, *cfg, extras_);
    Flush();
    FrameLayoutCamera(layout_);
    Pick(nullptr);
    undo_.clear();
    redo_.clear();
    path_ = file;
    dirty_ = false;
    Recheck();
    return true;
}

bool LevelDocument::Save(const std::string& file, std::string& why) {
    const LevelConfig cfg = Export();
    const std::string json = WriteLevelJson(cfg);
    // A file Open would refuse is not written: the designer would lose the board on reopening.
    engine::Log::ClearRecent();
    // The text is parsed again just for the verdict; the result is dropped. Here the first logged
    // error is the one reported.
    if (!ParseLevelConfig(json, cfg.ID)) {
        why = "not saved: the board would not open again";
        for (const auto& l : engine::Log::Recent())
            if (l.level == engine::Log::Level::Error) {
                why += ": " + l.text;
                break;
            }
        return false;
    }
    std::string reason;
    if (!WriteFileSafely(file, json, reason)) {
        why = "cannot save " + file + ": " + reason;
        return false;
    }
    // Set only once the file is written, so after a failed save the board still counts as changed
    // and keeps its old path. The undo steps survive a save.
    path_ = file;
    dirty_ = false;
    return true;
}

// Reads the file first, so an unreadable one adds no undo step. It does not use Commit, because
// the board equals its file afterwards and must end up not dirty.
bool LevelDocument::Revert(std::string& why) {
    if (path_.empty()) return why = "the board was never saved", false;
    auto cfg = ReadLevel(path_, why);
    if (!cfg) return false;
    engine::Scene::Use use(*scene_);
    // Undoable like any edit: the changes it drops come back with Undo.
    Begin();
    // Must follow Begin, whose snapshot holds the old extras as well as the board.
    extras_ = {};
    openNotes_ = LoadLevel(layout_, *cfg, extras_);
    Flush();
    FrameLayoutCamera(layout_);
    Pick(nullptr);
    redo_.clear();
    dirty_ = false;
    Recheck();
    return true;
}

// Open takes the recovery file for the document's own and marks the board as saved; both are
// overwritten afterwards, so Revert goes to `original`. If that is empty, the board counts as
// never saved.
bool LevelDocument::OpenRecovered(const std::string& file, const std::string& original, std::string& why) {
    if (!Open(file, why)) return false;
    // The board is the one that was being edited, not yet saved where it belongs.
    path_ = original;
    dirty_ = true;
    return true;
}

// ---- pieces ----

LevelDocument::Piece LevelDocument::Describe(Object* o) const {
    // Works out from an object's components what it is and which board or ring cells it covers.
    // The first component that matches decides. A null object, or one waiting to be destroyed,
    // gives kind None and no object.
    Piece p;
    if (!o || o->destroyPending()) return p;
    p.object = o;
    const Vec3 at = o->transform().localPosition();
    const Vec2Int cell{Round(at.x), Round(at.y)};
    // The catalogue holds offsets from the piece's own cell. A kind without an entry covers just
    // that cell, so it can still be clicked and removed.
    auto fromCatalogue = [&](const BlockShapeMapQuib* entry) {
        if (!entry) {
            p.cells = {cell};
            return;
        }
        for (Vec2Int d : entry->lisPos) p.cells.push_back({cell.x + d.x, cell.y + d.y});
    };
    if (auto* s = o->GetComponent<Shape>()) {
        p.kind = PieceKind::Block;
        fromCatalogue(GameLevelConfigQuib::FindShape(static_cast<int>(s->shapeType)));
        // A group is one piece: its glued blocks' cells are the main block's too.
        if (s->Adhesion && s->uAdhesionChild)
            for (int i = 0; i < s->uAdhesionChild->transform().childCount(); ++i) {
                Object& g = s->uAdhesionChild->transform().GetChild(i).gameObject();
                const Shape* gs = g.GetComponent<Shape>();
                const BlockShapeMapQuib* e = gs ? GameLevelConfigQuib::FindShape(static_cast<int>(gs->shapeType)) : nullptr;
                if (!e) continue;
                // The world position is needed, since a glued block's local one is relative to the
                // object that holds the group. It matches the main block's cells as long as the
                // shape root has no offset of its own.
                const Vec3 w = g.transform().position();
                for (Vec2Int d : e->lisPos) p.cells.push_back({Round(w.x) + d.x, Round(w.y) + d.y});
            }
    } else if (auto* ob = o->GetComponent<Obs>()) {
        p.kind = PieceKind::Obstacle;
        fromCatalogue(GameLevelConfigQuib::FindObs(static_cast<int>(ob->wallType)));
    } else if (o->GetComponent<terrainwalk>()) {
        p.kind = PieceKind::Gate;
        p.cells = {cell};
    } else if (auto* t = o->GetComponent<Tarrin>()) {
        (void)t;
        p.kind = PieceKind::Tile;
        p.cells = {cell};
    } else if (o->GetComponent<Testguide>()) {
        p.kind = PieceKind::Guide;
        p.cells = {cell};
    } else if (auto* w = o->GetComponent<wall>()) {
        const int k = static_cast<int>(w->wallType);
        const int W = width(), H = height();
        p.wallKind = k;
        if (IsSideWallType(k) || IsDoorType(k)) {
            p.kind = IsDoorType(k) ? PieceKind::Door : PieceKind::SideWall;
            p.length = NameLength(CleanName(o->name()));
            const Side s = SideOfKind(k);
            const bool vertical = s == Side::Left || s == Side::Right;
            // A side piece is positioned at its middle, so its first cell lies half of length - 1
            // before it. A door of length 3 at y = 4 starts at 3 and covers 3 to 5; one of length
            // 2 at 2.5 starts at 2.
            const int first = Round((vertical ? at.y : at.x) - (p.length - 1) * 0.5f);
            for (int i = 0; i < p.length; ++i) p.cells.push_back(RingAt(s, first + i, W, H));
        } else if (IsCornerType(k)) {
            p.kind = PieceKind::Corner;
            const Vec2Int corners[] = {{-1, H}, {W, H}, {-1, -1}, {W, -1}};  // kinds 5..8
            p.cells = {corners[k - 5]};
        } else if (k != 0) {
            // Other kinds besides 0 count as bends. Kind 0 keeps PieceKind::None and has no cells,
            // though the object is filled in.
            p.kind = PieceKind::Bend;
            p.cells = {cell};
        }
    }
    return p;
}

// Lists the placed pieces by root: blocks, obstacles, gates, wall pieces and last the guide. Plain
// cells are left out, and callers that want one ask the grid.
std::vector<LevelDocument::Piece> LevelDocument::Pieces() const {
    std::vector<Piece> out;
    auto add = [&](const engine::Ref<Object>& root) {
        if (!root) return;
        for (auto& c : root->children()) {
            Piece p = Describe(c.get());
            if (p.kind != PieceKind::None && p.kind != PieceKind::Tile) out.push_back(p);
        }
    };
    add(layout_.shapeRoot);
    add(layout_.obsRoot);
    add(layout_.walkRoot);
    add(layout_.wallRoot);
    // The guide object stays in the layout even when it is off, so its flag decides whether it
    // counts as a piece.
    if (layout_.guide && layout_.guide->是否引导) out.push_back(Describe(&layout_.guide->gameObject()));
    return out;
}

LevelDocument::Piece LevelDocument::PieceAt(Vec2Int at) const {
    // Drawn on top first: covers over blocks over obstacles over gates; then the frame.
    auto rank = [](const Piece& p) {
        switch (p.kind) {
        case PieceKind::Guide: return 0;
        case PieceKind::Block: return p.object->GetComponent<Shape>()->IsCover() ? 1 : 2;
        case PieceKind::Obstacle: return 3;
        case PieceKind::Gate: return 4;
        case PieceKind::Bend: return 5;
        case PieceKind::Door: return 6;
        default: return 7;
        }
    };
    Piece best;
    // Above the highest rank, 7, so the first piece found on the cell is taken.
    int bestRank = 100;
    for (const Piece& p : Pieces()) {
        if (std::find(p.cells.begin(), p.cells.end(), at) == p.cells.end()) continue;
        const int r = rank(p);
        if (r <= bestRank) {  // the later of equals: the one made last is drawn over
            best = p;
            bestRank = r;
        }
    }
    // With no piece on it, a board cell gives its tile, so the floor can be selected too. A
    // position off the board gives an empty piece.
    if (best.kind == PieceKind::None && at.x >= 0 && at.y >= 0 && at.x < width() && at.y < height())
        if (Tarrin* t = layout_.grid->TileAt(at.x, at.y)) best = Describe(&t->gameObject());
    return best;
}

// A position with nothing on it clears the selection and gives false.
bool LevelDocument::Select(Vec2Int at) {
    Pick(PieceAt(at).object);
    return selection() != nullptr;
}

void LevelDocument::SelectObject(Object* o) { Pick(o); }

// Goes through selectedAll, so when the main piece has been destroyed the next selected one takes
// its place.
Object* LevelDocument::selection() const {
    const std::vector<Object*> all = selectedAll();
    return all.empty() ? nullptr : all.front();
}

// Empties more_ as well. Code that selects several pieces must therefore call this first and add
// the others afterwards.
void LevelDocument::Pick(Object* o) {
    selection_ = o;
    more_.clear();
}

namespace {

// The pieces that are selected, moved, copied and removed together.
bool Groupable(PieceKind k) {
    // Doors, walls, corners, cells and the guide are selected alone, because each has its own
    // rules for moving and removing.
    return k == PieceKind::Block || k == PieceKind::Obstacle || k == PieceKind::Gate || k == PieceKind::Bend;
}

}  // namespace

// The main piece first, then the others, without repeats and without pieces that are gone or about
// to go. The pointers are plain, so do not hold them across a Flush that follows a Remove.
std::vector<Object*> LevelDocument::selectedAll() const {
    std::vector<Object*> out;
    auto add = [&](Object* o) {
        if (o && !o->destroyPending() && std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    };
    add(selection_.get());
    for (const auto& r : more_) add(r.get());
    return out;
}

// The two corners may come in any order, and a piece counts when all its cells are inside. A box
// from {3, 4} to {1, 2} spans x 1 to 3 and y 2 to 4, so a block on {3, 4} and {4, 4} is left out.
// The result is the number of pieces in the box, including those already selected, not the size of
// the selection.
int LevelDocument::SelectBox(Vec2Int a, Vec2Int b, bool add) {
    const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    std::vector<Object*> keep = add ? selectedAll() : std::vector<Object*>{};
    // A door or a cell that was selected alone cannot join a group, so the box starts afresh.
    if (!keep.empty() && !Groupable(Describe(keep.front()).kind)) keep.clear();
    int n = 0;
    for (const Piece& p : Pieces()) {
        if (!Groupable(p.kind)) continue;
        const bool inside = std::all_of(p.cells.begin(), p.cells.end(),
                                        [&](Vec2Int c) { return c.x >= x0 && c.x <= x1 && c.y >= y0 && c.y <= y1; });
        if (!inside) continue;
        ++n;
        if (std::find(keep.begin(), keep.end(), p.object) == keep.end()) keep.push_back(p.object);
    }
    // The piece that was main before stays main, because the kept ones come first.
    Pick(keep.empty() ? nullptr : keep.front());
    for (size_t i = 1; i < keep.size(); ++i) more_.push_back(keep[i]);
    return n;
}

bool LevelDocument::SelectAdd(Vec2Int at) {
    const Piece p = PieceAt(at);
    std::vector<Object*> all = selectedAll();
    // Only board pieces go together; anything else is selected alone.
    if (!Groupable(p.kind) || (!all.empty() && !Groupable(Describe(all.front()).kind))) {
        Pick(p.kind == PieceKind::None ? nullptr : p.object);
        return p.kind != PieceKind::None;
    }
    // A second click on a selected piece takes it out again; if it was the main one, the next in
    // the list becomes main.
    const auto it = std::find(all.begin(), all.end(), p.object);
    if (it != all.end()) all.erase(it);
    else all.push_back(p.object);
    Pick(all.empty() ? nullptr : all.front());
    for (size_t i = 1; i < all.size(); ++i) more_.push_back(all[i]);
    return true;
}

// ---- clipboard ----

namespace {

// A coordinate missing from a record counts as 0.
Vec2Int CellOf(const PointVer3& p) { return {Round(p.X().value_or(0)), Round(p.Y().value_or(0))}; }

PointVer3 Shifted(const PointVer3& p, Vec2Int d) {
    return MakePoint(p.X().value_or(0) + static_cast<float>(d.x), p.Y().value_or(0) + static_cast<float>(d.y), p.Z().value_or(0));
}

// A block's record moved by whole cells; glued blocks hold board positions and move with it,
// a nested block's place is its carrier's.
void Shift(CTreeData& r, Vec2Int d) {
    r.point = Shifted(r.point, d);
    if (r.Embedded == 2)
        for (CTreeData& c : r.Children) c.point = Shifted(c.point, d);
}

// Unlike CellsOf, an unknown kind still covers its own cell, so a pasted piece can replace it.
std::vector<Vec2Int> Covered(const BlockShapeMapQuib* e, Vec2Int at) {
    std::vector<Vec2Int> out;
    if (!e) return {at};
    for (Vec2Int d : e->lisPos) out.push_back({at.x + d.x, at.y + d.y});
    return out;
}

// Glued blocks add their cells to the main block's. A nested block does not, since it lies within
// its carrier.
std::vector<Vec2Int> BlockCells(const CTreeData& r) {
    std::vector<Vec2Int> out = Covered(GameLevelConfigQuib::FindShape(r.ShapeID), CellOf(r.point));
    if (r.Embedded == 2)
        for (const CTreeData& c : r.Children) {
            const auto more = Covered(GameLevelConfigQuib::FindShape(c.ShapeID), CellOf(c.point));
            out.insert(out.end(), more.begin(), more.end());
        }
    return out;
}

// Looks for a cell in both lists, where Touch looks for neighbouring ones.
bool Meets(const std::vector<Vec2Int>& a, const std::vector<Vec2Int>& b) {
    for (Vec2Int p : a)
        if (std::find(b.begin(), b.end(), p) != b.end()) return true;
    return false;
}

}  // namespace

// Copies the exported records rather than the objects, so a piece takes along the values its
// record holds. Places are stored relative to the lowest x and y of the copied cells. `clip` is
// emptied even when the copy fails, so callers pass one of their own and not clipboard_.
bool LevelDocument::CopyTo(Clipboard& clip, std::string& message) const {
    clip = {};
    const LevelConfig cfg = Export();
    std::vector<Vec2Int> cells;
    int skipped = 0;
    for (Object* o : selectedAll()) {
        const Piece p = Describe(o);
        const Vec2Int at{Round(o->transform().localPosition().x), Round(o->transform().localPosition().y)};
        bool taken = false;
        if (p.kind == PieceKind::Block) {
            const int i = TopBlockIndex(o);
            if (i >= 0) {
                clip.blocks.push_back(cfg.shapeDatas[static_cast<size_t>(i)]);
                taken = true;
            }
        } else if (p.kind == PieceKind::Obstacle) {
            const int kind = static_cast<int>(o->GetComponent<Obs>()->wallType);
            // Obstacles and gates have no index to go by, so they are found by cell, and obstacles
            // by kind as well. `taken` stops the search at the first match.
            for (const CObstacles& r : cfg.obstacles)
                if (!taken && r.ObstacleID == kind && CellOf(r.Point) == at) clip.obstacles.push_back(r), taken = true;
        } else if (p.kind == PieceKind::Gate) {
            for (const CWalkData& r : cfg.walkDatas)
                if (!taken && CellOf(r.Point) == at) clip.gates.push_back(r), taken = true;
        }
        if (taken) cells.insert(cells.end(), p.cells.begin(), p.cells.end());
        else ++skipped;
    }
    if (clip.empty()) return message = "select blocks, obstacles or gates to copy", false;
    // Taken from the cells and not from the records' points, since a shape can have offsets below
    // its own cell. For {3, 4}, {4, 4} and {3, 5} the origin is {3, 4}, and the clip holds {0, 0},
    // {1, 0} and {0, 1}.
    Vec2Int origin = cells.front();
    for (Vec2Int c : cells) origin = {std::min(origin.x, c.x), std::min(origin.y, c.y)};
    const Vec2Int back{-origin.x, -origin.y};
    for (CTreeData& r : clip.blocks) Shift(r, back);
    for (CObstacles& r : clip.obstacles) r.Point = Shifted(r.Point, back);
    for (CWalkData& r : clip.gates) r.Point = Shifted(r.Point, back);
    for (Vec2Int c : cells) clip.cells.push_back({c.x - origin.x, c.y - origin.y});
    const size_t n = clip.blocks.size() + clip.obstacles.size() + clip.gates.size();
    message = "copied " + std::to_string(n) + (n == 1 ? " piece" : " pieces") +
              (skipped ? " (walls, doors and bends are not copied)" : "");
    return true;
}

bool LevelDocument::Copy(std::string& message) {
    // Filled apart from clipboard_, so a failed copy leaves what was copied before.
    Clipboard clip;
    if (!CopyTo(clip, message)) return false;
    clipboard_ = std::move(clip);
    return true;
}

bool LevelDocument::Cut(std::string& message) {
    Clipboard clip;
    if (!CopyTo(clip, message)) return false;
    std::string removed;
    // The clipboard changes only after the pieces have been removed, so a refused removal keeps
    // the old contents.
    if (!RemoveSelected(removed)) return message = removed, false;
    clipboard_ = std::move(clip);
    // Reuses CopyTo's text without its first word: "copied 2 pieces" becomes "cut: 2 pieces".
    message = "cut: " + message.substr(std::string("copied ").size());
    return true;
}

bool LevelDocument::Paste(Vec2Int at, std::string& message) {
    if (clipboard_.empty()) return message = "the clipboard is empty", false;
    return PasteRecords(clipboard_, at, message);
}

// Places the clip with its lowest corner at `at`. The bounds of all cells are tested first, so the
// pieces go in together or not at all. The clip itself is not changed and can be pasted again.
bool LevelDocument::PasteRecords(const Clipboard& clip, Vec2Int at, std::string& message) {
    const int W = width(), H = height();
    for (Vec2Int c : clip.cells)
        if (c.x + at.x < 0 || c.y + at.y < 0 || c.x + at.x >= W || c.y + at.y >= H)
            return message = "the pasted pieces do not fit on the board there", false;
    // Filled while the edit runs. EditRecords reads it through the pointer after the edit has
    // returned, so it may still be empty when it is passed.
    std::vector<Picked> picks;
    const bool ok = EditRecords(
        [&](LevelConfig& cfg, std::string&) {
            std::vector<CTreeData> blocks = clip.blocks;
            std::vector<CObstacles> obstacles = clip.obstacles;
            std::vector<CWalkData> gates = clip.gates;
            // Three layers that replace only their own kind: blocks with obstacles, covers, and
            // gates. A pasted cover therefore leaves the block under it in place.
            std::vector<Vec2Int> plain, covers, gateCells;
            for (CTreeData& r : blocks) {
                Shift(r, at);
                const auto cells = BlockCells(r);
                auto& into = IsCoverShapeId(r.ShapeID) ? covers : plain;
                into.insert(into.end(), cells.begin(), cells.end());
                picks.push_back({PieceKind::Block, Vec3{r.point.X().value_or(0), r.point.Y().value_or(0), 0}});
            }
            for (CObstacles& r : obstacles) {
                r.Point = Shifted(r.Point, at);
                const auto cells = Covered(GameLevelConfigQuib::FindObs(r.ObstacleID), CellOf(r.Point));
                plain.insert(plain.end(), cells.begin(), cells.end());
                picks.push_back({PieceKind::Obstacle, Vec3{r.Point.X().value_or(0), r.Point.Y().value_or(0), 0}});
            }
            for (CWalkData& r : gates) {
                r.Point = Shifted(r.Point, at);
                gateCells.push_back(CellOf(r.Point));
                picks.push_back({PieceKind::Gate, Vec3{r.Point.X().value_or(0), r.Point.Y().value_or(0), 0}});
            }
            // What the pieces land on goes, as under a brush (covers only of covers).
            std::erase_if(cfg.shapeDatas, [&](const CTreeData& r) {
                return Meets(BlockCells(r), IsCoverShapeId(r.ShapeID) ? covers : plain);
            });
            std::erase_if(cfg.obstacles, [&](const CObstacles& r) {
                return Meets(Covered(GameLevelConfigQuib::FindObs(r.ObstacleID), CellOf(r.Point)), plain);
            });
            std::erase_if(cfg.walkDatas, [&](const CWalkData& r) { return Meets({CellOf(r.Point)}, gateCells); });
            // Added after the clearing; before it, the pasted pieces would meet their own cells
            // and be erased.
            cfg.shapeDatas.insert(cfg.shapeDatas.end(), blocks.begin(), blocks.end());
            cfg.obstacles.insert(cfg.obstacles.end(), obstacles.begin(), obstacles.end());
            cfg.walkDatas.insert(cfg.walkDatas.end(), gates.begin(), gates.end());
            return true;
        },
        message, &picks);
    if (ok) {
        const size_t n = clip.blocks.size() + clip.obstacles.size() + clip.gates.size();
        message = "pasted " + std::to_string(n) + (n == 1 ? " piece" : " pieces") + " at " + std::to_string(at.x) + ", " +
                  std::to_string(at.y);
    }
    return ok;
}

// Pastes a copy of the selection next to it without touching the clipboard. Of eight offsets, the
// first that is on the board and clear wins, and failing that the first that is on the board,
// where PasteRecords replaces what it lands on.
bool LevelDocument::Duplicate(std::string& message) {
    Clipboard clip;
    if (!CopyTo(clip, message)) return false;
    // The start value is larger than any board coordinate, so the first cell replaces it.
    Vec2Int origin{1 << 20, 1 << 20}, size{0, 0};
    for (Object* o : selectedAll())
        for (Vec2Int c : Describe(o).cells) origin = {std::min(origin.x, c.x), std::min(origin.y, c.y)};
    // The clip's cells start at 0, so the largest coordinate plus one is the size: x from 0 to 2
    // is 3 wide, and the first offset tried is three cells to the right.
    for (Vec2Int c : clip.cells) size = {std::max(size.x, c.x + 1), std::max(size.y, c.y + 1)};
    // Beside the original where the copy lands on nothing, else the first place it fits at all.
    const Vec2Int offsets[] = {{size.x, 0}, {-size.x, 0}, {0, -size.y}, {0, size.y}, {1, 0}, {-1, 0}, {0, -1}, {0, 1}};
    // Gates do not count as occupied ground. The originals do, so a shift by one cell that
    // overlaps them is not clear.
    std::vector<Vec2Int> taken;
    for (const Piece& p : Pieces())
        if (p.kind == PieceKind::Block || p.kind == PieceKind::Obstacle) taken.insert(taken.end(), p.cells.begin(), p.cells.end());
    std::optional<Vec2Int> fits, free;
    for (Vec2Int d : offsets) {
        const Vec2Int at{origin.x + d.x, origin.y + d.y};
        bool inside = true, clear = true;
        for (Vec2Int c : clip.cells) {
            const Vec2Int b{c.x + at.x, c.y + at.y};
            inside = inside && b.x >= 0 && b.y >= 0 && b.x < width() && b.y < height();
            clear = clear && std::find(taken.begin(), taken.end(), b) == taken.end();
        }
        if (inside && !fits) fits = at;
        if (inside && clear && !free) free = at;
    }
    if (!fits) return message = "no room on the board beside the selection", false;
    if (!PasteRecords(clip, free ? *free : *fits, message)) return false;
    // "pasted 2 pieces at 3, 4" becomes "duplicated: 2 pieces at 3, 4".
    message = "duplicated: " + message.substr(std::string("pasted ").size());
    return true;
}

// ---- placing ----

void LevelDocument::Remove(Object* o) {
    // Marks the object; it stays among its parent's children until the next Flush. Entries in
    // more_ need no clearing here, because selectedAll skips those waiting to be destroyed.
    if (!o) return;
    if (selection_.get() == o) selection_ = nullptr;
    engine::Destroy(o);
}

// Places a wall piece the way the inspector would: it fills in the layout's brush, sets its
// trigger and calls OnValidate. The brush hands nothing back, so the new piece is found by
// comparing the wall root's children before and after. Null means that no piece appeared.
// Recording the undo step is up to the caller.
Object* LevelDocument::PlaceWallPiece(int kind, int length, Vec2Int cell) {
    walltouch* brush = layout_.brush.get();
    if (!brush || !layout_.wallRoot) return nullptr;
    std::set<Object*> before;
    for (auto& c : layout_.wallRoot->children()) before.insert(c.get());
    brush->transform().setLocalPosition({static_cast<float>(cell.x), static_cast<float>(cell.y), 0});
    brush->wallType = static_cast<WallType>(kind);
    brush->wallLenght = static_cast<WallLenght>(length);
    brush->是否生成 = true;
    brush->OnValidate();
    // The brush shows its marker where it places; the marker is not part of the board.
    if (brush->uChild) brush->uChild->SetActive(false);
    for (auto& c : layout_.wallRoot->children())
        if (!before.count(c.get())) return c.get();
    return nullptr;
}

// Makes a block, an obstacle or a gate through the tile's own trigger. Callers set one of the
// three kinds and pass 0 for the others. A cell without a tile gives null, and so does a kind for
// which the tile placed nothing.
Object* LevelDocument::PlaceFromTile(Vec2Int cell, int shape, int obs, int walkKind) {
    Tarrin* t = layout_.grid ? layout_.grid->TileAt(cell.x, cell.y) : nullptr;
    if (!t) return nullptr;
    t->shapeType = static_cast<ShapeType>(shape);
    t->obsType = static_cast<ObsType>(obs);
    t->walkType = static_cast<WalkEnum>(walkKind);
    t->生成图形或障碍物 = true;
    t->OnValidate();
    // The tile only carries the choice for its trigger; it holds no piece of its own.
    t->shapeType = ShapeType::空;
    t->obsType = ObsType::空;
    t->walkType = WalkEnum::Kong;
    return t->placed.get();
}

std::vector<LevelDocument::Piece> LevelDocument::SidePieces(Side side) const {
    std::vector<Piece> out;
    for (Object* o : ChildrenWith<wall>(layout_.wallRoot)) {
        Piece p = Describe(o);
        if ((p.kind == PieceKind::SideWall || p.kind == PieceKind::Door) && SideOfKind(p.wallKind) == side)
            out.push_back(p);
    }
    return out;
}

// Lays one side again: the doors that fit stay, the plain walls go, and each gap between doors
// gets a single wall of its length. On a side of 6 with a door on cells 2 and 3, that is one wall
// on 0 to 1 and one on 4 to 5. `keep` is the piece just placed or moved, and null when none has
// priority.
void LevelDocument::Recut(Side side, Object* keep) {
    const int W = width(), H = height(), n = SideLength(side, W, H);
    auto index = [&](Vec2Int c) { return side == Side::Left || side == Side::Right ? c.y : c.x; };
    std::vector<bool> door(static_cast<size_t>(n), false);
    // Refuses a door that reaches past the side or onto a cell already claimed. `door` fills up as
    // doors are accepted, so where two overlap the one handled first stays.
    auto fits = [&](const Piece& p) {
        for (Vec2Int c : p.cells) {
            const int i = index(c);
            if (i < 0 || i >= n || door[static_cast<size_t>(i)]) return false;
        }
        return true;
    };
    // What was just placed wins over the doors it overlaps: a wall placed over a door closes it,
    // a door over a door replaces it.
    std::vector<Piece> pieces = SidePieces(side);
    std::stable_sort(pieces.begin(), pieces.end(), [&](const Piece& a, const Piece& b) {
        return (a.object == keep) > (b.object == keep);
    });
    for (const Piece& p : pieces) {
        const bool kept = p.object == keep;
        if (p.kind == PieceKind::SideWall) {
            // The wall just placed first removes the doors it overlaps, then goes itself like the
            // other walls. Its cells are now part of a gap, so the new wall laid below covers
            // them.
            if (kept) {
                for (const Piece& d : pieces)
                    if (d.kind == PieceKind::Door)
                        for (Vec2Int c : d.cells)
                            if (std::find(p.cells.begin(), p.cells.end(), c) != p.cells.end()) {
                                Remove(d.object);
                                break;
                            }
            }
            Remove(p.object);
            continue;
        }
        // The list was made before the loop, so a door removed by the kept wall still turns up in
        // it. Without this test it would claim its cells and leave them without a wall.
        if (p.object->destroyPending()) continue;
        if (!fits(p)) {
            Remove(p.object);
            continue;
        }
        for (Vec2Int c : p.cells) door[static_cast<size_t>(index(c))] = true;
    }
    // The plain walls are laid again, one across each gap between doors.
    for (int i = 0; i < n;) {
        if (door[static_cast<size_t>(i)]) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && !door[static_cast<size_t>(j)]) ++j;
        // Side wall kinds count from 1 in the order of Side, the reverse of what SideOfKind does.
        PlaceWallPiece(1 + static_cast<int>(side), j - i, RingAt(side, i, W, H));
        i = j;
    }
}

// The flush after each side carries out its destroys before the next side is cut.
void LevelDocument::RecutAll() {
    for (Side s : {Side::Left, Side::Right, Side::Up, Side::Down}) {
        Recut(s, nullptr);
        Flush();
    }
}

// One shared cell is enough for a piece to go. `covers` picks the layer: true removes covers and
// leaves blocks and obstacles, false does the opposite. Gates and wall pieces are not touched.
void LevelDocument::RemoveOverlapping(const std::vector<Vec2Int>& cells, bool covers) {
    for (const Piece& p : Pieces()) {
        if (p.kind != PieceKind::Block && p.kind != PieceKind::Obstacle) continue;
        const bool cover = p.kind == PieceKind::Block && p.object->GetComponent<Shape>()->IsCover();
        if (cover != covers) continue;
        for (Vec2Int c : p.cells)
            if (std::find(cells.begin(), cells.end(), c) != cells.end()) {
                Remove(p.object);
                break;
            }
    }
}

// Expects the caller to have called Begin, and to call Cancel when this gives false.
bool LevelDocument::PlaceSide(const Brush& b, Vec2Int at, std::string& message) {
    const int W = width(), H = height();
    Side side = b.side;
    int along = 0;
    // A click on a side of the frame places on that side; elsewhere the brush's side is used,
    // at the clicked row or column.
    if (OnRing(at, W, H)) {
        side = at.x == -1 ? Side::Left : at.x == W ? Side::Right : at.y == H ? Side::Up : Side::Down;
        along = side == Side::Left || side == Side::Right ? at.y : at.x;
    } else {
        along = side == Side::Left || side == Side::Right ? at.y : at.x;
    }
    const int n = SideLength(side, W, H);
    // Doors are at most 3 cells long, walls at most 12, the height of the largest board.
    int length = std::min(b.length, b.tool == Tool::Door ? kMaxDoor : 12);
    if (length > n) {
        message = "the " + std::string(SideName(side)) + " side has only " + std::to_string(n) + " cells";
        return false;
    }
    // A piece that would run past the end slides back: on a side of 6 cells, a length of 3 clicked
    // at 5 starts at 3. The length test above keeps n - length from going below 0, which
    // std::clamp needs.
    along = std::clamp(along, 0, n - length);
    // The side may have come from the click and not from the brush, and both the wall kind and the
    // message depend on it.
    Brush placed = b;
    placed.side = side;
    Object* piece = PlaceWallPiece(placed.WallKind(), length, RingAt(side, along, W, H));
    if (!piece) {
        message = "no piece for " + placed.Describe();
        return false;
    }
    if (b.tool == Tool::Door)
        if (auto* w = piece->GetComponent<wall>()) {
            w->colorType = static_cast<ColorType>(b.colour);
            w->ReflishDoorPoint = true;
            w->OnValidate();
        }
    // For a plain wall this also removes `piece` itself, once it has closed the doors under it, so
    // afterwards the pointer is kept only for a door.
    Recut(side, piece);
    // A plain wall joins the side's walls, which are laid again; a door stays selected.
    Pick(b.tool == Tool::Door ? piece : nullptr);
    message = "placed " + placed.Describe();
    return true;
}

// Carries out one brush stroke. The result says whether the board changed, so Select gives false
// even when it selected something. Erase and Glue record their own undo steps, which is why Begin
// is not called before the switch.
bool LevelDocument::Apply(const Brush& b, Vec2Int at, std::string& message) {
    engine::Scene::Use use(*scene_);
    const int W = width(), H = height();
    const bool inBoard = at.x >= 0 && at.y >= 0 && at.x < W && at.y < H;
    switch (b.tool) {
    case Tool::Select:
        Select(at);
        message = selection() ? std::string("selected ") + PieceKindName(selected().kind) : "nothing there";
        return false;
    case Tool::Erase:
        return RemoveAt(at, message);
    case Tool::Glue:
        return GlueAt(at, message);
    case Tool::Wall:
    case Tool::Door: {
        if (!inBoard && !OnRing(at, W, H)) {
            message = "walls and doors stand on the frame";
            return false;
        }
        Begin();
        if (!PlaceSide(b, at, message)) {
            Cancel();
            return false;
        }
        Commit();
        return true;
    }
    default:
        break;
    }
    if (!inBoard) {
        message = "outside the board";
        return false;
    }
    // From here each way out has to pass Commit or Cancel, or the snapshot would stay behind as an
    // empty step.
    Begin();
    Object* placed = nullptr;
    switch (b.tool) {
    case Tool::Cell: {
        Tarrin* t = layout_.grid->TileAt(at.x, at.y);
        // A negative brush value flips the cell; 1 makes it walkable and 0 makes it a hole.
        t->可行走 = b.cell < 0 ? !t->可行走 : b.cell == 1;
        t->OnValidate();
        message = t->可行走 ? "cell walkable" : "cell is a hole";
        Commit();
        return true;
    }
    case Tool::Block:
    case Tool::Obstacle: {
        const bool block = b.tool == Tool::Block;
        const BlockShapeMapQuib* entry =
            block ? GameLevelConfigQuib::FindShape(b.kind) : GameLevelConfigQuib::FindObs(b.kind);
        std::vector<Vec2Int> cells;
        // A kind without a catalogue entry gets no cells, so nothing is cleared for it.
        if (entry)
            for (Vec2Int d : entry->lisPos) cells.push_back({at.x + d.x, at.y + d.y});
        // The whole shape is tested before anything is removed, so Cancel alone is enough here.
        for (Vec2Int c : cells)
            if (c.x < 0 || c.y < 0 || c.x >= W || c.y >= H) {
                Cancel();
                message = std::string("the ") + (block ? "block" : "obstacle") + " does not fit on the board there";
                return false;
            }
        // A new piece takes the place of what it lands on (covers only of covers).
        RemoveOverlapping(cells, block && b.kind > kLastBlockShape);
        // The removed pieces are really gone before the tile makes the new one.
        Flush();
        placed = block ? PlaceFromTile(at, b.kind, 0, 0) : PlaceFromTile(at, 0, b.kind, 0);
        if (placed && block)
            if (auto* s = placed->GetComponent<Shape>()) {
                s->colorType = static_cast<ColorType>(b.colour);
                s->OnValidate();
            }
        break;
    }
    case Tool::Gate:
        // A cell holds one gate, so the earlier one makes room. Blocks and obstacles on the cell
        // stay.
        for (const Piece& p : Pieces())
            if (p.kind == PieceKind::Gate && p.cells.front() == at) Remove(p.object);
        Flush();
        placed = PlaceFromTile(at, 0, 0, b.kind);
        if (placed)
            if (auto* g = placed->GetComponent<terrainwalk>()) g->walk = static_cast<WalkEnum>(b.kind);
        break;
    case Tool::Bend:
        // Bends are not part of a side's row of walls, so no Recut follows.
        placed = PlaceWallPiece(b.kind, 1, at);
        break;
    case Tool::Guide:
        // There is one guide, so it is moved and switched on instead of being made anew. Its z is
        // kept.
        if (layout_.guide) {
            Object& g = layout_.guide->gameObject();
            g.transform().setLocalPosition({static_cast<float>(at.x), static_cast<float>(at.y), g.transform().localPosition().z});
            layout_.guide->是否引导 = true;
            layout_.guide->OnValidate();
            placed = &g;
        }
        break;
    default:
        break;
    }
    if (!placed) {
        Cancel();
        message = "no piece for " + b.Describe();
        return false;
    }
    Pick(placed);
    message = "placed " + b.Describe();
    Commit();
    return true;
}

bool LevelDocument::RemoveAt(Vec2Int at, std::string& message) {
    const Piece p = PieceAt(at);
    // The piece becomes the selection first, so after a refusal the cell or wall stays selected.
    SelectObject(p.object);
    return RemoveSelected(message);
}

bool LevelDocument::RemoveSelected(std::string& message) {
    engine::Scene::Use use(*scene_);
    // SelectBox and SelectAdd let only blocks, obstacles, gates and bends go together, so a
    // multiple selection needs none of the care for the frame, doors and guide below.
    if (const std::vector<Object*> all = selectedAll(); all.size() > 1) {
        Begin();
        for (Object* o : all) Remove(o);
        message = "removed " + std::to_string(all.size()) + " pieces";
        Commit();
        return true;
    }
    const Piece p = selected();
    switch (p.kind) {
    case PieceKind::None:
    case PieceKind::Tile:
        message = "nothing to remove there";
        return false;
    case PieceKind::SideWall:
    case PieceKind::Corner:
        message = "the frame stays closed: place a door over a wall instead";
        return false;
    default:
        break;
    }
    Begin();
    // Switched off and not destroyed, because the guide brush uses the same object again.
    if (p.kind == PieceKind::Guide) {
        layout_.guide->是否引导 = false;
        layout_.guide->OnValidate();
        Pick(nullptr);
    } else {
        Remove(p.object);
        if (p.kind == PieceKind::Door) {
            // The door goes first, then its side is cut again and a plain wall fills the gap,
            // which keeps the frame closed.
            Flush();
            Recut(SideOfKind(p.wallKind), nullptr);
        }
    }
    message = std::string("removed ") + PieceKindName(p.kind);
    Commit();
    return true;
}

// A piece's direction is part of its kind, so turning means removing it and placing the next kind.
// What the new piece should inherit has to be read before the old one goes.
bool LevelDocument::RotateSelected(std::string& message) {
    engine::Scene::Use use(*scene_);
    const Piece p = selected();
    Object* o = p.object;
    if (p.kind == PieceKind::Door) {
        auto* w = o->GetComponent<wall>();
        Brush b;
        b.tool = Tool::Door;
        // Doors come in runs of four: kind 14 gives (14 - 9) / 4 = 1 for the door kind, while the
        // remainder gives the side.
        b.door = static_cast<DoorKind>((p.wallKind - 9) / 4);
        b.side = RotateSide(SideOfKind(p.wallKind));
        b.length = p.length;
        b.colour = std::max(1, static_cast<int>(w->colorType));
        const Side from = SideOfKind(p.wallKind);
        const int along = from == Side::Left || from == Side::Right ? p.cells.front().y : p.cells.front().x;
        // Copied now, since the door and its component are gone after the Flush below.
        const bool frozen = w->是否冰冻, locked = w->Lock;
        const int count = w->冰冻数量;
        Begin();
        Remove(o);
        Flush();
        Recut(from, nullptr);
        const int n = SideLength(b.side, width(), height());
        // The length is tested before the clamp, whose upper limit would otherwise be negative.
        // The door keeps its index along the side where it can: one starting at row 4 aims for
        // column 4.
        if (b.length > n || !PlaceSide(b, RingAt(b.side, std::clamp(along, 0, n - b.length), width(), height()), message)) {
            // The old door is already gone, so Cancel alone would not bring it back. The snapshot
            // is copied first because Cancel pops it.
            const Snapshot back = undo_.back();
            Cancel();
            Restore(back);
            message = "the door does not fit on the next side";
            return false;
        }
        // PlaceSide has selected the new door, so the selection is where its remaining values go.
        if (auto* nw = selection() ? selection()->GetComponent<wall>() : nullptr) {
            nw->是否冰冻 = frozen;
            nw->冰冻数量 = count;
            nw->Lock = locked;
            nw->OnValidate();
        }
        message = "door turned to the " + std::string(SideName(b.side)) + " side";
        Commit();
        return true;
    }
    if (p.kind == PieceKind::Obstacle || p.kind == PieceKind::Bend) {
        const Vec3 at = o->transform().localPosition();
        const Vec2Int cell{Round(at.x), Round(at.y)};
        const int kind = p.kind == PieceKind::Obstacle ? static_cast<int>(o->GetComponent<Obs>()->wallType) : p.wallKind;
        const int next = p.kind == PieceKind::Obstacle ? RotateObstacle(kind) : RotateBend(kind);
        // Decided before Begin, so a piece without a direction leaves no undo step.
        if (next == kind) {
            message = "this kind has no direction";
            return false;
        }
        Begin();
        if (p.kind == PieceKind::Obstacle) {
            // Read before the obstacle is destroyed, and given to the new one after it is placed.
            const ColorType colour = o->GetComponent<Obs>()->colorType;
            Remove(o);
            Flush();
            Object* placed = PlaceFromTile(cell, 0, next, 0);
            if (placed)
                if (auto* ob = placed->GetComponent<Obs>()) {
                    ob->colorType = colour;
                    ob->OnValidate();
                }
            Pick(placed);
        } else {
            Remove(o);
            Flush();
            Pick(PlaceWallPiece(next, 1, cell));
        }
        message = "turned to kind " + std::to_string(next);
        Commit();
        return true;
    }
    message = "the selection has no direction";
    return false;
}

// Moves the selection by whole cells. Several pieces move together or not at all; a single one
// follows the rule of its kind. A zero delta gives false without a message and without an undo
// step.
bool LevelDocument::MoveSelected(Vec2Int delta, std::string& message) {
    engine::Scene::Use use(*scene_);
    const Piece p = selected();
    Object* o = p.object;
    if (delta.x == 0 && delta.y == 0) return false;
    const int W = width(), H = height();
    if (const std::vector<Object*> all = selectedAll(); all.size() > 1) {
        // The cells of all pieces are tested before the first one moves, so a refusal leaves
        // nothing half done.
        for (Object* m : all)
            for (Vec2Int c : Describe(m).cells) {
                const Vec2Int n{c.x + delta.x, c.y + delta.y};
                if (n.x < 0 || n.y < 0 || n.x >= W || n.y >= H) return message = "the selection would leave the board", false;
            }
        Begin();
        for (Object* m : all) {
            Vec3 at = m->transform().localPosition();
            at.x += static_cast<float>(delta.x);
            at.y += static_cast<float>(delta.y);
            m->transform().setLocalPosition(at);
            // Each component gets its change notice, as after an edit in the inspector.
            for (ComponentFields& c : FieldsOf(*m)) c.validate();
        }
        message = "moved " + std::to_string(all.size()) + " pieces";
        Commit();
        return true;
    }
    switch (p.kind) {
    case PieceKind::Block:
    case PieceKind::Obstacle:
    case PieceKind::Gate:
    case PieceKind::Bend:
    case PieceKind::Guide: {
        for (Vec2Int c : p.cells) {
            const Vec2Int n{c.x + delta.x, c.y + delta.y};
            const bool inside = n.x >= 0 && n.y >= 0 && n.x < W && n.y < H;
            // Bends border holes and the frame, so they may stand on the ring too.
            const bool onRing = p.kind == PieceKind::Bend && n.x >= -1 && n.y >= -1 && n.x <= W && n.y <= H;
            if (!inside && !onRing) {
                message = std::string("the ") + PieceKindName(p.kind) + " would leave the board";
                return false;
            }
        }
        Begin();
        Vec3 at = o->transform().localPosition();
        at.x += static_cast<float>(delta.x);
        at.y += static_cast<float>(delta.y);
        o->transform().setLocalPosition(at);
        for (ComponentFields& c : FieldsOf(*o)) c.validate();
        break;
    }
    case PieceKind::Door: {
        const Side side = SideOfKind(p.wallKind);
        const bool vertical = side == Side::Left || side == Side::Right;
        const int n = SideLength(side, W, H);
        const int first = vertical ? p.cells.front().y : p.cells.front().x;
        // Only the part of the move along the door's side counts, and it stops at the ends. On a
        // side of 6, a door of length 2 at index 1 moved by 9 ends at 4; a move across the side
        // changes nothing and is refused below.
        const int to = std::clamp(first + (vertical ? delta.y : delta.x), 0, n - p.length);
        if (to == first) {
            message = "a door slides along its side";
            return false;
        }
        Begin();
        Vec3 at = o->transform().localPosition();
        (vertical ? at.y : at.x) += static_cast<float>(to - first);
        o->transform().setLocalPosition(at);
        auto* w = o->GetComponent<wall>();
        w->ReflishDoorPoint = true;
        w->OnValidate();
        // The moved door is the one to keep, so doors it slides onto are removed, and the gap it
        // left gets a wall.
        Recut(side, o);
        break;
    }
    default:
        message = std::string("a ") + PieceKindName(p.kind) + " stays where it is";
        return false;
    }
    message = std::string("moved ") + PieceKindName(p.kind);
    Commit();
    return true;
}

// Changes the board's size as one undo step. The holes are noted and the doors set aside before
// the grid and frame are made again, because both are read from the old layout.
bool LevelDocument::Resize(int w, int h, std::string& why) {
    if (w < 1 || w > kMapColumns || h < 1 || h > kMapRows) {
        why = "a board is 1..9 columns by 1..12 rows";
        return false;
    }
    engine::Scene::Use use(*scene_);
    const int oldW = width(), oldH = height();
    // Starts out walkable everywhere, so cells beyond the old board are walkable when the board
    // grows.
    std::vector<std::vector<bool>> walkable(kMapColumns, std::vector<bool>(kMapRows, true));
    for (int c = 0; c < oldW; ++c)
        for (int r = 0; r < oldH; ++r)
            if (Tarrin* t = layout_.grid->TileAt(c, r)) walkable[c][r] = t->可行走;
    Begin();
    auto inside = [&](Vec2Int c) { return c.x >= 0 && c.y >= 0 && c.x < w && c.y < h; };
    // The frame goes (its ring, corners and plain walls are laid again); doors stay on their side
    // where they still fit, pieces beyond the new board go.
    std::vector<Object*> doors;
    if (layout_.wallRoot)
        for (auto& c : layout_.wallRoot->children()) {
            // Goes through the wall root's children and not through Pieces, because the
            // "BlueTile_" objects have no piece kind and must go as well. The brush lives here too
            // and is skipped.
            Object* o = c.get();
            if (o->destroyPending() || o->GetComponent<walltouch>()) continue;
            const Piece p = Describe(o);
            if (p.kind == PieceKind::Door) {
                doors.push_back(o);
            } else if (p.kind == PieceKind::Bend) {
                // A bend on the ring counts as outside and goes, even when the board grows.
                if (!inside(p.cells.front())) Remove(o);
            } else if (p.kind != PieceKind::None || CleanName(o->name()).rfind("BlueTile_", 0) == 0) {
                Remove(o);
            }
        }
    for (const Piece& p : Pieces())
        if (p.kind == PieceKind::Block || p.kind == PieceKind::Obstacle || p.kind == PieceKind::Gate ||
            p.kind == PieceKind::Guide)
            for (Vec2Int c : p.cells)
                if (!inside(c)) {
                    if (p.kind == PieceKind::Guide) {
                        layout_.guide->是否引导 = false;
                        layout_.guide->OnValidate();
                    } else {
                        Remove(p.object);
                    }
                    break;
                }
    // The grid is made again only after the removed pieces are gone.
    Flush();

    // The size is set before the trigger, since OnValidate lays the grid from these values.
    layout_.grid->Width = w;
    layout_.grid->Height = h;
    layout_.grid->重新生成 = true;
    layout_.grid->OnValidate();
    // Cells that were holes stay holes; the new ones are walkable.
    for (int c = 0; c < w; ++c)
        for (int r = 0; r < h; ++r)
            if (!walkable[c][r])
                if (Tarrin* t = layout_.grid->TileAt(c, r)) {
                    t->可行走 = false;
                    t->OnValidate();
                }
    // Called once the holes are back in place, so the map data is refreshed from the final cells.
    layout_.grid->ReflushMapData();

    for (Object* o : doors) {
        auto* piece = o->GetComponent<wall>();
        const Piece p = Describe(o);
        const Side s = SideOfKind(p.wallKind);
        const int n = SideLength(s, w, h);
        const bool vertical = s == Side::Left || s == Side::Right;
        const int first = vertical ? p.cells.front().y : p.cells.front().x;
        // Measured along the side against the new size: a door on rows 4 to 6 goes when the height
        // becomes 6, as 4 + 3 is more than 6.
        if (first + p.length > n) {
            Remove(o);
            continue;
        }
        Vec3 at = o->transform().localPosition();
        // The right and upper sides move with the size, while the left and lower ones keep their
        // coordinate. With a width of 7 a door on the right stands at x = 6.82.
        if (s == Side::Right) at.x = static_cast<float>(w) - 0.18f;
        if (s == Side::Up) at.y = static_cast<float>(h) - 0.18f;
        o->transform().setLocalPosition(at);
        piece->ReflishDoorPoint = true;
        piece->OnValidate();
    }
    Flush();
    layout_.walls->重新生成墙 = true;
    layout_.walls->OnValidate();
    Flush();
    // The walls were just made again as a whole; this lays each side anew around the doors that
    // were kept.
    RecutAll();
    FrameLayoutCamera(layout_);
    Commit();
    return true;
}

// Takes 1 second to a day. An unchanged value gives false, so it adds no undo step.
bool LevelDocument::SetSeconds(int s) {
    if (s < 1 || s > 86400 || s == seconds()) return false;
    Begin();
    layout_.grid->游戏时长 = s;
    Commit();
    return true;
}

// Looks for the name through the components in their order and takes the first match. The write is
// passed on as a function, because ChangeField has to call Begin before it runs.
bool LevelDocument::SetField(const std::string& name, const std::string& value, std::string& why) {
    Object* o = selection();
    if (!o) {
        why = "nothing is selected";
        return false;
    }
    for (const ComponentFields& c : FieldsOf(*o))
        for (const Field& f : c.fields)
            if (f.name == name) return ChangeField(c, f, [&] { return WriteField(f, value, why); }, why);
    why = "the selected " + std::string(PieceKindName(selected().kind)) + " has no field " + name;
    return false;
}

// Runs `write` inside an undo step and then does what the changed field calls for: a new object, a
// new layout or just the change notice. The value is already in the component when it is judged,
// so a refusal after that point has to restore the snapshot.
bool LevelDocument::ChangeField(const ComponentFields& component, const Field& field, const std::function<bool()>& write,
                                std::string& why) {
    engine::Scene::Use use(*scene_);
    Object* o = selection();
    if (!o) {
        why = "nothing is selected";
        return false;
    }
    // Taken before the write, so a door's old kind is still known when the new one is judged.
    const Piece before = Describe(o);
    Begin();
    // A failed write has changed nothing, so Cancel is enough.
    if (!write()) {
        Cancel();
        return false;
    }
    // The kind of a block or an obstacle is its template: the piece is made again from the new
    // one, keeping its other values. A wall piece keeps its template, so only a door's kind may
    // change, within its side.
    if (component.component == "Shape" && field.name == "shapeType") {
        // This shapeType is already the new kind. The reference stays good through the copying
        // below, because the old block is removed after it.
        const Shape& old = *o->GetComponent<Shape>();
        const Vec3 at = o->transform().localPosition();
        Object* placed = PlaceFromTile({Round(at.x), Round(at.y)}, static_cast<int>(old.shapeType), 0, 0);
        if (!placed) {
            // Restore must come before Cancel, which pops the snapshot being read.
            Restore(undo_.back());
            Cancel();
            why = "no block of that kind";
            return false;
        }
        auto* n = placed->GetComponent<Shape>();
        // A value missing from this list falls back to the template's when the kind changes, so a
        // new Shape field that should survive has to be added here.
        n->colorType = old.colorType;
        n->arrowType = old.arrowType;
        n->debuffType = old.debuffType;
        n->debufCount = old.debufCount;
        n->ScissorsColor = old.ScissorsColor;
        n->debufColor = old.debufColor;
        n->是否是星座图形 = old.是否是星座图形;
        n->是否是炸弹图形 = old.是否是炸弹图形;
        n->boomCount = old.boomCount;
        n->mCoverCount = old.mCoverCount;
        n->mCoverColor = old.mCoverColor;
        n->OnValidate();
        Remove(o);
        Pick(placed);
    } else if (component.component == "Obs" && field.name == "wallType") {
        auto* ob = o->GetComponent<Obs>();
        // Here the old obstacle is destroyed before the new one is made, so its kind, colour and
        // place are copied first.
        const ObsType kind = ob->wallType;
        const ColorType colour = ob->colorType;
        const Vec3 at = o->transform().localPosition();
        Remove(o);
        Flush();
        Object* placed = PlaceFromTile({Round(at.x), Round(at.y)}, 0, static_cast<int>(kind), 0);
        if (!placed || kind == ObsType::空) {
            Restore(undo_.back());
            Cancel();
            why = "no obstacle of that kind";
            return false;
        }
        placed->GetComponent<Obs>()->colorType = colour;
        placed->GetComponent<Obs>()->OnValidate();
        Pick(placed);
    } else if (component.component == "wall" && field.name == "wallType") {
        const int k = static_cast<int>(o->GetComponent<wall>()->wallType);
        // The side is part of the kind: a door may go from 10 to 14, as both give remainder 1 from
        // (kind - 9) % 4, but not from 10 to 11.
        if (before.kind != PieceKind::Door || !IsDoorType(k) || SideOfKind(k) != SideOfKind(before.wallKind)) {
            Restore(undo_.back());
            Cancel();
            why = "a wall piece keeps its kind; a door may change to another door kind of its side";
            return false;
        }
        component.validate();
    } else if (component.component == "mapchild" && (field.name == "Width" || field.name == "Height")) {
        // The board's size is a re-layout of the whole frame.
        const int w = layout_.grid->Width, h = layout_.grid->Height;
        // The write has already changed the grid's numbers. The old size must be back first,
        // because Resize reads it to find the holes to keep; Resize then records its own undo
        // step.
        Restore(undo_.back());
        Cancel();
        return Resize(w, h, why);
    } else {
        component.validate();
        if (component.component == "mapchild") layout_.grid->ReflushMapData();
    }
    Commit();
    return true;
}

}  // namespace authoring
