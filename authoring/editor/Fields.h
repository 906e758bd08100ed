#pragma once
// The inspector's view of the layout components: every field of a component by its declared
// name, with its kind, its enumeration's members and a way to read and write it. The ImGui
// inspector and the script's `set FIELD VALUE` both go through this table, then call the
// component's OnValidate.
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
}

namespace authoring {

struct EnumMember {
    int value = 0;
    std::string name;   // as the enumeration declares it
    std::string gloss;  // English, empty when the name says it
    std::string label() const { return gloss.empty() ? name : name + " (" + gloss + ")"; }
};

struct EnumInfo {
    std::string type;
    std::vector<EnumMember> members;
    const EnumMember* Find(int value) const;
    // A member's value from its number or its name; nullopt when neither.
    std::optional<int> Parse(std::string_view text) const;
    std::string Label(int value) const;
};

// The enumerations the components hold.
const EnumInfo& ColorTypes();
const EnumInfo& ShapeTypes();
const EnumInfo& ObsTypes();
const EnumInfo& WallTypeNames();
const EnumInfo& ArrowTypes();
const EnumInfo& DebuffTypes();
const EnumInfo& WalkEnums();
const EnumInfo& MoveDirections();

enum class FieldKind { Bool, Int, Enum, EnumList, Text };

struct Field {
    std::string name;
    std::string gloss;
    FieldKind kind = FieldKind::Int;
    const EnumInfo* enumeration = nullptr;  // Enum and EnumList
    bool readOnly = false;                  // held values the editor shows but does not change
    int min = INT_MIN, max = INT_MAX;       // Int
    std::function<int()> get;               // Bool, Int, Enum
    std::function<void(int)> set;
    std::function<std::vector<int>()> getList;  // EnumList
    std::function<void(const std::vector<int>&)> setList;
    std::function<std::string()> text;      // Text (read only)
    std::string label() const { return gloss.empty() ? name : name + " (" + gloss + ")"; }
};

struct ComponentFields {
    std::string component;
    std::vector<Field> fields;
    std::function<void()> validate;  // the component's change notice
};

// The layout components on `object`, in the order they were added.
std::vector<ComponentFields> FieldsOf(engine::Object& object);

// Writes `text` into the field: a bool as 0/1/true/false, an int in its range, an enum member
// by number or name, a list as comma-separated members ("3,5"; "" or "-" empties it).
// False with the reason in `why`; nothing changes then.
bool WriteField(const Field& field, std::string_view text, std::string& why);
// The field's value as the script writes it (enums by number, lists comma-separated).
std::string ReadField(const Field& field);

}  // namespace authoring
