/*
 * Turns live layout components into tables of named, typed fields that can be read and written as
 * text. FieldsOf recognises a component by its concrete type and builds fields whose closures
 * point straight into it; WriteField and ReadField then work from a field's kind alone, without
 * knowing the component. Enumeration tables, built once on first use, supply the members that text
 * is checked against. Setters store without checking, so the range and membership rules hold only
 * for writes that pass through WriteField. It does not run the component's validate, which is left
 * to the caller after a successful write.
 */
#include "authoring/editor/Fields.h"

#include <algorithm>
#include <charconv>

#include "authoring/layout/Shape.h"
#include "authoring/layout/mapchild.h"
#include "authoring/layout/textall.h"
#include "engine/core/Object.h"

namespace authoring {

namespace {

// Appends one member per number from `from` to `to`, both included, after the members in `first`.
// With prefix "图形" and glossPrefix "block ", number 3 becomes the name "图形3" with gloss "block 3".
// Without a glossPrefix the gloss stays empty, so label() shows the bare name.
EnumInfo Numbered(std::string type, std::vector<EnumMember> first, const std::string& prefix, int from, int to,
                  const std::string& glossPrefix = "") {
    EnumInfo e{std::move(type), std::move(first)};
    for (int i = from; i <= to; ++i)
        e.members.push_back({i, prefix + std::to_string(i), glossPrefix.empty() ? "" : glossPrefix + std::to_string(i)});
    return e;
}

// Accepts text only if the whole of it is one decimal int. from_chars skips no spaces and reports
// overflow through ec, while the test on p refuses leftovers: "12a" stops at the a and gives
// nullopt. A minus sign is accepted, a leading plus is not, and empty text fails.
std::optional<int> ParseInt(std::string_view t) {
    int v = 0;
    if (!t.empty() && t[0] == '+') return std::nullopt;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return v;
}

// The result is a view into the caller's characters, so it lives no longer than they do. A
// carriage return is dropped only at the end, where a line with CRLF endings leaves one; text of
// nothing but blanks comes back empty.
std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
    return t;
}

// Bridges a component's own enum type E to the plain int that Field carries. The field keeps the
// address of `info` and the closures keep `v`, so both must outlive it; the tables below are
// function statics for that reason. The setter casts any int, relying on EnumInfo::Parse to have
// let through members only.
template <typename E>
Field EnumField(std::string name, std::string gloss, const EnumInfo& info, E* v, bool readOnly = false) {
    Field f{std::move(name), std::move(gloss), FieldKind::Enum, &info, readOnly};
    f.get = [v] { return static_cast<int>(*v); };
    f.set = [v](int x) { *v = static_cast<E>(x); };
    return f;
}
// Reads as exactly 0 or 1, and any nonzero value written counts as true.
Field BoolField(std::string name, std::string gloss, bool* v, bool readOnly = false) {
    Field f{std::move(name), std::move(gloss), FieldKind::Bool, nullptr, readOnly};
    f.get = [v] { return *v ? 1 : 0; };
    f.set = [v](int x) { *v = x != 0; };
    return f;
}
// The limits are only recorded here, for WriteField to enforce; calling set directly stores any
// int.
Field IntField(std::string name, std::string gloss, int* v, int min, int max, bool readOnly = false) {
    Field f{std::move(name), std::move(gloss), FieldKind::Int, nullptr, readOnly, min, max};
    f.get = [v] { return *v; };
    f.set = [v](int x) { *v = x; };
    return f;
}
// Always read only, and leaves get and set empty: calling either would throw bad_function_call, so
// code handling fields must look at the kind first.
Field TextField(std::string name, std::string gloss, std::function<std::string()> text) {
    Field f{std::move(name), std::move(gloss), FieldKind::Text, nullptr, true};
    f.text = std::move(text);
    return f;
}

// Counts the game reads go up to 999; a wider range would only make files the loader refuses.
constexpr int kCountMax = 999;

}  // namespace

// The pointer aims into `members` and goes stale if that vector grows. An unknown value gives
// nullptr, which Label and Parse both depend on.
const EnumMember* EnumInfo::Find(int value) const {
    for (const EnumMember& m : members)
        if (m.value == value) return &m;
    return nullptr;
}

// Names must match exactly, including case, and glosses are not searched: for ColorTypes "color3"
// and "3" both give 3, while the gloss "wall" gives nullopt.
std::optional<int> EnumInfo::Parse(std::string_view text) const {
    text = Trim(text);
    // Text that reads as a number is settled here and never tried as a name, so "99" is refused
    // unless a member has that value.
    if (auto n = ParseInt(text)) return Find(*n) ? n : std::nullopt;
    for (const EnumMember& m : members)
        if (m.name == text) return m.value;
    return std::nullopt;
}

// A value outside the enumeration still gets a visible label, such as "99 (?)", since a component
// may hold a number the table lacks.
std::string EnumInfo::Label(int value) const {
    const EnumMember* m = Find(value);
    return m ? m->label() : std::to_string(value) + " (?)";
}

// Values run from 0 to 14 without a gap: the empty colour, color1 to color13, then the wall. The
// static is built once, so its address stays good for every Field that points to it.
const EnumInfo& ColorTypes() {
    static const EnumInfo e = [] {
        EnumInfo c = Numbered("ColorType", {{0, "空", "none"}}, "color", 1, 13);
        c.members.push_back({14, "墙", "wall"});
        return c;
    }();
    return e;
}

// Two name series share one run of values: the blocks end at 23 and the covers continue at 24,
// keeping their own number in the name, so 24 is "覆盖图形24" with gloss "cover 24".
const EnumInfo& ShapeTypes() {
    static const EnumInfo e = [] {
        EnumInfo s = Numbered("ShapeType", {{0, "空", "none"}}, "图形", 1, 23, "block ");
        for (int i = 24; i <= 65; ++i) s.members.push_back({i, "覆盖图形" + std::to_string(i), "cover " + std::to_string(i)});
        return s;
    }();
    return e;
}

const EnumInfo& ObsTypes() {
    static const EnumInfo e{"ObsType",
                            {{0, "空", "none"},
                             {1, "障碍物1格", "1 cell"},
                             {2, "障碍物竖2格", "2 tall"},
                             {3, "障碍物横2格", "2 wide"},
                             {4, "障碍物竖3格", "3 tall"},
                             {5, "障碍物横3格", "3 wide"},
                             {6, "障碍物竖4格", "4 tall"},
                             {7, "障碍物横4格", "4 wide"},
                             {8, "障碍物U朝下", "U down"},
                             {9, "障碍物U朝上", "U up"},
                             {10, "障碍物十朝上", "T up"},
                             {11, "障碍物L右下", "L bottom right"},
                             {12, "障碍物L左下", "L bottom left"},
                             {13, "障碍物L右上", "L top right"},
                             {14, "障碍物L左上", "L top left"}}};
    return e;
}

const EnumInfo& WallTypeNames() {
    static const EnumInfo e = [] {
        EnumInfo w{"WallType",
                   {{0, "空", "none"},
                    {1, "左侧墙", "left wall"},
                    {2, "右侧墙", "right wall"},
                    {3, "上侧墙", "top wall"},
                    {4, "下侧墙", "bottom wall"},
                    {5, "墙角上左", "corner top left"},
                    {6, "墙角上右", "corner top right"},
                    {7, "墙角下左", "corner bottom left"},
                    {8, "墙角下右", "corner bottom right"},
                    {9, "左门", "left door"},
                    {10, "右门", "right door"},
                    {11, "上门", "top door"},
                    {12, "下门", "bottom door"},
                    {13, "JiXie左门", "mechanical left door"},
                    {14, "JiXie右门", "mechanical right door"},
                    {15, "JiXie上门", "mechanical top door"},
                    {16, "JiXie下门", "mechanical bottom door"},
                    {17, "Star左门", "star left door"},
                    {18, "Star右门", "star right door"},
                    {19, "Star上门", "star top door"},
                    {20, "Star下门", "star bottom door"}}};
        // The position in this array fixes the value, counted from 21, right after the last door
        // above. The 44 names therefore take 21 to 64; inserting or reordering one would shift the
        // meaning of every later value.
        const char* bends[] = {
            "拐角上左外小", "拐角上右外小", "拐角下左外小", "拐角下右外小", "拐角上左内大", "拐角上右内大",
            "拐角下左内大", "拐角下右内大", "拐角上u", "拐角下u", "拐角左u", "拐角右u",
            "连接上I", "连接下I", "连接左I", "连接右I", "拐角上u2x3", "拐角下u2x3",
            "拐角左u2x3", "拐角右u2x3", "拐角上u2x2", "拐角下u2x2", "拐角左u2x2", "拐角右u2x2",
            "拐角上u3x3", "拐角下u3x3", "拐角左u3x3", "拐角右u3x3", "拐角上u3x2", "拐角下u3x2",
            "拐角左u3x2", "拐角右u3x2", "拐角L左上u2x2", "拐角L左下u2x2", "拐角L右上u2x2", "拐角L右下u2x2",
            "拐角7左上u3x1", "拐角7左下u3x1", "拐角7右上u3x1", "拐角7右下u3x1", "拐角上u1x3", "拐角下u1x3",
            "拐角左u1x3", "拐角右u1x3"};
        int k = 21;
        for (const char* b : bends) {
            // The four names beginning with 连接 sit at indexes 12 to 15, hence values 33 to 36.
            // This range has to move with them if the array changes.
            w.members.push_back({k, b, k >= 33 && k <= 36 ? "link" : "bend"});
            ++k;
        }
        return w;
    }();
    return e;
}

const EnumInfo& ArrowTypes() {
    static const EnumInfo e{"ArrowType", {{0, "空", "free"}, {1, "左右", "left-right only"}, {2, "上下", "up-down only"}}};
    return e;
}

const EnumInfo& DebuffTypes() {
    static const EnumInfo e{"DebuffType",
                            {{0, "空", "none"},
                             {1, "冰冻", "freeze"},
                             {2, "锁", "lock"},
                             {3, "钥匙", "key"},
                             {4, "剪刀", "scissors"},
                             {5, "绳子", "rope"}}};
    return e;
}

const EnumInfo& WalkEnums() {
    static const EnumInfo e = Numbered("WalkEnum", {{0, "Kong", "none"}}, "Walk", 1, 10);
    return e;
}

const EnumInfo& MoveDirections() {
    static const EnumInfo e{"移动方向", {{0, "None", ""}, {1, "上", "up"}, {2, "下", "down"}, {3, "左", "left"}, {4, "右", "right"}}};
    return e;
}

// The closures capture raw component pointers, so the result must be dropped before the object or
// its components are destroyed. Component types not listed here are left out, as are dead ones, so
// an index into the result need not match an index into components().
std::vector<ComponentFields> FieldsOf(engine::Object& object) {
    std::vector<ComponentFields> out;
    for (auto& owned : object.components()) {
        engine::Component* c = owned.get();
        if (!c->isAlive()) continue;
        if (auto* s = dynamic_cast<Shape*>(c)) {
            ComponentFields f{"Shape", {}, [s] { s->OnValidate(); }};
            f.fields = {
                BoolField("是否有叠加图形", "stacked block", &s->是否有叠加图形),
                IntField("mCoverCount", "cover count", &s->mCoverCount, 0, kCountMax),
                EnumField("mCoverColor", "file colour; 11: done", ColorTypes(), &s->mCoverColor),
                BoolField("Adhesion", "glued children", &s->Adhesion),
                BoolField("bReflushAdhesion", "refresh joints", &s->bReflushAdhesion),
                IntField("AdhesionID", "", &s->AdhesionID, INT_MIN, INT_MAX, true),
                EnumField("shapeType", "", ShapeTypes(), &s->shapeType),
                EnumField("colorType", "", ColorTypes(), &s->colorType),
                EnumField("arrowType", "", ArrowTypes(), &s->arrowType),
                EnumField("debuffType", "", DebuffTypes(), &s->debuffType),
                IntField("debufCount", "debuff count", &s->debufCount, 0, kCountMax),
                EnumField("ScissorsColor", "", ColorTypes(), &s->ScissorsColor),
            };
            // Built apart from the list above because its value is a whole sequence: it uses
            // getList and setList, and leaves get and set empty.
            Field ropes{"debufColor", "rope colours", FieldKind::EnumList, &ColorTypes()};
            ropes.getList = [s] {
                std::vector<int> v;
                for (ColorType c : s->debufColor) v.push_back(static_cast<int>(c));
                return v;
            };
            // Replaces the old contents entirely; order and duplicates are kept as given.
            ropes.setList = [s](const std::vector<int>& v) {
                s->debufColor.clear();
                for (int c : v) s->debufColor.push_back(static_cast<ColorType>(c));
            };
            f.fields.push_back(std::move(ropes));
            f.fields.push_back(BoolField("是否是星座图形", "star block", &s->是否是星座图形));
            f.fields.push_back(BoolField("是否是炸弹图形", "bomb block", &s->是否是炸弹图形));
            f.fields.push_back(IntField("boomCount", "bomb seconds", &s->boomCount, 0, 86400));
            f.fields.push_back(BoolField("连接图形", "linked block", &s->连接图形, true));
            f.fields.push_back(TextField("linkShape", "", [s] { return std::to_string(s->linkShape.size()) + " linked"; }));
            out.push_back(std::move(f));
        } else if (auto* o = dynamic_cast<Obs*>(c)) {
            ComponentFields f{"Obs", {}, [o] { o->OnValidate(); }};
            f.fields = {EnumField("wallType", "obstacle kind", ObsTypes(), &o->wallType),
                        EnumField("colorType", "", ColorTypes(), &o->colorType)};
            out.push_back(std::move(f));
        } else if (auto* g = dynamic_cast<Testguide*>(c)) {
            ComponentFields f{"Testguide", {}, [g] { g->OnValidate(); }};
            f.fields = {BoolField("是否引导", "guide level", &g->是否引导),
                        EnumField("dire", "move direction", MoveDirections(), &g->dire),
                        IntField("Direct", "", &g->Direct, INT_MIN, INT_MAX, true)};
            out.push_back(std::move(f));
        } else if (auto* w = dynamic_cast<wall*>(c)) {
            ComponentFields f{"wall", {}, [w] { w->OnValidate(); }};
            f.fields = {
                EnumField("wallType", "", WallTypeNames(), &w->wallType),
                EnumField("colorType", "", ColorTypes(), &w->colorType),
                BoolField("OpenDoor", "open", &w->OpenDoor),
                BoolField("ReflishDoorPoint", "refresh door cells", &w->ReflishDoorPoint),
                TextField("openPoint", "door cells",
                          [w] {
                              // Joins the names of the door cells with spaces, skipping null
                              // entries. With none left it shows "-" instead of a blank.
                              std::string t;
                              for (auto& p : w->openPoint)
                                  if (p) t += (t.empty() ? "" : " ") + p->name();
                              return t.empty() ? std::string("-") : t;
                          }),
                BoolField("是否冰冻", "frozen", &w->是否冰冻),
                IntField("冰冻数量", "freeze count", &w->冰冻数量, 0, kCountMax),
                BoolField("Lock", "locked", &w->Lock),
                BoolField("LockRight", "", &w->LockRight, true),
            };
            out.push_back(std::move(f));
        } else if (auto* t = dynamic_cast<Tarrin*>(c)) {
            ComponentFields f{"Tarrin", {}, [t] { t->OnValidate(); }};
            f.fields = {BoolField("可行走", "walkable", &t->可行走),
                        EnumField("shapeType", "", ShapeTypes(), &t->shapeType),
                        EnumField("obsType", "", ObsTypes(), &t->obsType),
                        EnumField("walkType", "", WalkEnums(), &t->walkType),
                        BoolField("生成图形或障碍物", "place block or obstacle", &t->生成图形或障碍物)};
            out.push_back(std::move(f));
        } else if (auto* m = dynamic_cast<mapchild*>(c)) {
            ComponentFields f{"mapchild", {}, [m] { m->OnValidate(); }};
            f.fields = {BoolField("重新生成", "regenerate", &m->重新生成),
                        IntField("Width", "", &m->Width, 1, kMapColumns),
                        IntField("Height", "", &m->Height, 1, kMapRows),
                        IntField("游戏时长", "seconds", &m->游戏时长, 0, 86400),
                        TextField("MapString", "", [m] { return m->MapString; })};
            out.push_back(std::move(f));
        } else if (auto* tw = dynamic_cast<terrainwalk*>(c)) {
            // The empty function lets a caller run validate on every entry without testing for
            // one; the only field here is read only.
            ComponentFields f{"terrainwalk", {}, [] {}};
            f.fields = {EnumField("walk", "gate kind", WalkEnums(), &tw->walk, true)};
            out.push_back(std::move(f));
        }
    }
    return out;
}

// Each kind is parsed and checked completely before its setter runs, so a refusal leaves the
// component as it was. `why` is touched only on failure and keeps its earlier text on success.
bool WriteField(const Field& field, std::string_view text, std::string& why) {
    text = Trim(text);
    if (field.readOnly) {
        why = field.name + " is held only";
        return false;
    }
    switch (field.kind) {
    case FieldKind::Bool: {
        // -1 marks text that matched none of the four spellings; the comparison is case-sensitive,
        // so "True" is refused.
        int v = -1;
        if (text == "1" || text == "true") v = 1;
        if (text == "0" || text == "false") v = 0;
        if (v < 0) {
            why = field.name + " takes 0 or 1";
            return false;
        }
        field.set(v);
        return true;
    }
    case FieldKind::Int: {
        auto v = ParseInt(text);
        // Both limits are allowed values: for mCoverCount "999" passes and "1000" is refused with
        // the range 0..999 in the message.
        if (!v || *v < field.min || *v > field.max) {
            why = field.name + " takes a whole number " + std::to_string(field.min) + ".." + std::to_string(field.max);
            return false;
        }
        field.set(*v);
        return true;
    }
    case FieldKind::Enum: {
        auto v = field.enumeration->Parse(text);
        if (!v) {
            why = field.name + " takes a member of " + field.enumeration->type;
            return false;
        }
        field.set(*v);
        return true;
    }
    case FieldKind::EnumList: {
        // Collects the values aside, so a bad item late in the text cannot leave a half-written
        // list.
        std::vector<int> list;
        if (text != "" && text != "-") {
            size_t from = 0;
            // With "3,5" the first pass takes "3" and moves to 2, the second finds no comma, takes
            // "5" and moves to 4, past the size of 3. The test is <= so that a trailing comma
            // still yields an empty last item, which Parse refuses: "3," is an error, not a list
            // of one.
            while (from <= text.size()) {
                const size_t comma = std::min(text.find(',', from), text.size());
                auto v = field.enumeration->Parse(text.substr(from, comma - from));
                if (!v) {
                    why = field.name + " takes members of " + field.enumeration->type + " separated by commas";
                    return false;
                }
                list.push_back(*v);
                from = comma + 1;
            }
        }
        field.setList(list);
        return true;
    }
    // TextField marks its fields read only, so they are already turned away above; this case
    // covers a Text field built without that flag.
    case FieldKind::Text:
        why = field.name + " is held only";
        return false;
    }
    return false;
}

// Except for Text, the result can be given back to WriteField on a writable field: bools come out
// as 0 or 1, and an empty list as "", which is read as empty again.
std::string ReadField(const Field& field) {
    switch (field.kind) {
    case FieldKind::Bool:
    case FieldKind::Int:
    case FieldKind::Enum:
        return std::to_string(field.get());
    case FieldKind::EnumList: {
        std::string t;
        for (int v : field.getList()) t += (t.empty() ? "" : ",") + std::to_string(v);
        return t;
    }
    case FieldKind::Text:
        return field.text();
    }
    return {};
}

}  // namespace authoring
