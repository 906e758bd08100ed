#include "levels/Solver.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <unordered_map>

namespace twl {

namespace {

// The running hash is shifted into itself before the multiply, so the same words in another order
// give another result. Unsigned overflow wraps by definition, which the mixing relies on.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

template <class A>
uint64_t HashArray(uint64_t h, const A& a) {
    // Hashing raw bytes agrees with equality only because the arrays hold plain integers without
    // padding. Do not pass arrays of padded structs or floats.
    const auto* p = reinterpret_cast<const unsigned char*>(a.data());
    const size_t n = sizeof(a[0]) * a.size();
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        h = Mix(h, v);
    }
    for (; i < n; ++i) h = Mix(h, p[i]);
    return h;
}

// Rest compares with a defaulted operator==, so a new field counts in equality at once; add it
// here too, or rests differing only in that field will collide. Unused entries of locks beyond
// nLocks are hashed and compared as well, so leftovers there make two rests distinct.
struct RestHash {
    size_t operator()(const Rest& r) const {
        uint64_t h = 1469598103934665603ull;
        h = HashArray(h, r.grp);
        h = HashArray(h, r.frz);
        h = HashArray(h, r.lck);
        h = HashArray(h, r.rope);
        h = HashArray(h, r.cov);
        h = HashArray(h, r.dfrz);
        h = Mix(h, (uint64_t{r.mechOpen} << 32) | r.lockFlag);
        h = Mix(h, (uint64_t{r.lockShown} << 32) | r.lockRight);
        h = Mix(h, r.nLocks);
        h = HashArray(h, r.locks);
        return static_cast<size_t>(h);
    }
};

// States as fixed-length keys (the positions, then the interned rest) in one arena, found
// through an open-addressing table of node numbers.
class StateStore {
public:
    // A key is one byte per piece plus four bytes of rest id: 10 pieces give 14 bytes. The table
    // size must stay a power of two, because slots are picked with a mask.
    explicit StateStore(int pieces) : P_(static_cast<size_t>(pieces)), K_(P_ + 4) {
        table_.assign(1 << 16, 0);
        tags_.assign(1 << 16, 0);
    }

    // Equal rests share one id, which is also their index in rests_, so comparing ids in a key
    // replaces comparing whole rests. The id is taken from the size before the push, so map and
    // vector must grow together.
    uint32_t Intern(const Rest& r) {
        auto [it, added] = restIds_.try_emplace(r, static_cast<uint32_t>(rests_.size()));
        if (added) rests_.push_back(r);
        return it->second;
    }
    // The reference dies when a later Intern makes rests_ reallocate.
    const Rest& RestOf(uint32_t id) const { return rests_[id]; }

    void MakeKey(const State& s, uint32_t restId, unsigned char* key) const {
        std::memcpy(key, s.pos.data(), P_);
        std::memcpy(key + P_, &restId, 4);
    }
    // The node of `key`, adding it when new; `added` says which.
    uint32_t Insert(const unsigned char* key, bool& added) {
        if ((count_ + 1) * 2 > table_.size()) Grow();
        const uint64_t h = Hash(key);
        size_t i = h & (table_.size() - 1);
        const uint32_t tag = static_cast<uint32_t>(h >> 32);
        while (uint32_t id = table_[i]) {
            if (tags_[i] == tag && std::memcmp(&arena_[(id - 1) * K_], key, K_) == 0) {
                added = false;
                return id - 1;
            }
            i = (i + 1) & (table_.size() - 1);
        }
        arena_.insert(arena_.end(), key, key + K_);
        table_[i] = static_cast<uint32_t>(++count_);
        tags_[i] = tag;
        added = true;
        return static_cast<uint32_t>(count_ - 1);
    }
    State Decode(uint32_t node) const {
        State s;
        s.pos.fill(kGone);
        const unsigned char* k = &arena_[node * K_];
        std::memcpy(s.pos.data(), k, P_);
        uint32_t r;
        std::memcpy(&r, k + P_, 4);
        s.rest = rests_[r];
        return s;
    }
    uint32_t RestIdOf(uint32_t node) const {
        uint32_t r;
        std::memcpy(&r, &arena_[node * K_ + P_], 4);
        return r;
    }
    size_t size() const { return count_; }
    size_t keyBytes() const { return K_; }
    size_t bytes() const {
        return arena_.capacity() + (table_.capacity() + tags_.capacity()) * sizeof(uint32_t) +
               rests_.capacity() * sizeof(Rest) * 3;
    }

private:
    uint64_t Hash(const unsigned char* key) const {
        uint64_t h = 0x243f6a8885a308d3ull;
        size_t i = 0;
        for (; i + 8 <= K_; i += 8) {
            uint64_t v;
            std::memcpy(&v, key + i, 8);
            h = Mix(h, v);
        }
        uint64_t tail = 0;
        // Fewer than eight bytes remain here, and the zeroed tail fixes the unused ones. A 14-byte
        // key is one full word and six tail bytes.
        std::memcpy(&tail, key + i, K_ - i);
        h = Mix(h, tail);
        // Final avalanche: the table takes the low bits.
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        return h ^ (h >> 33);
    }
    void Grow() {
        std::vector<uint32_t> t(table_.size() * 2, 0), tags(table_.size() * 2, 0);
        // The stored keys are already distinct, so rehashing needs a free slot but no comparison.
        // Node numbers stay the same; only their slots change.
        for (size_t id = 1; id <= count_; ++id) {
            const uint64_t h = Hash(&arena_[(id - 1) * K_]);
            size_t i = h & (t.size() - 1);
            while (t[i]) i = (i + 1) & (t.size() - 1);
            t[i] = static_cast<uint32_t>(id);
            tags[i] = static_cast<uint32_t>(h >> 32);
        }
        table_.swap(t);
        tags_.swap(tags);
    }
    size_t P_, K_;
    size_t count_ = 0;
    std::vector<unsigned char> arena_;
    std::vector<uint32_t> table_, tags_;
    std::vector<Rest> rests_;
    std::unordered_map<Rest, uint32_t, RestHash> restIds_;
};

// How a state was reached: the parent node, the piece dragged and its packed target anchor. Only
// the drag is kept, and the path is found again by Explore when a solution is written. The start
// has parent -1.
struct Node {
    int32_t parent;
    int8_t leader;
    uint8_t target;
    uint16_t depth;
    // Seconds at which play can go on after this drag; for a win, the moment of arrival.
    float time;
};

// A drag kept for the analysis: the pieces that leave as an interned list (0: none).
struct Edge {
    uint32_t from, to, who;
};

// The bombs still ticking in `s` must not have run out by `t`.
bool BombsHold(const Level& L, const State& s, double t) {
    // Reaching the limit already counts as run out: a bomb of 30 holds at 29.9 and fails at 30.
    // Bombs on pieces that left or are still hidden in a carrier are not tested.
    for (size_t i = 0; i < L.pieces.size(); ++i)
        if (L.pieces[i].bombRuns && s.pos[i] != kGone && s.pos[i] != kHidden && t >= L.pieces[i].bomb) return false;
    return true;
}

// Drags beyond one per group that must leave. A block that starts alone stays alone, so with the
// board to itself (no other piece, every door open and unfrozen) its reach is never smaller than
// in play. Block B "holds" a coloured block C when C cannot get out even on such a board with B
// standing where it stands: B must be dragged before C leaves. Then:
// - a grey block that holds one must be dragged, and its drag takes nothing out;
// - blocks that hold each other round a cycle: the first of them dragged cannot be leaving, so
//   each cycle of a set with no block in common costs a drag that takes nothing out;
// - when nothing of that kind is found and, with those grey blocks lifted off, no drag takes
//   anything out now, the first exit waits for a drag of some other group (`Stuck`, decided when a
//   state is taken up).
// The drags each rule counts are distinct from each other and from the exits.
class Bound {
public:
    Bound(const Level& L, bool plain) : L_(L), P_(static_cast<int>(L.pieces.size())), cells_(L.W * L.H), plain_(plain) {
        const State& s = L.start;
        std::vector<int> members(static_cast<size_t>(P_), 0);
        for (int i = 0; i < P_; ++i)
            if (s.rest.grp[static_cast<size_t>(i)] != i) ++members[s.rest.grp[static_cast<size_t>(i)]];
        slot_.assign(static_cast<size_t>(P_), -1);
        for (int i = 0; i < P_; ++i) {
            const PieceDef& p = L.pieces[static_cast<size_t>(i)];
            if (s.rest.grp[static_cast<size_t>(i)] != i || members[static_cast<size_t>(i)] || p.kind != PieceKind::Block) continue;
            slot_[static_cast<size_t>(i)] = static_cast<int>(alone_.size());
            alone_.push_back(i);
            if (p.colour != kGrey && !p.cands.empty() && !plain) leavers_ |= uint64_t{1} << i;
        }
        if (leavers_) cache_.resize(alone_.size() * static_cast<size_t>(cells_) * static_cast<size_t>(P_));
        open_ = s;
        open_.pos.fill(kGone);
        for (int i = 0; i < P_; ++i) open_.rest.grp[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        open_.rest.dfrz.fill(0);
        open_.rest.lockFlag = 0;
        open_.rest.mechOpen = ~0u;
    }

    // Groups that must leave, grey blocks that must be dragged (into `lifted`) and cycles.
    int Estimate(const State& s, std::vector<int>* lifted = nullptr, int* cycles = nullptr) {
        Rows rows;
        Fill(s, rows);
        return LowerBound(L_, s) + Count(rows, lifted, cycles);
    }

    // The parent of the drags about to be judged by EstimateAfterDrag.
    void Take(const State& s) {
        taken_ = Rows{};
        Fill(s, taken_);
        takenH_ = LowerBound(L_, s);
    }
    // Estimate of the state a drag of `leader`'s group from the taken state leads to, when
    // nobody left: only the dragged block's row and column can change.
    int EstimateAfterDrag(const State& t, int leader) {
        if (!leavers_ || slot_[static_cast<size_t>(leader)] < 0) return takenH_ + Count(taken_, nullptr, nullptr);
        Rows rows = taken_;
        const uint8_t lp = t.pos[static_cast<size_t>(leader)];
        const uint64_t bit = uint64_t{1} << leader;
        uint64_t held = 0;
        for (uint64_t m = rows.present & ~bit; m; m &= m - 1) {
            const int c = __builtin_ctzll(m);
            if (!CanLeavePast(leader, lp, c, t.pos[static_cast<size_t>(c)])) held |= uint64_t{1} << c;
        }
        rows.holds[static_cast<size_t>(leader)] = held;
        if (rows.present & bit)
            for (uint64_t m = rows.blockers & ~bit; m; m &= m - 1) {
                const int b = __builtin_ctzll(m);
                if (CanLeavePast(b, t.pos[static_cast<size_t>(b)], leader, lp)) rows.holds[static_cast<size_t>(b)] &= ~bit;
                else rows.holds[static_cast<size_t>(b)] |= bit;
            }
        return takenH_ + Count(rows, nullptr, nullptr);
    }

    // One more than Estimate: no cycle, and with the grey blocks that must move lifted off, no
    // group can take a piece out in one drag.
    bool Stuck(const State& s) {
        if (plain_) return false;
        int cycles = 0;
        Estimate(s, &lifted_, &cycles);
        if (cycles) return false;
        State t = s;
        for (int g : lifted_) t.pos[static_cast<size_t>(g)] = kGone;
        for (int l = 0; l < P_; ++l) {
            if (!IsPickable(L_, t, l)) continue;
            Explore(L_, t, l, reach_);
            for (uint8_t e : reach_.exitAt)
                if (e) return false;
        }
        return true;
    }

private:
    static bool Valid(uint8_t p) { return p != kGone && p != kHidden; }

    // Who holds whom: per blocker on the board (alone, uncovered), the coloured blocks it holds.
    struct Rows {
        std::array<uint64_t, kMaxPieces> holds{};
        uint64_t present = 0;   // coloured blocks alone on the board
        uint64_t blockers = 0;  // blocks alone and uncovered on the board
    };
    void Fill(const State& s, Rows& rows) {
        if (!leavers_) return;
        for (int c = 0; c < P_; ++c)
            if (((leavers_ >> c) & 1u) && Valid(s.pos[static_cast<size_t>(c)])) rows.present |= uint64_t{1} << c;
        for (int b : alone_) {
            const uint8_t bp = s.pos[static_cast<size_t>(b)];
            if (!Valid(bp) || IsCovered(L_, s, b)) continue;
            rows.blockers |= uint64_t{1} << b;
            uint64_t held = 0;
            for (uint64_t m = rows.present & ~(uint64_t{1} << b); m; m &= m - 1) {
                const int c = __builtin_ctzll(m);
                if (!CanLeavePast(b, bp, c, s.pos[static_cast<size_t>(c)])) held |= uint64_t{1} << c;
            }
            rows.holds[static_cast<size_t>(b)] = held;
        }
    }
    int Count(const Rows& rows, std::vector<int>* lifted, int* cycles) const {
        if (lifted) lifted->clear();
        int h = 0;
        uint64_t nodes = 0;
        for (uint64_t m = rows.blockers; m; m &= m - 1) {
            const int b = __builtin_ctzll(m);
            if (!rows.holds[static_cast<size_t>(b)]) continue;
            if (L_.pieces[static_cast<size_t>(b)].colour == kGrey) {
                ++h;
                if (lifted) lifted->push_back(b);
            } else {
                nodes |= uint64_t{1} << b;
            }
        }
        const int k = nodes ? DisjointCycles(rows.holds, nodes) : 0;
        if (cycles) *cycles = k;
        return h + k;
    }

    // Cycles with no block in common, shortest first (any such set bounds the drags).
    static int DisjointCycles(const std::array<uint64_t, kMaxPieces>& holds, uint64_t nodes) {
        int count = 0;
        for (;;) {
            // Only blocks that hold one and are held by one can lie on a cycle.
            for (bool changed = true; changed;) {
                changed = false;
                uint64_t heldBy = 0;
                for (uint64_t m = nodes; m; m &= m - 1) heldBy |= holds[static_cast<size_t>(__builtin_ctzll(m))] & nodes;
                for (uint64_t m = nodes; m; m &= m - 1) {
                    const int v = __builtin_ctzll(m);
                    if (!(holds[static_cast<size_t>(v)] & nodes) || !((heldBy >> v) & 1u)) {
                        nodes &= ~(uint64_t{1} << v);
                        changed = true;
                    }
                }
            }
            if (!nodes) return count;
            // The shortest cycle through any block, by breadth first search from each.
            uint64_t best = 0;
            int bestLen = 99;
            for (uint64_t m = nodes; m; m &= m - 1) {
                const int v = __builtin_ctzll(m);
                std::array<int8_t, kMaxPieces> from;
                from.fill(-1);
                std::vector<int> q{v};
                uint64_t seen = uint64_t{1} << v;
                int found = -1;
                for (size_t i = 0; i < q.size() && found < 0; ++i)
                    for (uint64_t n = holds[static_cast<size_t>(q[i])] & nodes; n; n &= n - 1) {
                        const int w = __builtin_ctzll(n);
                        if (w == v) {
                            found = q[i];
                            break;
                        }
                        if ((seen >> w) & 1u) continue;
                        seen |= uint64_t{1} << w;
                        from[static_cast<size_t>(w)] = static_cast<int8_t>(q[i]);
                        q.push_back(w);
                    }
                if (found < 0) continue;
                uint64_t cyc = uint64_t{1} << v;
                int len = 1;
                for (int w = found; w != v; w = from[static_cast<size_t>(w)]) cyc |= uint64_t{1} << w, ++len;
                if (len < bestLen) bestLen = len, best = cyc;
                if (len == 2) break;
            }
            ++count;
            nodes &= ~best;
        }
    }

    struct Entry {
        uint64_t known[2]{}, good[2]{};
    };
    bool CanLeavePast(int b, uint8_t bp, int c, uint8_t cp) {
        Entry& e = cache_[(static_cast<size_t>(slot_[static_cast<size_t>(b)]) * static_cast<size_t>(cells_) +
                           static_cast<size_t>(L_.idx(PX(bp), PY(bp)))) * static_cast<size_t>(P_) + static_cast<size_t>(c)];
        const int at = L_.idx(PX(cp), PY(cp));
        const uint64_t bit = uint64_t{1} << (at & 63);
        if (!(e.known[at >> 6] & bit)) {
            // Every anchor the flood reaches shares the answer.
            State t = open_;
            t.pos[static_cast<size_t>(b)] = bp;
            t.pos[static_cast<size_t>(c)] = cp;
            Explore(L_, t, c, reach_);
            bool exits = false;
            for (uint8_t x : reach_.exitAt) exits = exits || x;
            for (int a = 0; a < cells_; ++a) {
                if (reach_.dist[static_cast<size_t>(a)] < 0) continue;
                e.known[a >> 6] |= uint64_t{1} << (a & 63);
                if (exits) e.good[a >> 6] |= uint64_t{1} << (a & 63);
            }
        }
        return (e.good[at >> 6] & bit) != 0;
    }

    const Level& L_;
    int P_, cells_;
    bool plain_;
    std::vector<int> alone_, slot_, lifted_;
    Rows taken_;
    int takenH_ = 0;
    uint64_t leavers_ = 0;
    std::vector<Entry> cache_;
    State open_;
    Reach reach_;
};

}  // namespace

int LowerBound(const Level& L, const State& s) {
    // Every drag takes out pieces of one group only, and a regroup never joins groups: each
    // group still holding a piece that must leave needs a drag of its own, and so does every
    // hidden nested child that must leave after its carrier.
    int h = 0;
    uint64_t needs = 0;  // leaders of groups holding a piece that must leave
    for (int i = 0; i < static_cast<int>(L.pieces.size()); ++i) {
        const PieceDef& p = L.pieces[static_cast<size_t>(i)];
        const uint8_t at = s.pos[static_cast<size_t>(i)];
        if (at == kGone || p.kind == PieceKind::Cover || p.colour == kGrey) continue;
        if (at == kHidden) h += L.pieces[static_cast<size_t>(p.carrier)].nestedChild == i && s.pos[static_cast<size_t>(p.carrier)] != kGone;
        else needs |= uint64_t{1} << s.rest.grp[static_cast<size_t>(i)];
    }
    return h + __builtin_popcountll(needs);
}

SolveResult Solve(const Level& L, const SolveOptions& opt) {
    SolveResult res;
    const int P = static_cast<int>(L.pieces.size());
    StateStore store(P);
    std::vector<Node> nodes;
    std::vector<unsigned char> key(store.keyBytes());
    std::vector<Edge> edges;
    std::vector<std::vector<int>> whoLists{{}};  // interned exit lists of the edges
    std::map<std::vector<int>, uint32_t> whoIds;
    auto whoId = [&](const std::vector<int>& w) {
        auto [it, fresh] = whoIds.try_emplace(w, static_cast<uint32_t>(whoLists.size()));
        if (fresh) whoLists.push_back(w);
        return it->second;
    };
    std::vector<uint8_t> winNode, expandedNode;
    std::vector<uint8_t> stuckNode;  // 0 not yet known, 1 an exit is open, 2 stuck (see Bound)
    std::vector<uint16_t> queuedAt;  // the priority a node was last queued at
    Bound bound(L, opt.plainBound);
    size_t openCount = 0;
    auto bytes = [&] {
        return store.bytes() + nodes.capacity() * sizeof(Node) + winNode.capacity() + expandedNode.capacity() +
               stuckNode.capacity() + queuedAt.capacity() * 2 + edges.capacity() * sizeof(Edge) + openCount * sizeof(uint32_t);
    };

    auto add = [&](const State& s, uint32_t restId, const Node& n, bool& added) {
        store.MakeKey(s, restId, key.data());
        const uint32_t id = store.Insert(key.data(), added);
        if (added) {
            nodes.push_back(n);
            winNode.push_back(0);
            expandedNode.push_back(0);
            stuckNode.push_back(0);
            queuedAt.push_back(0);
        } else if (n.depth < nodes[id].depth) {
            nodes[id] = n;  // fewer drags: open it again
            added = true;
        } else if (nodes[id].depth == n.depth && n.time < nodes[id].time) {
            nodes[id] = n;  // the same number of drags, sooner: bombs and the countdown like it better
        }
        return id;
    };

    bool added = false;
    if (IsWon(L, L.start)) {
        res.solved = true;
        res.complete = opt.analyse;
        return res;
    }
    add(L.start, store.Intern(L.start.rest), Node{-1, -1, 0, 0, 0.f}, added);
    (void)added;
    int64_t winAt = -1;
    bool timeFailed = false;
    Reach reach;
    std::vector<int> who, sides;
    // Open nodes by priority: drags so far plus the bound (plain drags when analysing, which
    // visits everything breadth first). Within a priority the most drags first, newest first
    // among those: the nearest to a win.
    std::vector<std::vector<std::vector<uint32_t>>> open;
    auto push = [&](uint32_t v, int prio) {
        if (static_cast<size_t>(prio) >= open.size()) open.resize(static_cast<size_t>(prio) + 1);
        auto& bucket = open[static_cast<size_t>(prio)];
        const size_t d = nodes[v].depth;
        if (d >= bucket.size()) bucket.resize(d + 1);
        bucket[d].push_back(v);
        queuedAt[v] = static_cast<uint16_t>(prio);
        ++openCount;
    };
    auto priority = [&](const State& t, int g) { return opt.analyse ? g : g + bound.Estimate(t); };
    push(0, priority(L.start, 0));
    size_t f = 0;
    size_t judged = 0;  // states judged and left for later, not stored
    // The cheap part of the bound can fall below the parent's full one: a child is never queued
    // below the priority being taken up (its full bound is at least that).
    auto Queue = [&](int prio) { return std::max(static_cast<int>(f), prio); };
    // Where exits cannot hurt a later drag (no walking lock, no mechanical door, no bomb, no
    // linked group), a block that can leave now may as well leave first: it only frees cells and
    // counts the other mechanisms down sooner. Taking that one drag alone keeps the search from
    // trying every order of the blocks that are free to go.
    bool exitFirst = !opt.analyse;
    for (const DoorDef& d : L.doors) exitFirst = exitFirst && d.kind != DoorKind::Mechanical;
    exitFirst = exitFirst && L.start.rest.nLocks == 0;
    for (int p = 0; p < P; ++p)
        exitFirst = exitFirst && L.pieces[static_cast<size_t>(p)].bomb == 0 && L.start.rest.grp[static_cast<size_t>(p)] == p;
    for (; f < open.size(); ++f) {
        for (;;) {
            auto& bucket = open[f];
            while (!bucket.empty() && bucket.back().empty()) bucket.pop_back();
            if (bucket.empty()) break;
            if (winAt >= 0 && !opt.analyse) break;
            if (store.size() + judged >= opt.maxStates || bytes() >= opt.maxBytes) {
                res.decided = false;
                break;
            }
            const uint32_t u = bucket.back().back();
            bucket.back().pop_back();
            --openCount;
            if (winNode[u]) continue;
            const State s = store.Decode(u);
            if (queuedAt[u] != f) continue;  // queued again since (fewer drags, or found stuck)
            if (!opt.analyse && stuckNode[u] == 0) {
                stuckNode[u] = bound.Stuck(s) ? 2 : 1;
                const int full = priority(s, nodes[u].depth) + (stuckNode[u] == 2);
                if (full > static_cast<int>(f)) {
                    push(u, full);
                    continue;
                }
            }
            ++res.expanded;
            expandedNode[u] = 1;
            const uint32_t restId = store.RestIdOf(u);
            if (!opt.analyse) bound.Take(s);
            const double t0 = nodes[u].time;
            const uint16_t depth = static_cast<uint16_t>(nodes[u].depth + 1);
            // Children above this priority are not stored yet: the state is queued again at the
            // lowest of theirs (partial expansion), so a win found first never pays for them.
            int later = INT_MAX;
            int childPrio = depth;
            auto deferred = [&](const State& t, int moved) {
                if (opt.analyse) return false;
                childPrio = Queue(depth + (moved < 0 ? bound.Estimate(t) : bound.EstimateAfterDrag(t, moved)));
                if (childPrio <= static_cast<int>(f)) return false;
                later = std::min(later, childPrio);
                ++judged;
                return true;
            };
            int onlyL = -1, onlyA = -1;
            if (exitFirst)
                for (int l = 0; l < P && onlyL < 0; ++l) {
                    // A grey block never has to leave: its exit is no free drag.
                    if (!IsPickable(L, s, l) || L.pieces[static_cast<size_t>(l)].colour == kGrey) continue;
                    Explore(L, s, l, reach);
                    for (int a = 0; a < L.W * L.H; ++a)
                        if (reach.dist[static_cast<size_t>(a)] >= 0 && reach.exitAt[static_cast<size_t>(a)] &&
                            (onlyA < 0 || reach.dist[static_cast<size_t>(a)] < reach.dist[static_cast<size_t>(onlyA)]))
                            onlyL = l, onlyA = a;
                }
            for (int l = onlyL < 0 ? 0 : onlyL; l < (onlyL < 0 ? P : onlyL + 1); ++l) {
                if (!IsPickable(L, s, l)) continue;
                Explore(L, s, l, reach);
                const std::vector<int> group = GroupOf(s, l);
                const uint8_t lp = s.pos[static_cast<size_t>(l)];
                for (int a = 0; a < L.W * L.H; ++a) {
                    const int dist = reach.dist[static_cast<size_t>(a)];
                    if (dist < 0 || (dist == 0 && !reach.exitAt[static_cast<size_t>(a)])) continue;
                    if (onlyA >= 0 && a != onlyA) continue;
                    const int x = a / L.H, y = a % L.H;
                    const Node n{static_cast<int32_t>(u), static_cast<int8_t>(l), Pack(x, y), depth, 0.f};
                    if (!reach.exitAt[static_cast<size_t>(a)]) {
                        State t = s;
                        const int dx = x - PX(lp), dy = y - PY(lp);
                        for (int m : group) {
                            const uint8_t mp = s.pos[static_cast<size_t>(m)];
                            t.pos[static_cast<size_t>(m)] = Pack(PX(mp) + dx, PY(mp) + dy);
                        }
                        const double tEnd = t0 + DragSeconds(dist, false, {}, {}, L);
                        if (tEnd >= L.runTime || !BombsHold(L, t, tEnd)) {
                            timeFailed = true;
                            continue;
                        }
                        if (deferred(t, l)) continue;
                        Node m = n;
                        m.time = static_cast<float>(tEnd);
                        bool fresh = false;
                        const uint32_t v = add(t, restId, m, fresh);
                        if (fresh) push(v, Queue(childPrio + (stuckNode[v] == 2)));
                        if (opt.analyse) edges.push_back({u, v, 0});
                        continue;
                    }
                    Qualifiers(L, s, l, x, y, who, sides);
                    const State t = Apply(L, s, l, x, y);
                    const double tArrive = t0 + ArriveSeconds(dist);
                    const double tEnd = t0 + DragSeconds(dist, true, who, sides, L);
                    bool ok = tArrive < L.runTime;
                    for (int w : who)
                        if (L.pieces[static_cast<size_t>(w)].bombRuns && tArrive >= L.pieces[static_cast<size_t>(w)].bomb) ok = false;
                    const bool won = IsWon(L, t);
                    // Bombs that did not leave must hold at the exit; without a win the clock goes on.
                    State before = s;
                    for (int w : who) before.pos[static_cast<size_t>(w)] = kGone;
                    ok = ok && BombsHold(L, before, tArrive);
                    if (!won) ok = ok && BombsHold(L, t, tEnd) && tEnd < L.runTime;
                    if (!ok) {
                        timeFailed = true;
                        continue;
                    }
                    if (!won && deferred(t, -1)) continue;
                    Node m = n;
                    m.time = static_cast<float>(won ? tArrive : tEnd);
                    bool fresh = false;
                    const uint32_t v = add(t, store.Intern(t.rest), m, fresh);
                    if (fresh && !won) push(v, Queue(childPrio + (stuckNode[v] == 2)));
                    if (opt.analyse) edges.push_back({u, v, whoId(who)});
                    if (won) {
                        winNode[v] = 1;
                        if (winAt < 0) winAt = v;
                    }
                    if (winAt >= 0 && !opt.analyse) break;
                }
                if (winAt >= 0 && !opt.analyse) break;
            }
            if (later != INT_MAX && winAt < 0) push(u, later);
        }
        if ((winAt >= 0 && !opt.analyse) || !res.decided) break;
    }
    res.states = store.size() + judged;
    // Cut off: the analysis covers only the states stored, even when a win was found.
    const bool cut = !res.decided;
    res.complete = opt.analyse && !cut;
    if (winAt < 0) {
        if (res.decided) res.why = timeFailed ? "no win in time (countdown or bomb)" : "no sequence of drags wins";
        else if (res.states >= opt.maxStates) res.why = "undecided: more than " + std::to_string(opt.maxStates) + " states";
        else res.why = "undecided: more than " + std::to_string(opt.maxBytes >> 20) + " MB of states and drags";
    } else {
        res.solved = true;
        res.decided = true;
        std::vector<uint32_t> chain;
        for (int64_t v = winAt; v > 0; v = nodes[static_cast<size_t>(v)].parent) chain.push_back(static_cast<uint32_t>(v));
        std::reverse(chain.begin(), chain.end());
        std::set<int> aside;
        for (uint32_t v : chain) {
            const Node& n = nodes[v];
            const State s = store.Decode(static_cast<uint32_t>(n.parent));
            Explore(L, s, n.leader, reach);
            Move mv;
            mv.leader = n.leader;
            for (int a = L.idx(PX(n.target), PY(n.target)); a >= 0; a = reach.prev[static_cast<size_t>(a)])
                mv.path.push_back({a / L.H, a % L.H});
            std::reverse(mv.path.begin(), mv.path.end());
            if (reach.exitAt[static_cast<size_t>(L.idx(PX(n.target), PY(n.target)))])
                Qualifiers(L, s, n.leader, PX(n.target), PY(n.target), mv.exits, mv.sides);
            else aside.insert(n.leader);
            res.seconds += DragSeconds(static_cast<int>(mv.path.size()) - 1, !mv.exits.empty(), mv.exits, mv.sides, L);
            res.moves.push_back(std::move(mv));
        }
        res.movedAside = static_cast<int>(aside.size());
        res.margin = L.runTime - res.seconds;
    }
    if (opt.analyse) {
        const size_t N = nodes.size();
        res.reachable = N;
        // Dead ends: no path to a win, found backwards from the wins. On a cut-off graph a state
        // that reaches an unexplored one may still be alive: it is proven dead only when it
        // reaches neither.
        std::vector<std::vector<uint32_t>> back(N);
        for (const Edge& e : edges) back[e.to].push_back(e.from);
        auto reachesBack = [&](auto&& seed) {
            std::vector<uint8_t> mark(N, 0);
            std::vector<uint32_t> q;
            for (size_t v = 0; v < N; ++v)
                if (seed(v)) {
                    mark[v] = 1;
                    q.push_back(static_cast<uint32_t>(v));
                }
            for (size_t i = 0; i < q.size(); ++i)
                for (uint32_t p : back[q[i]])
                    if (!mark[p]) {
                        mark[p] = 1;
                        q.push_back(p);
                    }
            return mark;
        };
        const std::vector<uint8_t> can = reachesBack([&](size_t v) { return winNode[v] != 0; });
        const std::vector<uint8_t> maybe = reachesBack([&](size_t v) { return winNode[v] || !expandedNode[v]; });
        auto share = [&](const std::vector<uint8_t>& m) {
            return N ? static_cast<double>(std::count(m.begin(), m.end(), 0)) / static_cast<double>(N) : 0;
        };
        res.deadShare = share(maybe);
        res.deadShareMax = share(can);
        // Winning orders: components of drags without exits, joined by exits, counted as sets of
        // exit sequences from the start.
        std::vector<uint32_t> comp(N);
        std::iota(comp.begin(), comp.end(), 0u);
        auto find = [&](uint32_t x) {
            while (comp[x] != x) x = comp[x] = comp[comp[x]];
            return x;
        };
        for (const Edge& e : edges)
            if (!e.who) comp[find(e.from)] = find(e.to);
        std::map<uint32_t, std::vector<const Edge*>> exitsOf;
        for (const Edge& e : edges)
            if (e.who && can[e.to]) exitsOf[find(e.from)].push_back(&e);
        std::set<uint32_t> winComps;
        for (size_t v = 0; v < N; ++v)
            if (winNode[v]) winComps.insert(find(static_cast<uint32_t>(v)));
        std::map<uint32_t, std::set<std::vector<int>>> memo;
        bool capped = false;
        std::function<const std::set<std::vector<int>>&(uint32_t)> orders = [&](uint32_t c) -> const std::set<std::vector<int>>& {
            if (auto it = memo.find(c); it != memo.end()) return it->second;
            std::set<std::vector<int>> out;
            if (winComps.count(c)) out.insert(std::vector<int>{});
            for (const Edge* e : exitsOf[c]) {
                for (const auto& suffix : orders(find(e->to))) {
                    std::vector<int> seq = whoLists[e->who];
                    seq.insert(seq.end(), suffix.begin(), suffix.end());
                    out.insert(std::move(seq));
                    if (out.size() >= opt.orderCap) {
                        capped = true;
                        break;
                    }
                }
                if (out.size() >= opt.orderCap) break;
            }
            return memo[c] = std::move(out);
        };
        res.winningOrders = orders(find(0)).size();
        res.ordersCapped = capped;
    }
    return res;
}

// The path must not be empty; a single anchor reads as 0 cells. `exits` and `sides` run in
// parallel, and side numbers 1 to 4 index the names.
std::string DescribeMove(const Level& L, const Move& m) {
    const PieceDef& p = L.pieces[static_cast<size_t>(m.leader)];
    const Cell a = m.path.front(), b = m.path.back();
    std::string s = "block " + std::to_string(m.leader) + " (shape " + std::to_string(p.shapeId) + ", colour " +
                    std::to_string(p.colour) + ") from " + std::to_string(a.x) + "," + std::to_string(a.y) + " to " +
                    std::to_string(b.x) + "," + std::to_string(b.y) + " (" + std::to_string(m.path.size() - 1) + " cells)";
    static const char* sideName[5] = {"", "top", "bottom", "left", "right"};
    for (size_t i = 0; i < m.exits.size(); ++i)
        s += "; block " + std::to_string(m.exits[i]) + " leaves by the " + sideName[m.sides[i]];
    return s;
}

// `s` must be the state just before the move, since the pressed cell comes from its positions and
// the targets from the path.
std::string MoveScript(const Level& L, const State& s, const Move& m) {
    std::string out;
    char buf[96];
    const uint8_t lp = s.pos[static_cast<size_t>(m.leader)];
    // Press on a cell of the group that no gate shares (a gate's collider would take the touch).
    Cell press{PX(lp), PY(lp)};
    bool found = false;
    for (int piece : GroupOf(s, m.leader)) {
        const uint8_t pp = s.pos[static_cast<size_t>(piece)];
        for (Cell o : L.pieces[static_cast<size_t>(piece)].offs) {
            const int x = PX(pp) + o.x, y = PY(pp) + o.y;
            if (L.inBoard(x, y) && !L.gate[static_cast<size_t>(L.idx(x, y))]) {
                press = {x, y};
                found = true;
                break;
            }
        }
        if (found) break;
    }
    // The pointer keeps this distance from the leader's anchor throughout: pressing 3,3 with the
    // anchor at 2,3 turns path cell 5,3 into a move to 6,3.
    const int ox = press.x - m.path[0].x, oy = press.y - m.path[0].y;
    std::snprintf(buf, sizeof buf, "down %d %d\n", press.x, press.y);
    out += buf;
    size_t i = 0;
    // Joins steps in the same direction into one line at 0.1 seconds a cell: three cells right and
    // two down become moves of 0.3 and 0.2. Each corner ends one run and starts the next.
    while (i + 1 < m.path.size()) {
        const int dx = m.path[i + 1].x - m.path[i].x, dy = m.path[i + 1].y - m.path[i].y;
        size_t j = i + 1;
        while (j + 1 < m.path.size() && m.path[j + 1].x - m.path[j].x == dx && m.path[j + 1].y - m.path[j].y == dy) ++j;
        std::snprintf(buf, sizeof buf, "move %d %d %.1f\n", m.path[j].x + ox, m.path[j].y + oy, 0.1 * static_cast<double>(j - i));
        out += buf;
        i = j;
    }
    const int cells = static_cast<int>(m.path.size()) - 1;
    const double total = DragSeconds(cells, !m.exits.empty(), m.exits, m.sides, L);
    // The moves above already took 0.1 seconds a cell, 6 frames at 60 a second, so only the
    // remainder is waited for. Five cells and a total of 1.0 second give 60 - 2 - 30 = 28.
    std::snprintf(buf, sizeof buf, "up\nframes %ld\n", std::lround(total * 60.0) - 2 - 6 * cells);
    out += buf;
    return out;
}

// Expects the moves in playing order from the level's start, because each is written against the
// state left by those before it.
std::string ToScript(const Level& L, const std::vector<Move>& moves) {
    std::string out = "# Shortest solution: " + std::to_string(moves.size()) + " drags.\n";
    State s = L.start;
    for (const Move& m : moves) {
        out += MoveScript(L, s, m);
        s = Apply(L, s, m.leader, m.path.back().x, m.path.back().y);
    }
    return out;
}

}  // namespace twl
