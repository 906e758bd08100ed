/*
 * Turns a text script into a list of commands and plays that list on an Editor through direct
 * calls and injected mouse, wheel, key and drop input. ParseScript checks the lines and packs
 * their numbers into ScriptCommand, whose n, m, x, y and seconds change meaning from command to
 * command. RunScript walks the list, runs frames in between and compares the editor's state with
 * the expect lines. It takes argument counts and ranges as already checked, so its commands must
 * come from ParseScript. A new command needs a branch in both functions: one that RunScript does
 * not know passes without doing anything.
 */
#include "authoring/editor/Script.h"

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <istream>
#include <locale>
#include <set>
#include <sstream>

#include "authoring/editor/Editor.h"
#include "authoring/editor/Fields.h"

namespace authoring {

// The limits quoted here are written out again in ParseScript's checks, so a change to either has
// to be made in both.
const char* const kScriptHelp =
    "Script lines (one a line, # comments; X Y are board cells or ring positions, -1 and W/H the frame):\n"
    "  new W H                   a fresh board, W 1..9 columns by H 1..12 rows\n"
    "  open PATH | drop PATH     read a level file / drop it on the window\n"
    "  save [PATH]               where it came from (an untitled board opens the Save As dialog);\n"
    "                            to PATH, asking before it replaces another file\n"
    "  dialog PATH               type PATH into the open file dialog and press its button\n"
    "  answer BUTTON             the open question's button: save | discard | cancel (unsaved\n"
    "                            changes), replace | cancel (an existing file), recover | discard\n"
    "  quit | revert             close the window (asks first) / load the saved file again (undoable)\n"
    "  screenshot PATH           the whole editor window as PNG\n"
    "  brush NAME [ARGS]         select | erase | guide | cell [on|off] | wall SIDE [L 1..12] |\n"
    "                            door|mechdoor|stardoor SIDE [N 1..3] [colorK] | bend K | block T [colorK] |\n"
    "                            obstacle T | gate K  (SIDE left|right|up|down)\n"
    "  place X Y | select X Y | remove X Y   the brush, the select tool, removal at a position\n"
    "  select-box X0 Y0 X1 Y1 | select-add X Y   the pieces wholly in a box; one more (or one less)\n"
    "  copy | cut | paste X Y | duplicate      the selection's blocks, obstacles and gates; paste puts\n"
    "                            the clipboard's bottom-left cell at X Y\n"
    "  nudge DX DY               move the selection by whole cells (the arrow keys)\n"
    "  select-check N            select the piece the Nth failing check names\n"
    "  zoom F | pan DX DY | grid on|off   the view: zoom 0.25..8 (1 fits the board), pan in cells\n"
    "  set FIELD VALUE           an inspector field of the selection (bool 0/1, enum by number or\n"
    "                            name, lists comma-separated: set debufColor 3,5)\n"
    "  resize W H | time SECONDS | undo | redo | rotate\n"
    "  unglue | inner T [colorK] | inner none   the selected group apart; a block hidden in the\n"
    "                            selection (its colour by default), or taken out; brush glue, then\n"
    "                            place X Y, glues the block there to the selection\n"
    "  key KEY                   a key press: ctrl+z, ctrl+y, ctrl+shift+z, ctrl+s, ctrl+c, ctrl+v,\n"
    "                            delete, left, r, v, escape, ctrl+plus, ...\n"
    "  down X Y | move X Y [SECONDS] | up | click X Y [right]   the mouse at the board position's pixel\n"
    "  wheel N                   the mouse wheel N notches (up zooms in) where the pointer is\n"
    "  frames N                  N frames of 1/60 s\n"
    "  play | stop | solve | step   play in place, the solver, the solution's next drag\n"
    "  expect-check none|TEXT    no check fails / some check's line contains TEXT\n"
    "  expect-status TEXT        the status bar contains TEXT\n"
    "  expect-field FIELD VALUE  the selection's field reads VALUE\n"
    "  expect-selected N         N pieces are selected\n"
    "  expect-ask none|unsaved|overwrite|recover   the question that is open\n"
    "  expect-state editing|playing|won|lost\n"
    "A malformed line exits with status 2 before anything runs; a command that fails, or an\n"
    "expectation that does not hold, exits with status 1. Both name the line.";

namespace {

constexpr float kPositionMax = 100;  // board units: far beyond any board, near enough to be a pixel
// One hour for a single move. At 60 frames a second that is 3600 * 60 = 216000 frames, the same
// ceiling that kFramesMax sets for the frames command.
constexpr double kSecondsMax = 3600;
constexpr int kFramesMax = 216000;

// The end is stripped before the start, so text made of spaces alone is already empty when the
// second loop looks at it. The cast matters because std::isspace is undefined for a negative char,
// which bytes above 127 can be.
std::string Trim(std::string t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
    size_t i = 0;
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    return t.substr(i);
}

// The whole word has to be a number: after reading v, a second read must find nothing, so "3x" is
// refused. The classic locale keeps the point as the decimal sign whatever the user's locale is.
// On failure v may already have been overwritten.
bool Number(const std::string& t, double& v) {
    std::istringstream in(t);
    in.imbue(std::locale::classic());
    std::string extra;
    return static_cast<bool>(in >> v) && !(in >> extra) && std::isfinite(v);
}

// Reads through a double, so "3" and "3.0" both give 3 while "2.5" is refused. The range is
// checked before the cast, which therefore cannot overflow, and v keeps its old value on failure.
bool Int(const std::string& t, int lo, int hi, int& v) {
    double d = 0;
    if (!Number(t, d) || d != std::floor(d) || d < lo || d > hi) return false;
    v = static_cast<int>(d);
    return true;
}

bool ParseKey(const std::string& text, int& key, unsigned& mods) {
    mods = 0;
    std::string rest = text;
    // Peels modifiers off the front one at a time: "ctrl+shift+z" sets both bits and leaves "z". A
    // plus sign that ends the text is not taken as a separator, and the key of that sign is
    // written by name, as in "ctrl+plus".
    for (;;) {
        const size_t plus = rest.find('+');
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        const std::string m = rest.substr(0, plus);
        if (m == "ctrl") mods |= KMOD_LCTRL;
        else if (m == "shift") mods |= KMOD_LSHIFT;
        else if (m == "alt") mods |= KMOD_LALT;
        else return false;
        rest = rest.substr(plus + 1);
    }
    static const struct {
        const char* name;
        int key;
    } named[] = {{"delete", SDLK_DELETE}, {"backspace", SDLK_BACKSPACE}, {"escape", SDLK_ESCAPE},
                 {"return", SDLK_RETURN}, {"enter", SDLK_RETURN},        {"space", SDLK_SPACE},
                 {"tab", SDLK_TAB},       {"left", SDLK_LEFT},           {"right", SDLK_RIGHT},
                 {"up", SDLK_UP},         {"down", SDLK_DOWN},           {"plus", SDLK_PLUS},
                 {"minus", SDLK_MINUS},   {"equals", SDLK_EQUALS}};
    for (const auto& n : named)
        if (rest == n.name) return key = n.key, true;
    // SDL's key codes for lower-case letters and digits are their ASCII values, so the character
    // itself serves as the code. Capitals are refused; shift is given as a modifier.
    if (rest.size() == 1 && ((rest[0] >= 'a' && rest[0] <= 'z') || (rest[0] >= '0' && rest[0] <= '9')))
        return key = rest[0], true;
    return false;
}

}  // namespace

// Commands are appended to out, which is not cleared first. After a failure it still holds the
// lines before the malformed one, so the caller must look at the result before running them.
bool ParseScript(std::istream& in, std::vector<ScriptCommand>& out, std::string& error) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in a message matches the one a
        // text editor shows.
        ++number;
        // getline removes the newline but leaves the carriage return of a file with Windows line
        // ends, which would otherwise end up in the text quoted by messages.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ScriptCommand c;
        c.line = number;
        c.text = line;
        std::istringstream words(line);
        // A comment is recognised by the first word alone; a # later in the line is ordinary
        // argument text.
        if (!(words >> c.name) || c.name[0] == '#') continue;
        for (std::string w; words >> w;) c.args.push_back(w);
        // Cutting the line itself keeps the spaces inside a path: "open my level.txt" has two args
        // but the rest "my level.txt". Only white space can stand before the name, so the first
        // match of find is the name itself.
        c.rest = Trim(line.substr(line.find(c.name) + c.name.size()));
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(number) + ": " + why + ": " + line;
            return false;
        };
        const size_t n = c.args.size();
        // Reads args i and i + 1 into x and y, and changes them only when both are numbers within
        // the limit. Whole numbers this small are exact as floats, so the floor comparisons
        // further down are reliable.
        auto position = [&](size_t i) {
            double x = 0, y = 0;
            if (n <= i + 1 || !Number(c.args[i], x) || !Number(c.args[i + 1], y) || std::fabs(x) > kPositionMax ||
                std::fabs(y) > kPositionMax)
                return false;
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(y);
            return true;
        };
        const std::string& k = c.name;
        if (k == "new" || k == "resize") {
            if (n != 2 || !Int(c.args[0], 1, 9, c.n) || !Int(c.args[1], 1, 12, c.m))
                return fail("expected " + k + " W 1..9 H 1..12");
        } else if (k == "open" || k == "screenshot" || k == "drop" || k == "dialog") {
            if (c.rest.empty()) return fail("expected " + k + " PATH");
        } else if (k == "answer") {
            // Only the word can be checked here. Which question is open, and so whether the button
            // fits it, is known when the command runs.
            static const std::set<std::string> buttons{"save", "discard", "cancel", "replace", "recover"};
            if (n != 1 || !buttons.count(c.args[0])) return fail("expected answer save|discard|cancel|replace|recover");
        } else if (k == "select-box") {
            if (n != 4 || !position(0)) return fail("expected select-box X0 Y0 X1 Y1");
            // position writes to the same x and y each time, so the first corner is put aside
            // before the second is read. It ends up in n and m: "select-box 0 1 3 4" gives n = 0,
            // m = 1, x = 3, y = 4.
            const float x0 = c.x, y0 = c.y;
            if (!position(2) || x0 != std::floor(x0) || y0 != std::floor(y0) || c.x != std::floor(c.x) || c.y != std::floor(c.y))
                return fail("expected select-box X0 Y0 X1 Y1");
            c.n = static_cast<int>(x0);
            c.m = static_cast<int>(y0);
        } else if (k == "select-add" || k == "paste" || k == "nudge") {
            const char* what = k == "nudge" ? "DX DY" : "X Y";
            // Negative whole numbers pass, so "nudge -1 0" is a valid move to the left.
            if (n != 2 || !position(0) || c.x != std::floor(c.x) || c.y != std::floor(c.y))
                return fail("expected " + k + " " + what + " (whole cells)");
        } else if (k == "pan") {
            if (n != 2 || !position(0)) return fail("expected pan DX DY");
        } else if (k == "zoom") {
            // The zoom factor travels in the seconds field; RunScript reads it back from there.
            if (n != 1 || !Number(c.args[0], c.seconds) || c.seconds < 0.25 || c.seconds > 8) return fail("expected zoom F 0.25..8");
        } else if (k == "grid") {
            if (n != 1 || (c.args[0] != "on" && c.args[0] != "off")) return fail("expected grid on|off");
        } else if (k == "select-check" || k == "expect-selected" || k == "wheel") {
            // Checks are numbered from 1, a selection may be expected to hold 0 pieces, and the
            // wheel turns both ways, from -50 to 50 notches.
            const int lo = k == "select-check" ? 1 : k == "wheel" ? -50 : 0;
            if (n != 1 || !Int(c.args[0], lo, k == "wheel" ? 50 : 100000, c.n)) return fail("expected " + k + " N");
        } else if (k == "expect-ask") {
            if (n != 1 || (c.args[0] != "none" && c.args[0] != "unsaved" && c.args[0] != "overwrite" && c.args[0] != "recover"))
                return fail("expected expect-ask none|unsaved|overwrite|recover");
        } else if (k == "save") {
            // the rest, if any, is the path
        } else if (k == "brush") {
            // This brush is thrown away: the parse only proves that the words are valid. RunScript
            // parses them again on top of the brush the editor holds at that moment.
            Brush b;
            std::string why;
            if (!ParseBrush(c.args, b, why)) return fail(why);
        } else if (k == "place" || k == "select" || k == "remove") {
            if (n != 2 || !position(0)) return fail("expected " + k + " X Y");
            if (c.x != std::floor(c.x) || c.y != std::floor(c.y)) return fail("X and Y are whole cells");
        } else if (k == "set" || k == "expect-field") {
            if (n < 2) return fail("expected " + k + " FIELD VALUE");
            // The rest begins with the field's name, so cutting off its length leaves the value
            // with its inner spaces: "set debufColor 3, 5" keeps "3, 5". The count check above
            // makes sure a value is there.
            c.rest = Trim(c.rest.substr(c.args[0].size()));
        } else if (k == "time") {
            if (n != 1 || !Int(c.args[0], 1, 86400, c.n)) return fail("expected time SECONDS 1..86400");
        } else if (k == "inner") {
            // n = 0 stands for none, which is free because types start at 1. "inner 4 color5"
            // gives n = 4 and m = 5, the digits after the five letters of "color"; without a
            // colour m stays 0.
            if (n == 1 && c.args[0] == "none") c.n = 0;
            else if ((n != 1 && n != 2) || !Int(c.args[0], 1, 23, c.n) ||
                     (n == 2 && (c.args[1].rfind("color", 0) != 0 || !Int(c.args[1].substr(5), 1, 13, c.m))))
                return fail("expected inner T 1..23 [colorK] or inner none");
        } else if (k == "undo" || k == "redo" || k == "rotate" || k == "unglue" || k == "up" || k == "play" || k == "stop" ||
                   k == "solve" || k == "step" || k == "copy" || k == "cut" || k == "duplicate" || k == "quit" || k == "revert") {
            if (n != 0) return fail("unexpected text");
        } else if (k == "key") {
            if (n != 1 || !ParseKey(c.args[0], c.key, c.mods)) return fail("expected key [ctrl+][shift+]KEY");
        } else if (k == "down") {
            if (n != 2 || !position(0)) return fail("expected down X Y");
        } else if (k == "move") {
            // Without a third word seconds stays 0, which RunScript turns into a single step
            // straight to the target.
            if ((n != 2 && n != 3) || !position(0) ||
                (n == 3 && (!Number(c.args[2], c.seconds) || c.seconds < 0 || c.seconds > kSecondsMax)))
                return fail("expected move X Y [SECONDS 0..3600]");
        } else if (k == "click") {
            if ((n != 2 && n != 3) || !position(0) || (n == 3 && c.args[2] != "right" && c.args[2] != "left"))
                return fail("expected click X Y [left|right]");
            // n carries the mouse button for InjectMouse: 1 for right, 0 for left or when none is
            // named.
            c.n = n == 3 && c.args[2] == "right" ? 1 : 0;
        } else if (k == "frames") {
            if (n != 1 || !Int(c.args[0], 0, kFramesMax, c.n)) return fail("expected frames N 0..216000");
        } else if (k == "expect-check" || k == "expect-status") {
            if (c.rest.empty()) return fail("expected " + k + " TEXT");
        } else if (k == "expect-state") {
            if (n != 1 || (c.args[0] != "editing" && c.args[0] != "playing" && c.args[0] != "won" && c.args[0] != "lost"))
                return fail("expected expect-state editing|playing|won|lost");
        } else {
            return fail("unknown command");
        }
        out.push_back(std::move(c));
    }
    return true;
}

int RunScript(Editor& editor, const std::vector<ScriptCommand>& commands, const std::string& outDir, std::string& error) {
    constexpr float kDt = 1.0f / 60.0f;
    // Only a screenshot looks at the pixels; the other frames skip the drawing.
    auto frame = [&] { editor.Frame(kDt, Editor::Draw::Never); };
    // With outDir "out", "a.png" becomes "out/a.png", while an absolute path stays as it is. The
    // paths of dialog and drop go through here as well; open passes its path on as written.
    auto outPath = [&](const std::string& p) {
        if (outDir.empty() || std::filesystem::path(p).is_absolute()) return p;
        return (std::filesystem::path(outDir) / p).string();
    };
    // Kept from one command to the next: move starts from here and up releases here. It is held in
    // board units and turned into a pixel at each use, so a zoom, pan or resize in between is
    // taken into account.
    engine::Vec2 pointer{};  // board units
    auto pixelOf = [&](engine::Vec2 board, engine::Vec2& px) { return editor.BoardToWindow(board, px); };
    // The viewport is laid out by a frame; the first pointer line needs one behind it.
    frame();
    for (const ScriptCommand& c : commands) {
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(c.line) + ": " + why + ": " + c.text;
            return 1;
        };
        const std::string& k = c.name;
        // Editor calls that report success put it here and share the failure check at the end of
        // the loop. Branches with a reason of their own return fail directly. For time, a level
        // that already has the wanted seconds counts as success.
        bool ok = true;
        if (k == "new") ok = editor.New(c.n, c.m);
        else if (k == "resize") ok = editor.Resize(c.n, c.m);
        else if (k == "open") ok = editor.Open(c.rest);
        else if (k == "save") ok = c.rest.empty() ? editor.Save() : editor.SaveAs(outPath(c.rest));
        else if (k == "dialog") ok = editor.DialogAccept(outPath(c.rest));
        else if (k == "answer") ok = editor.Answer(c.args[0]);
        else if (k == "quit") editor.RequestQuit();
        else if (k == "revert") ok = editor.Revert();
        else if (k == "drop") {
            editor.InjectDrop(outPath(c.rest));
            // A frame follows injected input, so the editor gets a turn with it before the next
            // command is looked at.
            frame();
        } else if (k == "select-box") ok = editor.SelectBox({c.n, c.m}, {static_cast<int>(c.x), static_cast<int>(c.y)});
        else if (k == "select-add") ok = editor.SelectAdd({static_cast<int>(c.x), static_cast<int>(c.y)});
        else if (k == "copy") ok = editor.Copy();
        else if (k == "cut") ok = editor.Cut();
        else if (k == "paste") ok = editor.Paste({static_cast<int>(c.x), static_cast<int>(c.y)});
        else if (k == "duplicate") ok = editor.Duplicate();
        else if (k == "nudge") ok = editor.MoveSelection({static_cast<int>(c.x), static_cast<int>(c.y)});
        else if (k == "select-check") ok = editor.SelectCheck(static_cast<size_t>(c.n - 1));
        else if (k == "zoom") {
            // The frame lets the new view settle before a later pointer line asks where a board
            // position lies in the window.
            editor.SetZoom(static_cast<float>(c.seconds));
            frame();
        } else if (k == "pan") {
            editor.Pan({c.x, c.y});
            frame();
        } else if (k == "grid") editor.SetGrid(c.args[0] == "on");
        else if (k == "wheel") {
            editor.InjectWheel(static_cast<float>(c.n));
            frame();
        } else if (k == "screenshot") {
            // Must come right before the capture: the frames run so far skipped drawing, so this
            // one puts the current state into the picture.
            editor.Frame(kDt, Editor::Draw::Always);
            ok = editor.Screenshot(outPath(c.rest));
        } else if (k == "brush") {
            // Starts from the editor's current brush, not a blank one. The result is not tested
            // because ParseScript has accepted the same words.
            Brush b = editor.brush();
            std::string why;
            ParseBrush(c.args, b, why);
            editor.SetBrush(b);
        } else if (k == "place") ok = editor.Place({static_cast<int>(c.x), static_cast<int>(c.y)});
        else if (k == "select") ok = editor.SelectAt({static_cast<int>(c.x), static_cast<int>(c.y)});
        else if (k == "remove") ok = editor.RemoveAt({static_cast<int>(c.x), static_cast<int>(c.y)});
        else if (k == "set") ok = editor.SetField(c.args[0], c.rest);
        else if (k == "time") ok = editor.SetSeconds(c.n) || editor.doc().seconds() == c.n;
        else if (k == "undo") ok = editor.Undo();
        else if (k == "redo") ok = editor.Redo();
        else if (k == "rotate") ok = editor.Rotate();
        else if (k == "unglue") ok = editor.Unglue();
        else if (k == "inner") ok = editor.SetInner(c.n, c.m);
        else if (k == "play") ok = editor.Play();
        else if (k == "stop") editor.StopPlay();
        else if (k == "solve") ok = editor.Solve();
        else if (k == "step") ok = editor.Step();
        else if (k == "key") {
            editor.InjectKey(c.key, c.mods);
            frame();
        } else if (k == "frames") {
            for (int i = 0; i < c.n; ++i) frame();
        } else if (k == "down" || k == "click") {
            engine::Vec2 px{};
            pointer = {c.x, c.y};
            if (!pixelOf(pointer, px)) return fail("the board is not on the screen");
            // The pointer is moved to the pixel before the button goes down there. In
            // InjectMouse's first argument 1 is a motion, 0 a press and 2 a release.
            editor.InjectMouse(1, px);
            editor.InjectMouse(0, px, k == "click" ? c.n : 0);
            frame();
            // A click releases the same button at the same pixel after a frame, so press and
            // release fall in different frames. After down the button stays held until an up line.
            if (k == "click") {
                editor.InjectMouse(2, px, c.n);
                frame();
            }
        } else if (k == "move") {
            // One motion event a frame along the straight line, as a hand moves.
            const engine::Vec2 from = pointer, to{c.x, c.y};
            // Half a second gives 30 steps. Rounding up keeps a short time from being lost, and
            // the minimum of 1 covers a move without a time.
            const int steps = std::max(1, static_cast<int>(std::ceil(c.seconds / kDt)));
            for (int i = 1; i <= steps; ++i) {
                // i starts at 1, so the starting point is not sent again and the last step has t =
                // 1, the target. From x = 0 to x = 3 in 30 steps, the first event is at 0.1.
                const float t = static_cast<float>(i) / static_cast<float>(steps);
                engine::Vec2 px{};
                if (!pixelOf({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, px))
                    return fail("the board is not on the screen");
                editor.InjectMouse(1, px);
                frame();
            }
            // Set once the whole path has been sent; the next move or up continues from here.
            pointer = to;
        } else if (k == "up") {
            engine::Vec2 px{};
            if (!pixelOf(pointer, px)) return fail("the board is not on the screen");
            editor.InjectMouse(2, px);
            frame();
        } else if (k == "expect-check") {
            const auto& checks = editor.checks();
            // The word none is reserved for an empty list and is not searched for as text.
            if (c.rest == "none") {
                if (!checks.empty()) return fail("the board has " + std::to_string(checks.size()) + " failing checks, the first: " + checks.front());
            } else {
                bool found = false;
                for (const std::string& line : checks) found = found || line.find(c.rest) != std::string::npos;
                // The message lists all failing checks, joined by " | ", so a wrong expectation
                // can be corrected from the output alone.
                if (!found) {
                    std::string all;
                    for (const std::string& line : checks) all += (all.empty() ? "" : " | ") + line;
                    return fail("no check says that (checks: " + (all.empty() ? std::string("none") : all) + ")");
                }
            }
        } else if (k == "expect-status") {
            std::string status = editor.StatusLine();
            // The failing checks are searched along with the status line. Each goes on its own
            // line, and since the wanted text has no line break, it cannot match across two of
            // them.
            for (const std::string& line : editor.checks()) status += "\n" + line;
            if (status.find(c.rest) == std::string::npos) return fail("the status bar reads: " + status);
        } else if (k == "expect-field") {
            engine::Object* o = editor.doc().selection();
            if (!o) return fail("nothing is selected");
            std::string value;
            bool found = false;
            for (const ComponentFields& cf : FieldsOf(*o))
                for (const Field& f : cf.fields)
                    if (!found && f.name == c.args[0]) {
                        // The first field with this name wins, in the order FieldsOf gives the
                        // components; found keeps later ones from replacing it.
                        value = ReadField(f);
                        found = true;
                    }
            if (!found) return fail("the selection has no field " + c.args[0]);
            // Compared as text, so the script has to spell the value exactly as ReadField writes
            // it.
            if (value != c.rest) return fail(c.args[0] + " is " + value);
        } else if (k == "expect-selected") {
            const size_t have = editor.doc().selectedAll().size();
            if (have != static_cast<size_t>(c.n)) return fail(std::to_string(have) + " pieces are selected");
        } else if (k == "expect-ask") {
            // Indexed by the value of the editor's question, so the order must follow that enum. A
            // new question needs its word here and in ParseScript's list for expect-ask.
            static const char* const names[] = {"none", "unsaved", "overwrite", "recover"};
            const char* have = names[static_cast<int>(editor.question())];
            if (c.args[0] != have) return fail(std::string("the question open is ") + have);
        } else if (k == "expect-state") {
            if (editor.playState() != c.args[0]) return fail("the editor is " + editor.playState());
        }
        if (!ok) return fail(editor.message());
        // Ends the run early but as a success: the commands after this one are not run, and the
        // result is still 0.
        if (editor.quitRequested()) break;
    }
    return 0;
}

}  // namespace authoring
