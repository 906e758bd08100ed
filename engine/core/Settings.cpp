#include "engine/core/Settings.h"

#include <cctype>
#include <cstdlib>
#include <map>

namespace engine::Settings {
namespace {
std::map<std::string, std::string, std::less<>>& overrides() {
    static std::map<std::string, std::string, std::less<>> m;
    return m;
}
std::string envName(std::string_view name) {
    std::string s = "TINTWAY_";
    for (char c : name) s += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

std::string Get(std::string_view name, std::string_view fallback) {
    if (auto it = overrides().find(name); it != overrides().end()) return it->second;
    if (const char* e = std::getenv(envName(name).c_str()); e && *e) return e;
    return std::string(fallback);
}

void Set(std::string_view name, std::string_view value) { overrides()[std::string(name)] = std::string(value); }
void ClearOverrides() { overrides().clear(); }
}  // namespace engine::Settings
