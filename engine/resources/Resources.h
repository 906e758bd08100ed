#pragma once
// Resources by path: text assets from the assets folder, and object templates registered in code.
//
// Text: Resources::LoadText("Config/level7") reads <assets>/Config/level7.json (or .txt, or the
// exact name). The assets folder is, in order: the current scene's SetRoot(), $<envPrefix>ASSETS
// (the product's prefix), ./assets beside the executable, ../share/<product name>/assets beside
// it, the source tree's assets.
// Templates: Templates::Register("shapebf/Shape7", builder); Instantiate("shapebf/Shape7", parent)
// builds a fresh copy; Awake/OnEnable run once the whole copy exists.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Object;
class Transform;

namespace Resources {
void SetRoot(std::string root);
const std::string& Root();
// The folder used when the scene set none, looked up afresh (Root() keeps the first answer).
std::string DefaultRoot();
// The file a resource path resolves to, or "" when there is none.
std::string Resolve(std::string_view path);

enum class TextStatus { Ok, Missing, TooLarge, Unreadable };
struct TextResult {
    TextStatus status = TextStatus::Missing;
    std::string text;
    std::string file;
};
// Files above maxBytes are not read at all.
TextResult LoadText(std::string_view path, size_t maxBytes = 16u << 20);
// The same bounded read for a file named by any path (a level file given on a command line):
// never more than maxBytes + 1 bytes are read, so a device or pipe without end is TooLarge rather
// than a read without end. Missing when there is no such file, Unreadable for a folder.
TextResult ReadText(const std::string& file, size_t maxBytes);
}  // namespace Resources

namespace Templates {
// The builder fills `root` (already named after the template) with components and children.
using Builder = std::function<void(Object& root)>;
void Register(std::string path, Builder builder);
bool Has(std::string_view path);
void Clear();
}  // namespace Templates

// nullptr (and an error in the log) when no template is registered under `path`.
Object* Instantiate(std::string_view path, Transform* parent = nullptr);

}  // namespace engine
