#pragma once
// Material: a named set of int and float properties that changes how a sprite is drawn.
//
//   Material::Register("fx/Wipe", Material::MakeWipe("fx/Wipe"));   // once, by the game
//   auto m = std::make_shared<Material>(*Material::Load("fx/Wipe"));  // a new copy
//   m->SetInt("_Direction", 4);
//   renderer->SetMaterial(m);
//   DOFloat(*m, "_DisappearOffset", 1.1f, 0.3f);
//
// A wipe material is a directional wipe: clamp(_DisappearOffset, 0, 1) of the sprite is
// hidden, starting from the side that _Direction names in the sprite's own picture (1 its left,
// 2 its right, 3 its bottom, 4 its top; any other value hides nothing). The renderer draws the
// visible sub-rectangle only, so the wipe follows the sprite under rotation.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {

class Material : public Lived {
public:
    enum class Effect { None, Wipe };

    explicit Material(std::string name, Effect effect = Effect::None);
    // A new, independent copy (its own life, so tweens on the original do not touch it).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    // The shared material registered under `path`; nullptr (and an error) when there is none.
    static std::shared_ptr<Material> Load(std::string_view path);
    // Adds or replaces a material under `path`. None is registered from the start.
    static void Register(std::string path, std::shared_ptr<Material> m);
    // A new wipe material named `name`, nothing hidden yet (_DisappearOffset 0, _Direction 1).
    static std::shared_ptr<Material> MakeWipe(std::string name);

    const std::string& name() const { return name_; }
    Effect effect() const { return effect_; }

    // Ints are stored as floats (read back rounded), so either setter may serve a property.
    void SetFloat(std::string_view prop, float v);
    float GetFloat(std::string_view prop) const;  // 0 when unset
    void SetInt(std::string_view prop, int v);
    int GetInt(std::string_view prop) const;
    bool HasProperty(std::string_view prop) const;

    // The visible part of a sprite's picture in its own frame (u right, v up, 0..1).
    struct Region {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    Region visibleRegion() const;

private:
    std::string name_;
    Effect effect_;
    std::vector<std::pair<std::string, float>> props_;
};

// Tweens a float property of the material; ends silently when the material is gone.
Tween DOFloat(Material& m, std::string prop, float end, float duration);

}  // namespace engine
