/*
 * Assembles styled widgets by nesting: Element and Stretched create bare rectangles, Label, Icon
 * and Panel add components to them, and keys, counters, slots and modals are composed from those.
 * Widgets hang under the parent the caller passes, and no state is kept here between calls. Child
 * names are part of the contract, since OpenPanel and ClosePanel find a modal's parts by the names
 * Modal gave them. A key's face changes through its Button's sprites, while a PressSink on the
 * same object moves the content to match.
 */
#include "game/UI/Style/UIStyle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/detail/TextLayout.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace UIStyle {
namespace {

// Drops a button's content (icon, label) while it is held, so it sinks with the pressed face.
class PressSink : public Component {
public:
    Ref<Button> button;
    Ref<Object> content;
    // The content's raised position, copied once when the button is built. Code that moves the
    // content later must update this too, or the next press puts it back at the old place.
    Vec3 rest{};

protected:
    // A button hidden while held gets no further Update, so the content is raised here; otherwise
    // it would still be sunk when the button is shown again.
    void OnDisable() override { apply(false); }
    void Update() override {
        const Button* b = button.get();
        // Losing interactable in the middle of a press also raises the content, since the grey key
        // has no sunken face.
        apply(b && b->interactable && b->isPressed());
    }

private:
    void apply(bool down) {
        Object* c = content.get();
        // The position is written only when the state flips, not on each frame.
        if (!c || down == down_) return;
        down_ = down;
        c->transform().setLocalPosition(down ? rest - Vec3{0, kButtonSink, 0} : rest);
    }
    // Whether the content is sunk now; it starts false because MakeButton leaves the content at
    // rest.
    bool down_ = false;
};

// The result is part of a sprite name: Danger gives "button_danger" and "button_danger_pressed". A
// new kind needs a case here and both sprites.
const char* kindName(ButtonKind k) {
    switch (k) {
        case ButtonKind::Primary: return "primary";
        case ButtonKind::Secondary: return "secondary";
        case ButtonKind::Danger: return "danger";
    }
    return "primary";
}

// Sliced drawing keeps the rounded corners unstretched, so one sprite serves panels, keys and bars
// of different sizes. The image is left as a raycast target; callers switch that off for
// decoration.
Image* sliced(Object& o, std::string_view sprite) {
    auto* img = o.AddComponent<Image>();
    img->sprite = UISprite(sprite);
    img->type = Image::Type::Sliced;
    return img;
}

// A modal root holds "Backdrop" and "Panel"; any other object is its own panel.
struct PanelOf {
    Object* panel;
    Image* backdrop;
};
// Both children must be present for the object to count as a modal. A plain panel comes back as
// itself with a null backdrop, which the open and close code accepts.
PanelOf panelOf(Object& root) {
    Transform* p = root.transform().Find("Panel");
    Transform* b = root.transform().Find("Backdrop");
    if (p && b) return {&p->gameObject(), b->gameObject().GetComponent<Image>()};
    return {&root, nullptr};
}

// Fades only the alpha, as long as the image already has kBackdrop's red, green and blue, which
// Modal sets. A null backdrop is ignored.
void fadeBackdrop(Image* backdrop, float alpha, float seconds) {
    if (!backdrop) return;
    // The image is the key of the fade, so a fade still running from an earlier open or close is
    // dropped before the new one starts from the current colour.
    Tweens::Kill(backdrop);
    // The tween can outlive the image, so both callbacks go through a Ref and do nothing harmful
    // once the image is destroyed.
    Ref<Image> ref(backdrop);
    Tweens::To(
        backdrop, std::function<Color()>([ref] { return ref ? ref->color : Color::clear(); }),
        std::function<void(Color)>([ref](Color c) {
            if (ref) ref->color = c;
        }),
        Color{kBackdrop.r, kBackdrop.g, kBackdrop.b, alpha}, seconds)
        .SetEase(Ease::Linear);
}

}  // namespace

float FontSize(TextRole role) {
    switch (role) {
        case TextRole::Display: return kTypeDisplay;
        case TextRole::Headline: return kTypeHeadline;
        case TextRole::Title: return kTypeTitle;
        case TextRole::Button: return kTypeButton;
        case TextRole::Number: return kTypeNumber;
        case TextRole::Body: return kTypeBody;
        case TextRole::Caption: return kTypeCaption;
    }
    // Reached only by a value outside the enum, which then gets the running-text size.
    return kTypeBody;
}

// Running text and captions are regular, the other roles bold. Badge overrides this for its
// caption-sized number.
bool BoldFor(TextRole role) { return role != TextRole::Body && role != TextRole::Caption; }

// Layout works at whole pixel sizes, so the text is measured at the nearest one and the width
// scaled back: at size 41.6 it is laid out at 42 and multiplied by 41.6 / 42. The lower bound of 1
// keeps the division valid for tiny sizes.
float TextWidth(std::string_view text, float fontSize, bool bold) {
    const int px = std::max(1, static_cast<int>(std::lround(fontSize)));
    const detail::TextLayout L = detail::LayoutText(text, bold ? 1 : 0, px, 0, 1);
    return L.valid ? L.width * fontSize / static_cast<float>(px) : 0;
}

SpritePtr UISprite(std::string_view name) { return Sprite::Load("sprites/ui/" + std::string(name)); }
SpritePtr IconSprite(std::string_view name) { return Sprite::Load("sprites/ui/icons/" + std::string(name)); }

// The anchor is a single point of the parent, so sizeDelta is the rectangle's own size and does
// not change with the parent's.
Object* Element(Transform& parent, std::string name, Vec2 size, Vec2 anchor, Vec2 pos) {
    Object* o = NewObject(std::move(name), &parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchor(anchor);
    rt->sizeDelta = size;
    rt->setAnchoredPosition(pos);
    return o;
}

Object* Stretched(Transform& parent, std::string name) {
    Object* o = NewObject(std::move(name), &parent);
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

// The object gets no parent, so it is a scene root, and its stretched rectangle is what the
// screens' own anchors are measured against.
Canvas* MakeCanvas(std::string name, int sortingOrder) {
    Object* o = NewObject(std::move(name));
    auto* c = o->AddComponent<Canvas>();
    c->referenceResolution = kReference;
    c->sortingOrder = sortingOrder;
    o->AddComponent<RectTransform>()->Stretch();
    return c;
}

Text* Label(Transform& parent, std::string name, std::string text, TextRole role, Color colour, TextAnchor align,
            Vec2 size) {
    // Both dimensions must be above zero to give the label its own box; with either at zero it
    // stretches over the parent instead.
    Object* o = size.x > 0 && size.y > 0 ? Element(parent, std::move(name), size) : Stretched(parent, std::move(name));
    auto* t = o->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = FontSize(role);
    t->bold = BoldFor(role);
    t->color = colour;
    t->alignment = align;
    t->raycastTarget = false;
    // Single-line roles never wrap: a label too long for its key should show as such, not as two lines.
    t->wrap = role == TextRole::Body || role == TextRole::Caption;
    return t;
}

Image* Icon(Transform& parent, std::string name, std::string_view icon, float size) {
    Object* o = Element(parent, std::move(name), {size, size});
    auto* img = o->AddComponent<Image>();
    img->sprite = IconSprite(icon);
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

Object* Panel(Transform& parent, std::string name, Vec2 size, std::string_view title) {
    Object* o = Element(parent, std::move(name), size);
    sliced(*o, "panel");
    if (!title.empty()) {
        // The ribbon straddles the top edge, half on the rim, as wide as its text needs.
        const float w = std::min(size.x - 2 * kPanelRadius, std::max(360.0f, size.x * 0.6f));
        Object* bar = Element(o->transform(), "Title", {w, kTitleHeight}, {0.5f, 1}, {0, 0});
        sliced(*bar, "title")->raycastTarget = false;
        Label(bar->transform(), "Text", std::string(title), TextRole::Title, kOnDark)
            ->gameObject()
            .transform()
            .setLocalPosition({0, 3, 0});  // the ribbon's face sits above its 6-unit foot
    }
    return o;
}

Button* MakeButton(Transform& parent, std::string name, ButtonKind kind, std::string_view label,
                   std::string_view icon, Vec2 size) {
    Object* o = Element(parent, std::move(name), size);
    const std::string k = kindName(kind);
    sliced(*o, "button_" + k);
    auto* b = o->AddComponent<Button>();
    b->pressedSprite = UISprite("button_" + k + "_pressed");
    b->disabledSprite = UISprite("button_disabled");
    b->pressedColor = Color{0.94f, 0.94f, 0.94f, 1};
    b->disabledColor = Color::white();  // the grey key is the disabled look

    // Content centred on the face (above the lip), moved down with the face when pressed.
    Object* content = Stretched(o->transform(), "Content");
    // The lip takes 12 units at the foot, so the middle of the face is 6 above the middle of the
    // key.
    content->transform().setLocalPosition({0, kButtonLip / 2, 0});
    const float pad = kSpaceL;
    if (!icon.empty() && label.empty()) {
        // The icon shrinks on small keys to leave 20 units above and below: a key 128 high has the
        // full 72, one 88 high gets 48.
        Icon(content->transform(), "Icon", icon, std::min(kIconInButton, size.y - 40));
    } else if (!icon.empty()) {
        // Icon and label centred as one group when the label's width is known, else the label
        // centred in the room right of the icon.
        const float gap = kSpaceS;
        // What is left for the label after the side padding, the icon and the gap: 400 - 64 - 72 -
        // 16 = 248 on the default key.
        const float room = size.x - 2 * pad - kIconInButton - gap;
        const float measured = TextWidth(label, kTypeButton, true);
        const float textW = measured > 0 ? std::min(measured, room) : room;
        // With a label 104 wide on the default key the group is 72 + 16 + 104 = 192, so it starts
        // at -96, the icon centres at -60 and the label at 44. The label's box keeps the full
        // room, and its centred text lands right of the icon.
        const float groupLeft = -(kIconInButton + gap + textW) / 2;
        auto* ic = Icon(content->transform(), "Icon", icon, kIconInButton);
        ic->transform().setLocalPosition({groupLeft + kIconInButton / 2, 0, 0});
        auto* t = Label(content->transform(), "Text", std::string(label), TextRole::Button, kOnDark,
                        TextAnchor::MiddleCenter, {room, size.y});
        t->transform().setLocalPosition({groupLeft + kIconInButton + gap + textW / 2, 0, 0});
    } else {
        Label(content->transform(), "Text", std::string(label), TextRole::Button, kOnDark, TextAnchor::MiddleCenter,
              {size.x - 2 * pad, size.y});
    }
    // Runs after the branches so that it reaches the label whichever of them made it; an icon-only
    // key has none, and the loop does nothing.
    for (auto* t : content->GetComponentsInChildren<Text>(true)) {
        t->outline = true;  // the block symbols' dark rim, for white on the lighter keys
        t->outlineColor = Color{kInk.r, kInk.g, kInk.b, 0.35f};
        t->outlineWidth = 0.05f;
    }
    auto* sink = o->AddComponent<PressSink>();
    sink->button = b;
    sink->content = content;
    // Must be read after the content has been lifted by half the lip: the rest height is 6, and a
    // press takes it to 6 - 8 = -2.
    sink->rest = content->transform().localPosition();
    return b;
}

Button* IconButton(Transform& parent, std::string name, ButtonKind kind, std::string_view icon, float size) {
    return MakeButton(parent, std::move(name), kind, {}, icon, {size, size});
}

void SetInteractable(Button& button, bool interactable) {
    button.interactable = interactable;
    // Overwrites the alpha of each text under the button, a transparency set by the caller
    // included. Setting button.interactable directly leaves the labels undimmed.
    for (auto* t : button.gameObject().GetComponentsInChildren<Text>(true)) t->color.a = interactable ? 1 : 0.8f;
}

// Lays the row out from its left edge: icon, number, then the add key if addName is given. At
// width 300 with a key, the number's box runs from 96 to 212 and the key from 228 to 316, which is
// 16 past the bar's end.
CounterParts Counter(Transform& parent, std::string name, std::string_view icon, std::string value,
                     std::string addName, float width) {
    CounterParts parts;
    parts.root = Element(parent, std::move(name), {width, kIconInCounter});
    Transform& root = parts.root->transform();
    // The bar starts under the icon's centre so the icon overlaps its rounded end.
    Object* bar = Element(root, "Bar", {width - kIconInCounter / 2, kCounterHeight}, {1, 0.5f});
    // With the pivot on the right edge the bar is pinned to the root's right end and grows
    // leftwards; at width 300 it is 256 wide and begins at 44, the icon's centre.
    bar->GetComponent<RectTransform>()->pivot = {1, 0.5f};
    sliced(*bar, "bar");
    parts.icon = Icon(root, "Icon", icon, kIconInCounter);
    parts.icon->rectTransform()->SetAnchor({0, 0.5f});
    parts.icon->rectTransform()->setAnchoredPosition({kIconInCounter / 2, 0});
    const float addSize = addName.empty() ? 0 : kMinTouch;  // overhangs the bar's end
    const float left = kIconInCounter + kSpaceXS;
    const float right = addName.empty() ? kSpaceM : addSize;  // clear of the add key by its overhang
    parts.value = Label(root, "Text", std::move(value), TextRole::Number, kOnDark, TextAnchor::MiddleCenter,
                        {width - left - right, kCounterHeight});
    parts.value->rectTransform()->SetAnchor({0, 0.5f});
    parts.value->rectTransform()->setAnchoredPosition({left + (width - left - right) / 2, 3});
    // A long figure ("99.99K") stays clear of the add key.
    parts.value->wrap = false;
    // With wrapping off, a number wider than its box has to be made smaller to stay inside it.
    parts.value->shrinkToFit = true;
    if (!addName.empty()) {
        parts.add = IconButton(root, std::move(addName), ButtonKind::Primary, "add", addSize);
        auto* rt = parts.add->GetComponent<RectTransform>();
        rt->SetAnchor({1, 0.5f});
        // Anchored at the right end, the key's centre is 44 in and then 16 back out, which makes
        // the overhang.
        rt->setAnchoredPosition({-addSize / 2 + kSpaceS, 0});
    }
    return parts;
}

Object* Badge(Transform& parent, std::string name, std::string value) {
    // Estimates 0.62 em per character plus 32 of padding: one digit needs about 52 and gets the
    // round 56, three digits get about 92. The size counts bytes, which equals characters for
    // digits. It is read here, before value is moved into the label.
    const float w = std::max(kBadgeSize, kTypeCaption * 0.62f * static_cast<float>(value.size()) + 32);
    Object* o = Element(parent, std::move(name), {w, kBadgeSize}, {1, 1}, {-kSpaceXS, -kSpaceXS});
    sliced(*o, "badge")->raycastTarget = false;
    auto* t = Label(o->transform(), "Text", std::move(value), TextRole::Caption, kOnDark);
    t->bold = true;
    t->wrap = false;
    return o;
}

// No click handler is attached, so a tap alone does not flip the switch: the caller shows or hides
// the "On" child to match its setting.
Button* Switch(Transform& parent, std::string name, bool on) {
    Object* o = Element(parent, std::move(name), kToggleSize);
    auto* img = o->AddComponent<Image>();
    img->sprite = UISprite("toggle_off");
    auto* b = o->AddComponent<Button>();
    b->pressedColor = Color{0.9f, 0.9f, 0.9f, 1};
    Object* marker = Stretched(o->transform(), "On");
    auto* m = marker->AddComponent<Image>();
    m->sprite = UISprite("toggle_on");
    // The marker covers the track, so it must let the pointer through to the button below it.
    m->raycastTarget = false;
    marker->SetActive(on);
    return b;
}

// Starts as an unlocked slot with a count of "0": icon and badge are shown, while lock, add marker
// and cover are inactive until the screen activates them by name. The decorations ignore the
// pointer, so a tap anywhere on the slot reaches its button.
Button* BoosterSlot(Transform& parent, std::string name, std::string_view icon) {
    Object* o = Element(parent, std::move(name), {kSlotSize, kSlotSize});
    sliced(*o, "slot");
    auto* b = o->AddComponent<Button>();
    b->pressedColor = Color{0.9f, 0.9f, 0.9f, 1};
    Icon(o->transform(), "Icon", icon, kSlotSize - 56)->gameObject().transform().setLocalPosition({0, kButtonLip / 2, 0});
    Object* lock = &Icon(o->transform(), "Lock", "lock", kSlotSize - 80)->gameObject();
    lock->transform().setLocalPosition({0, kButtonLip / 2, 0});
    lock->SetActive(false);
    Badge(o->transform(), "Badge", "0");
    // The add marker sits where the badge does; the screen shows one or the other.
    Object* add = Element(o->transform(), "Add", {kBadgeSize, kBadgeSize}, {1, 1}, {-kSpaceXS, -kSpaceXS});
    auto* ai = add->AddComponent<Image>();
    ai->sprite = UISprite("add_marker");
    ai->raycastTarget = false;
    add->SetActive(false);
    Object* cover = Stretched(o->transform(), "Cover");
    auto* ci = cover->AddComponent<Image>();
    ci->sprite = UISprite("slot_cover");
    ci->type = Image::Type::Sliced;
    ci->raycastTarget = false;
    cover->SetActive(false);
    return b;
}

// The names "Backdrop" and "Panel" are what panelOf searches for; renaming either would make the
// open and close motion scale the whole root and skip the fade.
ModalParts Modal(Transform& parent, std::string name, Vec2 panelSize, std::string_view title) {
    ModalParts m;
    m.root = Stretched(parent, std::move(name));
    Object* bd = Stretched(m.root->transform(), "Backdrop");
    m.backdrop = bd->AddComponent<Image>();
    m.backdrop->sprite = UISprite("backdrop");
    m.backdrop->color = kBackdrop;  // a raycast target: taps outside the panel stop here
    m.panel = Panel(m.root->transform(), "Panel", panelSize, title);
    return m;
}

void OpenPanel(Object& root, std::function<void()> done) {
    auto [panel, backdrop] = panelOf(root);
    // Activated before the tweens start, because the closing motion leaves the root inactive.
    root.SetActive(true);
    Tweens::Kill(panel);
    panel->transform().setLocalScale({kOpenFromScale, kOpenFromScale, 1});
    auto t = Tweens::DOScale(panel->transform(), Vec3{1, 1, 1}, kOpenSeconds).SetEase(Ease::OutBack);
    if (done) t.OnComplete(std::move(done));
    if (backdrop) {
        // Starts from clear whatever the last fade left behind, then rises to the palette's 0.6.
        backdrop->color.a = 0;
        fadeBackdrop(backdrop, kBackdrop.a, kOpenSeconds);
    }
}

// The root stays active until the scale tween ends, so code that needs the panel gone belongs in
// done, not after this call. The backdrop is left clear, and OpenPanel is what brings it back.
void ClosePanel(Object& root, std::function<void()> done) {
    auto [panel, backdrop] = panelOf(root);
    Tweens::Kill(panel);
    // The screen may be destroyed during the motion, so the completion looks its objects up again;
    // done runs even if they are gone.
    Ref<Object> rootRef(&root), panelRef(panel);
    Tweens::DOScale(panel->transform(), Vec3{kOpenFromScale, kOpenFromScale, 1}, kCloseSeconds)
        .SetEase(Ease::InQuad)
        .OnComplete([rootRef, panelRef, done = std::move(done)] {
            // Back to full size for the next showing, also one that activates the root without
            // OpenPanel.
            if (Object* p = panelRef.get()) p->transform().setLocalScale({1, 1, 1});
            if (Object* r = rootRef.get()) r->SetActive(false);
            // Called last, when the root is already inactive, so done may open another panel or
            // this same one again.
            if (done) done();
        });
    fadeBackdrop(backdrop, 0, kCloseSeconds);
}

Object* BackgroundTiles(Transform& parent, std::string name, Vec2 area, float tile) {
    Object* o = Element(parent, std::move(name), area);
    const SpritePtr sprite = UISprite("bg_tile");
    // Rounded up so the tiles cover the whole area: 4608 x 2048 at 256 gives 18 x 8, while a width
    // of 1000 takes 4 tiles and passes the edge by 12 on each side. The tile size must be above
    // zero.
    const int nx = static_cast<int>(std::ceil(area.x / tile)), ny = static_cast<int>(std::ceil(area.y / tile));
    // Tiles from the centre outwards, so both sides of a centred column look the same.
    const float x0 = -static_cast<float>(nx) * tile / 2 + tile / 2, y0 = -static_cast<float>(ny) * tile / 2 + tile / 2;
    // Each tile is an object of its own, 144 for the default area, all sharing the one sprite
    // loaded above.
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            Object* t = Element(o->transform(), "Tile", {tile, tile}, {0.5f, 0.5f},
                                {x0 + static_cast<float>(i) * tile, y0 + static_cast<float>(j) * tile});
            auto* img = t->AddComponent<Image>();
            img->sprite = sprite;
            img->raycastTarget = false;
        }
    return o;
}

}  // namespace UIStyle
