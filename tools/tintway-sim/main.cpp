// tintway-sim: builds a level (or, with --app, the game's whole start-up scene) headless, plays a
// script of pointer actions on it, prints the state as JSON lines and writes screenshots.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/app/Flags.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/Base/TintwayProduct.h"
#include "tools/sim/SimWorld.h"

namespace {
constexpr const char* kProgram = "tintway-sim";
constexpr const char* kSummary =
    "Builds a Tintway level headless and plays a script on it.\n"
    "  (--level N | --level-file PATH | --app) [--seed S] [--prefs PATH] [--script FILE|-] [--screenshot OUT.png]\n"
    "Script lines (board units, seconds): down X Y | move X Y [SECONDS] | up | wait SECONDS |\n"
    "  frames N | dump | screenshot PATH | tap NAME | tap-at X Y (reference pixels 1080 x 1920, from the\n"
    "  top-left) | back | # comment. Each dump and the end print one JSON line; with --app it adds the\n"
    "  open screens, the notice and the profile.";
}  // namespace

// Exit codes: 2 for wrong arguments, a world that fails to load or a script that cannot be opened,
// 1 when the final screenshot fails, and otherwise whatever RunScript returned.
int main(int argc, char** argv) {
    UseTintwayProduct();
    SimOptions opt;
    std::string script, screenshot;
    int seed = 1;
    bool help = false, version = false;
    engine::FlagSet flags;
    // The range starts at 1, which leaves 0 free to mean "no level given" in the checks after
    // parsing.
    flags.AddInt("--level", "N", "level number (Config/levelN)", &opt.level, 1, 100000);
    // A value that is itself a flag ("--prefs --script s.txt") means the value was left out.
    auto path = [&flags](const char* name, const char* valueName, const char* help, std::string* target) {
        // The lambda runs later, inside Parse, so it copies the target pointer; the string it
        // points to must still exist then. A single dash passes the test, which --script needs for
        // standard input.
        flags.Add(name, valueName, help, [target](std::string_view v) {
            if (v.empty() || v.substr(0, 2) == "--") return false;
            *target = std::string(v);
            return true;
        });
    };
    path("--level-file", "PATH", "a level file by path", &opt.levelFile);
    flags.AddInt("--seed", "S", "random seed (default 1)", &seed, 0, 2147483647);
    path("--prefs", "PATH", "preference store (default: in memory)", &opt.prefs);
    path("--script", "FILE", "script to run, - for standard input", &script);
    path("--screenshot", "OUT.png", "PNG of the board at the end", &screenshot);
    // Takes effect during parsing, so the language is set before the world is built. Returning
    // false rejects the value.
    flags.Add("--lang", "zh|en", "the language of this run, as tintway --lang", [](std::string_view v) {
        if (v != "zh" && v != "en") return false;
        engine::Settings::Set("lang", v);
        return true;
    });
    flags.AddBool("--app", "the game's start-up scene, run as tintway runs it, instead of one level", &opt.app);
    flags.AddBool("--help", "show this help", &help);
    flags.AddBool("--version", "show the version", &version);
    auto r = flags.Parse(argc, argv);
    if (!r.ok) {
        std::cerr << r.error << "\n";
        flags.PrintUsage(std::cerr, kProgram, kSummary);
        return 2;
    }
    // Help and version are answered before the checks on combinations, so they work without a
    // level. Given both, help wins.
    if (help) {
        flags.PrintUsage(std::cout, kProgram, kSummary);
        return 0;
    }
    if (version) {
        std::cout << kProgram << " " << TW_VERSION << "\n";
        return 0;
    }
    // The start-up scene and a single level exclude each other, so a mix is refused instead of one
    // silently winning.
    if (opt.app && (opt.level != 0 || !opt.levelFile.empty())) {
        std::cerr << "--app runs the start-up scene; it takes no --level or --level-file\n";
        flags.PrintUsage(std::cerr, kProgram, kSummary);
        return 2;
    }
    if (!opt.app && opt.level == 0 && opt.levelFile.empty()) {
        std::cerr << "give --level N, --level-file PATH or --app\n";
        flags.PrintUsage(std::cerr, kProgram, kSummary);
        return 2;
    }
    // Opening a folder as a stream can succeed on some platforms and then read like an empty
    // script, hence the test up front. With the error code overload a missing path does not throw;
    // it goes on to the open below, which reports it.
    if (std::error_code ec; !script.empty() && script != "-" && std::filesystem::is_directory(script, ec)) {
        std::cerr << "--script " << script << " is a folder; give a script file, or - for standard input\n";
        flags.PrintUsage(std::cerr, kProgram, kSummary);
        return 2;
    }
    // The flag's range of 0 to 2147483647 means the conversion cannot change the value.
    opt.seed = static_cast<uint32_t>(seed);
    engine::Log::Init({}, engine::Log::Level::Warning);
    // The world is built from opt, so every option has to be in place by now.
    SimWorld world(opt);
    if (!world.Load()) return 2;
    int rc = 0;
    std::string error;
    // JSON lines go to standard output and errors to standard error, so the output can be piped on
    // its own.
    if (script == "-") {
        rc = RunScript(world, std::cin, std::cout, error);
    } else if (!script.empty()) {
        std::ifstream in(script);
        if (!in) {
            std::cerr << "cannot open script " << script << "\n";
            return 2;
        }
        rc = RunScript(world, in, std::cout, error);
    } else {
        // Without a script, one frame is run and the state is printed once.
        world.Frame();
        std::cout << world.Dump() << "\n";
    }
    // A failed script ends the run here, so no final screenshot is written.
    if (rc != 0) {
        std::cerr << error << "\n";
        return rc;
    }
    if (!screenshot.empty() && !world.Screenshot(screenshot)) return 1;
    return 0;
}
