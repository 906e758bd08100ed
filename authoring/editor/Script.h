#pragma once
// tintway-editor's scripts: one command a line, `#` starts a comment. The whole script is read
// before anything runs, so a malformed line stops the run before it changes a file.
#include <iosfwd>
#include <string>
#include <vector>

namespace authoring {

class Editor;

struct ScriptCommand {
    int line = 0;
    std::string text;               // the line as written
    std::string name;
    std::vector<std::string> args;  // the words after the name (`rest` for free text)
    std::string rest;               // the text after the name, trimmed
    float x = 0, y = 0;             // positions: board units
    double seconds = 0;
    int n = 0, m = 0;
    int key = 0;                    // key: SDL key code and modifiers
    unsigned mods = 0;
};

// The lines, for --help.
extern const char* const kScriptHelp;

// Reads every line. False with `error` = "script line N: WHY: LINE" at the first malformed one.
bool ParseScript(std::istream& in, std::vector<ScriptCommand>& out, std::string& error);

// Runs the commands on the editor, a 1/60 s frame at a time. Relative paths of save and
// screenshot are taken under `outDir` (empty: as given). 0 when all ran; 1 with `error` naming the
// line when a command could not be carried out or an expectation did not hold.
int RunScript(Editor& editor, const std::vector<ScriptCommand>& commands, const std::string& outDir, std::string& error);

}  // namespace authoring
