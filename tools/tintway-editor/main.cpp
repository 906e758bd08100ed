// tintway-editor: the level editor in a window, or a script run headless on SDL's dummy video
// driver with fixed 1/60 s frames.
#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "authoring/editor/Editor.h"
#include "authoring/editor/Script.h"
#include "engine/app/Flags.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/Base/TintwayProduct.h"

namespace {

// Parses the command line, then drives one Editor over an SDL window and renderer, either through
// a list of script commands or through an interactive frame loop that runs until the editor asks
// to quit. Arguments and the script are read in full before SDL starts, so mistakes there end the
// program with 2 and no window. Failures to start SDL, to make the window or renderer, or to open
// the level of a scripted run give 1. Otherwise the exit code is what RunScript returned, or 0
// after an interactive session. The editor, renderer and window live in an inner block that closes
// before SDL_Quit.
constexpr const char* kProgram = "tintway-editor";

// These deleters let unique_ptr own SDL's handles. SDL must still be running when they fire.
struct SdlWindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct SdlRendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// The script help is appended last, which is why the text of --script can speak of "the script
// lines above": the usage prints this summary before the flags.
std::string Summary() {
    return std::string(
               "The Tintway level editor.\n"
               "  [PATH] [--script FILE [--out DIR]] [--width W] [--height H]\n"
               "PATH opens a level file at start (or drop one on the window). Mouse: left places with the\n"
               "brush; with the select tool it selects and drags pieces, Shift-click adds to the selection and a\n"
               "drag on empty board selects a box; right removes; the wheel zooms, the middle button or Space +\n"
               "drag pans. Tools: V select, B block, W wall, D door, O obstacle, G gate, E erase. Keys: Ctrl+Z\n"
               "undo, Ctrl+Y or Ctrl+Shift+Z redo, Ctrl+S save, Ctrl+Shift+S save as, Ctrl+O open, Ctrl+N new,\n"
               "Ctrl+C/X/V/D copy, cut, paste (then click where), duplicate, Ctrl+A select all, arrows nudge\n"
               "the selection, Delete removes it, R rotates the brush or the selected piece, Ctrl+ + / - / 0\n"
               "zoom in, out, fit, Ctrl+G the grid, Escape back to the select tool (or out of play).\n"
               "Recent files and the recovery file of unsaved work live in $XDG_CONFIG_HOME/tintway-editor.\n"
               "With --script the editor runs headless and takes its input from FILE; save and screenshot\n"
               "paths that are relative are written under DIR.\n") +
           authoring::kScriptHelp;
}

}  // namespace

int main(int argc, char** argv) {
    UseTintwayProduct();
    std::string script, out, open;
    int width = 1440, height = 900;
    bool help = false, version = false;
    engine::FlagSet flags;
    // Registers a flag that takes a path. A value that is empty or starts with "--" is refused, so
    // "--script --out" does not take "--out" for a file name. The handler keeps the raw pointer
    // `target`, so the string must outlive Parse.
    auto path = [&flags](const char* name, const char* valueName, const char* text, std::string* target) {
        flags.Add(name, valueName, text, [target](std::string_view v) {
            if (v.empty() || v.substr(0, 2) == "--") return false;
            *target = std::string(v);
            return true;
        });
    };
    path("--script", "FILE", "run FILE headless (the script lines above)", &script);
    path("--out", "DIR", "folder for the script's relative save and screenshot paths", &out);
    flags.AddInt("--width", "W", "window width (default 1440)", &width, 640, 7680);
    flags.AddInt("--height", "H", "window height (default 900)", &height, 480, 4320);
    flags.AddBool("--help", "show this help", &help);
    flags.AddBool("--version", "show the version", &version);
    // A level file may stand anywhere among the flags.
    std::vector<const char*> args{argv[0]};
    // Splits the bare level path from the flags, since only the flags are handed to Parse. Each
    // value travels with its flag: in "--width 800 a.json" the 800 goes to Parse and a.json
    // becomes the level.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Keep this list in step with the flags registered above. The value of a flag left out
        // here would be taken for the level file.
        const bool takesValue = a == "--script" || a == "--out" || a == "--width" || a == "--height";
        if (a.rfind("--", 0) != 0) {
            if (!open.empty()) {
                std::cerr << "one level file at a time: " << open << " and " << a << "\n";
                return 2;
            }
            open = a;
            continue;
        }
        args.push_back(argv[i]);
        // A value flag standing last is passed on alone, leaving the missing value to Parse.
        if (takesValue && i + 1 < argc) args.push_back(argv[++i]);
    }
    const auto r = flags.Parse(static_cast<int>(args.size()), args.data());
    const std::string summary = Summary();
    if (!r.ok) {
        std::cerr << r.error << "\n";
        flags.PrintUsage(std::cerr, kProgram, summary);
        return 2;
    }
    if (help) {
        flags.PrintUsage(std::cout, kProgram, summary);
        return 0;
    }
    if (version) {
        std::cout << kProgram << " " << TW_VERSION << "\n";
        return 0;
    }
    if (!out.empty() && script.empty()) {
        std::cerr << "--out goes with --script\n";
        return 2;
    }

    const bool scripted = !script.empty();
    std::vector<authoring::ScriptCommand> commands;
    if (scripted) {
        // On some systems a folder opens as a stream without an error, so the stream's state alone
        // does not show that there is a script to read.
        std::ifstream in(script);
        std::error_code ec;
        if (!in || std::filesystem::is_directory(script, ec)) {
            std::cerr << "cannot read script " << script << "\n";
            return 2;
        }
        std::string error;
        if (!authoring::ParseScript(in, commands, error)) {
            std::cerr << error << "\n";
            return 2;
        }
        if (!out.empty()) std::filesystem::create_directories(out, ec);
        // The layout components log their re-layouts at error level, as they are specified to;
        // a script's own failures go to standard error with their line.
        engine::Log::Init({}, engine::Log::Level::Off);
        // SDL picks its video driver inside SDL_Init, so the hint has to be set before that call.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    } else {
        engine::Log::Init({}, engine::Log::Level::Info);
    }
    // "0" leaves SDL's own signal handlers on, which turn an interrupt or terminate signal into a
    // quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::cerr << "SDL: " << SDL_GetError() << "\n";
        return 1;
    }
    int rc = 0;
    {
        // Objects in this block are destroyed in reverse order: editor, then renderer, then
        // window. The block ends before SDL_Quit, so their cleanup still has SDL to call.
        const Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (scripted ? SDL_WINDOW_HIDDEN : 0);
        std::unique_ptr<SDL_Window, SdlWindowDeleter> window(SDL_CreateWindow(
            "Tintway editor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, windowFlags));
        if (!window) {
            std::cerr << "window: " << SDL_GetError() << "\n";
            SDL_Quit();
            return 1;
        }
        std::unique_ptr<SDL_Renderer, SdlRendererDeleter> renderer;
        if (!scripted)
            renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                                    SDL_RENDERER_TARGETTEXTURE));
        // Scripted runs come straight here. An interactive run does so only when no accelerated
        // renderer could be made.
        if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
        if (!renderer) {
            std::cerr << "renderer: " << SDL_GetError() << "\n";
            // SDL_Quit is called inside the block on this path, so the window is released by hand
            // first; otherwise its deleter would run after SDL had shut down.
            window.reset();
            SDL_Quit();
            return 1;
        }
        // Zeroed first, so that a failed query reads as "no vsync" and the loop below paces the
        // frames itself.
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer.get(), &info);
        const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

        // A scripted run keeps nothing between runs; a designer's keeps recent files and recovery.
        authoring::EditorOptions options;
        if (!scripted) options.configFolder = authoring::ConfigFolder(kProgram);
        authoring::Editor editor(window.get(), renderer.get(), options);
        // A level that does not open ends a scripted run with 1 before its first command. An
        // interactive editor prints the message and carries on.
        if (!open.empty() && !editor.Open(open)) {
            std::cerr << editor.message() << "\n";
            if (scripted) rc = 1;
        }
        if (scripted && rc == 0) {
            std::string error;
            rc = authoring::RunScript(editor, commands, out, error);
            if (rc != 0) std::cerr << error << "\n";
        } else if (!scripted) {
            // Drawn on change only: standing still, the loop sleeps on the window's events until
            // one comes or the next autosave is due. While it draws, vsync holds it to the display's
            // rate; where there is none the rest of a 1/60 s frame is waited out.
            constexpr double kFrame = 1.0 / 60.0;
            const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
            Uint64 last = SDL_GetPerformanceCounter();
            if (!vsync) engine::Log::Info("editor: no vsync; frames are paced to 60 a second");
            while (!editor.quitRequested()) {
                if (!editor.NeedsFrame()) {
                    // The clamp keeps the milliseconds well inside an int, and the added one makes
                    // the wait end after the due time, not just before it: 2.5 s becomes 2501 ms.
                    // With a null event pointer SDL leaves the event in the queue, where it can
                    // still be polled.
                    const double due = std::clamp(editor.SecondsUntilDue(), 0.0, 3600.0);
                    SDL_WaitEventTimeout(nullptr, static_cast<int>(due * 1000) + 1);
                }
                const Uint64 now = SDL_GetPerformanceCounter();
                // `last` was taken before any sleep, so dt includes the time spent waiting.
                const double dt = static_cast<double>(now - last) / freq;
                last = now;
                // False means nothing was drawn, so there is nothing to present or pace.
                if (!editor.Frame(static_cast<float>(dt))) continue;
                SDL_RenderPresent(renderer.get());
                const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
                // Remainders under 1 ms are not worth a delay. With 5 ms spent, 11.67 ms are left
                // and the cast waits 11.
                if (!vsync && spent < kFrame - 0.001) SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000));
            }
        }
    }
    SDL_Quit();
    return rc;
}
