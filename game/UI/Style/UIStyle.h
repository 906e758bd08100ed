#pragma once
// The look every screen shares (docs/STYLE.md): the palette, type scale, spacing and sizes as
// named constants, and builders over the engine's UI that make panels, buttons, labels, icons,
// counters and modals in that look. Sizes are reference canvas units (1080 x 1920 portrait).
//
//   Object* dlg = UIStyle::Modal(canvas, "GamePausePanel", {840, 900}, "暂停").panel;
//   UIStyle::MakeButton(*dlg, "OnBtnContinue", UIStyle::ButtonKind::Primary, "继续", "play");
//   UIStyle::OpenPanel(*dlg);
//
// Every builder names its root object as the caller asks (screens name controls after their
// handlers, "OnBtnStartLevel") and its parts by role: "Text", "Icon", "Title", "Backdrop", "Add".
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextAnchor.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine

namespace UIStyle {

using engine::Color;
using engine::Vec2;

// ---- palette (the board's own colours) ----
inline constexpr Color kSky = Color::FromBytes(49, 77, 121);        // screen background, behind the board
inline constexpr Color kSkyLight = Color::FromBytes(58, 88, 136);   // the background tile's symbols
inline constexpr Color kNavy = Color::FromBytes(40, 44, 62);        // panel rim, bars, the walls
inline constexpr Color kNavyBand = Color::FromBytes(62, 68, 92);    // title ribbon
inline constexpr Color kSurface = Color::FromBytes(234, 238, 245);  // panel face, the floor
inline constexpr Color kSurfaceAlt = Color::FromBytes(225, 231, 241);
inline constexpr Color kSurfaceLine = Color::FromBytes(205, 212, 226);
inline constexpr Color kInk = Color::FromBytes(38, 40, 56);         // text on light
inline constexpr Color kMuted = Color::FromBytes(98, 106, 130);     // secondary text on light
inline constexpr Color kOnDark = Color::white();                    // text on navy, sky and buttons
inline constexpr Color kPrimary = Color::FromBytes(44, 141, 64);
inline constexpr Color kSecondary = Color::FromBytes(32, 138, 212);
inline constexpr Color kDanger = Color::FromBytes(220, 52, 52);
inline constexpr Color kDisabled = Color::FromBytes(128, 134, 150);
inline constexpr Color kGold = Color::FromBytes(255, 196, 42);
inline constexpr Color kGoldDark = Color::FromBytes(196, 118, 18);
inline constexpr Color kHeart = Color::FromBytes(232, 62, 84);
inline constexpr Color kBackdrop = Color::FromBytes(38, 40, 56, 153);  // ink at 60 %

// ---- type scale (font em size in canvas units) ----
enum class TextRole { Display, Headline, Title, Button, Number, Body, Caption };
inline constexpr float kTypeDisplay = 120;   // the level number on the result screen, the splash name
inline constexpr float kTypeHeadline = 80;   // a screen's one big line ("关卡 12")
inline constexpr float kTypeTitle = 56;      // panel titles
inline constexpr float kTypeButton = 52;     // button labels
inline constexpr float kTypeNumber = 44;     // counter numbers (gold, lives, the clock)
inline constexpr float kTypeBody = 40;       // running text
inline constexpr float kTypeCaption = 32;    // hints, badges, fine print
inline constexpr float kTypeMin = 28;        // nothing smaller: 14 px at half scale
float FontSize(TextRole role);
bool BoldFor(TextRole role);
// The width of one line of `text` in canvas units at that size; 0 when no font is found.
float TextWidth(std::string_view text, float fontSize, bool bold);

// ---- spacing (an 8-unit grid) ----
inline constexpr float kSpaceXS = 8;
inline constexpr float kSpaceS = 16;
inline constexpr float kSpaceM = 24;
inline constexpr float kSpaceL = 32;
inline constexpr float kSpaceXL = 48;
inline constexpr float kSpaceXXL = 64;
inline constexpr float kSafeTop = 96;        // top inset for HUD rows (status bar, notches)
inline constexpr float kSafeBottom = 64;

// ---- sizes ----
inline constexpr Vec2 kReference{1080, 1920};
inline constexpr float kPanelRadius = 48;
inline constexpr float kPanelPadding = 48;   // content inset from the panel edge
inline constexpr float kPanelLip = 12;       // the darker band at the panel's foot
inline constexpr float kPanelMaxWidth = 920;  // 80 units of sky either side
inline constexpr float kTitleHeight = 96;
inline constexpr float kButtonHeight = 128;
inline constexpr float kButtonWidth = 400;
inline constexpr float kButtonWideWidth = 560;
inline constexpr float kButtonLip = 12;      // the key's darker foot; pressed, the face drops by
inline constexpr float kButtonSink = 8;      // this much
inline constexpr float kIconButton = 128;    // a square icon-only button
inline constexpr float kIconGrid = 128;      // the icon art's own grid
inline constexpr float kIconInButton = 72;
inline constexpr float kIconInCounter = 88;
inline constexpr float kCounterHeight = 72;
inline constexpr float kCounterWidth = 300;
inline constexpr float kSlotSize = 176;      // a booster slot
inline constexpr float kBadgeSize = 56;
inline constexpr float kMinTouch = 88;       // smallest control: 44 px at half scale
inline constexpr Vec2 kToggleSize{152, 80};

// ---- motion ----
inline constexpr float kOpenSeconds = 0.2f;
inline constexpr float kCloseSeconds = 0.12f;
inline constexpr float kOpenFromScale = 0.9f;

// ---- art ----
// "sprites/ui/<name>" or, for icons, "sprites/ui/icons/<name>"; cached by the engine.
engine::SpritePtr UISprite(std::string_view name);
engine::SpritePtr IconSprite(std::string_view name);

enum class ButtonKind { Primary, Secondary, Danger };

// ---- builders ----
// A rectangle under `parent`: anchored at `anchor` of the parent, pivot in its centre, `pos` from
// the anchor. size {0, 0} with anchor omitted stretches over the parent.
engine::Object* Element(engine::Transform& parent, std::string name, Vec2 size, Vec2 anchor = {0.5f, 0.5f},
                        Vec2 pos = {0, 0});
engine::Object* Stretched(engine::Transform& parent, std::string name);

// A canvas over the whole output at the reference resolution.
engine::Canvas* MakeCanvas(std::string name, int sortingOrder = 0);

// A label filling `size` (or its parent when size is {0, 0}); not a raycast target.
engine::Text* Label(engine::Transform& parent, std::string name, std::string text, TextRole role,
                    Color colour = kInk, engine::TextAnchor align = engine::TextAnchor::MiddleCenter, Vec2 size = {0, 0});
// An icon from sprites/ui/icons, square, keeping its aspect; not a raycast target.
engine::Image* Icon(engine::Transform& parent, std::string name, std::string_view icon, float size = kIconInButton);
// The rounded panel (sliced), optionally with a title ribbon over its top edge ("Title/Text").
// Its RectTransform is the panel's; children go straight under it.
engine::Object* Panel(engine::Transform& parent, std::string name, Vec2 size, std::string_view title = {});
// A raised key with a label, an icon, or both (icon left of the label). Pressed it sinks (sprite
// swap, darker tint, content drops kButtonSink); not interactable it turns grey and ignores clicks.
engine::Button* MakeButton(engine::Transform& parent, std::string name, ButtonKind kind, std::string_view label,
                           std::string_view icon = {}, Vec2 size = {kButtonWidth, kButtonHeight});
engine::Button* IconButton(engine::Transform& parent, std::string name, ButtonKind kind, std::string_view icon,
                           float size = kIconButton);
// Sets a styled button's interactable flag (the grey look follows by itself; this also dims its
// label so the two read as one).
void SetInteractable(engine::Button& button, bool interactable);

// A count on a dark bar, its icon over the bar's left end, optionally with an add control
// ("Add", a small primary key) at its right end: gold, lives.
struct CounterParts {
    engine::Object* root = nullptr;
    engine::Text* value = nullptr;
    engine::Image* icon = nullptr;
    engine::Button* add = nullptr;  // nullptr without an add control
};
CounterParts Counter(engine::Transform& parent, std::string name, std::string_view icon, std::string value,
                     std::string addName = {}, float width = kCounterWidth);

// The red count badge (number inside) near the parent's top-right corner; wider for long counts.
engine::Object* Badge(engine::Transform& parent, std::string name, std::string value);

// The settings switch: a button on the off track with the on marker ("On") over it, shown when on.
engine::Button* Switch(engine::Transform& parent, std::string name, bool on);

// A booster slot: the slot key with its booster "Icon", and "Lock", "Badge" (count), "Add" and
// "Cover" children for the screen to show or hide; an unlocked slot with a count shows first.
engine::Button* BoosterSlot(engine::Transform& parent, std::string name, std::string_view icon);

// A full-screen dimmed backdrop (a raycast target, so nothing under it takes the pointer) and a
// panel centred over it. `root` is named `name`; open and close it with OpenPanel/ClosePanel.
struct ModalParts {
    engine::Object* root = nullptr;
    engine::Image* backdrop = nullptr;
    engine::Object* panel = nullptr;
};
ModalParts Modal(engine::Transform& parent, std::string name, Vec2 panelSize, std::string_view title = {});

// The one open and close motion: the panel (the modal's panel when given a modal root) scales
// kOpenFromScale -> 1 with OutBack over kOpenSeconds while a backdrop, if any, fades in; closing
// runs the reverse over kCloseSeconds (InBack), then deactivates `root` and calls `done`.
void OpenPanel(engine::Object& root, std::function<void()> done = {});
void ClosePanel(engine::Object& root, std::function<void()> done = {});

// The area the background pattern covers: past the portrait column to both sides of a window up
// to 2.4 times as wide as it is high, so a wide window shows the pattern edge to edge.
inline constexpr Vec2 kBackgroundArea{4608, 2048};

// Fills `parent` with copies of the background tile, for the sides of a wide window.
engine::Object* BackgroundTiles(engine::Transform& parent, std::string name, Vec2 area, float tile = 256);

}  // namespace UIStyle
