/*
 * Turns a text command into a brush, a brush into one line of text, and a piece's kind into the
 * one a quarter turn on. ParseBrush edits a copy of the caller's brush and writes it back once
 * every argument has passed, so a refused command leaves the old brush whole and settings the
 * command does not touch carry over. WallKind and the bend rotation are arithmetic on the kind
 * numbers, so they hold only while the sides, door kinds and bend groups keep their numeric order.
 */
#include "authoring/editor/Brush.h"

#include <charconv>

namespace authoring {

namespace {

// Accepts a whole decimal number within lo..hi and leaves `out` alone otherwise. The end pointer
// must reach the end of the text, so "12x" fails as well as "" and "+5".
bool Number(const std::string& t, int lo, int hi, int& out) {
    int v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// "color7" and "7" both give 7. A bare "color" leaves an empty string, which Number refuses.
bool Colour(const std::string& t, int& out) {
    const std::string n = t.rfind("color", 0) == 0 ? t.substr(5) : t;
    return Number(n, 1, 13, out);
}

}  // namespace

// Walls take 1..4 and doors 9..20, four sides per door kind: a right wall is 1 + 1 = 2, a star
// door facing down is 9 + 4 * 2 + 3 = 20. Tools that place no wall piece give 0.
int Brush::WallKind() const {
    if (tool == Tool::Wall) return 1 + static_cast<int>(side);
    if (tool == Tool::Door) return 9 + 4 * static_cast<int>(door) + static_cast<int>(side);
    if (tool == Tool::Bend) return kind;
    return 0;
}

const char* SideName(Side s) {
    switch (s) {
    case Side::Left: return "left";
    case Side::Right: return "right";
    case Side::Up: return "up";
    case Side::Down: return "down";
    }
    return "?";
}

// Matches the exact lower-case names SideName returns and leaves `out` alone when none fits.
bool ParseSide(const std::string& text, Side& out) {
    for (Side s : {Side::Left, Side::Right, Side::Up, Side::Down})
        if (text == SideName(s)) {
            out = s;
            return true;
        }
    return false;
}

std::string Brush::Describe() const {
    const std::string c = " color" + std::to_string(colour);
    switch (tool) {
    case Tool::Select: return "select";
    case Tool::Erase: return "erase";
    case Tool::Cell: return cell < 0 ? "cell (toggle)" : cell ? "cell on" : "cell off (hole)";
    case Tool::Wall: return std::string("wall ") + SideName(side) + " " + std::to_string(length);
    case Tool::Door: {
        // Indexed by DoorKind, so the order here must follow the enumeration's values.
        const char* k[] = {"door", "mechdoor", "stardoor"};
        return std::string(k[static_cast<int>(door)]) + " " + SideName(side) + " " + std::to_string(length) + c;
    }
    case Tool::Bend: return "bend " + std::to_string(kind);
    case Tool::Block: return "block " + std::to_string(kind) + (kind <= 23 ? c : "");
    case Tool::Obstacle: return "obstacle " + std::to_string(kind);
    case Tool::Gate: return "gate " + std::to_string(kind);
    case Tool::Guide: return "guide";
    case Tool::Glue: return "glue";
    }
    return "?";
}

// 49..52 is the gap, one whole group of four, so stepping within a group cannot land in it.
bool IsBendKind(int kind) { return (kind >= 21 && kind <= 48) || (kind >= 53 && kind <= 64); }

bool ParseBrush(const std::vector<std::string>& a, Brush& out, std::string& why) {
    if (a.empty()) return why = "expected brush NAME [ARGS]", false;
    // The parsers below write straight into this copy, even when a later argument fails.
    Brush b = out;
    const std::string& name = a[0];
    const size_t n = a.size();
    auto usage = [&](const char* u) {
        why = std::string("expected brush ") + u;
        return false;
    };
    if (name == "select" || name == "erase" || name == "guide" || name == "glue") {
        if (n != 1) return usage(name.c_str());
        b.tool = name == "select" ? Tool::Select : name == "erase" ? Tool::Erase : name == "glue" ? Tool::Glue : Tool::Guide;
    } else if (name == "cell") {
        if (n > 2 || (n == 2 && a[1] != "on" && a[1] != "off")) return usage("cell [on|off]");
        b.tool = Tool::Cell;
        b.cell = n == 1 ? -1 : a[1] == "on" ? 1 : 0;
    } else if (name == "wall") {
        // The count is tested first, so a[1] and a[2] are read only when they exist.
        if (n < 2 || n > 3 || !ParseSide(a[1], b.side) || (n == 3 && !Number(a[2], 1, 12, b.length)))
            return usage("wall left|right|up|down [LENGTH 1..12]");
        if (n == 2) b.length = 1;
        b.tool = Tool::Wall;
    } else if (name == "door" || name == "mechdoor" || name == "stardoor") {
        if (n < 2 || n > 4 || !ParseSide(a[1], b.side) || (n >= 3 && !Number(a[2], 1, 3, b.length)) ||
            (n == 4 && !Colour(a[3], b.colour)))
            return usage("door|mechdoor|stardoor left|right|up|down [LENGTH 1..3] [COLOR color1..color13]");
        // Arguments left out fall back to 1 and do not keep the previous brush's length or colour.
        if (n == 2) b.length = 1;
        if (n < 4) b.colour = 1;
        b.tool = Tool::Door;
        b.door = name == "door" ? DoorKind::Plain : name == "mechdoor" ? DoorKind::Mechanical : DoorKind::Star;
    } else if (name == "bend") {
        // The range lets 49..52 through, so IsBendKind has to refuse them.
        if (n != 2 || !Number(a[1], 21, 64, b.kind) || !IsBendKind(b.kind)) return usage("bend KIND (21..48, 53..64)");
        b.tool = Tool::Bend;
    } else if (name == "block") {
        if (n < 2 || n > 3 || !Number(a[1], 1, 65, b.kind) || (n == 3 && !Colour(a[2], b.colour)))
            return usage("block KIND 1..65 [COLOR color1..color13]");
        if (n == 2) b.colour = 1;
        b.tool = Tool::Block;
    } else if (name == "obstacle") {
        if (n != 2 || !Number(a[1], 1, 14, b.kind)) return usage("obstacle KIND 1..14");
        b.tool = Tool::Obstacle;
    } else if (name == "gate") {
        if (n != 2 || !Number(a[1], 1, 10, b.kind)) return usage("gate KIND 1..10");
        b.tool = Tool::Gate;
    } else {
        why = "unknown brush " + name;
        return false;
    }
    out = b;
    return true;
}

// The enumeration's order is not clockwise, so adding one to the value would not turn a side.
Side RotateSide(Side s) {
    switch (s) {
    case Side::Left: return Side::Up;
    case Side::Up: return Side::Right;
    case Side::Right: return Side::Down;
    case Side::Down: return Side::Left;
    }
    return s;
}

int RotateObstacle(int k) {
    switch (k) {
    case 2: return 3;
    case 3: return 2;
    case 4: return 5;
    case 5: return 4;
    case 6: return 7;
    case 7: return 6;
    case 8: return 9;
    case 9: return 8;
    // The L kinds a quarter turn clockwise: bottom right, bottom left, top left, top right.
    case 11: return 12;
    case 12: return 14;
    case 14: return 13;
    case 13: return 11;
    default: return k;
    }
}

int RotateBend(int k) {
    if (!IsBendKind(k)) return k;
    // The group's first kind: 24 gives base 21 and wraps to 21, while 53 gives base 53 and steps
    // to 54.
    const int base = 21 + (k - 21) / 4 * 4;
    return base + (k - base + 1) % 4;
}

}  // namespace authoring
