#pragma once
// The board's rules on the grid: a level file read into fixed pieces and doors, a compact
// dynamic state, and the moves of one drag. No engine, no physics: every rule mirrors a game
// function named in levels/README.md.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct LevelConfig;

namespace twl {

struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};

inline constexpr int kMaxPieces = 48;
inline constexpr int kMaxDoors = 32;
inline constexpr uint8_t kGone = 0xFF;    // left the board (or destroyed)
inline constexpr uint8_t kHidden = 0xFE;  // a nested child still inside its carrier
inline constexpr int kGrey = 11;

enum class PieceKind : uint8_t { Block, Cover, Nested };
enum class DoorKind : uint8_t { Plain, Mechanical, Star };

struct PieceDef {
    PieceKind kind = PieceKind::Block;
    int shapeId = 0, colour = 0, width = 0, height = 0;
    std::vector<Cell> offs;  // catalogue offsets, anchor first
    int arrow = 0;
    bool star = false;
    bool key = false;
    int scissors = 0;
    int bomb = 0;           // seconds; 0 none
    bool bombRuns = false;  // its countdown starts at the first touch (see README)
    int carrier = -1;       // nested child: its carrier; carrier: nestedChild
    int nestedChild = -1;
    std::vector<int> covers;  // cover pieces lying on this block
    std::vector<int> coverOf; // on a cover: the blocks under it
    // Door candidates: doors this piece could ever use, with the anchors where the positional
    // checks (line, span, contact) pass, as a bit per board cell x * 16 + y.
    struct Cand {
        int door;
        std::array<uint64_t, 4> anchors;
    };
    std::vector<Cand> cands;
};

struct DoorDef {
    int side = 0;  // 1 top, 2 bottom, 3 left, 4 right
    DoorKind kind = DoorKind::Plain;
    int colour = 0;
    std::vector<Cell> cells;
    float along = 0;  // the piece's position along its side (lock walk order)
    bool lockable() const { return kind != DoorKind::Mechanical; }
};

// Everything but the positions; changes only when blocks leave. Interned by the solver.
struct Rest {
    std::array<uint8_t, kMaxPieces> grp{};    // leader of the piece's group (itself when free)
    std::array<uint8_t, kMaxPieces> frz{};    // ice, clamped at 0
    std::array<uint8_t, kMaxPieces> lck{};    // lock count, clamped at 0
    std::array<uint16_t, kMaxPieces> rope{};  // rope colours as bits
    std::array<int16_t, kMaxPieces> cov{};    // cover count
    std::array<uint8_t, kMaxDoors> dfrz{};    // door ice
    uint32_t mechOpen = 0, lockFlag = 0, lockShown = 0, lockRight = 0;
    uint8_t nLocks = 0;
    std::array<uint8_t, kMaxDoors> locks{};  // cLockObject, in order
    bool operator==(const Rest&) const = default;
};

struct State {
    std::array<uint8_t, kMaxPieces> pos{};  // x | y << 4, or kGone / kHidden
    Rest rest;
};

inline uint8_t Pack(int x, int y) { return static_cast<uint8_t>(x | (y << 4)); }
inline int PX(uint8_t p) { return p & 15; }
inline int PY(uint8_t p) { return p >> 4; }

// One drag as the solver found it.
struct Move {
    int leader = -1;
    std::vector<Cell> path;  // leader anchors from the start to the end, one cell apart
    std::vector<int> exits;  // pieces that leave, in the game's order; empty: the group rests
    std::vector<int> sides;  // the side each exit leaves by
};

struct Level {
    int W = 0, H = 0, runTime = 0, id = 0;
    std::vector<uint8_t> solid;     // per cell x * H + y: hole, wall tile
    std::vector<uint8_t> obstacle;  // per cell: an obstacle stands there
    std::vector<uint8_t> gate;      // per cell: gate colour, 0 none
    std::vector<PieceDef> pieces;
    std::vector<DoorDef> doors;
    std::array<std::vector<int>, 5> sideDoors;  // door indices by side, file order
    int sidesWithDoors = 0;
    State start;

    int idx(int x, int y) const { return x * H + y; }
    bool inBoard(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }
};

// Builds the model; false with `error` saying why when the level uses what the model cannot
// hold (more pieces than kMaxPieces, a linked child with its own children, ...).
bool BuildLevel(const LevelConfig& cfg, Level& out, std::string& error);

// --- queries and moves on a state ---
bool InPlay(const State& s, int p);  // on the board and in the board's list of blocks
bool IsCovered(const Level& L, const State& s, int p);
bool IsPickable(const Level& L, const State& s, int p);
bool IsWon(const Level& L, const State& s);
std::vector<int> GroupOf(const State& s, int leader);  // leader first, then members in order

// The placements the group of `leader` reaches: for each, the leader anchor, its distance in
// unit steps and the predecessor (for the path), and whether pieces leave there.
struct Reach {
    std::vector<int16_t> dist;  // per anchor cell index x * H + y, -1 unreachable
    std::vector<int16_t> prev;
    std::vector<uint8_t> exitAt;
};
void Explore(const Level& L, const State& s, int leader, Reach& r);
// The pieces of the group that qualify at a door with the leader at (x, y), in the game's
// release order (members first, the leader last), with their sides; empty when none.
void Qualifiers(const Level& L, const State& s, int leader, int x, int y, std::vector<int>& who,
                std::vector<int>& sides);
// Moves the group to (x, y) and, when pieces qualify there, runs every exit and its refresh.
State Apply(const Level& L, const State& s, int leader, int x, int y);

// Seconds one drag takes as the generated script plays it (see README: timing).
double DragSeconds(int cells, bool exits, const std::vector<int>& exitPieces, const std::vector<int>& sides,
                   const Level& L);
double ArriveSeconds(int cells);
double SlideSeconds(const Level& L, int piece, int side);

}  // namespace twl
