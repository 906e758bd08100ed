// The pause and settings panel: a modal with the switch rows (sound effects, music, vibration,
// language) in wells under the title; over a level, continue, home and skip keys along the foot,
// and the leave confirmation in the rows' place when home is chosen after the first move; on the
// home page a close key in the corner instead.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Tools/UITextString.h"
#include "game/UI/GamePause/GamePauseSystem.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;

namespace {

constexpr float kWidth = S::kPanelMaxWidth;
constexpr float kInner = kWidth - 2 * S::kPanelPadding;  // 824
constexpr Vec2 kTopAnchor{0.5f, 1};
constexpr Vec2 kFootAnchor{0.5f, 0};
constexpr float kRowHeight = 128;
// 150 from the top of one row to the top of the next, which leaves a gap of 22.
constexpr float kRowStep = kRowHeight + 22;
constexpr int kRows = 4;
// On the home page the rows start below the corner's close key; over a level, where that key is
// hidden, right under the title ribbon.
constexpr float kRowsTopSettings = S::kSpaceM + S::kMinTouch + S::kSpaceM;
constexpr float kRowsTopPause = S::kTitleHeight / 2 + S::kSpaceL;
// 128 + 3 * 150 = 578: the last row adds its height but no gap after it.
constexpr float kRowsHeight = kRowHeight + (kRows - 1) * kRowStep;
constexpr float kFoot = S::kPanelPadding + S::kPanelLip;
constexpr float kKeyGap = S::kSpaceM;
constexpr float kSettingsHeight = kRowsTopSettings + kRowsHeight + kFoot;
// Room for two stacked lines of keys at the foot: continue above, home and skip below.
// LayOutLeaving takes one line and its gap off this height.
constexpr float kPauseHeight = kRowsTopPause + kRowsHeight + S::kSpaceXL + 2 * S::kButtonHeight + kKeyGap + kFoot;
// Home and skip side by side; skip is the wider, its English label the longer.
constexpr float kHomeKey = 376, kSkipKey = kInner - kKeyGap - kHomeKey;


// The listener holds a Ref and looks the panel up at each click, so a click that comes after the
// panel is gone does nothing.
template <typename F>
void OnClick(Button* b, GamePausePanel* panel, F handler) {
    b->onClick.AddListener([p = Ref<GamePausePanel>(panel), handler] {
        if (GamePausePanel* self = p.get()) (self->*handler)();
    });
}

// Writes the text now and attaches a UITextString with the same key, through which the label can
// be refreshed later. InitUI relies on that component to give the title another key. The label is
// returned so that the call can wrap its creation.
Text* Keyed(Text* label, const char* key) {
    label->text = GameLevelConfigQuib::Getlanguage(key);
    label->gameObject().AddComponent<UITextString>(key);
    return label;
}

// Depends on MakeButton placing the label at "Content/Text"; LayOutKeys looks for the same path,
// so a change of that structure has to reach both.
Button* Key(Transform& parent, const char* name, S::ButtonKind kind, const char* key, std::string_view icon,
            Vec2 size) {
    Button* b = S::MakeButton(parent, name, kind, GameLevelConfigQuib::Getlanguage(key), icon, size);
    Keyed(b->transform().Find("Content/Text")->gameObject().GetComponent<Text>(), key);
    return b;
}

// `top` is the distance from the parent's top edge down to the well's top edge. The element is
// placed by its centre, hence the extra half height: the second row, with top 150 and height 128,
// lands at -214.
Object* Well(Transform& parent, const char* name, Vec2 size, float top) {
    Object* o = S::Element(parent, name, size, kTopAnchor, {0, -top - size.y / 2});
    auto* img = o->AddComponent<Image>();
    img->sprite = S::UISprite("well");
    img->type = Image::Type::Sliced;
    img->raycastTarget = false;
    return o;
}

// Offsets in a row count from its centre, so -kInner / 2 (-412) is the left edge; the icon and
// then the label are laid out from there.
constexpr float kIconX = -kInner / 2 + S::kSpaceL + S::kIconInButton / 2;
constexpr float kLabelLeft = -kInner / 2 + S::kSpaceL + S::kIconInButton + S::kSpaceM;
constexpr float kLabelWidth = 360;

Text* RowLabel(Transform& row, const char* key) {
    Text* t = Keyed(S::Label(row, "Text", {}, S::TextRole::Body, S::kInk, TextAnchor::MiddleLeft, {kLabelWidth, 96}),
                    key);
    t->wrap = false;
    // Placed by its centre: half the width (180) is added so that the left edge falls on
    // kLabelLeft.
    t->transform().setLocalPosition({kLabelLeft + kLabelWidth / 2, 0, 0});
    return t;
}

struct SwitchRow {
    Button* key;
    Image* icon;
};

// Builds row `i`, counted from the top, and returns the two parts the panel keeps. The switch is
// built as on whatever the stored setting is; ShowSwitches puts the marker and the icon right each
// time the screen opens.
SwitchRow SwitchLine(Transform& rows, int i, const char* name, const char* icon, const char* key) {
    Object* row = Well(rows, "Row", {kInner, kRowHeight}, static_cast<float>(i) * kRowStep);
    Image* ic = S::Icon(row->transform(), "Icon", icon, S::kIconInButton);
    ic->color = S::kInk;  // glyphs on a light surface are inked
    ic->transform().setLocalPosition({kIconX, 0, 0});
    RowLabel(row->transform(), key);
    Button* sw = S::Switch(row->transform(), name, true);
    sw->transform().setLocalPosition({kInner / 2 - S::kSpaceL - S::kToggleSize.x / 2, 0, 0});
    return {sw, ic};
}

}  // namespace

// InitUI runs this at each opening, which also undoes what LayOutLeaving did to the panel's height
// and the continue key. The rows and the leave confirmation get the same position, so one can
// replace the other without a shift.
void GamePausePanel::LayOut(bool inLevel) {
    if (uPanel) uPanel->GetComponent<RectTransform>()->sizeDelta.y = inLevel ? kPauseHeight : kSettingsHeight;
    if (uContinue) uContinue->transform().setLocalPosition({0, kFoot + S::kButtonHeight * 1.5f + kKeyGap, 0});
    const float top = inLevel ? kRowsTopPause : kRowsTopSettings;
    for (const Ref<Object>& block : {uSetting, uCost})
        if (block) block->GetComponent<RectTransform>()->setAnchoredPosition({0, -top - kRowsHeight / 2});
    LayOutKeys();
}

// With home and skip hidden only one line of keys is left: continue drops into the lower line and
// the panel gets shorter by a key and a gap. Nothing here restores the former state; the next
// InitUI does, by showing the keys again and calling LayOut.
void GamePausePanel::LayOutLeaving() {
    SetActive(btnHome, false);
    SetActive(uNext, false);
    if (uPanel) uPanel->GetComponent<RectTransform>()->sizeDelta.y = kPauseHeight - S::kButtonHeight - kKeyGap;
    if (uContinue) uContinue->transform().setLocalPosition({0, kFoot + S::kButtonHeight / 2, 0});
}

// Measures each label's text as it stands, so it has to run after the texts have changed;
// OnBtnLanguage calls it after SetLanguage for that reason.
void GamePausePanel::LayOutKeys() {
    // A key's icon and label stand centred as one group, which depends on the label's width in
    // the language in force (the builder measured the language of the moment it ran).
    for (Button* b : gameObject().GetComponentsInChildren<Button>(true)) {
        Transform* icon = b->transform().Find("Content/Icon");
        Transform* label = b->transform().Find("Content/Text");
        // A button without both parts has no group to centre and keeps the layout it was built
        // with.
        if (!icon || !label) continue;
        Text* t = label->gameObject().GetComponent<Text>();
        const float width = b->GetComponent<RectTransform>()->sizeDelta.x;
        // What is left for the text once the side margins, the icon and the gap after it are taken
        // off the key's width.
        const float room = width - 2 * S::kSpaceL - S::kIconInButton - S::kSpaceS;
        const float measured = S::TextWidth(t->text, t->fontSize, t->bold);
        // A longer label is counted as `room` wide, so the group never reaches into the margins. A
        // width that could not be measured (zero or less) also counts as the full room.
        const float textW = measured > 0 ? std::min(measured, room) : room;
        // The group's left edge, with the key's centre as zero. If icon, gap and text were 60, 20
        // and 200 wide, the group would start at -140, with the icon's centre at -110 and the
        // label's at 40.
        const float left = -(S::kIconInButton + S::kSpaceS + textW) / 2;
        icon->setLocalPosition({left + S::kIconInButton / 2, 0, 0});
        label->setLocalPosition({left + S::kIconInButton + S::kSpaceS + textW / 2, 0, 0});
    }
}

// Builds the whole tree once in its over-a-level layout, wires the keys and hands the parts to the
// panel's fields. Which parts show, and at what height, is settled by InitUI and LayOut at each
// opening, so a part that differs between the home page and a level needs its field set here.
engine::Object* BuildGamePausePanel(engine::Transform& canvas) {
    S::ModalParts m = S::Modal(canvas, "GamePausePanel", {kWidth, kPauseHeight},
                               GameLevelConfigQuib::Getlanguage("zanting"));
    auto* p = m.root->AddComponent<GamePausePanel>();
    Transform& panel = m.panel->transform();
    p->uPanel = m.panel;
    // Only the starting key: InitUI switches it between "zanting" over a level and "shezhi" on the
    // home page.
    p->uTitle = Keyed(panel.Find("Title/Text")->gameObject().GetComponent<Text>(), "zanting");

    // The settings rows.
    Object* rows = S::Element(panel, "uSetting", {kInner, kRowsHeight}, kTopAnchor,
                              {0, -kRowsTopPause - kRowsHeight / 2});
    p->uSetting = rows;
    Transform& r = rows->transform();
    SwitchRow audio = SwitchLine(r, 0, "OnBtnAudio", "sound", "yinxiao");
    SwitchRow music = SwitchLine(r, 1, "OnBtnMusic", "music", "yinyue");
    SwitchRow vibration = SwitchLine(r, 2, "OnBtnZhenDong", "vibration", "zhendong");
    OnClick(audio.key, p, &GamePausePanel::OnBtnAudio);
    OnClick(music.key, p, &GamePausePanel::OnBtnMusic);
    OnClick(vibration.key, p, &GamePausePanel::OnBtnZhenDong);
    // The "On" child is the marker that ShowSwitches and the click handlers show or hide; its name
    // has to match what UIStyle::Switch builds.
    p->uiAudioOn = &audio.key->transform().Find("On")->gameObject();
    p->uiMusicOn = &music.key->transform().Find("On")->gameObject();
    p->uiZhenDOn = &vibration.key->transform().Find("On")->gameObject();
    p->uiAudioIcon = audio.icon;
    p->uiMusicIcon = music.icon;
    p->uiZhenDIcon = vibration.icon;

    // The language: the row's key names the language in force, a tap takes the other one.
    Object* lang = Well(r, "Row", {kInner, kRowHeight}, 3 * kRowStep);
    // A plain text glyph stands in for an icon here. It gets no text key, so a change of language
    // leaves it alone.
    Text* glyph = S::Label(lang->transform(), "Icon", "文A", S::TextRole::Body, S::kInk, TextAnchor::MiddleCenter,
                           {S::kIconInButton + S::kSpaceS, S::kIconInButton});
    glyph->bold = true;
    glyph->wrap = false;
    glyph->transform().setLocalPosition({kIconX, 0, 0});
    RowLabel(lang->transform(), "yuyan");
    constexpr Vec2 kLangKey{280, S::kMinTouch + S::kButtonLip};
    // The label goes through the text table like the others, so the key's wording follows the
    // language without code of its own. No icon name is passed.
    Button* langKey = Key(lang->transform(), "OnBtnLanguage", S::ButtonKind::Secondary, "yuyanming", {}, kLangKey);
    langKey->transform().setLocalPosition({kInner / 2 - S::kSpaceM - kLangKey.x / 2, 0, 0});
    OnClick(langKey, p, &GamePausePanel::OnBtnLanguage);

    // The leave confirmation, in the rows' place: the level, what leaving costs, and the way out.
    Object* cost = S::Element(panel, "uCost", {kInner, kRowsHeight}, kTopAnchor,
                              {0, -kRowsTopPause - kRowsHeight / 2});
    // Same size and place as the settings rows; OnBtnBackMain hides those and shows this block.
    p->uCost = cost;
    Object* costWell = S::Stretched(cost->transform(), "Well");
    auto* cw = costWell->AddComponent<Image>();
    cw->sprite = S::UISprite("well");
    cw->type = Image::Type::Sliced;
    cw->raycastTarget = false;
    Text* level = S::Label(cost->transform(), "uLevel", {}, S::TextRole::Headline, S::kInk, TextAnchor::MiddleCenter,
                           {kInner - 2 * S::kSpaceL, 112});
    level->wrap = false;
    level->transform().setLocalPosition({0, kRowsHeight / 2 - S::kSpaceL - 56, 0});
    // Left empty and without a key: OnBtnBackMain writes the level line when it opens the
    // confirmation.
    p->uLevel = level;
    Text* warn = Keyed(S::Label(cost->transform(), "Text", {}, S::TextRole::Body, S::kInk, TextAnchor::MiddleCenter,
                                {kInner - 2 * S::kSpaceXL, 120}),
                       "tuichutishi");
    warn->transform().setLocalPosition({0, 72, 0});
    Image* heart = S::Icon(cost->transform(), "Icon", "heart", S::kIconInCounter);
    heart->transform().setLocalPosition({-40, -44, 0});
    Text* minus = S::Label(cost->transform(), "Cost", "-1", S::TextRole::Headline, S::kHeart, TextAnchor::MiddleLeft,
                           {120, 96});
    minus->wrap = false;
    // The text starts at 20, right of the heart; 60 is half the label's width of 120.
    minus->transform().setLocalPosition({20 + 60, -44, 0});
    Button* leave = Key(cost->transform(), "OnBtnBackMain2", S::ButtonKind::Danger, "likai", "home",
                        {S::kButtonWidth, S::kButtonHeight});
    leave->transform().setLocalPosition({0, -kRowsHeight / 2 + S::kSpaceL + S::kButtonHeight / 2, 0});
    // This key goes to the handler that takes the life and leaves. The home key's handler takes
    // none: during play it only opens this confirmation.
    OnClick(leave, p, &GamePausePanel::OnBtnBackMain2);
    cost->SetActive(false);

    // Over a level: continue is the main key; home and skip under it.
    Button* go = Key(panel, "OnBtnContinue", S::ButtonKind::Primary, "jixuyouxi", "play",
                     {S::kButtonWideWidth, S::kButtonHeight});
    // Anchored to the foot, so the offset counts from the panel's bottom edge and stays valid when
    // the panel's height changes.
    go->GetComponent<RectTransform>()->SetAnchor(kFootAnchor);
    // One full key and a gap for the line below, then half of its own height. LayOut repeats this
    // formula to bring the key back after LayOutLeaving, so the two have to agree.
    go->transform().setLocalPosition({0, kFoot + S::kButtonHeight * 1.5f + kKeyGap, 0});
    OnClick(go, p, &GamePausePanel::OnBtnContinue);
    p->uContinue = &go->gameObject();

    const float lowY = kFoot + S::kButtonHeight / 2;
    Button* home = Key(panel, "OnBtnBackMain", S::ButtonKind::Secondary, "homeui", "home", {kHomeKey, S::kButtonHeight});
    home->GetComponent<RectTransform>()->SetAnchor(kFootAnchor);
    // The left edge sits on the inner edge at -412, which puts the centre at -412 + 188 = -224.
    // Skip ends at +412 in the same way, and since its width is what home and the gap leave over,
    // the pair fills the 824 exactly.
    home->transform().setLocalPosition({-kInner / 2 + kHomeKey / 2, lowY, 0});
    OnClick(home, p, &GamePausePanel::OnBtnBackMain);
    p->btnHome = &home->gameObject();

    Button* skip = Key(panel, "OnBtnNextLevel", S::ButtonKind::Secondary, "xiayiguan", "video",
                       {kSkipKey, S::kButtonHeight});
    skip->GetComponent<RectTransform>()->SetAnchor(kFootAnchor);
    skip->transform().setLocalPosition({kInner / 2 - kSkipKey / 2, lowY, 0});
    // The level does not advance on the click itself: the handler asks for a rewarded advert and
    // moves on in its success callback, which also closes this screen.
    OnClick(skip, p, &GamePausePanel::OnBtnNextLevel);
    p->uNext = &skip->gameObject();

    // On the home page: the close key in the corner.
    Button* close = S::IconButton(panel, "uClose", S::ButtonKind::Danger, "close", S::kMinTouch);
    close->GetComponent<RectTransform>()->SetAnchor({1, 1});
    // Measured from the top right corner, so both offsets are negative to bring the key inside the
    // panel.
    close->transform().setLocalPosition({-S::kSpaceM - S::kMinTouch / 2, -S::kSpaceM - S::kMinTouch / 2, 0});
    // Shares the continue handler, which does no more than close the screen.
    OnClick(close, p, &GamePausePanel::OnBtnContinue);
    p->uClose = &close->gameObject();
    return m.root;
}
