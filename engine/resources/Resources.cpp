/*
 * Maps slash-separated resource paths to files under one assets folder, reads them with a size
 * cap, and builds objects from builders registered under similar paths. LoadText goes through
 * Resolve, which checks the path and puts Root() in front, then hands the file it found to
 * ReadText. The root comes from the current scene's context, else from a fallback shared by the
 * process. Instantiate looks in the static registry that Register fills, so a template must be
 * registered first.
 */
#include "engine/resources/Resources.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"

namespace fs = std::filesystem;

namespace engine {

namespace Resources {
namespace {
// A scene may read its assets from a folder of its own (a test's); the others share the default.
struct SceneRoot {
    std::string root;
};

// Follows the Linux link to the running binary, so the result does not depend on the working
// directory. Empty when the link cannot be read.
std::string exeDir() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string{} : p.parent_path().string();
}

bool safeRelative(std::string_view path) {
    // Resource paths come from level files too; keep them inside the assets folder.
    if (path.empty() || path.front() == '/') return false;
    fs::path p{std::string(path)};
    // Whole path components are compared, so "a/../b" is refused while "a..b/c" passes.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

// The environment value is returned without checking that the folder exists. The two folders near
// the executable count only if they exist, and the last choice is again unchecked.
std::string DefaultRoot() {
    if (const char* env = ProductEnv("ASSETS")) return env;
    std::error_code ec;
    const std::string exe = exeDir();
    for (const std::string& dir : {exe + "/assets", exe + "/../share/" + CurrentProduct().name + "/assets"})
        if (fs::is_directory(dir, ec)) return dir;
#ifdef TW_SOURCE_ASSETS
    return TW_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

void SetRoot(std::string root) { Context::Current().Get<SceneRoot>().root = std::move(root); }

const std::string& Root() {
    if (const Scene* s = Scene::Current())
        if (const auto* r = s->context().Find<SceneRoot>(); r && !r->root.empty()) return r->root;
    // Set on the first call that finds no scene root, so a later change of the environment has no
    // effect here.
    static const std::string fallback = DefaultRoot();
    return fallback;
}

std::string Resolve(std::string_view path) {
    if (!safeRelative(path)) return {};
    std::error_code ec;
    const std::string base = Root() + "/" + std::string(path);
    // With both level7.json and level7.txt present, "level7" gives the .json. "level7.json" itself
    // is reached through the empty suffix, after level7.json.json and level7.json.txt.
    for (const char* ext : {".json", ".txt", ""}) {
        std::string f = base + ext;
        if (fs::is_regular_file(f, ec)) return f;
    }
    return {};
}

TextResult LoadText(std::string_view path, size_t maxBytes) {
    const std::string file = Resolve(path);
    if (file.empty()) return {};
    return ReadText(file, maxBytes);
}

TextResult ReadText(const std::string& file, size_t maxBytes) {
    TextResult r;
    r.file = file;
    std::error_code ec;
    const auto status = fs::status(file, ec);
    if (ec || !fs::exists(status)) return r;
    // A regular file's size says at once whether it is too large; devices and pipes report 0.
    if (fs::is_directory(status) ||
        (fs::is_regular_file(status) && fs::file_size(file, ec) > maxBytes && !ec)) {
        r.status = fs::is_directory(status) ? TextStatus::Unreadable : TextStatus::TooLarge;
        return r;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        r.status = TextStatus::Unreadable;
        return r;
    }
    constexpr size_t kChunk = 64u << 10;
    while (r.text.size() <= maxBytes) {
        const size_t at = r.text.size();
        // Asks for at most one byte past the limit, which tells a file of exactly maxBytes from a
        // longer one. With maxBytes 100, up to 101 bytes are requested, and receiving all 101 ends
        // the loop as too large.
        r.text.resize(at + std::min(kChunk, maxBytes + 1 - at));
        in.read(r.text.data() + at, static_cast<std::streamsize>(r.text.size() - at));
        r.text.resize(at + static_cast<size_t>(in.gcount()));
        // A short read at the end of the file also lands here; only bad() below counts as a
        // failure.
        if (!in) break;
    }
    if (in.bad()) {
        r.text.clear();
        r.status = TextStatus::Unreadable;
        return r;
    }
    if (r.text.size() > maxBytes) {
        r.text.clear();
        r.status = TextStatus::TooLarge;
        return r;
    }
    r.status = TextStatus::Ok;
    return r;
}
}  // namespace Resources

namespace Templates {
namespace {
// A function-local static exists from its first use, so Register may run from static initialisers
// elsewhere. std::less<> lets a string_view be looked up without building a string.
std::map<std::string, Builder, std::less<>>& registry() {
    static std::map<std::string, Builder, std::less<>> r;
    return r;
}
}  // namespace
void Register(std::string path, Builder builder) { registry()[std::move(path)] = std::move(builder); }
bool Has(std::string_view path) { return registry().find(path) != registry().end(); }
void Clear() { registry().clear(); }
}  // namespace Templates

Object* Instantiate(std::string_view path, Transform* parent) {
    auto& reg = Templates::registry();
    auto it = reg.find(path);
    if (it == reg.end()) {
        Log::Error("Missing template \"{}\"", path);
        return nullptr;
    }
    // A parent decides the scene, even when another one is current.
    Scene* scene = parent ? &parent->gameObject().scene() : &Scene::Require("Instantiate");
    auto slash = path.rfind('/');
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    scene->BeginBuild();
    Object* root = scene->CreateObject(name + "(Clone)", parent);
    it->second(*root);
    scene->EndBuild();
    return root;
}

}  // namespace engine
