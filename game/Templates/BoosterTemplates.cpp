#include "game/Templates/BoosterTemplates.h"

#include <cmath>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// Over the blocks (10-14), their covers (20-22) and the board's effects (30); under the guide hand.
constexpr int kOrderChips = 31, kOrderFlash = 32, kOrderHammer = 35;

// The hammer is held at kGrip, lower right of the block it strikes; its head's middle is one cell
// up the handle from there, so at kStrike (the handle turned towards the block's middle) the
// head lands on the block. Before the blow it is raised, winds up, then swings down.
constexpr Vec2 kGrip{0.8f, -0.6f};
constexpr float kArtAboveGrip = 0.55f;  // the picture's middle, up the handle from the grip
constexpr float kRaised = -8, kWindUp = -32, kStrike = 53.13f, kRecoil = 44;
// Seconds: the swing reaches the block at 0.8 s, when the board's blow lands.
constexpr float kWindSeconds = 0.45f, kSwingSeconds = 0.35f;
constexpr float kFadeAt = 1.33f, kFadeSeconds = 0.3f;  // gone when the board destroys it

SpriteRenderer* addSprite(Object& o, const std::string& path, int order) {
    auto* r = o.AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Load(path);
    r->sortingOrder = order;
    return r;
}

Tween fade(SpriteRenderer* r, float to, float seconds) {
    const Ref<SpriteRenderer> ref(r);
    return Tweens::To(
        r, [ref] { return ref ? ref->color : Color::white(); },
        [ref](Color c) {
            if (ref) ref->color = c;
        },
        Color{1, 1, 1, to}, seconds);
}

void hammer(Object& root) {
    Object* grip = NewObject("Grip", &root.transform());
    Transform& g = grip->transform();
    g.setLocalPosition({kGrip.x, kGrip.y, 0});
    g.setLocalRotation(kRaised);
    g.setLocalScale({0.6f, 0.6f, 1});
    Object* art = NewObject("Hammer", &g);
    art->transform().setLocalPosition({0, kArtAboveGrip, 0});
    SpriteRenderer* r = addSprite(*art, "sprites/guide/hammer", kOrderHammer);

    auto swing = Tweens::NewSequence();
    swing.Append(Tweens::DOLocalRotate(g, kWindUp, kWindSeconds).SetEase(Ease::OutQuad))
        .Join(Tweens::DOScale(g, 1.0f, 0.18f).SetEase(Ease::OutBack))
        .Append(Tweens::DOLocalRotate(g, kStrike, kSwingSeconds).SetEase(Ease::InQuad))
        .Append(Tweens::DOLocalRotate(g, kRecoil, 0.1f).SetEase(Ease::OutQuad))
        .Append(Tweens::DOLocalRotate(g, kStrike, 0.12f).SetEase(Ease::InQuad))
        .Insert(kFadeAt, fade(r, 0, kFadeSeconds));
    swing.SetTarget(&root);
}

// The chips fly out on fixed headings (no draw from the game's random sequence, which the rules
// use), rise a little, then drop and fade; dust swells under them and the flash of the blow goes
// at once.
struct Chip {
    int art;
    float heading;  // degrees
    float reach;    // cells
    float spin;     // degrees over the flight
};
constexpr Chip kChips[] = {
    {1, 20, 0.85f, -300}, {2, 65, 0.7f, 240},  {3, 110, 0.75f, -200}, {1, 155, 0.9f, 320},
    {2, 200, 0.5f, -180}, {3, 340, 0.55f, 260}, {1, 90, 0.45f, -150},
};
constexpr float kFlySeconds = 0.45f, kFallSeconds = 0.55f, kFall = 0.6f;

void fragments(Object& root) {
    Object* flash = NewObject("Flash", &root.transform());
    SpriteRenderer* fr = addSprite(*flash, "sprites/guide/suikuai_flash", kOrderFlash);
    flash->transform().setLocalScale({0.3f, 0.3f, 1});
    Tweens::DOScale(flash->transform(), 1.1f, 0.18f).SetEase(Ease::OutQuad);
    fade(fr, 0, 0.3f).SetDelay(0.08f);

    Object* dust = NewObject("Dust", &root.transform());
    dust->transform().setLocalPosition({0, -0.2f, 0});
    dust->transform().setLocalScale({0.5f, 0.5f, 1});
    SpriteRenderer* dr = addSprite(*dust, "sprites/guide/suikuai_dust", kOrderChips);
    Tweens::DOScale(dust->transform(), 1.4f, 0.7f).SetEase(Ease::OutQuad);
    fade(dr, 0, 0.8f).SetDelay(0.2f);

    for (const Chip& c : kChips) {
        Object* chip = NewObject("Chip", &root.transform());
        Transform& t = chip->transform();
        t.setLocalScale({1.1f, 1.1f, 1});
        SpriteRenderer* r = addSprite(*chip, "sprites/guide/suikuai_chip" + std::to_string(c.art), kOrderChips);
        const float a = c.heading * 3.14159265f / 180;
        const Vec3 out{c.reach * std::cos(a), c.reach * std::sin(a) + 0.25f, 0};
        auto flight = Tweens::NewSequence();
        flight.Append(Tweens::DOLocalMove(t, out, kFlySeconds).SetEase(Ease::OutQuad))
            .Join(Tweens::DOLocalRotate(t, c.spin, kFlySeconds + kFallSeconds))
            .Append(Tweens::DOLocalMove(t, out + Vec3{0, -kFall, 0}, kFallSeconds).SetEase(Ease::InQuad))
            .Insert(kFlySeconds + 0.15f, fade(r, 0, kFallSeconds - 0.15f));
        flight.SetTarget(chip);
    }
}

}  // namespace

void RegisterBoosterTemplates() {
    Templates::Register("guide/Hammer", hammer);
    Templates::Register("guide/suikuai2", fragments);
}
