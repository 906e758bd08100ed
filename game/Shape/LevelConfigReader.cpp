#include "game/Shape/LevelConfigReader.h"

#include <cstdint>
#include <exception>
#include <limits>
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
        Int(root, "ID", out.ID);
        if (const json* v = Find(root, "CreameraSize"); v != nullptr && v->is_string()) {
            out.CreameraSize = v->get<std::string>();
        }
        Point(root, "CreameraPoint", out.CreameraPoint, kY);
        Int(root, "RunTime", out.RunTime);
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
        Array(root, "wallDatas", out.wallDatas, [this](const json& v, CWallData& w) { Wall(v, w); });
        Array(root, "walkDatas", out.walkDatas, [this](const json& v, CWalkData& w) { Walk(v, w); });
        Array(root, "shapeDatas", out.shapeDatas, [this](const json& v, CTreeData& t) { Tree(v, t, 1); });
        Array(root, "obstacles", out.obstacles, [this](const json& v, CObstacles& o) { Obstacle(v, o); });
        Int(root, "bGuide", out.bGuide);
        const unsigned guide = out.bGuide != 0 ? kXYZ : kNothing;
        Point(root, "startPoint", out.startPoint, guide);
        Point(root, "endPoint", out.endPoint, guide);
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
        Int(v, "ColorID", out.ColorID);
        Int(v, "WallType", out.WallType);
        Int(v, "bOpen", out.bOpen);
        {
            const bool present = Text(v, "ObjName", out.ObjName);
            Scope s(path_, "ObjName");
            if (!present) Refuse("missing");
            if (out.ObjName.empty()) Refuse("empty");
        }
        Array(v, "DoorPoint", out.DoorPoint,
              [this](const json& e, PointVer3& p) { PointValue(e, p, kXY, Form::Whole); });
        Int(v, "bFreeze", out.bFreeze);
        Int(v, "bLock", out.bLock);
    }

    void Tree(const json& v, CTreeData& out, int depth) {
        RequireObject(v);
        if (depth > kLevelFileMaxChildrenDepth) {
            Refuse(fmt::format("Children nested deeper than {} levels", kLevelFileMaxChildrenDepth));
        }
        Point(v, "point", out.point, kXYZ);
        Int(v, "ColorID", out.ColorID);
        Int(v, "ShapeID", out.ShapeID);
        Point(v, "ShapeScale", out.ShapeScale, kXYZ);
        Int(v, "Arrow", out.Arrow);
        Int(v, "Freeze", out.Freeze);
        Int(v, "Starsign", out.Starsign);
        Int(v, "Key", out.Key);
        Int(v, "Lock", out.Lock);
        Int(v, "Scissors", out.Scissors);
        Array(v, "eRope", out.eRope, [this](const json& e, int& colour) { colour = ToInt(e); });
        Int(v, "Boom", out.Boom);
        LenientPoints(Find(v, "UpExits"), out.UpExits);
        LenientPoints(Find(v, "DownExits"), out.DownExits);
        if (std::vector<PointVer3> lift; LenientPoints(Find(v, "LiftExits"), lift)) out.LiftExits = std::move(lift);
        LenientPoints(Find(v, "RightExits"), out.RightExits);
        Int(v, "Embedded", out.Embedded);
        Array(v, "Children", out.Children, [this, depth](const json& e, CTreeData& c) { Tree(e, c, depth + 1); });
        Int(v, "CoverCount", out.CoverCount);
    }

    void Obstacle(const json& v, CObstacles& out) {
        RequireObject(v);
        Int(v, "ObstacleID", out.ObstacleID);
        if (const json* c = Find(v, "ColorID")) out.ColorID = AsInt(*c).value_or(0);
        Point(v, "Point", out.Point, kXYZ);
    }

    void Walk(const json& v, CWalkData& out) {
        RequireObject(v);
        Int(v, "walkID", out.walkID);
        Point(v, "Point", out.Point, kXY);
    }

    std::string path_;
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
