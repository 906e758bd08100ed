#include "game/Templates/WallTemplates.h"

#include <map>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "game/Base/GameEnums.h"
#include "game/Entity/WallEntity.h"
#include "game/Mgr/MapMgr.h"
#include "game/Templates/GameMaterials.h"
#include "game/Templates/TemplateKit.h"

using namespace engine;

namespace {

using kit::Art;

constexpr float kThickness = 0.64f;  // side walls and doors, across the frame
constexpr float kCorner = 0.66f;  // the corner's body; its picture is as thick as the rails
// The corner stands 0.83 out from the edge cells, the rails 0.82: its picture is rail-thick and
// moved this far toward the board, so both of its outer edges run on with the rails'.
constexpr float kCornerArtShift = (kCorner - kThickness) / 2;
constexpr int kMaxWallLength = 12;
constexpr int kMaxDoorLength = 3;

// Sorting orders of the frame and what is drawn on it.
constexpr int kWallOrder = 3;
constexpr int kDoorOrder = 4;
constexpr int kDoorMarkOrder = 5;  // star, mechanical bar
constexpr int kDoorTopOrder = 6;   // ice, lock, counter
constexpr int kEffectOrder = 30;

// Every frame picture is drawn horizontally with the outside of the board at its top; a piece on
// another side is that picture turned so its top faces outward. The collider turns with it.
struct Side {
    const char* name;  // as in the template names ("wall-up_3", "effect/upone5")
    float rotation;    // degrees
    // Whether the piece's local x runs the same way as the board coordinate along its edge
    // (x for top and bottom, y for left and right).
    bool alongAscends;
};
constexpr Side kUp{"up", 0, true};
constexpr Side kDown{"down", 180, false};
constexpr Side kLeft{"left", 90, true};
constexpr Side kRight{"right", -90, false};
constexpr Side kSides[] = {kUp, kDown, kLeft, kRight};


Object& Child(Object& parent, const char* name, Vec3 localPos = {}, float localRotation = 0) {
    Object* o = parent.scene().CreateObject(name, &parent.transform());
    o->transform().setLocalPosition(localPos);
    o->transform().setLocalRotation(localRotation);
    return *o;
}

SpriteRenderer* AddArt(Object& o, const std::string& path, Vec2 size, int order) {
    auto* r = o.AddComponent<SpriteRenderer>();
    r->sprite = Art(path);
    r->drawSize = size;  // the collider is sized from the same numbers, whatever the file says
    r->sortingOrder = order;
    return r;
}

void AddSolid(Object& o, Vec2 size) {
    auto* c = o.AddComponent<BoxCollider2D>();
    c->setSize(size);
    c->setCornerRadius(0.01f);  // square: frame pieces meet edge to edge without notches
}

void BuildWall(Object& root, const std::string& art, Vec2 size, float rotation) {
    root.transform().setLocalRotation(rotation);
    AddArt(root, art, size, kWallOrder);
    AddSolid(root, size);
    root.AddComponent<WallEntity>();
}

void BuildDoor(Object& root, const Side& side, int n) {
    const std::string len = std::to_string(n);
    const Vec2 size{static_cast<float>(n), kThickness};
    root.transform().setLocalRotation(side.rotation);
    AddSolid(root, size);
    auto* w = root.AddComponent<WallEntity>();

    Object& door = Child(root, "door");
    w->uiDoor = &door;
    w->spriteRenderer = AddArt(door, "doors/door" + len + "_c1", size, kDoorOrder);
    for (int c = 1; c <= kLastColour; ++c) w->spritesimg.push_back(Art("doors/door" + len + "_c" + std::to_string(c)));

    Object& star = Child(root, "star");
    AddArt(star, "doors/star" + len, size, kDoorMarkOrder);
    star.SetActive(false);
    w->uiStar = &star;

    Object& bar = Child(root, "bar");
    AddArt(bar, "doors/bar" + len, size, kDoorMarkOrder);
    bar.SetActive(false);
    w->uiSpecialOn = &bar;

    // The lock and the counter stay upright whichever side the door is on. They stand on a joint
    // between the door's cells (on a one-cell door, its end), never on a cell's colour symbol.
    const float markX = n % 2 ? 0.5f : 0.0f;
    Object& lock = Child(root, "lock", {markX, 0, -0.01f}, -side.rotation);
    w->uRightLock = Art("doors/lock_right");
    w->uLeftLock = Art("doors/lock_left");
    AddArt(lock, "doors/lock_right", {0.56f, 0.56f}, kDoorTopOrder)->sprite = w->uRightLock;
    lock.SetActive(false);
    w->uiSpecialOff = &lock;

    Object& ice = Child(root, "ice");
    AddArt(ice, "doors/ice" + len, size, kDoorTopOrder);
    ice.SetActive(false);
    w->uiBing = &ice;

    // Under the ice, so thawing hides the counter with it.
    Object& count = Child(ice, "count", {markX, 0, -0.02f}, -side.rotation);
    auto* text = count.AddComponent<WorldText>();
    text->fontSize = 0.4f;
    text->color = Color::white();
    text->bold = true;
    text->outline = true;
    text->outlineWidth = 0.12f;
    text->sortingOrder = kDoorTopOrder;
    count.SetActive(false);
    w->uishuliang = &count;

    w->uEffect = &Child(root, "effect");
}

Color DoorTint(int colour) {
    static const std::map<int, Color> tints = [] {
        auto t = MapMgr::DefaultWallColors();
        t[12] = Color::FromBytes(230, 72, 72);
        t[13] = Color::FromBytes(96, 72, 160);
        return t;
    }();
    auto it = tints.find(colour);
    return it == tints.end() ? Color::white() : it->second;
}

void FadeOut(SpriteRenderer* r, float seconds) {
    Color end = r->color;
    end.a = 0;
    Tweens::To(
        r, [r] { return r->color; }, [r](Color c) { r->color = c; }, end, seconds);
}

// The ice of a door cracking: a burst that swells and fades, then goes.
void BuildBurst(Object& root) {
    constexpr float kSeconds = 0.3f;
    auto* r = AddArt(root, "effects/burst", {1.2f, 1.2f}, kEffectOrder);
    root.transform().setLocalPosition({0, 0, -0.05f});
    root.transform().setLocalScale({0.4f, 0.4f, 1});
    Tweens::DOScale(root.transform(), Vec3{1.3f, 1.3f, 1}, kSeconds);
    FadeOut(r, kSeconds);
    root.scene().Destroy(&root, kSeconds + 0.05f);
}

// A door's exit glow: one part per door cell, in ascending board order along the edge. The effect
// stands under the door's (turned) effect object, so the parts are laid out in the door's frame.
void BuildExitEffect(Object& root, const Side& side, int n, int colour) {
    constexpr float kSeconds = 0.5f;  // shorter than the effect's own life at any length
    auto* fx = root.AddComponent<EffectDoorXiaochu>();
    fx->Lengh = static_cast<float>(n);
    for (int k = 0; k < n; ++k) {
        const float along = static_cast<float>(k) - static_cast<float>(n - 1) * 0.5f;
        const float x = side.alongAscends ? along : -along;
        Object& part = Child(root, ("part" + std::to_string(k)).c_str(), {x, 0, -0.05f});
        auto* r = AddArt(part, "effects/exit_part", {1, 1}, kEffectOrder);
        r->color = DoorTint(colour);
        Tweens::DOLocalMove(part.transform(), Vec3{x, 0.5f, -0.05f}, kSeconds);
        Tweens::DOScale(part.transform(), Vec3{1.25f, 1.25f, 1}, kSeconds);
        FadeOut(r, kSeconds);
        fx->uEffect.emplace_back(&part);
    }
}

}  // namespace

void RegisterWallTemplates() {
    RegisterGameMaterials();  // the doors' and jump marks' wipes
    for (const Side& side : kSides) {
        for (int l = 1; l <= kMaxWallLength; ++l) {
            const Vec2 size{static_cast<float>(l), kThickness};
            const std::string art = "walls/wall_" + std::to_string(l);
            Templates::Register("wall/wall-" + std::string(side.name) + "_" + std::to_string(l),
                                [art, size, side](Object& root) { BuildWall(root, art, size, side.rotation); });
        }
        for (int n = 1; n <= kMaxDoorLength; ++n)
            Templates::Register("door/door-" + std::string(side.name) + "_" + std::to_string(n),
                                [side, n](Object& root) { BuildDoor(root, side, n); });
    }

    // One corner picture, drawn as the top-left corner, turned for the others.
    const std::pair<const char*, float> corners[] = {
        {"wall/wall-leftUp", 0}, {"wall/wall-leftDown", 90}, {"wall/wall-RightDown", 180}, {"wall/wall-RightUp", -90}};
    for (const auto& corner : corners) {
        const float rotation = corner.second;  // a plain copy: clang 14 cannot capture a structured binding
        Templates::Register(corner.first, [rotation](Object& root) {
            root.transform().setLocalRotation(rotation);
            AddSolid(root, {kCorner, kCorner});
            root.AddComponent<WallEntity>();
            // Drawn as the top-left corner: the board lies to its right and below.
            Object& art = Child(root, "art", {kCornerArtShift, -kCornerArtShift, 0});
            root.GetComponent<WallEntity>()->spriteRenderer = AddArt(art, "walls/corner", {kThickness, kThickness}, kWallOrder);
        });
    }
    Templates::Register("wall/wall-tile", [](Object& root) { BuildWall(root, "walls/tile", {1, 1}, 0); });
    // Bends and links dress a hole's border: one wall tile for every cell they cover.
    for (int k = 21; k <= 64; ++k)
        Templates::Register("wall/bend" + std::to_string(k), [k](Object& root) {
            const BendExtent e = BendCells(k);
            AddSolid(root, {static_cast<float>(e.w), static_cast<float>(e.h)});
            auto* w = root.AddComponent<WallEntity>();
            for (int i = 0; i < e.w; ++i)
                for (int j = 0; j < e.h; ++j) {
                    Object& tile = Child(root, "tile", {i - (e.w - 1) / 2.0f, j - (e.h - 1) / 2.0f, 0});
                    SpriteRenderer* r = AddArt(tile, "walls/tile", {1, 1}, kWallOrder);
                    if (!w->spriteRenderer) w->spriteRenderer = r;
                }
        });

    Templates::Register("effect/effect", BuildBurst);
    static constexpr const char* kLengthWords[] = {"one", "two", "three"};
    for (const Side& side : kSides)
        for (int n = 1; n <= kMaxDoorLength; ++n)
            for (int c = 1; c <= kLastColour; ++c)
                Templates::Register("effect/" + std::string(side.name) + kLengthWords[n - 1] + std::to_string(c),
                                    [side, n, c](Object& root) { BuildExitEffect(root, side, n, c); });
}
