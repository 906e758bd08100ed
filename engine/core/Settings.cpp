/*
 * Keeps the product record and setting overrides in function-local statics, built on first use, so
 * even a call from another unit's global initialiser finds them constructed. Get looks everything
 * up afresh, so a later Set or SetProduct shows at the next call.
 */
#include "engine/core/Settings.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <utility>

namespace engine {
namespace {
Product& product() {
    static Product p;
    return p;
}
}  // namespace

void SetProduct(Product p) { product() = std::move(p); }
const Product& CurrentProduct() { return product(); }
std::string ProductEnvName(std::string_view suffix) { return product().envPrefix + std::string(suffix); }

const char* ProductEnv(std::string_view suffix) {
    const char* e = std::getenv(ProductEnvName(suffix).c_str());
    return e && *e ? e : nullptr;
}
}  // namespace engine

namespace engine::Settings {
namespace {
std::map<std::string, std::string, std::less<>>& overrides() {
    static std::map<std::string, std::string, std::less<>> m;
    return m;
}
// "audio.volume" gives "AUDIO_VOLUME"; the unsigned char cast is needed because toupper is
// undefined for negative values.
std::string envSuffix(std::string_view name) {
    std::string s;
    for (char c : name) s += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

std::string Get(std::string_view name, std::string_view fallback) {
    // An override set to an empty string still wins, while an empty environment variable falls
    // through.
    if (auto it = overrides().find(name); it != overrides().end()) return it->second;
    if (const char* e = ProductEnv(envSuffix(name))) return e;
    return std::string(fallback);
}

void Set(std::string_view name, std::string_view value) { overrides()[std::string(name)] = std::string(value); }
void ClearOverrides() { overrides().clear(); }
}  // namespace engine::Settings
