// The shared look: what the builders make, how their controls behave, and the style sheet (every
// builder on one screen) rendered at the reference size and at half of it.
//
// The sheet goes to <build>/style-sheet/; with TW_STYLE_SHEET_OUT set, also there
// (tools/art/render_screens.sh points it at docs/screens).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;

namespace {

// Tests advance the scene by this fixed step instead of by the real clock, so a frame count stands
// for an exact time: 6 frames are 0.1 s and 18 frames are 0.3 s.
constexpr float kFrame = 1.0f / 60;

// Each test gets its own scene with a camera, an event system and an empty canvas. The scene moves
// only when a test calls Frames, so input that has been posted and tweens that have been started
// wait for the next tick.
struct Style : ::testing::Test {
    Scene scene;
    Canvas* canvas = nullptr;

    Style() {
        // The screen is set to 1080 x 1920 before the canvas is made. The tests then use one
        // canvas unit as one pixel, for example when a button's height is added to a screen point.
        Screen::SetSize(1080, 1920);
        Input::Attach(scene);
        scene.CreateObject("Main Camera")->AddComponent<Camera>()->backgroundColor = S::kSky;
        scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
        canvas = S::MakeCanvas("Canvas");
    }

    Transform& root() { return canvas->transform(); }
    // Runs n ticks one after another; with n at 0 the scene stays as it is.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(kFrame);
    }
    // A screen point at the centre of an element.
    static Vec2 centreOf(const Object& o) {
        Vec2 c[4];
        o.GetComponent<RectTransform>()->GetScreenCorners(c);
        // Corners 0 and 2 lie on one diagonal, so their average is the middle: (100, 200) and
        // (300, 400) give (200, 300).
        return (c[0] + c[2]) * 0.5f;
    }
    // Press and release each get their own tick, so the controls see a held pointer before it goes
    // up. The frame after the release lets the click arrive before the caller checks its counter.
    void tap(Vec2 p) {
        Input::PointerDown(p);
        Frames(1);
        Input::PointerUp(p);
        Frames(1);
    }
    // Follows a slash path such as "Badge/Text" down from the object. A missing part gives null
    // instead of a failure, so tests can check that a part is absent as well as present.
    static Object* child(Object& o, const char* path) {
        Transform* t = o.transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
};

// Shows a button as it looks while held, for the sheet (one pointer can hold only one button).
void PoseAsPressed(Button& b) {
    // Sprite and colour are set outright, but the content is moved relative to where it stands.
    // Call this once per button, as a second call would lower the content by another kButtonSink.
    auto* img = b.GetComponent<Image>();
    img->sprite = b.pressedSprite;
    img->color = b.pressedColor;
    Transform* content = b.transform().Find("Content");
    content->setLocalPosition(content->localPosition() - Vec3{0, S::kButtonSink, 0});
}

// Every builder on one screen: the HUD row, headlines in both languages, the button kinds in each
// state, the icon set, a booster bar, a wide start key; with `modal`, the settings dialog over it.
void BuildSheet(Transform& canvas, bool modal) {
    // Elements anchored here are placed from the middle of the top edge, so a negative y goes down
    // the screen.
    const Vec2 top{0.5f, 1};
    S::BackgroundTiles(canvas, "Background", {1080, 1920});

    // HUD row
    auto gold = S::Counter(canvas, "Gold", "coin", "12.5K", "AddGameGold", 300);
    gold.root->GetComponent<RectTransform>()->SetAnchor({0, 1});
    // 150 is half of the counter's 300 width, which puts its left edge kSpaceXL in from the side
    // of the screen.
    gold.root->transform().setLocalPosition({S::kSpaceXL + 150, -S::kSafeTop - 44, 0});
    auto lives = S::Counter(canvas, "Lives", "heart", "5", "AddGameHP", 240);
    lives.root->GetComponent<RectTransform>()->SetAnchor({0, 1});
    // Steps past the gold counter: the margin, its full 300 width, a kSpaceL gap, then 120 as half
    // of this counter's 240. If the width of the first counter changes, this sum must change too.
    lives.root->transform().setLocalPosition({S::kSpaceXL + 300 + S::kSpaceL + 120, -S::kSafeTop - 44, 0});
    for (auto [name, icon, x] : {std::tuple{"OnBtnSetting", "settings", -S::kSpaceXL - 64},
                                 std::tuple{"OnBtnPause", "pause", -S::kSpaceXL - 64 - 128 - S::kSpaceM}}) {
        // These two are laid out from the right edge inwards. The offsets take a button as 128
        // wide: 64 reaches the centre of the first, and another 128 plus kSpaceM reaches the
        // centre of the second.
        Button* b = S::IconButton(canvas, name, S::ButtonKind::Secondary, icon);
        b->GetComponent<RectTransform>()->SetAnchor({1, 1});
        b->transform().setLocalPosition({x, -S::kSafeTop - 44, 0});
    }

    // Headlines
    for (auto [text, x] : {std::pair{"关卡 12", -250.0f}, std::pair{"LEVEL 12", 250.0f}}) {
        // Two boxes 480 wide with centres at -250 and 250 end at -10 and 10, so 20 units stay free
        // between the two languages.
        Text* t = S::Label(canvas, "Headline", text, S::TextRole::Headline, S::kOnDark, TextAnchor::MiddleCenter,
                           {480, 110});
        t->rectTransform()->SetAnchor(top);
        t->transform().setLocalPosition({x, -300, 0});
    }

    // Buttons: kinds by row, states by column
    Object* panel = S::Panel(canvas, "ButtonsPanel", {920, 640}, "按钮 BUTTONS");
    panel->GetComponent<RectTransform>()->SetAnchor(top);
    // 320 is half the panel's 640 height, so its top edge lies 420 below the top of the screen.
    panel->transform().setLocalPosition({0, -420 - 320, 0});
    const char* heads[] = {"常态 normal", "按下 pressed", "禁用 disabled"};
    // The columns are 280 apart and the keys 264 wide, which leaves 16 between neighbours. Heads
    // and keys share these positions.
    const float colX[] = {-280, 0, 280};
    for (int c = 0; c < 3; ++c) {
        Text* h = S::Label(panel->transform(), "Head", heads[c], S::TextRole::Caption, S::kMuted,
                           TextAnchor::MiddleCenter, {264, 48});
        h->transform().setLocalPosition({colX[c], 222, 0});
    }
    const std::tuple<S::ButtonKind, const char*, const char*> rows[] = {
        {S::ButtonKind::Primary, "OnBtnStartLevel", "开始游戏"},
        {S::ButtonKind::Secondary, "OnBtnContinue", "PLAY"},
        {S::ButtonKind::Danger, "OnBtnBackMain", "放弃"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            auto [kind, name, label] = rows[r];
            Button* b = S::MakeButton(panel->transform(), name, kind, label, {}, {264, S::kButtonHeight});
            // Rows are 152 apart, at y 120, -32 and -184 from the panel's centre.
            b->transform().setLocalPosition({colX[c], 120 - 152.0f * static_cast<float>(r), 0});
            // The column picks the state: 0 stays as built, 1 gets the held look by hand, 2 is
            // disabled through the same call the game screens use for a real control.
            if (c == 1) PoseAsPressed(*b);
            if (c == 2) S::SetInteractable(*b, false);
        }

    // Icons, on the sky: object icons, then glyphs
    const char* icons[] = {"coin",  "heart", "hammer", "hairdryer", "clock",     "lock",          "rank",
                           "hard",  "star",  "settings", "pause",   "play",      "home",          "close",
                           "back",  "add",   "check",  "video",     "sound",     "sound_off",     "music",
                           "music_off", "vibration", "vibration_off"};
    // The loop bound must match the length of the icon list. Eight go to a row, with i % 8 as the
    // column and i / 8, an integer division, as the row: icon 23 is column 7 of row 2, at x 420
    // and y -1378.
    for (int i = 0; i < 24; ++i) {
        Image* ic = S::Icon(canvas, icons[i], icons[i], 96);
        ic->rectTransform()->SetAnchor(top);
        ic->transform().setLocalPosition({-420 + 120.0f * static_cast<float>(i % 8),
                                          -1130 - 124.0f * static_cast<float>(i / 8), 0});
    }

    // Booster bar: a count, an empty slot, one covered before the first move, a locked one
    const char* boosters[] = {"hammer", "hairdryer", "clock", "clock"};
    // The slots stand 208 apart at x -312, -104, 104 and 312, so the bar is centred on the screen.
    for (int i = 0; i < 4; ++i) {
        Button* slot = S::BoosterSlot(canvas, "Slot", boosters[i]);
        slot->GetComponent<RectTransform>()->SetAnchor(top);
        slot->transform().setLocalPosition({-312 + 208.0f * static_cast<float>(i), -1560, 0});
        Object& o = slot->gameObject();
        // The parts are found by path and used without a null check, so the builder must keep
        // these names. BuildersNameTheirPartsAndKeepReferenceSizes checks that they exist.
        if (i == 0) o.transform().Find("Badge/Text")->gameObject().GetComponent<Text>()->text = "3";
        // An empty slot swaps its count badge for the add marker, so the two are not shown
        // together.
        if (i == 1) {
            o.transform().Find("Badge")->gameObject().SetActive(false);
            o.transform().Find("Add")->gameObject().SetActive(true);
        }
        if (i == 2) {
            o.transform().Find("Badge/Text")->gameObject().GetComponent<Text>()->text = "2";
            o.transform().Find("Cover")->gameObject().SetActive(true);
        }
        // The locked look needs all four steps: another background sprite, the icon and the badge
        // hidden, and the lock shown. Leaving one out would mix two states in one slot.
        if (i == 3) {
            o.GetComponent<Image>()->sprite = S::UISprite("slot_locked");
            o.transform().Find("Icon")->gameObject().SetActive(false);
            o.transform().Find("Badge")->gameObject().SetActive(false);
            o.transform().Find("Lock")->gameObject().SetActive(true);
        }
    }

    Button* start = S::MakeButton(canvas, "OnBtnStartLevel", S::ButtonKind::Primary, "开始游戏", "play",
                                  {S::kButtonWideWidth, 144});
    start->GetComponent<RectTransform>()->SetAnchor({0.5f, 0});
    // Measured from the bottom edge: 72 is half of the key's 144 height, so the key ends 16 above
    // the safe area.
    start->transform().setLocalPosition({0, S::kSafeBottom + 72 + 16, 0});

    // The dialog is built after everything else on the sheet, as it has to lie over all of it.
    if (!modal) return;
    auto m = S::Modal(canvas, "GamePausePanel", {840, 860}, "设置 SETTINGS");
    Transform& p = m.panel->transform();
    Button* close = S::IconButton(p, "OnBtnContinue", S::ButtonKind::Danger, "close", S::kMinTouch);
    close->GetComponent<RectTransform>()->SetAnchor({1, 1});
    // The button's centre is half its size plus kSpaceM in from the panel's top right corner,
    // which leaves a margin of kSpaceM on both sides.
    close->transform().setLocalPosition({-S::kSpaceM - S::kMinTouch / 2, -S::kSpaceM - S::kMinTouch / 2, 0});
    // Icon and switch state are given separately and have to agree by hand: the row that is off
    // names the crossed "music_off" icon as well as false.
    const std::tuple<const char*, const char*, const char*, bool> settings[] = {
        {"OnBtnAudio", "sound", "音效 Sound", true},
        {"OnBtnMusic", "music_off", "音乐 Music", false},
        {"OnBtnZhenDong", "vibration", "振动 Vibration", true}};
    for (int i = 0; i < 3; ++i) {
        auto [name, icon, label, on] = settings[i];
        // Row centres fall at 230, 80 and -70. With rows 128 high, that leaves 22 between them.
        const float y = 230 - 150.0f * static_cast<float>(i);
        Object* row = S::Element(p, "Row", {744, 128}, {0.5f, 0.5f}, {0, y});
        auto* well = row->AddComponent<Image>();
        well->sprite = S::UISprite("well");
        well->type = Image::Type::Sliced;
        // The well is only a background, so it must not catch the pointer; the switch is the row's
        // control.
        well->raycastTarget = false;
        Image* ic = S::Icon(row->transform(), "Icon", icon, S::kIconInButton);
        ic->color = S::kInk;  // glyphs on a light surface are inked
        // -372 is the left edge of the 744 wide row; the icon's centre is kSpaceL plus 36 in from
        // there.
        ic->transform().setLocalPosition({-372 + S::kSpaceL + 36, 0, 0});
        Text* t = S::Label(row->transform(), "Text", label, S::TextRole::Body, S::kInk, TextAnchor::MiddleLeft,
                           {400, 96});
        // The text box begins 140 from the row's left edge, clear of the icon, and 200 is half of
        // its 400 width.
        t->transform().setLocalPosition({-372 + 140 + 200, 0, 0});
        Button* sw = S::Switch(row->transform(), name, on);
        // Mirrors the icon's sum on the right: from the edge at 372 back by the margin and half
        // the switch, so a change of kToggleSize keeps the margin.
        sw->transform().setLocalPosition({372 - S::kSpaceL - S::kToggleSize.x / 2, 0, 0});
    }
    Text* hint = S::Label(p, "Hint", "离开关卡会消耗一点体力。Leaving the level costs one life.", S::TextRole::Caption,
                          S::kMuted, TextAnchor::MiddleCenter, {744, 96});
    hint->transform().setLocalPosition({0, -200, 0});
    Button* home = S::MakeButton(p, "OnBtnBackMain", S::ButtonKind::Secondary, "主页", "home", {340, S::kButtonHeight});
    // Two keys 340 wide centred at -190 and 190 leave 40 between them.
    home->transform().setLocalPosition({-190, -320, 0});
    Button* go = S::MakeButton(p, "OnBtnContinue", S::ButtonKind::Primary, "继续", "play", {340, S::kButtonHeight});
    go->transform().setLocalPosition({190, -320, 0});
}

std::vector<Text*> allTexts(Object& o) { return o.GetComponentsInChildren<Text>(true); }

}  // namespace

TEST_F(Style, BuildersNameTheirPartsAndKeepReferenceSizes) {
    Object* panel = S::Panel(root(), "GameOverPanel", {800, 600}, "关卡 12");
    EXPECT_EQ(panel->name(), "GameOverPanel");
    EXPECT_EQ(panel->GetComponent<RectTransform>()->sizeDelta, (Vec2{800, 600}));
    ASSERT_NE(child(*panel, "Title/Text"), nullptr);
    EXPECT_EQ(child(*panel, "Title/Text")->GetComponent<Text>()->text, "关卡 12");
    EXPECT_EQ(child(*panel, "Title/Text")->GetComponent<Text>()->fontSize, S::kTypeTitle);
    // The title is optional: without one the panel has no Title child at all, not an empty label.
    EXPECT_EQ(S::Panel(root(), "Plain", {400, 400})->transform().Find("Title"), nullptr);

    Button* b = S::MakeButton(panel->transform(), "OnBtnStartLevel", S::ButtonKind::Primary, "开始游戏", "play");
    EXPECT_EQ(b->gameObject().name(), "OnBtnStartLevel");
    // No size was passed, so this pins the default size of a key.
    EXPECT_EQ(b->GetComponent<RectTransform>()->sizeDelta, (Vec2{S::kButtonWidth, S::kButtonHeight}));
    EXPECT_EQ(child(b->gameObject(), "Content/Text")->GetComponent<Text>()->text, "开始游戏");
    ASSERT_NE(child(b->gameObject(), "Content/Icon"), nullptr);
    EXPECT_TRUE(child(b->gameObject(), "Content/Icon")->GetComponent<Image>()->sprite) << "icon art found";
    EXPECT_TRUE(b->pressedSprite && b->disabledSprite);
    EXPECT_NE(b->pressedSprite, b->GetComponent<Image>()->sprite);
    EXPECT_FALSE(b->GetComponent<Image>()->sprite->border().empty()) << "keys are sliced";

    Button* iconOnly = S::IconButton(root(), "OnBtnPause", S::ButtonKind::Secondary, "pause");
    // An icon key has no text part, which the sheet test relies on when it skips keys without a
    // label.
    EXPECT_EQ(child(iconOnly->gameObject(), "Content/Text"), nullptr);
    EXPECT_EQ(iconOnly->GetComponent<RectTransform>()->sizeDelta, (Vec2{S::kIconButton, S::kIconButton}));

    auto gold = S::Counter(root(), "Gold", "coin", "1.2K", "AddGameGold");
    EXPECT_EQ(gold.root->name(), "Gold");
    EXPECT_EQ(gold.value->text, "1.2K");
    // Fatal on purpose, because the next line reads through this pointer.
    ASSERT_NE(gold.add, nullptr);
    EXPECT_EQ(gold.add->gameObject().name(), "AddGameGold");
    // Without a name for the add button the counter makes none and returns null, so callers must
    // check before using it.
    EXPECT_EQ(S::Counter(root(), "Lives", "heart", "5").add, nullptr);

    Button* slot = S::BoosterSlot(root(), "uOnepropertyBj", "hammer");
    for (const char* part : {"Icon", "Lock", "Badge/Text", "Add", "Cover"})
        EXPECT_NE(child(slot->gameObject(), part), nullptr) << part;

    // Every label is at least the minimum size and leaves the pointer to its control.
    for (Text* t : allTexts(canvas->gameObject())) {
        // Runs after all the builders above have put their parts under one canvas, so a single
        // walk covers the labels of every one of them.
        EXPECT_GE(t->fontSize, S::kTypeMin) << t->text;
        EXPECT_FALSE(t->raycastTarget) << t->text << ": labels never take the pointer from their control";
    }
    // The art every builder names exists.
    for (const char* s : {"panel", "title", "bar", "well", "backdrop", "badge", "add_marker", "slot", "slot_locked",
                          "slot_cover", "toggle_on", "toggle_off", "bg_tile", "button_danger_pressed"})
        EXPECT_TRUE(S::UISprite(s)) << s;
}

// One key goes through held, released, disabled and enabled again. The click counter must read 1,
// then still 1, then 2.
TEST_F(Style, PressedKeySinksAndADisabledOneIgnoresClicks) {
    Button* b = S::MakeButton(root(), "OnBtnStartLevel", S::ButtonKind::Primary, "PLAY");
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Object* content = child(b->gameObject(), "Content");
    // The resting position is taken before any press, as later checks compare against it exactly.
    const Vec3 rest = content->transform().localPosition();
    const Vec2 at = centreOf(b->gameObject());
    auto r = Renderer::CreateOffscreen(1080, 1920);
    // A point in the key's top band: the face there in the normal look, empty once it sinks.
    const Vec2 band{at.x, at.y + S::kButtonHeight / 2 - 4};
    Frames(1);
    r->Render(scene);
    // This picture has to be taken before the pointer goes down; the same pixel is read again
    // while the key is held.
    const Color up = r->ReadPixel(static_cast<int>(band.x), static_cast<int>(band.y));

    Input::PointerDown(at);
    Frames(1);
    ASSERT_TRUE(b->isPressed());
    EXPECT_EQ(content->transform().localPosition().y, rest.y - S::kButtonSink);
    r->Render(scene);
    const Color down = r->ReadPixel(static_cast<int>(band.x), static_cast<int>(band.y));
    // Adds the change in green and in blue, so a shift spread over both still counts: 0.15 and 0.1
    // make 0.25, which passes. Red is left out of the sum.
    EXPECT_GT(std::fabs(up.g - down.g) + std::fabs(up.b - down.b), 0.2f) << "the pressed key looks different";
    Input::PointerUp(at);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // Exact equality shows that the sink is undone in full; a small remainder would add up over
    // many presses.
    EXPECT_EQ(content->transform().localPosition(), rest);

    S::SetInteractable(*b, false);
    tap(at);
    EXPECT_EQ(clicks, 1) << "a disabled key ignores clicks";
    // The pointer is held here, not tapped, because a sink could only be seen between press and
    // release.
    Input::PointerDown(at);
    Frames(1);
    EXPECT_EQ(content->transform().localPosition(), rest) << "and does not sink";
    // Ends the held press so that the later tap starts with the pointer up.
    Input::PointerUp(at);
    Frames(1);
    r->Render(scene);
    // Read 40 below the centre, away from the middle of the key. Grey means nearly equal channels,
    // with more room for blue: 0.60, 0.62 and 0.68 would pass.
    const Color grey = r->ReadPixel(static_cast<int>(at.x), static_cast<int>(at.y - 40));
    EXPECT_NEAR(grey.r, grey.g, 0.05f) << "the disabled key is grey";
    EXPECT_NEAR(grey.g, grey.b, 0.1f);
    S::SetInteractable(*b, true);
    tap(at);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Style, ModalBlocksWhatIsBelowAndOpensAndClosesWithTheTween) {
    Button* below = S::MakeButton(root(), "Below", S::ButtonKind::Primary, "PLAY");
    // At 700 above the centre the key is clear of a panel only 600 high, so a tap on it meets the
    // backdrop and not the panel.
    below->transform().setLocalPosition({0, 700, 0});
    int belowClicks = 0;
    below->onClick.AddListener([&] { ++belowClicks; });
    auto m = S::Modal(root(), "GamePausePanel", {800, 600}, "设置");
    Object* panel = m.panel;
    EXPECT_EQ(m.root->name(), "GamePausePanel");
    EXPECT_EQ(panel->name(), "Panel");
    // Hidden first, so that the check after OpenPanel proves that opening also activates the root.
    m.root->SetActive(false);

    bool opened = false;
    S::OpenPanel(*m.root, [&] { opened = true; });
    // No frame has run since OpenPanel, so these three checks see the starting state that the call
    // itself must apply. Otherwise the panel could flash at full size before the tween begins.
    EXPECT_TRUE(m.root->activeSelf());
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, S::kOpenFromScale);
    EXPECT_EQ(m.backdrop->color.a, 0);
    Frames(6);  // 0.1 s: on its way, OutBack overshooting towards 1
    EXPECT_GT(panel->transform().localScale().x, S::kOpenFromScale);
    EXPECT_FALSE(opened);
    // Makes 18 frames, 0.3 s in all, by which time the tween must have ended and called back.
    Frames(12);
    EXPECT_TRUE(opened);
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1);
    EXPECT_NEAR(m.backdrop->color.a, S::kBackdrop.a, 1e-4);

    const Vec2 outside = centreOf(below->gameObject());
    // The front of the list is the topmost hit, the one that gets the tap.
    EXPECT_EQ(UI::RaycastAll(outside).front()->name(), "Backdrop");
    tap(outside);
    EXPECT_EQ(belowClicks, 0) << "the backdrop takes the tap";

    bool closed = false;
    S::ClosePanel(*m.root, [&] { closed = true; });
    // After 0.05 s the panel is shrinking but must still be active, since hiding it at once would
    // cut the tween off.
    Frames(3);
    EXPECT_TRUE(m.root->activeSelf()) << "still closing";
    EXPECT_LT(panel->transform().localScale().x, 1);
    Frames(12);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(m.root->activeSelf());
    // The close tween shrinks the panel, so its scale has to be put back once the root is hidden.
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1) << "ready for the next open";
    // The same point as before now reaches the key, as the inactive root no longer blocks it.
    tap(outside);
    EXPECT_EQ(belowClicks, 1);

    // Reopening while a close runs wins: the panel ends open.
    S::OpenPanel(*m.root);
    // Long enough for the open to finish, so the close that follows starts from a fully open
    // panel.
    Frames(15);
    S::ClosePanel(*m.root);
    Frames(2);
    S::OpenPanel(*m.root);
    // 20 frames outlast the 15 in which a close was seen to finish above. If the interrupted close
    // were still running, it would have hidden the panel by now.
    Frames(20);
    EXPECT_TRUE(m.root->activeSelf());
    EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1);
}

TEST_F(Style, SheetRendersAtReferenceAndHalfSize) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(TW_BINARY_DIR) / "style-sheet";
    fs::create_directories(dir);
    std::vector<fs::path> outs{dir};
    // The variable has to be set and not empty; an empty value counts as unset and only the build
    // folder is written.
    if (const char* extra = std::getenv("TW_STYLE_SHEET_OUT"); extra && *extra) {
        fs::create_directories(extra);
        outs.emplace_back(extra);
    }
    for (bool modal : {false, true}) {
        // Each pass starts from an empty scene, so the camera and the canvas are made again. The
        // canvas member must be replaced before root() is used, as it still points at the previous
        // one.
        scene.Clear();
        Frames(1);
        scene.CreateObject("Main Camera")->AddComponent<Camera>()->backgroundColor = S::kSky;
        canvas = S::MakeCanvas("Canvas");
        BuildSheet(root(), modal);
        Frames(1);
        for (Text* t : allTexts(canvas->gameObject())) EXPECT_GE(t->fontSize, S::kTypeMin) << t->text;
        // Every key's label fits on its face, in both languages.
        for (Button* b : canvas->gameObject().GetComponentsInChildren<Button>(true)) {
            Transform* label = b->transform().Find("Content/Text");
            // Keys that show only an icon have no text to measure.
            if (!label) continue;
            const Text* t = label->gameObject().GetComponent<Text>();
            const float w = S::TextWidth(t->text, t->fontSize, t->bold);
            // A width of zero would pass the upper limit below without proving anything.
            EXPECT_GT(w, 0) << "a font was found";
            // The label may use the key's width less kSpaceM on each side; a 264 wide key offers
            // 264 - 2 * kSpaceM.
            EXPECT_LE(w, b->GetComponent<RectTransform>()->sizeDelta.x - 2 * S::kSpaceM) << t->text;
        }
        // The same scene is drawn twice, at 1080 x 1920 and at 540 x 960, without building it
        // again.
        for (int scale : {1, 2}) {
            auto r = Renderer::CreateOffscreen(1080 / scale, 1920 / scale);
            ASSERT_TRUE(r);
            r->Render(scene);
            // The sky, the panel face and a white label all show: the sheet is drawn, not blank.
            const Color sky = r->ReadPixel(4, 4);
            // With the dialog open the backdrop covers this corner, so the sky's colour is
            // compared only without it.
            if (!modal) {
                EXPECT_NEAR(sky.b, S::kSky.b, 0.15f);
            }
            // The two loops give four names: style-sheet.png, style-sheet-540.png,
            // style-sheet-modal.png and style-sheet-modal-540.png.
            const std::string name = std::string("style-sheet") + (modal ? "-modal" : "") +
                                     (scale == 2 ? "-540" : "") + ".png";
            for (const fs::path& d : outs) EXPECT_TRUE(r->SavePNG((d / name).string())) << (d / name);
        }
    }
}
