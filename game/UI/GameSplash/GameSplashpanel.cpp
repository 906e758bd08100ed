// The splash: the game's name over a little board of blocks, on the sky, over the whole screen
// (it takes every touch, so the home page beneath waits until it has gone).
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Tools/UITextString.h"
#include "game/UI/GameSplash/GameSplashSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;

namespace {

constexpr float kCell = 128;

// A label that carries its text key, so a change of language reaches it.
Text* KeyLabel(Transform& parent, std::string name, const char* key, S::TextRole role, Color colour, Vec2 size) {
    Text* t = S::Label(parent, std::move(name), GameLevelConfigQuib::Getlanguage(key), role, colour,
                       TextAnchor::MiddleCenter, size);
    t->gameObject().AddComponent<UITextString>(key);
    return t;
}

// Five columns by two rows of the board's own blocks, in the floor-and-rim frame of the board.
void BuildLogo(Transform& parent, float y) {
    Object* frame = S::Panel(parent, "Logo", {5 * kCell + 2 * S::kSpaceM, 2 * kCell + 2 * S::kSpaceM});
    frame->transform().setLocalPosition({0, y, 0});
    frame->GetComponent<Image>()->raycastTarget = false;
    struct Block {
        const char* sprite;
        Vec2 centre;  // in cells from the logo's centre
        Vec2 cells;
    };
    const Block blocks[] = {
        {"sprites/blocks/shape2_c4", {-1.5f, 0}, {2, 2}},     // yellow square
        {"sprites/blocks/shape3_c1", {0, 0}, {1, 2}},         // blue upright bar
        {"sprites/blocks/shape4_c12", {1.5f, 0.5f}, {2, 1}},  // red bar lying over
        {"sprites/blocks/shape1_c8", {1, -0.5f}, {1, 1}},     // green
        {"sprites/blocks/shape1_c2", {2, -0.5f}, {1, 1}},     // purple
    };
    for (const Block& b : blocks) {
        Object* o = S::Element(frame->transform(), "Block", b.cells * kCell, {0.5f, 0.5f}, b.centre * kCell);
        auto* img = o->AddComponent<Image>();
        img->sprite = Sprite::Load(b.sprite);
        img->preserveAspect = true;
        img->raycastTarget = false;
    }
}

}  // namespace

engine::Object* BuildGameSplashpanel(engine::Transform& canvas) {
    engine::Object* root = S::Stretched(canvas, "GameSplashpanel");
    auto* sky = root->AddComponent<Image>();
    sky->color = S::kSky;  // a raycast target: nothing under the splash takes the pointer
    S::BackgroundTiles(root->transform(), "Background", S::kBackgroundArea);

    BuildLogo(root->transform(), 300);
    Text* name = KeyLabel(root->transform(), "Title", "youximing", S::TextRole::Display, S::kOnDark, {1000, 180});
    name->transform().setLocalPosition({0, 20, 0});
    name->outline = true;
    name->outlineColor = Color{S::kInk.r, S::kInk.g, S::kInk.b, 0.35f};
    name->outlineWidth = 0.05f;
    Text* line = KeyLabel(root->transform(), "Slogan", "youxibiaoyu", S::TextRole::Body, S::kOnDark, {984, 120});
    line->transform().setLocalPosition({0, -130, 0});

    Text* loading = KeyLabel(root->transform(), "Loading", "jiazaizhong", S::TextRole::Caption, S::kOnDark, {600, 64});
    loading->rectTransform()->SetAnchor({0.5f, 0});
    loading->rectTransform()->setAnchoredPosition({0, S::kSafeBottom + S::kSpaceXXL});

    root->AddComponent<GameSplashpanel>();
    return root;
}
