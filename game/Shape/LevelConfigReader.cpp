#include "game/Shape/LevelConfigReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {

using json = nlohmann::json;

// Both are thrown and caught inside this file only, so that a fault deep in the tree unwinds
// straight to ParseLevelConfig with its message.
struct Refusal {
    std::string message;
};
struct TooDeep {};

constexpr int kWidthMax = 9;
constexpr int kHeightMax = 12;

// Ranges of the integer members. Counters and timers are capped far above any authored level so
// that the board's arithmetic on them (a booster adds 20 seconds, a bomb counts down) cannot wrap.
constexpr int kLevelIdMax = 100000;
constexpr int kColourMax = 14;     // ColorType, the wall colour included
constexpr int kTintMax = 11;       // scissors and ropes use the tint table
constexpr int kRopesMax = 6;       // a block has six rope parts
constexpr int kSecondsMax = 86400; // RunTime and Boom
constexpr int kCountMax = 999;     // freeze, lock and cover counters
// Pieces standing on the board: a cell holds at most a gate, a block, a hidden nested child and
// a cover, so more than four per cell is not a level. The frame takes the ring round the board
// plus a wall tile and a bend for every hole.
constexpr int kPiecesPerCell = 4;
constexpr int kWallsPerHole = 2;
// How far from the board a position that is not a board cell may lie (the camera, the tutorial
// hand, a nested child's offset), the depths, and the scales of a block.
constexpr float kNear = 12.0f;
constexpr float kDepthMax = 1000.0f;
constexpr float kScaleMin = 1.0f / 16.0f;
constexpr float kScaleMax = 16.0f;

// Which point components a reader of the record uses, and so must be present and parseable.
enum Need : unsigned { kNothing = 0, kX = 1, kY = 2, kZ = 4, kXY = kX | kY, kXYZ = kX | kY | kZ };
enum class Form { Decimal, Whole };

// A short, log-safe rendering of an offending value.
std::string Describe(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return v.get<bool>() ? "boolean true" : "boolean false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "number " + v.dump();
        case json::value_t::string: {
            constexpr std::size_t kShown = 40;
            const auto& s = v.get_ref<const std::string&>();
            const bool cut = s.size() > kShown;
            // A cut may split a UTF-8 sequence; replace rather than throw when dumping.
            const json shown = cut ? s.substr(0, kShown) : s;
            return "string " + shown.dump(-1, ' ', false, json::error_handler_t::replace) + (cut ? "..." : "");
        }
        case json::value_t::object: return "object";
        case json::value_t::array: return "array";
        default: return "an unexpected value";
    }
}

// The value when it is a JSON integer that fits 32 bits. A float such as 1.0 is not an integer:
// authoring tools write integer members without a fraction, so one with a fraction is a fault.
std::optional<int> AsInt(const json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(i);
    }
    return std::nullopt;
}

// Lists that nothing reads: kept when they are well-formed lists of points, ignored otherwise.
bool LenientPoints(const json* v, std::vector<PointVer3>& out) {
    if (v == nullptr || !v->is_array()) return false;
    std::vector<PointVer3> points;
    points.reserve(v->size());
    for (const json& e : *v) {
        if (!e.is_object()) return false;
        PointVer3& p = points.emplace_back();
        for (auto [name, slot] : {std::pair{"x", &p.x}, std::pair{"y", &p.y}, std::pair{"z", &p.z}}) {
            const auto it = e.find(name);
            if (it == e.end()) continue;
            if (!it->is_string()) return false;
            *slot = it->get<std::string>();
        }
    }
    out = std::move(points);
    return true;
}

class Mapper {
public:
    void Level(const json& root, LevelConfig& out) {
        RequireObject(root);
        Int(root, "ID", out.ID, 0, kLevelIdMax);
        if (const json* v = Find(root, "CreameraSize"); v != nullptr && v->is_string()) {
            out.CreameraSize = v->get<std::string>();
        }
        Point(root, "CreameraPoint", out.CreameraPoint, kY);
        Int(root, "RunTime", out.RunTime, 0, kSecondsMax);
        Int(root, "Width", out.Width);
        InRange("Width", out.Width, 1, kWidthMax);
        Int(root, "Height", out.Height);
        InRange("Height", out.Height, 1, kHeightMax);
        {
            const bool present = Text(root, "MapData", out.MapData);
            Scope s(path_, "MapData");
            if (!present) Refuse("missing");
            const auto needed = static_cast<std::size_t>(out.Width) * static_cast<std::size_t>(out.Height);
            if (out.MapData.size() < needed) {
                Refuse(fmt::format("holds {} characters, a {}x{} board needs {}", out.MapData.size(), out.Width,
                                   out.Height, needed));
            }
        }
        width_ = out.Width;
        height_ = out.Height;
        Near(out.CreameraPoint, "CreameraPoint", kY);
        {
            long holes = 0;
            for (std::size_t k = 0; k < static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); ++k)
                holes += out.MapData[k] == '0' ? 1 : 0;
            const long ring = 2L * width_ + 2L * height_ + 4;
            CountAtMost(root, "wallDatas", ring + kWallsPerHole * holes, "wall pieces",
                        fmt::format("that frame a {}x{} board with {} holes", width_, height_, holes));
            // Counted before any is read, so that a file of thousands of copies costs nothing.
            piecesMax_ = static_cast<long>(kPiecesPerCell) * width_ * height_;
            for (const char* key : {"walkDatas", "shapeDatas", "obstacles"}) CountPieces(root, key);
        }
        Array(root, "wallDatas", out.wallDatas, [this](const json& v, CWallData& w) { Wall(v, w); });
        Array(root, "walkDatas", out.walkDatas, [this](const json& v, CWalkData& w) { Walk(v, w); });
        Array(root, "shapeDatas", out.shapeDatas, [this](const json& v, CTreeData& t) { Tree(v, t, 1); });
        Array(root, "obstacles", out.obstacles, [this](const json& v, CObstacles& o) { Obstacle(v, o); });
        Int(root, "bGuide", out.bGuide);
        const unsigned guide = out.bGuide != 0 ? kXYZ : kNothing;
        Point(root, "startPoint", out.startPoint, guide);
        Point(root, "endPoint", out.endPoint, guide);
        Near(out.startPoint, "startPoint", guide);
        Near(out.endPoint, "endPoint", guide);
    }

private:
    // Extends the member path for the lifetime of the scope.
    class Scope {
    public:
        Scope(std::string& path, std::string_view member) : path_(path), size_(path.size()) {
            if (!path_.empty()) path_ += '.';
            path_ += member;
        }
        Scope(std::string& path, std::size_t index) : path_(path), size_(path.size()) {
            path_ += '[';
            path_ += std::to_string(index);
            path_ += ']';
        }
        ~Scope() { path_.resize(size_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::string& path_;
        std::size_t size_;
    };

    [[noreturn]] void Refuse(std::string_view what) const {
        throw Refusal{fmt::format("{}: {}", path_.empty() ? std::string_view("root") : std::string_view(path_), what)};
    }
    [[noreturn]] void Expected(std::string_view type, const json& v) const {
        Refuse(fmt::format("expected a JSON {}, found {}", type, Describe(v)));
    }
    void RequireObject(const json& v) const {
        if (!v.is_object()) Expected("object", v);
    }

    static const json* Find(const json& object, const char* key) {
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    int ToInt(const json& v) const {
        if (const auto i = AsInt(v)) return *i;
        if (v.is_number_integer()) Refuse(fmt::format("integer {} does not fit 32 bits", v.dump()));
        Expected("integer", v);
    }

    void Int(const json& object, const char* key, int& out) {
        const json* v = Find(object, key);
        if (v == nullptr) return;
        Scope s(path_, key);
        out = ToInt(*v);
    }

    void Int(const json& object, const char* key, int& out, int lo, int hi) {
        const json* v = Find(object, key);
        if (v == nullptr) return;
        Scope s(path_, key);
        out = ToInt(*v);
        if (out < lo || out > hi) Refuse(fmt::format("{} is outside {}..{}", out, lo, hi));
    }

    void InRange(const char* key, int value, int lo, int hi) {
        if (value >= lo && value <= hi) return;
        Scope s(path_, key);
        Refuse(fmt::format("{} is outside {}..{}", value, lo, hi));
    }

    // Returns whether the member is present.
    bool Text(const json& object, const char* key, std::string& out) {
        const json* v = Find(object, key);
        if (v == nullptr) return false;
        Scope s(path_, key);
        if (!v->is_string()) Expected("string", *v);
        out = v->get<std::string>();
        return true;
    }

    void PointValue(const json& v, PointVer3& out, unsigned need, Form form) {
        RequireObject(v);
        for (auto [name, slot] : {std::pair{"x", &out.x}, std::pair{"y", &out.y}, std::pair{"z", &out.z}}) {
            const json* c = Find(v, name);
            if (c == nullptr) continue;
            Scope s(path_, name);
            if (!c->is_string()) Expected("string", *c);
            *slot = c->get<std::string>();
        }
        Check(out.x, "x", need & kX, form);
        Check(out.y, "y", need & kY, form);
        Check(out.z, "z", need & kZ, form);
    }

    void Check(const std::optional<std::string>& component, const char* name, bool needed, Form form) {
        if (!needed) return;
        Scope s(path_, name);
        if (!component) Refuse("missing");
        if (form == Form::Decimal) {
            if (!ParseDecimal(*component)) Refuse(Describe(json(*component)) + " is not a finite decimal number");
        } else if (!ParseWholeNumber(*component)) {
            Refuse(Describe(json(*component)) + " is not a whole number");
        }
    }

    // A point that is absent still has to provide the components its reader needs.
    void Point(const json& object, const char* key, PointVer3& out, unsigned need = kNothing,
               Form form = Form::Decimal) {
        Scope s(path_, key);
        if (const json* v = Find(object, key)) {
            PointValue(*v, out, need, form);
        } else {
            Check(out.x, "x", need & kX, form);
            Check(out.y, "y", need & kY, form);
            Check(out.z, "z", need & kZ, form);
        }
    }

    // Where the board puts a piece from a component: the cell it rounds to, the cell its floor or
    // its whole part names, or the position itself.
    enum class Snap { Round, Floor, Trunc, None };

    static const std::optional<std::string>& Component(const PointVer3& p, unsigned axis) {
        return axis == kX ? p.x : axis == kY ? p.y : p.z;
    }
    static const char* AxisName(unsigned axis) { return axis == kX ? "x" : axis == kY ? "y" : "z"; }

    // The component, already checked to parse, must land in lo..hi once snapped.
    void Within(const PointVer3& p, const char* key, unsigned axis, Snap snap, float lo, float hi,
                std::string_view what) {
        const auto& text = Component(p, axis);
        if (!text) return;
        const float v = ParseDecimal(*text).value_or(0.0f);
        const float at = snap == Snap::Round ? std::nearbyint(v)
                         : snap == Snap::Floor ? std::floor(v)
                         : snap == Snap::Trunc ? std::trunc(v)
                                               : v;
        if (at >= lo && at <= hi) return;
        std::optional<Scope> s;
        if (*key != '\0') s.emplace(path_, key);
        Scope c(path_, AxisName(axis));
        Refuse(fmt::format("{} is {} {}..{} of the {}x{} board", Describe(json(*text)), what, lo, hi, width_, height_));
    }

    // A piece standing on a board cell: x names a column, y a row.
    void OnBoard(const PointVer3& p, const char* key, Snap snapX, Snap snapY) {
        Within(p, key, kX, snapX, 0.0f, static_cast<float>(width_ - 1), "off the columns");
        Within(p, key, kY, snapY, 0.0f, static_cast<float>(height_ - 1), "off the rows");
    }
    // A position that is not a cell but must stay near the board.
    void Near(const PointVer3& p, const char* key, unsigned axes) {
        if (axes & kX) Within(p, key, kX, Snap::None, -kNear, static_cast<float>(width_ - 1) + kNear, "far from");
        if (axes & kY) Within(p, key, kY, Snap::None, -kNear, static_cast<float>(height_ - 1) + kNear, "far from");
        if (axes & kZ) Depth(p, key);
    }
    void Depth(const PointVer3& p, const char* key) {
        Within(p, key, kZ, Snap::None, -kDepthMax, kDepthMax, "outside the depths");
    }

    // A block's scale: neither huge nor so small that undoing it (to place a linked child in the
    // block's frame) overflows. Either sign, for mirrored pictures; a flat depth (z 0) is what
    // the board draws anyway.
    void Scale(const PointVer3& p, unsigned axis) {
        const auto& text = Component(p, axis);
        if (!text) return;
        const float size = std::fabs(ParseDecimal(*text).value_or(0.0f));
        if ((size >= kScaleMin && size <= kScaleMax) || (axis == kZ && size == 0.0f)) return;
        Scope s(path_, "ShapeScale");
        Scope c(path_, AxisName(axis));
        Refuse(fmt::format("{} is not a scale of {} to {}, either sign{}", Describe(json(*text)), kScaleMin,
                           kScaleMax, axis == kZ ? ", nor 0" : ""));
    }

    // `what` names the elements, `where` says what limits them.
    void CountAtMost(const json& object, const char* key, long most, std::string_view what, std::string_view where) {
        const json* v = Find(object, key);
        if (v == nullptr || !v->is_array() || static_cast<long>(v->size()) <= most) return;
        Scope s(path_, key);
        Refuse(fmt::format("{} {}, more than the {} {}", v->size(), what, most, where));
    }
    // Blocks, their children, obstacles and gates all stand on the board's cells.
    void CountPieces(const json& object, const char* key) {
        const json* v = Find(object, key);
        if (v == nullptr || !v->is_array()) return;
        pieces_ += static_cast<long>(v->size());
        if (pieces_ <= piecesMax_) return;
        Scope s(path_, key);
        Refuse(fmt::format("{} pieces in all, more than the {} a {}x{} board can hold", pieces_, piecesMax_, width_,
                           height_));
    }

    template <typename T, typename ReadElement>
    void Array(const json& object, const char* key, std::vector<T>& out, ReadElement&& read) {
        const json* v = Find(object, key);
        if (v == nullptr) return;
        Scope s(path_, key);
        if (!v->is_array()) Expected("array", *v);
        out.reserve(v->size());
        for (std::size_t i = 0; i < v->size(); ++i) {
            Scope e(path_, i);
            // `out` does not grow while the element is read, so the reference stays valid.
            read((*v)[i], out.emplace_back());
        }
    }

    void Wall(const json& v, CWallData& out) {
        RequireObject(v);
        Point(v, "point", out.point, kXYZ);
        // The frame stands on the ring just outside the board (-1 and Width, -1 and Height); the
        // board cuts a position to its whole part first, so allow one cell beyond the ring.
        Within(out.point, "point", kX, Snap::None, -2.0f, static_cast<float>(width_ + 1), "outside the frame");
        Within(out.point, "point", kY, Snap::None, -2.0f, static_cast<float>(height_ + 1), "outside the frame");
        Depth(out.point, "point");
        Int(v, "ColorID", out.ColorID, 0, kColourMax);
        Int(v, "WallType", out.WallType, 0, static_cast<int>(WallType::拐角右u1x3));
        Int(v, "bOpen", out.bOpen);
        {
            const bool present = Text(v, "ObjName", out.ObjName);
            Scope s(path_, "ObjName");
            if (!present) Refuse("missing");
            if (out.ObjName.empty()) Refuse("empty");
        }
        // A door lines one side of the board and names the board cells just inside it.
        CountAtMost(v, "DoorPoint", std::max(width_, height_), "door cells",
                    fmt::format("along the longest side of a {}x{} board", width_, height_));
        Array(v, "DoorPoint", out.DoorPoint, [this](const json& e, PointVer3& p) {
            PointValue(e, p, kXY, Form::Whole);
            OnBoard(p, "", Snap::None, Snap::None);
        });
        Int(v, "bFreeze", out.bFreeze, 0, kCountMax);
        Int(v, "bLock", out.bLock, 0, kCountMax);
    }

    void Tree(const json& v, CTreeData& out, int depth) {
        RequireObject(v);
        if (depth > kLevelFileMaxChildrenDepth) {
            Refuse(fmt::format("Children nested deeper than {} levels", kLevelFileMaxChildrenDepth));
        }
        Point(v, "point", out.point, kXYZ);
        // A block of the board stands on its anchor cell; a child lies inside its carrier or on
        // the board, so near it.
        if (depth == 1) OnBoard(out.point, "point", Snap::Round, Snap::Round);
        else Near(out.point, "point", kXY);
        Depth(out.point, "point");
        Int(v, "ColorID", out.ColorID, 0, kColourMax);
        Int(v, "ShapeID", out.ShapeID, 0, static_cast<int>(ShapeType::覆盖图形65));
        Point(v, "ShapeScale", out.ShapeScale, kXYZ);
        for (unsigned axis : {kX, kY, kZ}) Scale(out.ShapeScale, axis);
        Int(v, "Arrow", out.Arrow, 0, static_cast<int>(ArrowType::上下));
        Int(v, "Freeze", out.Freeze, 0, kCountMax);
        Int(v, "Starsign", out.Starsign);
        Int(v, "Key", out.Key);
        Int(v, "Lock", out.Lock, 0, kCountMax);
        Int(v, "Scissors", out.Scissors, 0, kTintMax);
        CountAtMost(v, "eRope", kRopesMax, "ropes", "a block can carry");
        Array(v, "eRope", out.eRope, [this, &out](const json& e, int& colour) {
            colour = ToInt(e);
            if (colour < 1 || colour > kTintMax) Refuse(fmt::format("{} is outside 1..{}", colour, kTintMax));
            // The last element is the one being read.
            if (std::count(out.eRope.begin(), out.eRope.end(), colour) > 1)
                Refuse(fmt::format("rope colour {} twice", colour));
        });
        Int(v, "Boom", out.Boom, 0, kSecondsMax);
        LenientPoints(Find(v, "UpExits"), out.UpExits);
        LenientPoints(Find(v, "DownExits"), out.DownExits);
        if (std::vector<PointVer3> lift; LenientPoints(Find(v, "LiftExits"), lift)) out.LiftExits = std::move(lift);
        LenientPoints(Find(v, "RightExits"), out.RightExits);
        Int(v, "Embedded", out.Embedded, 0, 2);
        CountPieces(v, "Children");
        Array(v, "Children", out.Children, [this, depth](const json& e, CTreeData& c) { Tree(e, c, depth + 1); });
        Int(v, "CoverCount", out.CoverCount, 0, kCountMax);
    }

    void Obstacle(const json& v, CObstacles& out) {
        RequireObject(v);
        Int(v, "ObstacleID", out.ObstacleID, 0, static_cast<int>(ObsType::障碍物L左上));
        if (const json* c = Find(v, "ColorID")) out.ColorID = AsInt(*c).value_or(0);
        Point(v, "Point", out.Point, kXYZ);
        OnBoard(out.Point, "Point", Snap::Floor, Snap::Floor);
        Depth(out.Point, "Point");
    }

    void Walk(const json& v, CWalkData& out) {
        RequireObject(v);
        Int(v, "walkID", out.walkID, 0, static_cast<int>(WalkEnum::Walk10));
        Point(v, "Point", out.Point, kXY);
        OnBoard(out.Point, "Point", Snap::Round, Snap::Trunc);
    }

    std::string path_;
    int width_ = 0;
    int height_ = 0;
    long pieces_ = 0;
    long piecesMax_ = 0;
};

}  // namespace

std::unique_ptr<LevelConfig> ParseLevelConfig(std::string_view text, int lv) noexcept {
    std::string problem;
    try {
        if (text.size() > kLevelFileMaxBytes) {
            problem = fmt::format("file is {} bytes, more than the {} allowed", text.size(), kLevelFileMaxBytes);
        } else {
            // Refuse deep nesting while parsing, before the tree exists, so that no later walk over
            // it can be made to recurse without bound.
            const json::parser_callback_t depthGuard = [](int depth, json::parse_event_t event, json&) {
                const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
                if (opens && depth >= kLevelFileMaxJsonDepth) throw TooDeep{};
                return true;
            };
            const json root = json::parse(text.begin(), text.end(), depthGuard, /*allow_exceptions=*/true,
                                          /*ignore_comments=*/false);
            auto config = std::make_unique<LevelConfig>();
            Mapper{}.Level(root, *config);
            return config;
        }
    } catch (const Refusal& r) {
        problem = r.message;
    } catch (const TooDeep&) {
        problem = fmt::format("JSON nests deeper than {} levels", kLevelFileMaxJsonDepth);
    } catch (const json::parse_error& e) {
        problem = fmt::format("not valid JSON at byte {}: {}", e.byte, e.what());
    } catch (const std::exception& e) {
        problem = fmt::format("cannot be read: {}", e.what());
    } catch (...) {
        problem = "cannot be read";
    }
    try {
        engine::Log::Error("level {}: {}", lv, problem);
    } catch (...) {
        // Nothing left to report with; the nullptr still tells the caller.
    }
    return nullptr;
}
