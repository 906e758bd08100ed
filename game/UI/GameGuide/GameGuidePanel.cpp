// The tutorial overlay. Every page is a dialog with a picture made of the board's own art (floor,
// frame, blocks, doors and their markers) showing the mechanic before and after, one or two short
// lines, and the key that closes it; the booster pages go on to a step that points at the booster's
// slot on the level screen.
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Mgr/MapMgr.h"
#include "game/Tools/UITextString.h"
#include "game/UI/GameGuide/GameGuideSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;

namespace {

constexpr Vec2 kPage{S::kPanelMaxWidth, 984};
constexpr float kInner = kPage.x - 2 * S::kPanelPadding;  // 824
constexpr Vec2 kWell{kInner, 440};
constexpr float kLineHeight = 100;  // a line of body text, room to wrap once
constexpr float kCell = 100;        // a board cell in the pictures
// A board three cells wide is 300 units, so centred at 236 it runs from 86 to 386. That leaves 172
// in the middle for the 96-unit arrow and stays inside the well's half-width of 412.
constexpr float kStageX = 236;      // the before and after boards, either side of the arrow
constexpr float kStrip = 0.64f;     // the frame's thickness, in cells

// Sets the text at once and also leaves the key on the object in a UITextString, so the label
// stays tied to its key and not just to the string looked up now.
Text* Keyed(Text& label, const std::string& key) {
    label.text = GameLevelConfigQuib::Getlanguage(key);
    label.gameObject().AddComponent<UITextString>(key);
    return &label;
}

Color Tint(int colour) {
    const auto& t = MapMgr::DefaultWallColors();
    auto it = t.find(colour);
    // White as a tint leaves a sprite's own colours unchanged, so a colour number missing from the
    // map's table still draws.
    return it == t.end() ? Color::white() : it->second;
}

// A little board inside a picture: cell (0, 0) is its bottom-left floor cell, one cell is kCell
// units, and pieces go on in drawing order.
class Board {
public:
    // The root is centred at (cx, 0) in the well and is tall enough for the rows plus the frame
    // strip. origin_ is the centre of cell (0, 0) measured from the root's centre. For 3 x 2 cells
    // the root is 300 x 264 and origin_ is (-100, -82). The Board itself is a short-lived helper:
    // the objects it makes belong to the scene and outlast it.
    Board(Transform& well, const char* name, float cx, int w, int h) : w_(w), h_(h) {
        const float height = (static_cast<float>(h) + kStrip) * kCell;
        root_ = &S::Element(well, name, {static_cast<float>(w) * kCell, height}, {0.5f, 0.5f}, {cx, 0})->transform();
        origin_ = {-(static_cast<float>(w) - 1) * 0.5f * kCell, -height / 2 + 0.5f * kCell};
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) Art("board/cell", {static_cast<float>(x), static_cast<float>(y)}, {1, 1}, "Floor");
    }

    // Both `at` and `size` are in cells, and `at` is the piece's centre, so whole numbers land on
    // cell centres and fractions shift a piece within or between cells. Raycasts are off because
    // the picture is not there to be tapped.
    Image* Art(const std::string& path, Vec2 at, Vec2 size, const char* name = "Art", Color tint = Color::white()) {
        Object* o = S::Element(*root_, name, size * kCell, {0.5f, 0.5f}, origin_ + at * kCell);
        auto* im = o->AddComponent<Image>();
        im->sprite = Sprite::Load("sprites/" + path);
        im->color = tint;
        im->raycastTarget = false;
        return im;
    }

    // The top of the frame, with doors (their first column, length and colour) in it.
    struct Door {
        int col, len, colour;
    };
    // Draws the top edge alone, a wall piece over each column that no door covers. It also stores
    // the doors for DoorCentre(i), so it has to run before that call: `at` throws for an index
    // that was not stored.
    void Frame(std::vector<Door> doors) {
        doors_ = doors;
        const float y = static_cast<float>(h_) - 0.5f + kStrip / 2;
        for (int x = 0; x < w_; ++x) {
            bool inDoor = false;
            // A door covers the columns from col up to but not including col + len, so {0, 1, 1}
            // replaces the wall over column 0 and nothing else.
            for (const Door& d : doors) inDoor |= x >= d.col && x < d.col + d.len;
            if (!inDoor) Art("walls/wall_1", {static_cast<float>(x), y}, {1, kStrip}, "Wall");
        }
        for (const Door& d : doors)
            Art("doors/door" + std::to_string(d.len) + "_c" + std::to_string(d.colour), DoorCentre(d), {float(d.len), kStrip},
                "Door");
    }
    // The middle of the door's columns, halfway up the strip. On a board two rows high, a door at
    // column 0 of length 1 is centred at (0, 1.82), and one of length 2 at (0.5, 1.82).
    Vec2 DoorCentre(const Door& d) const {
        return {static_cast<float>(d.col) + (static_cast<float>(d.len) - 1) / 2, static_cast<float>(h_) - 0.5f + kStrip / 2};
    }
    Vec2 DoorCentre(size_t i) const { return DoorCentre(doors_.at(i)); }

    // A block of catalogue shape 1 (1 x 1), 2 (2 x 2), 3 (1 x 2) or 4 (2 x 1), by its bottom-left cell;
    // returns its centre.
    Vec2 Block(int shape, int colour, Vec2 cell) {
        const Vec2 size = SizeOf(shape);
        // Moves from the centre of the bottom-left cell to the centre of the whole block: shape 4
        // at (1, 1) is two cells wide, so its centre is (1.5, 1). Callers place overlays on the
        // returned point.
        const Vec2 c = cell + (size - Vec2{1, 1}) * 0.5f;
        Art("blocks/shape" + std::to_string(shape) + "_c" + std::to_string(colour), c, size, "Block");
        return c;
    }
    static Vec2 SizeOf(int shape) {
        switch (shape) {
            case 2: return {2, 2};
            case 3: return {1, 2};
            case 4: return {2, 1};
            default: return {1, 1};
        }
    }
    // A count in the board's figures, centred on `at`.
    void Digits(const std::string& n, Vec2 at, float height = 0.42f) {
        const float w = height * 0.7f;
        const float x0 = at.x - (static_cast<float>(n.size()) - 1) * w * 0.5f;
        for (size_t i = 0; i < n.size(); ++i)
            Art(std::string("digits/") + n[i], {x0 + static_cast<float>(i) * w, at.y}, {w, height}, "Count");
    }
    // Takes the shape and centre of a block already drawn, since the ice has to match its size and
    // lie on top of it.
    void Ice(int shape, Vec2 centre, const std::string& count) {
        Art("overlays/ice_shape" + std::to_string(shape), centre, SizeOf(shape), "Ice");
        Digits(count, centre);
    }
    void Mark(const char* name, Vec2 at, float size = 0.8f) { Art(std::string("guide/") + name, at, {size, size}, "Mark"); }

private:
    Transform* root_ = nullptr;
    Vec2 origin_{};
    int w_, h_;
    std::vector<Door> doors_;
};

// One page: the dialog, its picture well (filled by `draw`), its lines and its key.
struct PageParts {
    Object* root = nullptr;
    Transform* well = nullptr;
};

// Lays the dialog out from both ends: the picture and the lines are measured down from the title,
// the key up from the bottom edge. A page with one line therefore keeps its key in the same place
// as a page with two. The page comes back hidden and with an empty well, which the caller fills.
PageParts Page(Transform& parent, const char* name, const std::string& id, std::vector<std::string> lines,
               const char* keyText, GameGuidePanel* owner) {
    const std::string title = "guidet" + id;
    S::ModalParts m = S::Modal(parent, name, kPage, GameLevelConfigQuib::Getlanguage(title));
    // The lookup relies on the modal naming its title label "Title/Text"; the result is used
    // without a test, so a rename there has to be followed here.
    Keyed(*m.panel->transform().Find("Title/Text")->gameObject().GetComponent<Text>(), title);
    Transform& panel = m.panel->transform();
    const float top = kPage.y / 2, bottom = -kPage.y / 2;

    const float wellTop = top - S::kTitleHeight / 2 - S::kSpaceL;
    Object* well = S::Element(panel, "Picture", kWell, {0.5f, 0.5f}, {0, wellTop - kWell.y / 2});
    auto* wi = well->AddComponent<Image>();
    wi->sprite = S::UISprite("well");
    wi->type = Image::Type::Sliced;
    wi->raycastTarget = false;

    // The centre of the first line, half a line below the gap under the well. Each further line
    // goes one kLineHeight lower.
    float y = wellTop - kWell.y - S::kSpaceM - kLineHeight / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        Text* t = S::Label(panel, "Text" + std::to_string(i + 1), "", S::TextRole::Body, S::kInk,
                           TextAnchor::MiddleCenter, {kInner, kLineHeight});
        t->wrap = true;
        t->transform().setLocalPosition({0, y, 0});
        Keyed(*t, lines[i]);
        y -= kLineHeight;
    }

    Button* b = S::MakeButton(panel, "OnBtnHideClose", S::ButtonKind::Primary, GameLevelConfigQuib::Getlanguage(keyText));
    b->transform().setLocalPosition({0, bottom + S::kPanelPadding + S::kPanelLip + S::kButtonHeight / 2, 0});
    Keyed(*b->transform().Find("Content/Text")->gameObject().GetComponent<Text>(), keyText);
    // The listener holds a Ref and tests it on each tap, so the key does nothing once the panel is
    // gone.
    Ref<GameGuidePanel> ref(owner);
    b->onClick.AddListener([ref] {
        if (auto* p = ref.get()) p->OnBtnHideClose();
    });
    // Pages start hidden; InitUI opens the one that belongs to the current guide type.
    m.root->SetActive(false);
    return {m.root, &well->transform()};
}

// The big arrow between the before and after pictures.
void Then(Transform& well) {
    auto* im = S::Element(well, "Then", {96, 96})->AddComponent<Image>();
    im->sprite = Sprite::Load("sprites/guide/arrow_right");
    im->raycastTarget = false;
}

Image* UiArt(Transform& parent, const char* name, const std::string& path, Vec2 size, Vec2 pos) {
    auto* im = S::Element(parent, name, size, {0.5f, 0.5f}, pos)->AddComponent<Image>();
    im->sprite = Sprite::Load("sprites/" + path);
    im->raycastTarget = false;
    return im;
}

// ---- the pictures ----

void FrozenBlocks(Transform& w) {  // level 7
    Board a(w, "Before", -kStageX, 3, 2), b(w, "After", kStageX, 3, 2);
    for (Board* s : {&a, &b}) s->Frame({{0, 1, 1}});
    a.Block(1, 1, {0, 0});
    a.Mark("arrow_up", {0, 1}, 0.7f);
    // The inner call draws the block before Ice runs, so the ice ends up on top and gets the
    // block's centre, (1.5, 1).
    a.Ice(4, a.Block(4, 12, {1, 1}), "1");
    b.Block(4, 12, {1, 1});
    b.Art("effects/spark", b.DoorCentre(size_t{0}), {0.6f, 0.6f}, "Gone");
    Then(w);
}

// Uses two countdowns in place of boards: 00:05 before and 00:25 after, with the booster's icon
// above them.
void ClockBooster(Transform& w) {  // level 8
    for (auto [name, time, x] : {std::tuple{"Before", "00:05", -kStageX}, std::tuple{"After", "00:25", kStageX}}) {
        S::CounterParts c = S::Counter(w, name, "clock", time, {}, 280);
        c.root->transform().setLocalPosition({x + 20, -90, 0});
    }
    S::Icon(w, "Clock", "clock", 150)->transform().setLocalPosition({0, 90, 0});
    // The icon has to exist under the name "Clock" before this lookup. The +2 matches the number
    // of boosters InitUI adds when the page opens.
    S::Badge(*w.Find("Clock"), "Badge", "+2");
    Then(w);
    // Brings the arrow down to the height of the counters, which stand at -90 and not in the
    // well's middle.
    w.Find("Then")->setLocalPosition({0, -90, 0});
}

// The struck block stays in the second board and loses just its ice. The neighbour in column 0 is
// the same in both, to show that it is not affected.
void HammerBooster(Transform& w) {  // level 12
    Board a(w, "Before", -kStageX, 3, 2), b(w, "After", kStageX, 3, 2);
    for (Board* s : {&a, &b}) s->Frame({});
    const Vec2 c = a.Block(1, 6, {1, 0});
    a.Ice(1, c, "1");
    a.Block(3, 2, {0, 0});
    a.Art("ui/icons/hammer", c + Vec2{0.45f, 0.75f}, {1.1f, 1.1f}, "Hammer");
    b.Block(1, 6, {1, 0});
    b.Block(3, 2, {0, 0});
    b.Art("effects/burst", {1, 0}, {1.1f, 1.1f}, "Burst");
    Then(w);
}

// Two separate examples, not a before and an after, which is why no arrow is drawn between them:
// the left block slides sideways, the right one up and down, and the "no" marks stand on the cells
// each cannot enter.
void ArrowBlocks(Transform& w) {  // level 15
    Board a(w, "Before", -kStageX, 3, 3), b(w, "After", kStageX, 3, 3);
    for (Board* s : {&a, &b}) s->Frame({});
    a.Block(1, 3, {1, 1});
    a.Art("overlays/arrow_leftright", {1, 1}, {1, 1}, "Arrows");
    a.Mark("arrow_left", {0, 1}, 0.7f);
    a.Mark("arrow_right", {2, 1}, 0.7f);
    a.Mark("no", {1, 2}, 0.55f);
    a.Mark("no", {1, 0}, 0.55f);
    b.Block(1, 7, {1, 1});
    b.Art("overlays/arrow_updown", {1, 1}, {1, 1}, "Arrows");
    b.Mark("arrow_up", {1, 2}, 0.7f);
    b.Mark("arrow_down", {1, 0}, 0.7f);
    b.Mark("no", {0, 1}, 0.55f);
    b.Mark("no", {2, 1}, 0.55f);
    // Replaces the position the constructor gave, to set both boards 12 units lower. The names are
    // those passed to the Board constructors.
    w.Find("Before")->setLocalPosition({-kStageX, -12, 0});
    w.Find("After")->setLocalPosition({kStageX, -12, 0});
}

// The free colour 1 block disappears, the frozen one of the same colour loses its ice but stays,
// and the colour 12 block is untouched. Both boards are moved 30 to the right to leave room for
// the hairdryer at the left.
void HairdryerBooster(Transform& w) {  // level 16
    Board a(w, "Before", -kStageX + 30, 3, 2), b(w, "After", kStageX + 30, 3, 2);
    for (Board* s : {&a, &b}) s->Frame({});
    for (Board* s : {&a, &b}) s->Block(1, 12, {2, 0});
    a.Block(1, 1, {0, 0});
    a.Block(1, 1, {1, 1});
    a.Ice(1, {1, 1}, "1");
    b.Block(1, 1, {1, 1});
    b.Art("effects/spark", {0, 0}, {0.7f, 0.7f}, "Gone");
    UiArt(w, "Hairdryer", "guide/hairdryer", {128, 96}, {-kStageX - 150, 110});
    Then(w);
}

// The block with the key leaves by the colour 4 door, and the lock with its count of 1 is gone
// from the other block in the second board.
void LocksAndKeys(Transform& w) {  // level 25
    Board a(w, "Before", -kStageX, 3, 2), b(w, "After", kStageX, 3, 2);
    for (Board* s : {&a, &b}) s->Frame({{0, 1, 4}});
    const Vec2 k = a.Block(1, 4, {0, 0});
    a.Art("overlays/plate", k, {0.6f, 0.6f}, "Plate");
    a.Art("overlays/key", k, {0.66f, 0.66f}, "Key");
    a.Mark("arrow_up", {0, 1}, 0.7f);
    const Vec2 l = a.Block(3, 1, {2, 0});
    a.Art("overlays/lock", l, {0.8f, 0.8f}, "Lock");
    // The figure sits a little below the block's centre so that it falls on the lock's body. The
    // block is shape 3 at (2, 0), so its centre is (2, 0.5) and the figure stands at (2, 0.38).
    a.Digits("1", l + Vec2{0, -0.12f}, 0.26f);
    b.Block(3, 1, {2, 0});
    b.Art("effects/spark", b.DoorCentre(size_t{0}), {0.6f, 0.6f}, "Gone");
    Then(w);
}

// Scissors and rope share Tint(2), and that shared tint is what pairs them; the blocks that carry
// them have colours 1 and 3, which play no part in the match.
void RopesAndScissors(Transform& w) {  // level 35
    Board a(w, "Before", -kStageX, 3, 2), b(w, "After", kStageX, 3, 2);
    for (Board* s : {&a, &b}) s->Frame({{0, 1, 1}});
    const Vec2 s = a.Block(1, 1, {0, 0});
    a.Art("overlays/plate", s, {0.6f, 0.6f}, "Plate");
    a.Art("overlays/scissors", s, {0.66f, 0.66f}, "Scissors", Tint(2));
    a.Mark("arrow_up", {0, 1}, 0.7f);
    const Vec2 r = a.Block(4, 3, {1, 1});
    // At 1.9 cells the rope spans nearly the whole width of the two-cell block.
    a.Art("overlays/rope_h", r, {1.9f, 0.26f}, "Rope", Tint(2));
    b.Block(4, 3, {1, 1});
    b.Art("effects/spark", b.DoorCentre(size_t{0}), {0.6f, 0.6f}, "Gone");
    Then(w);
}

// A row of colour 1 gates crosses the board. The colour 1 block gets from (0, 0) to (0, 2), while
// the colour 12 block stays below the row in both boards.
void ColourGates(Transform& w) {  // level 44
    Board a(w, "Before", -kStageX, 3, 3), b(w, "After", kStageX, 3, 3);
    for (Board* s : {&a, &b}) {
        s->Frame({});
        // The gates go on before any block, so a block drawn on the same cell would cover the
        // gate.
        for (int x = 0; x < 3; ++x) s->Art("gates/gate_c1", {static_cast<float>(x), 1}, {1, 1}, "Gate");
        s->Block(1, 12, {2, 0});
    }
    a.Block(1, 1, {0, 0});
    a.Mark("arrow_up", {0, 1}, 0.6f);
    a.Mark("no", {2, 1}, 0.6f);
    b.Block(1, 1, {0, 2});
    b.Mark("yes", {0.45f, 1.55f}, 0.5f);
    b.Mark("no", {2, 1}, 0.6f);
    Then(w);
}

// Both blocks move up together although just the left one is under its door. Once that one has
// left, the other stands alone at (1, 1) and is free to go right, toward the colour 12 door over
// column 2.
void LinkedBlocks(Transform& w) {  // level 52
    Board a(w, "Before", -kStageX, 3, 2), b(w, "After", kStageX, 3, 2);
    for (Board* s : {&a, &b}) s->Frame({{0, 1, 1}, {2, 1, 12}});
    a.Block(1, 1, {0, 0});
    a.Block(1, 12, {1, 0});
    // At x = 0.5 the glue lies across the edge between the two blocks, whose centres are at 0 and
    // 1.
    a.Art("overlays/adhesion_v", {0.5f, 0}, {0.2f, 0.4f}, "Glue");
    a.Mark("arrow_up", {0, 1}, 0.6f);
    a.Mark("arrow_up", {1, 1}, 0.6f);
    b.Block(1, 12, {1, 1});
    b.Art("effects/spark", b.DoorCentre(size_t{0}), {0.6f, 0.6f}, "Gone");
    b.Mark("arrow_right", {1.55f, 1}, 0.5f);
    Then(w);
}

// The block carries a count of 9 and leaves by the door above it, so the second board is empty but
// for the spark and the "yes" mark.
void BombBlocks(Transform& w) {  // level 61
    Board a(w, "Before", -kStageX, 3, 2), b(w, "After", kStageX, 3, 2);
    for (Board* s : {&a, &b}) s->Frame({{1, 1, 5}});
    const Vec2 c = a.Block(1, 5, {1, 0});
    a.Art("overlays/bomb", c, {0.8f, 0.8f}, "Bomb");
    a.Digits("9", c + Vec2{-0.02f, -0.1f}, 0.3f);
    a.Mark("arrow_up", {1, 1}, 0.7f);
    b.Art("effects/spark", b.DoorCentre(size_t{0}), {0.6f, 0.6f}, "Gone");
    b.Mark("yes", {1, 0.5f}, 0.7f);
    Then(w);
}

// Both doors have the block's colour, so the star is the one difference between them: the plain
// door on the left is refused and the starred one accepts the block.
void StarBlocks(Transform& w) {  // level 70
    Board a(w, "Before", -kStageX, 3, 2), b(w, "After", kStageX, 3, 2);
    for (Board* s : {&a, &b}) {
        s->Frame({{0, 1, 1}, {2, 1, 1}});
        // The index follows the order of the list given to Frame, not the column: door 1 here is
        // the one over column 2.
        s->Art("doors/star1", s->DoorCentre(size_t{1}), {1, kStrip}, "Star");
    }
    const Vec2 c = a.Block(1, 1, {1, 0});
    a.Art("overlays/star", c + Vec2{0.3f, 0.3f}, {0.42f, 0.42f}, "Star");
    a.Mark("no", {0, 1}, 0.6f);
    a.Mark("arrow_right", {1.5f, 0.5f}, 0.5f);
    b.Art("effects/spark", b.DoorCentre(size_t{1}), {0.6f, 0.6f}, "Gone");
    b.Mark("yes", {2, 1}, 0.6f);
    Then(w);
}

// The door on the right is frozen with a count of 1. When the colour 3 block leaves by the other
// door the ice goes, and the block waiting below can move up.
void FrozenDoors(Transform& w) {  // level 85
    Board a(w, "Before", -kStageX, 3, 2), b(w, "After", kStageX, 3, 2);
    for (Board* s : {&a, &b}) {
        s->Frame({{0, 1, 3}, {2, 1, 1}});
        s->Block(1, 1, {2, 0});
    }
    a.Art("doors/ice1", a.DoorCentre(size_t{1}), {1, kStrip}, "Ice");
    a.Digits("1", a.DoorCentre(size_t{1}), 0.36f);
    a.Block(1, 3, {0, 0});
    a.Mark("arrow_up", {0, 1}, 0.7f);
    a.Mark("no", {2, 1}, 0.6f);
    b.Art("effects/spark", b.DoorCentre(size_t{0}), {0.6f, 0.6f}, "Gone");
    b.Mark("arrow_up", {2, 1}, 0.7f);
    Then(w);
}

// The small colour 12 piece in the block's corner stands for what is inside it. After the outer
// block leaves, a full colour 12 block stands in the same cell, (1, 0).
void HiddenBlocks(Transform& w) {  // level 120
    Board a(w, "Before", -kStageX, 3, 2), b(w, "After", kStageX, 3, 2);
    for (Board* s : {&a, &b}) s->Frame({{1, 1, 1}});
    const Vec2 c = a.Block(1, 1, {1, 0});
    a.Art("overlays/child_c12", c + Vec2{0.28f, 0.28f}, {0.4f, 0.4f}, "Inside");
    a.Mark("arrow_up", {1, 1}, 0.7f);
    b.Block(1, 12, {1, 0});
    b.Art("effects/spark", b.DoorCentre(size_t{0}), {0.6f, 0.6f}, "Gone");
    Then(w);
}

// The right door is open at first and barred after the colour 6 block has left by the other one,
// so the bar is drawn on the second board alone.
void MechanicalDoors(Transform& w) {  // level 170
    Board a(w, "Before", -kStageX, 3, 2), b(w, "After", kStageX, 3, 2);
    for (Board* s : {&a, &b}) {
        s->Frame({{0, 1, 6}, {2, 1, 1}});
        s->Block(1, 1, {2, 0});
    }
    b.Art("doors/bar1", b.DoorCentre(size_t{1}), {1, kStrip}, "Bar");
    a.Block(1, 6, {0, 0});
    a.Mark("arrow_up", {0, 1}, 0.7f);
    a.Mark("yes", {2, 1}, 0.55f);
    b.Art("effects/spark", b.DoorCentre(size_t{0}), {0.6f, 0.6f}, "Gone");
    b.Mark("no", {2, 1}, 0.55f);
    Then(w);
}

// The lock moves from door 1 to door 0 when a block leaves, which frees the right door for the
// block that waits under it.
void WalkingLocks(Transform& w) {  // level 220
    Board a(w, "Before", -kStageX, 3, 2), b(w, "After", kStageX, 3, 2);
    for (Board* s : {&a, &b}) s->Frame({{0, 1, 3}, {2, 1, 1}});
    a.Art("doors/lock_right", a.DoorCentre(size_t{1}), {0.56f, 0.56f}, "Lock");
    b.Art("doors/lock_right", b.DoorCentre(size_t{0}), {0.56f, 0.56f}, "Lock");
    a.Block(1, 3, {0, 0});
    a.Block(1, 1, {2, 0});
    a.Mark("arrow_up", {0, 1}, 0.7f);
    b.Block(1, 1, {2, 0});
    b.Mark("arrow_up", {2, 1}, 0.7f);
    b.Mark("arrow_left", {1, 1.55f}, 0.45f);
    Then(w);
}

void Crates(Transform& w) {  // level 270
    Board a(w, "Before", -kStageX, 3, 2), b(w, "After", kStageX, 3, 2);
    for (Board* s : {&a, &b}) s->Frame({{0, 1, 3}});
    a.Block(1, 3, {0, 0});
    a.Mark("arrow_up", {0, 1}, 0.7f);
    a.Block(1, 1, {2, 0});
    // Drawn after the block on the same cell, so the crate hides it; the second board leaves the
    // crate out and shows the block that was beneath.
    a.Art("covers/cover24", {2, 0}, {1, 1}, "Crate");
    a.Digits("1", {2, 0});
    b.Block(1, 1, {2, 0});
    b.Art("effects/burst", {2, 0}, {0.9f, 0.9f}, "Gone");
    Then(w);
}

// Stones at (1, 1), (1, 2) and (0, 1) close the way straight up, so the route is right along the
// bottom row to (2, 0) and then up to the door over column 2.
void Obstacles(Transform& w) {  // level 272
    Board a(w, "Before", -kStageX, 3, 3), b(w, "After", kStageX, 3, 3);
    for (Board* s : {&a, &b}) {
        s->Frame({{2, 1, 1}});
        for (Vec2 c : {Vec2{1, 1}, Vec2{1, 2}, Vec2{0, 1}}) s->Art("obstacles/stone", c, {1, 1}, "Obstacle");
    }
    a.Block(1, 1, {0, 0});
    a.Mark("no", {0, 1}, 0.55f);
    a.Mark("arrow_right", {1, 0}, 0.6f);
    b.Block(1, 1, {2, 0});
    b.Mark("arrow_up", {2, 1}, 0.6f);
    Then(w);
}

// ---- the booster step ----

// A pointer: a copy of the booster's slot laid over the level screen's, the hand on it, and a hint
// above.
Object* Pointer(Transform& step, const char* name, const char* icon, const char* hint, GameGuidePanel* owner) {
    Object* p = S::Element(step, name, {S::kSlotSize, S::kSlotSize}, {0.5f, 0}, {0, 206});
    Button* slot = S::BoosterSlot(p->transform(), "OnBtnUseItem", icon);
    Ref<GameGuidePanel> ref(owner);
    slot->onClick.AddListener([ref] {
        if (auto* g = ref.get()) g->OnBtnUseItem();
    });
    Object* tip = S::Element(p->transform(), "Tip", {640, S::kCounterHeight + 24}, {0.5f, 0.5f},
                             {0, S::kSlotSize / 2 + S::kSpaceXXL + 48});
    auto* ti = tip->AddComponent<Image>();
    ti->sprite = S::UISprite("bar");
    ti->type = Image::Type::Sliced;
    ti->raycastTarget = false;
    Keyed(*S::Label(tip->transform(), "Text", "", S::TextRole::Body, S::kOnDark), hint);
    // The fingertip (at 42, 5 of the hand's 110 x 130) on the slot's middle, as the board's hand.
    Object* hand = S::Element(p->transform(), "Hand", {132, 156}, {0.5f, 0.5f}, GameGuidePanel::kHandAt);
    auto* hi = hand->AddComponent<Image>();
    hi->sprite = Sprite::Load("sprites/guide/hand");
    hi->raycastTarget = false;
    p->SetActive(false);
    return p;
}

}  // namespace

// Builds the panel component first, because the keys and slots made below bind to it, then the
// seventeen pages, then the booster step. Everything under the root is left ready but hidden, for
// InitUI and ShowItemStep to switch on.
engine::Object* BuildGameGuidePanel(engine::Transform& canvas) {
    engine::Object* root = UIStyle::Stretched(canvas, "GameGuidePanel");
    auto* g = root->AddComponent<GameGuidePanel>();
    Transform& r = root->transform();

    struct Def {
        // A pointer to member, so each row of the table says which field of the panel receives the
        // finished page.
        Ref<Object> GameGuidePanel::*field;
        const char* name;
        const char* id;
        int lines;
        void (*draw)(Transform&);
    };
    // The ids are part of the text keys and are not level numbers: id 51 is the bomb page of level
    // 61. Row order has no effect on which page a guide opens, since Pages() sets that order
    // itself.
    const Def defs[] = {
        {&GameGuidePanel::uiguide1, "uiguide1", "1", 2, FrozenBlocks},
        {&GameGuidePanel::uiguide2, "uiguide2", "2", 2, ClockBooster},
        {&GameGuidePanel::uiguide3, "uiguide3", "3", 2, HammerBooster},
        {&GameGuidePanel::uiguide4, "uiguide4", "4", 1, ArrowBlocks},
        {&GameGuidePanel::uiguide5, "uiguide5", "5", 2, HairdryerBooster},
        {&GameGuidePanel::uiguide6, "uiguide6", "6", 2, LocksAndKeys},
        {&GameGuidePanel::uiguide35, "uiguide35", "35", 2, RopesAndScissors},
        {&GameGuidePanel::uiguide44, "uiguide44", "44", 2, ColourGates},
        {&GameGuidePanel::uiguide52, "uiguide52", "52", 2, LinkedBlocks},
        {&GameGuidePanel::uiguide51, "uiguide51", "51", 2, BombBlocks},
        {&GameGuidePanel::uiguide60, "uiguide60", "60", 1, StarBlocks},
        {&GameGuidePanel::uiguide75, "uiguide75", "75", 2, FrozenDoors},
        {&GameGuidePanel::uiguide110, "uiguide110", "110", 2, HiddenBlocks},
        {&GameGuidePanel::uiguide160, "uiguide160", "160", 2, MechanicalDoors},
        {&GameGuidePanel::uiguide210, "uiguide210", "210", 2, WalkingLocks},
        {&GameGuidePanel::uiguide270, "uiguide270", "270", 2, Crates},
        {&GameGuidePanel::uiguide272, "uiguide272", "272", 2, Obstacles},
    };
    for (const Def& d : defs) {
        // These three keys lead on to the booster step instead of closing the guide, so they carry
        // a different caption. The choice has to agree with the cases in OnBtnHideClose.
        const bool booster = d.field == &GameGuidePanel::uiguide2 || d.field == &GameGuidePanel::uiguide3 ||
                             d.field == &GameGuidePanel::uiguide5;
        // Id "4" with one line gives guide4a; id "35" with two gives guide35a and guide35b.
        std::vector<std::string> lines{std::string("guide") + d.id + "a"};
        if (d.lines == 2) lines.push_back(std::string("guide") + d.id + "b");
        PageParts p = Page(r, d.name, d.id, lines, booster ? "guidelingqu" : "guidezhidao", g);
        d.draw(*p.well);
        g->*d.field = p.root;
    }

    // Added after the pages so that it lies over them, and its backdrop comes before the pointers
    // so that the slot's button stays on top and can be tapped.
    Object* item = S::Stretched(r, "uiguideItem");
    auto* dim = S::Stretched(item->transform(), "Backdrop")->AddComponent<Image>();
    dim->sprite = S::UISprite("backdrop");
    dim->color = S::kBackdrop;  // takes every tap but the slot's
    g->uiguideTime = Pointer(item->transform(), "uiguideTime", "clock", "guideitemtime", g);
    g->uiguideHammer = Pointer(item->transform(), "uiguideHammer", "hammer", "guideitemhammer", g);
    g->uiguideHairdrye = Pointer(item->transform(), "uiguideHairdrye", "hairdryer", "guideitemhairdrye", g);
    item->SetActive(false);
    g->uiguideItem = item;
    return root;
}
