// tintway-levels playtest: the model player's pass rate and median time on level files.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "levels/Check.h"
#include "levels/Playtest.h"
#include "tools/tintway-levels/Content.h"

namespace twc {

namespace {

// Text for --help on standard output, and for a missing or bad argument on standard error. The
// exit status differs: 0 when asked for, 2 otherwise.
const char* kPlaytestHelp =
    "tintway-levels playtest [--runs N] [--seed S] [--json] FILE...\n"
    "  Plays every level with the model player (levels/README.md): N runs (default 100) of one\n"
    "  fixed policy at a human pace, each won or lost against the level's countdown, and prints\n"
    "  the pass rate and the median time of the won runs; with --json one JSON object a line.\n"
    "  The same seed (default 1) gives the same figures. Exits 1 when a file cannot be read.\n";

// The range is inclusive, and the number must fill the whole string: "12x" fails because end stops
// at the x. errno is cleared first since strtoll sets it on overflow but doesn't reset it on
// success. out is written even when the result is false, so use it only after true.
bool Whole(const char* s, long long lo, long long hi, long long& out) {
    if (!s[0]) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s, &end, 10);
    return !*end && errno != ERANGE && out >= lo && out <= hi;
}

// One slot per input file. A non-empty why marks a level that did not load, and then runTime and r
// keep their defaults.
struct Played {
    std::string file, why;
    int runTime = 0;
    twl::PlayResult r;
};

}  // namespace

int PlaytestCommand(int argc, char** argv) {
    twl::PlayOptions opt;
    bool asJson = false;
    std::vector<std::string> files;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        long long v = 0;
        if (a == "--help" || a == "-h") return std::fputs(kPlaytestHelp, stdout), 0;
        // The value is consumed inside the condition. With "--runs 0" Whole fails, no later branch
        // matches because a still starts with a dash, and the last one reports --runs and returns
        // 2.
        if (a == "--runs" && i + 1 < argc && Whole(argv[++i], 1, 100000, v)) opt.runs = static_cast<int>(v);
        else if (a == "--seed" && i + 1 < argc && Whole(argv[++i], 0, INT64_MAX, v)) opt.seed = static_cast<uint64_t>(v);
        else if (a == "--json") asJson = true;
        else if (!a.empty() && a[0] != '-') files.push_back(a);
        else return std::fprintf(stderr, "bad argument %s\n%s", a.c_str(), kPlaytestHelp), 2;
    }
    if (files.empty()) return std::fputs(kPlaytestHelp, stderr), 2;
    // Sized before the threads start, so the vector doesn't move while workers hold references
    // into it.
    std::vector<Played> out(files.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic increment hands an index to one worker alone, so slots need no lock. A slow
        // level holds up just its own worker.
        for (size_t k; (k = next++) < files.size();) {
            Played& p = out[k];
            p.file = files[k];
            twl::Level L;
            if (!twl::LoadLevelFile(files[k], L, p.why, false)) continue;
            p.runTime = L.runTime;
            p.r = twl::Playtest(L, opt);
        }
    };
    std::vector<std::thread> pool;
    // hardware_concurrency may return 0, hence the lower bound of 1. Three files on a 16-thread
    // machine give three workers.
    const unsigned threads = std::max(1u, std::min({std::thread::hardware_concurrency(), 8u, static_cast<unsigned>(files.size())}));
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    // The results are read only after the joins, which also make the workers' writes visible here.
    for (auto& t : pool) t.join();
    int bad = 0;
    // Prints in command line order, whichever worker finished first. A bad file doesn't stop the
    // others from being reported.
    for (const Played& p : out) {
        const std::string name = std::filesystem::path(p.file).stem().string();
        if (!p.why.empty()) {
            ++bad;
            std::fprintf(stderr, "%s: %s\n", p.file.c_str(), p.why.c_str());
            continue;
        }
        if (asJson)
            std::printf("{\"file\":\"%s\",\"runs\":%zu,\"wins\":%d,\"passRate\":%.3f,\"medianSeconds\":%.1f,\"runTime\":%d}\n",
                        p.file.c_str(), p.r.runs.size(), p.r.wins, p.r.passRate, p.r.medianSeconds, p.runTime);
        else if (p.r.wins)
            std::printf("%s: passed %d of %zu (%.0f %%), median %.1f s of %d s\n", name.c_str(), p.r.wins, p.r.runs.size(),
                        100 * p.r.passRate, p.r.medianSeconds, p.runTime);
        else
            std::printf("%s: passed 0 of %zu in %d s\n", name.c_str(), p.r.runs.size(), p.runTime);
    }
    return bad ? 1 : 0;
}

}  // namespace twc
