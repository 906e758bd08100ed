/*
 * Implements three commands over the twl level library: make one level, make the whole numbered
 * set, and measure existing level files. The two bulk commands share one pattern: workers draw
 * indexes from an atomic counter, do the heavy work unlocked, and store each result in its own
 * slot under a mutex, so output order does not depend on which thread finishes first. In
 * generate-all the ordinary levels must be complete before the hard ones start, because the hard
 * targets are computed from their scores. The commands return 2 for bad arguments, 1 when a level
 * or a needed write fails, and 0 otherwise.
 */
#include "tools/tintway-levels/Content.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/Shape/LevelConfigReader.h"
#include "levels/Check.h"
#include "levels/Generator.h"
#include "levels/Playtest.h"
#include "tools/tintway-levels/Png.h"

namespace twc {

namespace {

// Goes to standard output when asked for, and to standard error after a bad argument or when
// --level is missing.
const char* kGenerateHelp =
    "tintway-levels generate --level N --seed S [--target SCORE] [--band LOW HIGH] [--out FILE]\n"
    "  Builds a board for level N from seed S with the mechanics level N allows, proves it\n"
    "  winnable and measures it, and keeps it when its score lies in the band (by default the\n"
    "  target +- 15 %; the target by default the level curve's). Prints the level file, or writes\n"
    "  it to FILE, and its figures on standard error. Exits 1 when no board of the band is found.\n";

const char* kGenerateAllHelp =
    "tintway-levels generate-all [--seed S] [--out DIR] [--threads N] [--first N] [--last N]\n"
    "  Makes the shipped levels DIR/level1.json .. level300.json (default assets/Config, seed 1):\n"
    "  the ordinary levels on the curve first, then every hard level of the profile's list above\n"
    "  the highest ordinary level among the five before it. No two levels are the same board.\n"
    "  The same seed makes the same files, whatever the number of threads (1 to 256).\n";

const char* kReportHelp =
    "tintway-levels report [--json] [--plot PNG] [FILE...]\n"
    "  A table of every level (default the shipped levels assets/Config/level1..300.json): blocks,\n"
    "  fewest drags, extra drags (drags - blocks), blocks moved aside, fill (covered / free cells),\n"
    "  the biggest piece, winning orders (\">=N\" a lower bound, \"N+\" capped), states searched,\n"
    "  score, hard or not, mechanics; with --json one JSON object a line instead, with also the\n"
    "  pieces' sizes, holes, dead share, the planning figures (firstKeep of firstDrags keep the\n"
    "  fewest drags; exitCost: the most drags a first exit costs) and, for a level with order-gating\n"
    "  mechanics, whether it needs fewer drags without them (matters; null when undecided); pass and\n"
    "  medianSeconds are the model player's (as playtest with its defaults). --plot writes the score\n"
    "  against the level number (hard levels red, tutorial levels blue) and the model player's pass\n"
    "  rate (green, right-hand scale) as a PNG.\n";

// Accepts a decimal integer only when it fills the whole argument: "12x" stops before the end and
// an empty string has no first character, so both fail. A number too large for long long comes
// back clamped to its limit, and the callers apply their own ranges.
bool Int(const char* s, long long& out) {
    char* end = nullptr;
    out = std::strtoll(s, &end, 10);
    return s[0] && !*end;
}

// A finite decimal number, the whole argument.
bool Number(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    // strtod also reads "inf" and "nan", which no range check on a score should have to deal with.
    return s[0] && !*end && std::isfinite(out);
}

// With --threads held to this limit, its cast to int cannot overflow.
constexpr long long kMaxThreads = 256;

// Redraws one line on standard error by returning to its start. The bar prints the first `fill`
// characters of a 40-character string and pads the rest: 75 of 300 gives 10 hashes and 30 blanks.
// `total` must be above 0, and the workers call this under their mutex so that lines do not mix.
void Progress(size_t done, size_t total, const char* what) {
    const int width = 40;
    const int fill = static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * width);
    std::fprintf(stderr, "\r%s [%.*s%*s] %zu/%zu", what, fill, "########################################", width - fill, "", done,
                 total);
    if (done == total) std::fprintf(stderr, "\n");
}

// Marks figures that are not exact: "(sampled)" follows the dead share, ">=" stands before an
// order count that is only a lower bound, and "+" follows a capped one.
std::string Figures(const twl::Difficulty& d) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "score %.1f: drags %d, blocks %d, extra %d, aside %d, fill %.2f, biggest %d, dead %.3f%s, orders %s%zu%s, margin %.1f of %d s",
                  d.score, d.drags, d.blocks, d.extra, d.aside, d.fill, d.biggest, d.dead, d.exact ? "" : " (sampled)",
                  d.ordersExact || d.ordersCapped ? "" : ">=", d.orders, d.ordersCapped ? "+" : "", d.margin, d.runTime);
    return buf;
}

// Binary mode keeps line ends as they are in `text`, so the same level gives the same bytes on
// every platform.
bool Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();  // a full disk shows only when the last bytes are written out
    return static_cast<bool>(out);
}

}  // namespace

// argv starts at the first option, without the program or command name.
int GenerateCommand(int argc, char** argv) {
    twl::GenOptions opt;
    std::string out;
    bool haveLevel = false;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        long long v = 0;
        if (a == "--help" || a == "-h") return std::fputs(kGenerateHelp, stdout), 0;
        // The value is consumed inside the condition. If it does not parse or is out of range, no
        // later branch matches `a`, so the last else reports the flag by name and returns 2.
        if (a == "--level" && i + 1 < argc && Int(argv[++i], v) && v >= 1 && v <= 300) opt.level = static_cast<int>(v), haveLevel = true;
        else if (a == "--seed" && i + 1 < argc && Int(argv[++i], v) && v >= 0) opt.seed = static_cast<uint64_t>(v);
        else if (a == "--target" && i + 1 < argc) {
            if (!Number(argv[++i], opt.target) || opt.target <= 0)
                return std::fprintf(stderr, "--target takes a number above 0, not %s\n", argv[i]), 2;
        } else if (a == "--band" && i + 2 < argc) {
            double lo = 0, hi = 0;
            if (!Number(argv[i + 1], lo) || !Number(argv[i + 2], hi) || lo < 0 || lo > hi)
                return std::fprintf(stderr, "--band takes two numbers LOW <= HIGH from 0, not %s %s\n", argv[i + 1], argv[i + 2]), 2;
            // Both values were read by offset, so the index moves past them only now.
            i += 2;
            // The generator takes a centre and two margins instead of two ends: --band 20 30
            // becomes target 25 with 5 below and 5 above. A --target given later moves the centre
            // and keeps these margins.
            opt.target = (lo + hi) / 2, opt.below = opt.above = (hi - lo) / 2;
        } else if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--attempts" && i + 1 < argc && Int(argv[++i], v) && v >= 1) opt.attempts = static_cast<int>(v);
        else return std::fprintf(stderr, "bad argument %s\n%s", a.c_str(), kGenerateHelp), 2;
    }
    if (!haveLevel) return std::fputs(kGenerateHelp, stderr), 2;
    const twl::Generated g = twl::Generate(opt);
    if (!g.ok) return std::fprintf(stderr, "%s\n", g.why.c_str()), 1;
    // The figures go to standard error so that standard output holds nothing but the level file
    // and can be redirected.
    std::fprintf(stderr, "level %d after %d boards: %s\n", opt.level, g.attempts, Figures(g.diff).c_str());
    if (out.empty()) std::fputs(g.json.c_str(), stdout);
    else if (!Write(out, g.json)) return std::fprintf(stderr, "%s: cannot write\n", out.c_str()), 1;
    return 0;
}

// Works in four steps: ordinary levels, their duplicates, hard levels, their duplicates. Files are
// written only after all of them, from the slots in `out`.
int GenerateAllCommand(int argc, char** argv) {
    uint64_t seed = 1;
    std::string dir = std::string(TW_SOURCE_ASSETS) + "/Config";
    // hardware_concurrency may return 0 when the count is unknown; the max keeps at least one
    // worker.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int first = 1, last = 300;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        long long v = 0;
        if (a == "--help" || a == "-h") return std::fputs(kGenerateAllHelp, stdout), 0;
        if (a == "--seed" && i + 1 < argc && Int(argv[++i], v) && v >= 0) seed = static_cast<uint64_t>(v);
        else if (a == "--out" && i + 1 < argc) dir = argv[++i];
        else if (a == "--threads" && i + 1 < argc && Int(argv[++i], v) && v >= 1 && v <= kMaxThreads) threads = static_cast<int>(v);
        else if (a == "--first" && i + 1 < argc && Int(argv[++i], v) && v >= 1 && v <= 300) first = static_cast<int>(v);
        else if (a == "--last" && i + 1 < argc && Int(argv[++i], v) && v >= 1 && v <= 300) last = static_cast<int>(v);
        else return std::fprintf(stderr, "bad argument %s\n%s", a.c_str(), kGenerateAllHelp), 2;
    }
    if (first > last) return std::fprintf(stderr, "--first %d is above --last %d: no level to make\n", first, last), 2;
    std::error_code ec;
    // The folder is made and checked before the long generation, so that a bad path is reported at
    // once. An existing folder is no error here.
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir))
        return std::fprintf(stderr, "%s: not a folder the levels can be written to%s%s\n", dir.c_str(), ec ? ": " : "",
                            ec ? ec.message().c_str() : ""), 1;
    // Indexed by level number, 1 to 300; slot 0 is not used.
    std::vector<twl::Generated> out(301);
    // Counts how many times each level has been given a new seed because its board repeated
    // another.
    std::vector<int> seedOffset(301, 0);
    // Runs `todo` over the threads; each level's result depends on its number, seed and target only.
    auto run = [&](const std::vector<int>& todo, auto&& targetOf, const char* what) {
        // Fresh counters for each call, since `run` is used again for the retries.
        std::atomic<size_t> next{0}, done{0};
        std::mutex m;
        auto work = [&] {
            // The atomic increment gives each index to exactly one worker, and a worker ends when
            // it draws one past the list.
            for (size_t k; (k = next++) < todo.size();) {
                const int n = todo[k];
                twl::GenOptions o;
                o.level = n;
                // The step depends on the level's retry count and not on the thread: with seed 1,
                // a second retry uses 1 + 2 * 7777 = 15555.
                o.seed = seed + static_cast<uint64_t>(seedOffset[static_cast<size_t>(n)]) * 7777;
                // Called without the lock, so a targetOf that reads `out` may read only slots that
                // the current run does not write.
                targetOf(n, o);
                twl::Generated g = twl::Generate(o);
                // Generation is finished by now; the lock covers just the store and the progress
                // line, which also keeps the printed counts in order.
                std::lock_guard<std::mutex> lock(m);
                out[static_cast<size_t>(n)] = std::move(g);
                Progress(++done, todo.size(), what);
            }
        };
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; ++t) pool.emplace_back(work);
        // Joining here means every result is in place when `run` returns, which the next step
        // relies on.
        for (auto& t : pool) t.join();
    };
    // The later levels take longest: they start first, so no thread is left with one at the end.
    std::vector<int> ordinary, hard;
    for (int n = last; n >= first; --n) (twl::IsHard(n) ? hard : ordinary).push_back(n);
    auto ordinaryTarget = [](int, twl::GenOptions&) {};  // the curve's, tutorials small
    // Identical boards: the later level takes another seed until it differs.
    auto dedupe = [&](const std::vector<int>& todo, auto&& targetOf, const char* what) {
        for (int round = 0; round < 5; ++round) {
            std::set<std::string> seen;
            std::vector<int> again;
            for (int n = 1; n <= 300; ++n) {
                const twl::Generated& g = out[static_cast<size_t>(n)];
                if (!g.ok) continue;
                if (!seen.insert(g.key).second && std::find(todo.begin(), todo.end(), n) != todo.end()) again.push_back(n);
            }
            if (again.empty()) return;
            for (int n : again) ++seedOffset[static_cast<size_t>(n)];
            run(again, targetOf, what);
        }
    };
    run(ordinary, ordinaryTarget, "ordinary levels");
    // Must come before the hard levels, because a board made again has a new score and the hard
    // targets read those scores.
    dedupe(ordinary, ordinaryTarget, "ordinary, again");
    // Sets the band of a hard level from its ordinary neighbours. It runs on the workers while
    // hard slots are being written, so IsHard is tested before a slot is read. `out` holds only
    // this run's levels: neighbours outside --first to --last count as absent and can change the
    // target.
    auto hardTarget = [&](int n, twl::GenOptions& o) {
        double top = 0;
        for (int k = std::max(1, n - 5); k < n; ++k)
            if (!twl::IsHard(k) && out[static_cast<size_t>(k)].ok) top = std::max(top, out[static_cast<size_t>(k)].baseScore);
        // No ordinary level among the five before was made, for example when the range starts at
        // this level, so the curve's own value stands in.
        if (top <= 0) top = twl::CurveTarget(n);
        // With a top score of 40 the target is 54, the margin below 54 - 44.8 - 1 = 8.2 and the
        // margin above 12, so the band runs from 45.8 to 66. Its lower end is always 12 % and one
        // point above `top`.
        o.target = top * 1.3 + 2;
        o.below = o.target - top * 1.12 - 1;  // clearly above the highest neighbour
        o.above = top * 0.25 + 2;
        // Clearly deeper than the ordinary levels around it: two extra drags above their mean.
        double sum = 0;
        // This window reaches five levels to both sides, unlike the one for the score, and leaves
        // out the tutorials. Extras of 3, 4, 4 and 6 have a mean of 4.25, so the minimum becomes
        // ceil(6.25) = 7.
        int near = 0;
        for (int k = std::max(1, n - 5); k <= std::min(300, n + 5); ++k)
            if (!twl::IsHard(k) && !twl::TutorialAt(k) && out[static_cast<size_t>(k)].ok)
                sum += out[static_cast<size_t>(k)].diff.extra, ++near;
        // Without such neighbours minExtra keeps its default, which also avoids a division by
        // zero.
        if (near) o.minExtra = static_cast<int>(std::ceil(sum / near + 2));
    };
    run(hard, hardTarget, "hard levels");
    dedupe(hard, hardTarget, "hard, again");
    int failed = 0;
    // A level that could not be made is reported and skipped while the others are still written;
    // the command then ends with 1. A failed write stops the loop at once, leaving the files
    // before it in place.
    for (int n = first; n <= last; ++n) {
        const twl::Generated& g = out[static_cast<size_t>(n)];
        if (!g.ok) {
            std::fprintf(stderr, "level %d: %s\n", n, g.why.c_str());
            ++failed;
            continue;
        }
        if (!Write(dir + "/level" + std::to_string(n) + ".json", g.json)) return std::fprintf(stderr, "%s: cannot write\n", dir.c_str()), 1;
    }
    if (failed) return std::fprintf(stderr, "%d level%s not made\n", failed, failed == 1 ? "" : "s"), 1;
    std::printf("%d levels written to %s\n", last - first + 1, dir.c_str());
    return 0;
}

namespace {

// The result for one file, filled by a single worker. `why` explains a row whose `ok` is false;
// the measured figures count only when `ok` is true.
struct Row {
    int level = 0;
    std::string file;
    twl::Difficulty d;
    std::vector<std::string> mech;
    bool hard = false;
    bool ok = false;
    int matters = -2;  // GatingMatters; -2: no order-gating mechanic
    twl::PlayResult play;
    std::string why;
};

// Reads the digits at the end of the file name without its extension: "Config/level42.json" gives
// 42. A name with no digits at its end gives 0.
int LevelNumber(const std::string& file) {
    const std::string base = std::filesystem::path(file).stem().string();
    size_t i = base.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(base[i - 1]))) --i;
    return i < base.size() ? std::atoi(base.c_str() + i) : 0;
}

// Draws in layers, later ones over earlier: grid and axes, the ordinary line, the hard and
// tutorial marks, the pass rates, the legend. Rows that are not ok are left out.
void Plot(const std::vector<Row>& rows, const std::string& path) {
    const int W = 1200, H = 540, left = 60, right = 40, top = 40, bottom = 50;
    Image img(W, H, 0xFFFFFF);
    // Starting at 10 keeps the scale above zero even when no row is ok, since Y divides by it. The
    // top is then rounded up to a multiple of 10: 47.3 gives 50.
    double maxScore = 10;
    for (const Row& r : rows)
        if (r.ok) maxScore = std::max(maxScore, r.d.score);
    maxScore = std::ceil(maxScore / 10) * 10;
    // Maps level 1 to the left axis at 60 and level 300 to the right edge at 1160.
    auto X = [&](double n) { return left + static_cast<int>((n - 1) / 299.0 * (W - left - right)); };
    // Pixel rows count downwards, so the score is subtracted from the base line: 0 lies at 490 and
    // maxScore at 40.
    auto Y = [&](double s) { return H - bottom - static_cast<int>(s / maxScore * (H - top - bottom)); };
    for (int s = 0; s <= static_cast<int>(maxScore); s += 10) {
        img.Line(left, Y(s), W - right, Y(s), 0xE0E0E0);
        // Right-aligned against the axis at 6 pixels a character: "100" starts at 60 - 8 - 18 =
        // 34.
        img.Text(left - 8 - 6 * static_cast<int>(std::to_string(s).size()), Y(s) - 3, std::to_string(s), 0x404040);
    }
    for (int n = 50; n <= 300; n += 50) {
        img.Line(X(n), top, X(n), H - bottom, 0xE0E0E0);
        img.Text(X(n) - 9, H - bottom + 8, std::to_string(n), 0x404040);
    }
    img.Text(W / 2 - 15, H - 18, "LEVEL", 0x404040);
    img.Text(left - 20, top - 30, "SCORE", 0x404040);
    img.Line(left, top, left, H - bottom, 0x000000);
    img.Line(left, H - bottom, W - right, H - bottom, 0x000000);
    // Ordinary levels joined by a line; hard levels red squares; tutorials blue rings.
    int px = -1, py = -1;
    for (const Row& r : rows) {
        if (!r.ok || r.hard) continue;
        const int x = X(r.level), y = Y(r.d.score);
        if (px >= 0) img.Line(px, py, x, y, 0x808080);
        px = x, py = y;
        img.Disc(x, y, 2, 0x303030);
    }
    for (const Row& r : rows) {
        if (!r.ok) continue;
        const int x = X(r.level), y = Y(r.d.score);
        if (r.hard) img.Box(x - 3, y - 3, x + 3, y + 3, 0xD02020);
        if (twl::TutorialAt(r.level)) {
            img.Ring(x, y, 6, 0x2050E0);
            img.Text(x - 6, y - 18, std::to_string(r.level), 0x2050E0);
        }
    }
    // The model player's pass rate on the right-hand scale, 0 to 100 %.
    auto P = [&](double rate) { return H - bottom - static_cast<int>(rate * (H - top - bottom)); };
    for (int k = 0; k <= 100; k += 25) img.Text(W - right + 4, P(k / 100.0) - 3, std::to_string(k), 0x208040);
    img.Text(W - right - 60, top - 14, "PASS", 0x208040);
    // passRate is a share from 0 to 1, while the scale's labels are percentages.
    for (const Row& r : rows)
        if (r.ok) img.Disc(X(r.level), P(r.play.passRate), 1, 0x20A050);
    const int ly = top - 30;
    img.Box(W - 330, ly, W - 324, ly + 6, 0xD02020);
    img.Text(W - 316, ly - 2, "HARD", 0x404040);
    img.Ring(W - 250, ly + 3, 5, 0x2050E0);
    img.Text(W - 240, ly - 2, "TUTORIAL", 0x404040);
    img.Disc(W - 150, ly + 3, 2, 0x303030);
    img.Text(W - 140, ly - 2, "ORDINARY", 0x404040);
    img.Disc(W - 430, ly + 3, 2, 0x20A050);
    img.Text(W - 420, ly - 2, "PASS RATE", 0x404040);
    // A plot that cannot be saved is only reported; it does not change the command's exit code.
    if (!img.Save(path)) std::fprintf(stderr, "%s: cannot write the plot\n", path.c_str());
}

// Winning orders as counted: "12", or "1000+" / ">=3" when capped or not fully counted.
std::string Orders(const twl::Difficulty& d) {
    // Exact counts are tested first; of the others, "+" marks a count that stopped at the cap and
    // ">=" a search that ended short of a full count.
    if (d.ordersExact) return std::to_string(d.orders);
    return d.ordersCapped ? std::to_string(d.orders) + "+" : ">=" + std::to_string(d.orders);
}

// `mech` arrives joined with "," including the quotes, so one outer pair completes the array:
// a","b becomes ["a","b"], and an empty string gives []. A row is cut off at 1023 characters, so
// new members may need a larger buffer.
std::string JsonRow(const Row& r, const std::string& mech) {
    const twl::Difficulty& d = r.d;
    char buf[1024];
    // "gating" is false only for matters -2. "matters" is true for 1, false for 0 and null for
    // anything else, so a level without gating and an undecided one both print null and differ in
    // "gating".
    std::snprintf(buf, sizeof buf,
                  "{\"level\":%d,\"blocks\":%d,\"moves\":%d,\"states\":%zu,\"score\":%.2f,\"hard\":%s,\"tutorial\":%s,"
                  "\"mechanics\":[%s],\"extra\":%d,\"aside\":%d,\"fill\":%.3f,\"pieces\":%d,\"biggest\":%d,\"singles\":%d,"
                  "\"big4\":%d,\"holes\":%d,\"dead\":%.4f,\"deadExact\":%s,\"orders\":%zu,\"ordersExact\":%s,"
                  "\"firstDrags\":%d,\"firstKeep\":%d,\"firstExact\":%s,\"exitCost\":%d,\"gating\":%s,\"matters\":%s,"
                  "\"pass\":%.2f,\"medianSeconds\":%.1f,\"margin\":%.2f,\"runTime\":%d}",
                  r.level, d.blocks, d.drags, d.states, d.score, r.hard ? "true" : "false", twl::TutorialAt(r.level) ? "true" : "false",
                  mech.empty() ? "" : ("\"" + mech + "\"").c_str(), d.extra, d.aside, d.fill, d.pieces, d.biggest, d.singles, d.big4,
                  d.holes, d.dead, d.exact ? "true" : "false", d.orders, d.ordersExact ? "true" : "false", d.firstDrags, d.firstKeep,
                  d.firstExact ? "true" : "false", d.exitCost, r.matters > -2 ? "true" : "false",
                  r.matters == 1 ? "true" : r.matters == 0 ? "false" : "null", r.play.passRate, r.play.medianSeconds, d.margin,
                  d.runTime);
    return buf;
}

}  // namespace

// Measures the files in parallel, then prints the rows from this thread in the order the files
// were given. One unreadable, unbuildable or unsolved level makes the exit code 1, but the rest
// are still reported.
int ReportCommand(int argc, char** argv) {
    bool asJson = false;
    std::string plot;
    std::vector<std::string> files;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return std::fputs(kReportHelp, stdout), 0;
        if (a == "--json") asJson = true;
        else if (a == "--plot" && i + 1 < argc) plot = argv[++i];
        else if (!a.empty() && a[0] == '-') return std::fprintf(stderr, "bad argument %s\n%s", a.c_str(), kReportHelp), 2;
        else files.push_back(a);
    }
    if (files.empty())
        for (int n = 1; n <= 300; ++n) files.push_back(std::string(TW_SOURCE_ASSETS) + "/Config/level" + std::to_string(n) + ".json");
    // One slot for each file, sized before the workers start, so the vector never reallocates
    // under them.
    std::vector<Row> rows(files.size());
    std::atomic<size_t> next{0}, done{0};
    std::mutex m;
    auto work = [&] {
        for (size_t k; (k = next++) < files.size();) {
            Row r;
            r.file = files[k];
            r.level = LevelNumber(files[k]);
            // Hardness follows the number in the file name, not the file's content.
            r.hard = twl::IsHard(r.level);
            // The size limit applies while reading, and any status but Ok leaves cfg null, so the
            // parser sees only text that was read in full.
            const auto text = engine::Resources::ReadText(files[k], kLevelFileMaxBytes);
            auto cfg = text.status == engine::Resources::TextStatus::Ok ? ParseLevelConfig(text.text, r.level) : nullptr;
            twl::Level L;
            if (!cfg) r.why = "cannot read the level";
            else if (twl::CheckConventions(*cfg, r.why) && twl::BuildLevel(*cfg, L, r.why)) {
                r.mech = twl::MechanicsOf(*cfg);
                // The measuring calls build on each other: Measure needs the solution,
                // MeasurePlanning adds to the figures it left in r.d, and GatingMatters compares
                // against r.d.drags. An unsolved level therefore gets only its reason.
                const twl::SolveResult s = twl::Solve(L);
                if (s.solved) {
                    r.d = twl::Measure(L, s, twl::kAnalyseCap, 1);
                    twl::MeasurePlanning(L, r.d);
                    if (twl::HasGating(*cfg)) r.matters = twl::GatingMatters(*cfg, r.d.drags, 4'000'000);
                    r.play = twl::Playtest(L);
                    r.ok = true;
                } else r.why = s.why;
            }
            // The row was built in a local variable without the lock, so the slow solving runs in
            // parallel.
            std::lock_guard<std::mutex> lock(m);
            rows[k] = std::move(r);
            if (files.size() > 1) Progress(++done, files.size(), "levels");
        }
    };
    std::vector<std::thread> pool;
    // At most 8 workers, and at least one when the hardware count is unknown and reads 0.
    const unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 8u));
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    int bad = 0;
    if (!asJson)
        std::printf("%5s %6s %5s %5s %5s %4s %4s %7s %8s %6s %4s  %s\n", "level", "blocks", "drags", "extra", "aside", "fill",
                    "big", "orders", "states", "score", "hard", "mechanics");
    for (const Row& r : rows) {
        std::string mech;
        // The first name gets no separator. For JSON the separator also closes one quoted string
        // and opens the next, as JsonRow expects.
        for (const std::string& s : r.mech) mech += (mech.empty() ? "" : asJson ? "\",\"" : ",") + s;
        if (!r.ok) {
            ++bad;
            // A failed level still yields one JSON object on its own line, with "error" in place
            // of the figures, so line-by-line readers keep working.
            if (asJson) std::printf("{\"level\":%d,\"file\":\"%s\",\"error\":\"%s\"}\n", r.level, r.file.c_str(), r.why.c_str());
            else std::printf("%5d  %s: %s\n", r.level, r.file.c_str(), r.why.c_str());
            continue;
        }
        if (asJson) std::printf("%s\n", JsonRow(r, mech).c_str());
        else
            std::printf("%5d %6d %5d %5d %5d %4.2f %4d %7s %8zu %6.1f %4s  %s%s\n", r.level, r.d.blocks, r.d.drags, r.d.extra,
                        r.d.aside, r.d.fill, r.d.biggest, Orders(r.d).c_str(), r.d.states, r.d.score, r.hard ? "yes" : "",
                        mech.c_str(), twl::TutorialAt(r.level) ? (std::string(" (tutorial: ") + twl::TutorialAt(r.level) + ")").c_str() : "");
    }
    if (!plot.empty()) {
        // Files can be named in any order, but Plot joins neighbouring rows with a line, so it
        // gets a copy sorted by level.
        std::vector<Row> sorted = rows;
        std::sort(sorted.begin(), sorted.end(), [](const Row& a, const Row& b) { return a.level < b.level; });
        Plot(sorted, plot);
    }
    return bad ? 1 : 0;
}

}  // namespace twc
