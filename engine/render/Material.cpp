/*
 * Keeps materials by path and turns a wipe material's properties into the part of a sprite left
 * visible. Load() hands out the registered object itself, so a change made through it reaches
 * every holder; copy it first for a private one. Properties sit in a short list searched by name,
 * and visibleRegion() reads them afresh on each call, so a running DOFloat() shows at once.
 */
#include "engine/render/Material.h"

#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {
namespace {

// The transparent std::less<> lets find() take a string_view without building a string.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& registry() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> r;
    return r;
}

}  // namespace

Material::Material(std::string name, Effect effect) : name_(std::move(name)), effect_(effect) {}

Material::Material(const Material& o) : Lived(), name_(o.name_), effect_(o.effect_), props_(o.props_) {}

std::shared_ptr<Material> Material::Load(std::string_view path) {
    auto& r = registry();
    if (auto it = r.find(path); it != r.end()) return it->second;
    Log::Error("material '{}' not found (none is registered under that path; see Material::Register)", path);
    return nullptr;
}

std::shared_ptr<Material> Material::MakeWipe(std::string name) {
    auto m = std::make_shared<Material>(std::move(name), Effect::Wipe);
    m->SetFloat("_DisappearOffset", 0);
    m->SetInt("_Direction", 1);
    return m;
}

void Material::Register(std::string path, std::shared_ptr<Material> m) { registry()[std::move(path)] = std::move(m); }

void Material::SetFloat(std::string_view prop, float v) {
    for (auto& p : props_)
        if (p.first == prop) {
            p.second = v;
            return;
        }
    props_.emplace_back(std::string(prop), v);
}

float Material::GetFloat(std::string_view prop) const {
    for (auto& p : props_)
        if (p.first == prop) return p.second;
    return 0;
}

// A float holds whole numbers exactly only up to 16777216 in size; larger ints may read back
// changed.
void Material::SetInt(std::string_view prop, int v) { SetFloat(prop, static_cast<float>(v)); }
int Material::GetInt(std::string_view prop) const { return Mathf::RoundToInt(GetFloat(prop)); }

bool Material::HasProperty(std::string_view prop) const {
    for (auto& p : props_)
        if (p.first == prop) return true;
    return false;
}

Material::Region Material::visibleRegion() const {
    Region r;
    if (effect_ != Effect::Wipe) return r;
    // Tweens may overshoot: 1.1 clamps to 1 and leaves an empty region. With direction 4, an
    // offset of 0.3 gives v1 = 0.7, hiding the top 30 percent.
    const float f = Mathf::Clamp01(GetFloat("_DisappearOffset"));
    switch (GetInt("_Direction")) {
        case 1: r.u0 = f; break;
        case 2: r.u1 = 1 - f; break;
        case 3: r.v0 = f; break;
        case 4: r.v1 = 1 - f; break;
        default: break;
    }
    return r;
}

Tween DOFloat(Material& m, std::string prop, float end, float duration) {
    // Both lambdas keep this bare pointer, so the tween must end with the material; mp is also
    // passed as its target for that.
    Material* mp = &m;
    return Tweens::To(
        mp, [mp, prop] { return mp->GetFloat(prop); }, [mp, prop](float v) { mp->SetFloat(prop, v); }, end,
        duration);
}

}  // namespace engine
