// tintway-levels: checks level files (conventions, catalogue, proven winnable) and prints the
// shortest solution of one, as drags and as a tintway-sim script.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "levels/Check.h"
#include "levels/Difficulty.h"
#include "levels/Generator.h"
#include "levels/Solver.h"
#include "tools/tintway-levels/Content.h"

namespace {

const char* kUsage =
    "usage: tintway-levels check [--max-states N] FILE...\n"
    "       tintway-levels solve [--max-states N] [--analyse] [--script-out PATH] FILE\n"
    "       tintway-levels generate --level N --seed S [--target SCORE] [--out FILE]\n"
    "       tintway-levels generate-all [--seed S] [--out DIR] [--threads N] [--first N] [--last N]\n"
    "       tintway-levels report [--json] [--plot PNG] [FILE...]\n"
    "       tintway-levels playtest [--runs N] [--seed S] [--json] FILE...\n"
    "       tintway-levels COMMAND --help\n"
    "The difficulty score (generate, report):\n";

const char* kCheckHelp =
    "tintway-levels check [--max-states N] FILE...\n"
    "  Loads every level file, checks it against the catalogue and the level file conventions,\n"
    "  and proves it winnable by solving it. Exits 0 when all pass; otherwise 1 and names the\n"
    "  first bad level and why. A progress bar goes to standard error for more than one file.\n"
    "  --max-states N  states the solver may store per level before it gives up (default 4000000)\n";

const char* kSolveHelp =
    "tintway-levels solve [--max-states N] [--analyse] [--script-out PATH] FILE\n"
    "  Prints the shortest solution (fewest drags) of a level, one drag a line, then the states\n"
    "  searched, the game time the solution takes and the countdown's margin. Exits 1 when the\n"
    "  level has no solution.\n"
    "  --script-out PATH  also write the solution as a tintway-sim script\n"
    "  --analyse          explore every reachable state: dead-end share and winning orders\n"
    "  --max-states N     as for check\n";

// A count of states: digits only (strtoull takes "-1" as the largest number and 2^64 as the
// largest too), above 0, at most 2^40.
bool ParseCount(const char* s, size_t& out) {
    // Testing the first character is enough to keep out signs and leading spaces, and an empty
    // string fails here too. The cast matters because isdigit is undefined for negative char
    // values.
    if (!std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(s, &end, 10);
    // *end catches trailing text such as "10k". out is left alone on failure, so the caller's
    // default survives.
    if (*end || errno == ERANGE || v == 0 || v > (1ull << 40)) return false;
    out = static_cast<size_t>(v);
    return true;
}

// Redraws one line by returning the cursor with \r, and ends that line when done reaches total.
// total must be above 0, since it is the divisor.
void Progress(size_t done, size_t total) {
    const int width = 40;
    const int fill = static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * width);
    // The precision cuts the row of marks to fill characters and the empty string is padded to the
    // rest. For 3 of 8, fill is 15 and the padding 25. width must match the length of the literal.
    std::fprintf(stderr, "\r[%.*s%*s] %zu/%zu", fill, "########################################", width - fill, "", done, total);
    if (done == total) std::fprintf(stderr, "\n");
}

// Stops at the first file that fails, so files after it are not looked at. The summary on standard
// output appears only when all passed.
int Check(const std::vector<std::string>& files, const twl::SolveOptions& opt) {
    const bool bar = files.size() > 1;
    for (size_t i = 0; i < files.size(); ++i) {
        twl::Level L;
        std::string why;
        bool ok = twl::LoadLevelFile(files[i], L, why);
        if (ok) {
            const twl::SolveResult r = twl::Solve(L, opt);
            // An unsolved result fails the level whatever the reason. r.why and the state count go
            // into the message, which helps to tell whether a larger --max-states is worth trying.
            if (!r.solved) {
                ok = false;
                why = "not winnable: " + r.why + " (" + std::to_string(r.states) + " states searched)";
            }
        }
        if (!ok) {
            // The bar leaves the cursor at the end of its line, so the message needs a fresh one.
            if (bar) std::fprintf(stderr, "\n");
            std::fprintf(stderr, "%s: %s\n", files[i].c_str(), why.c_str());
            return 1;
        }
        if (bar) Progress(i + 1, files.size());
    }
    std::printf("%zu level%s passed\n", files.size(), files.size() == 1 ? "" : "s");
    return 0;
}

// Takes two results for the same level: r, the shortest solution, feeds the depth figures, and a,
// the analysing run, gives the state counts and winning orders. An incomplete a yields a range for
// the dead-end share instead of one figure.
void PrintAnalysis(const twl::Level& L, const twl::SolveResult& r, const twl::SolveResult& a) {
    if (a.complete)
        std::printf("reachable states: %zu\ndead-end share: %.4f\n", a.reachable, a.deadShare);
    else
        std::printf("reachable states: more than %zu (the search stopped there)\n"
                    "dead-end share: partial, between %.4f and %.4f of the states stored\n",
                    a.reachable, a.deadShare, a.deadShareMax);
    // An exact count prints plain, a capped one as "N+", and otherwise "at least N". The floor of
    // 1 is there because the caller already holds a solution: a count of 0 from a search cut short
    // prints as "at least 1".
    std::printf("winning orders: %s%zu%s\n", a.ordersExact() ? "" : a.ordersCapped ? "" : "at least ",
                std::max<size_t>(a.winningOrders, 1), a.ordersCapped ? "+" : "");
    // The order matters: Depth creates d from the solution, MeasurePlanning works on that d, and
    // the text is made last.
    twl::Difficulty d = twl::Depth(L, r);
    twl::MeasurePlanning(L, d);
    std::printf("%s", twl::DepthText(d).c_str());
}

// Returns 1 for a level that doesn't load, has no solution found, or whose script can't be
// written. The solution is printed before the script is attempted, so a write failure doesn't lose
// it.
int SolveOne(const std::string& file, const twl::SolveOptions& opt, const std::string& scriptOut) {
    twl::Level L;
    std::string why;
    if (!twl::LoadLevelFile(file, L, why, false)) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), why.c_str());
        return 1;
    }
    // The shortest solution from the bounded search; the analysis (breadth first, which a large
    // board cuts off long before a win) on its own.
    twl::SolveOptions shortest = opt;
    // Changed on a copy, so opt still records whether the analysis was asked for. The state limit
    // carries over to both searches.
    shortest.analyse = false;
    const twl::SolveResult r = twl::Solve(L, shortest);
    if (!r.solved) {
        std::printf("no solution: %s\nstates searched: %zu\n", r.why.c_str(), r.states);
        return 1;
    }
    for (size_t i = 0; i < r.moves.size(); ++i) std::printf("%zu. %s\n", i + 1, twl::DescribeMove(L, r.moves[i]).c_str());
    std::printf("drags: %zu\nstates searched: %zu\nseconds: %.2f\nmargin: %.2f of %d\n", r.moves.size(), r.states, r.seconds,
                r.margin, L.runTime);
    if (!opt.analyse) std::printf("blocks moved aside: %d\n", r.movedAside);
    // A second full search of the same level, so --analyse costs the time of both. It runs only
    // after a solution was found, which PrintAnalysis counts on.
    if (opt.analyse) PrintAnalysis(L, r, twl::Solve(L, opt));
    if (!scriptOut.empty()) {
        std::ofstream out(scriptOut);
        out << twl::ToScript(L, r.moves);
        out.close();  // a full disk shows only when the last bytes are written out
        // A failed open also leaves the stream in a failed state, so this one test covers opening,
        // writing and closing.
        if (!out) {
            std::fprintf(stderr, "%s: cannot write the script\n", scriptOut.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::Init({}, engine::Log::Level::Warning);
    // argc is tested first, so argv[1] is read only when it exists. No command at all is an error,
    // with the text on standard error and status 2; asking for help gives the same text on
    // standard output and 0.
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        std::fputs(kUsage, argc < 2 ? stderr : stdout);
        // Must follow kUsage directly, whose last line is the heading for this text.
        std::fputs(twl::kScoreHelp, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    const std::string cmd = argv[1];
    // The content commands get only their own arguments, so index 0 is the first one after the
    // command name.
    if (cmd == "generate") return twc::GenerateCommand(argc - 2, argv + 2);
    if (cmd == "generate-all") return twc::GenerateAllCommand(argc - 2, argv + 2);
    if (cmd == "report") return twc::ReportCommand(argc - 2, argv + 2);
    if (cmd == "playtest") return twc::PlaytestCommand(argc - 2, argv + 2);
    // Past this point cmd is either check or solve, which is why the later tests of cmd need just
    // two outcomes.
    if (cmd != "check" && cmd != "solve") {
        std::fprintf(stderr, "unknown command %s\n%s", cmd.c_str(), kUsage);
        return 2;
    }
    twl::SolveOptions opt;
    std::string scriptOut;
    std::vector<std::string> files;
    // Options and files may come in any order, as nothing is loaded until the whole command line
    // has been read. --help acts as soon as it is reached, but a bad option before it wins.
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(cmd == "check" ? kCheckHelp : kSolveHelp, stdout);
            return 0;
        } else if (a == "--max-states" && i + 1 < argc) {
            // A --max-states with nothing after it doesn't get here; it falls through to the
            // unknown option message.
            if (!ParseCount(argv[++i], opt.maxStates)) {
                std::fprintf(stderr, "--max-states takes a whole number from 1 to 2^40\n");
                return 2;
            }
        } else if (a == "--analyse" && cmd == "solve") {
            // Accepted for solve alone. With check, this option and --script-out end up as unknown
            // options.
            opt.analyse = true;
        } else if (a == "--script-out" && cmd == "solve" && i + 1 < argc) {
            scriptOut = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "unknown option %s\n%s", a.c_str(), cmd == "check" ? kCheckHelp : kSolveHelp);
            return 2;
        } else {
            // Whatever doesn't start with a dash is a file name, and so is an empty argument,
            // which then reaches the loader.
            files.push_back(a);
        }
    }
    if (cmd == "check") {
        if (files.empty()) return std::fputs(kCheckHelp, stderr), 2;
        return Check(files, opt);
    }
    // solve takes exactly one file. Status 2 marks a wrong command line, apart from the 1 that
    // SolveOne returns for a failed level.
    if (files.size() != 1) return std::fputs(kSolveHelp, stderr), 2;
    return SolveOne(files[0], opt, scriptOut);
}
