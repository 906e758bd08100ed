// The result screen: over a dimmed level screen, either the win (the gold title band growing in
// out of turning rays, the won level, its reward and the collect key) or the loss (the level, the
// life it cost, retry and home).
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Tools/UITextString.h"
#include "game/UI/GameOver/GameOverSystem.h"
#include "game/UI/GameOver/ScreenParts.h"
#include "game/UI/ScreenBuild.h"
#include "game/UI/Style/UIStyle.h"

using namespace engine;
namespace S = UIStyle;
namespace P = ScreenParts;

namespace {

constexpr float kTitleY = 300;                  // the win title, over the win panel's top edge
constexpr Vec2 kTitleSize{720, 176};
constexpr Vec2 kWinPanel{840, 720};
// Half of 720 puts the panel's top edge at 280. The title, 176 high around 300, reaches down to
// 212 and so overlaps the panel by 68.
constexpr float kWinPanelY = -80;
constexpr Vec2 kLostPanel{840, 900};
constexpr float kLostPanelY = -40;
// Both panels are 840 wide, so one inner width serves both. It must change along with either of
// them.
constexpr float kInner = 840 - 2 * S::kPanelPadding;
constexpr float kFoot = S::kPanelPadding + S::kPanelLip;

// One language's title picture: the gold band with the line in that language.
Object* TitlePicture(Transform& parent, const char* name, int language) {
    Object* o = S::Element(parent, name, kTitleSize, {0.5f, 0.5f}, {0, kTitleY});
    auto* img = o->AddComponent<Image>();
    img->sprite = S::UISprite("band_gold");
    img->type = Image::Type::Sliced;
    img->raycastTarget = false;
    // The language is passed in, so each picture keeps its own line. Both are built, and InitUI
    // shows the one that fits the chosen language.
    Text* t = S::Label(o->transform(), "Text", GameLevelConfigQuib::Getlanguage("jieguoguoguan", language),
                       S::TextRole::Headline, S::kInk, TextAnchor::MiddleCenter,
                       {kTitleSize.x - 2 * S::kSpaceXL, kTitleSize.y - 24});
    t->transform().setLocalPosition({0, 6, 0});
    return o;
}

// The label starts empty; InitUI writes the level into it through showLevel.
Text* LevelLabel(Transform& parent, const char* name, float y) {
    Text* t = S::Label(parent, name, "", S::TextRole::Display, S::kInk, TextAnchor::MiddleCenter, {kInner, 136});
    t->transform().setLocalPosition({0, y, 0});
    return t;
}

}  // namespace

// Builds the win and the loss under one root, and GameOverPanel::InitUI later shows one of them.
// Later siblings are drawn over earlier ones, so the order of creation matters: effect, win panel,
// then titles.
engine::Object* BuildGameOverPanel(engine::Transform& canvas) {
    P::Root r = P::DimmedRoot(canvas, "GameOverPanel");
    auto* p = r.root->AddComponent<GameOverPanel>();
    // Kept for the win, when InitUI puts this canvas into camera mode; HideView puts it back.
    p->uCanvas = &canvas.gameObject();
    Transform& c = r.content->transform();

    // Behind the win: rays turning about the title and stars pulsing beside it.
    Object* effect = S::Element(c, "uEffect", {1080, 1080}, {0.5f, 0.5f}, {0, kTitleY});
    // StartWinEffect finds the rays and the stars by name among the direct children of uEffect.
    // Renaming or nesting them would stop their motion.
    Object* rays = S::Element(effect->transform(), "Rays", {1240, 1240});
    auto* raysImg = rays->AddComponent<Image>();
    raysImg->sprite = S::UISprite("win_rays");
    raysImg->color = Color{S::kGold.r, S::kGold.g, S::kGold.b, 0.2f};
    raysImg->raycastTarget = false;
    // Places are measured from the title's centre. The first pair, 96 wide at 436, begins at 388,
    // just outside the title's half width of 360. The order also sets the pulse: each star starts
    // 0.15 seconds after the one before, the fifth after 0.6.
    const struct {
        Vec2 at;
        float size;
    } stars[] = {{{-436, 20}, 96}, {{436, 20}, 96}, {{-330, 150}, 64}, {{330, 150}, 64}, {{0, 190}, 72}};
    for (const auto& s : stars) S::Icon(effect->transform(), "Star", "star", s.size)->transform().setLocalPosition(
        {s.at.x, s.at.y, 0});
    p->uEffect = effect;

    // The win.
    Object* win = S::Stretched(c, "uWin");
    p->uWin = win;
    Object* wp = S::Panel(win->transform(), "Panel", kWinPanel);
    wp->transform().setLocalPosition({0, kWinPanelY, 0});
    Transform& w = wp->transform();
    const float wTop = kWinPanel.y / 2, wBottom = -kWinPanel.y / 2;
    // The label's centre is at 360 - 160 = 200, so it spans 132 to 268. The reward well below ends
    // at 94, which leaves 38 between them.
    p->uWinLevel = LevelLabel(w, "uWinLevel", wTop - 160);
    Object* reward = S::Element(w, "Reward", {kInner, 208}, {0.5f, 0.5f}, {0, -10});
    auto* well = reward->AddComponent<Image>();
    well->sprite = S::UISprite("well");
    well->type = Image::Type::Sliced;
    well->raycastTarget = false;
    Text* caption = P::KeyedLabel(reward->transform(), "Title", "jieguojiangli", S::TextRole::Body, S::kMuted,
                                  {kInner - 2 * S::kSpaceL, 56});
    caption->wrap = false;
    // 104 is half the well's height and 28 half the caption's, so the caption's top edge lies one
    // kSpaceM below the well's.
    caption->transform().setLocalPosition({0, 104 - S::kSpaceM - 28, 0});
    S::Icon(reward->transform(), "Icon", "coin", 104)->transform().setLocalPosition({-64, -30, 0});
    Text* gold = S::Label(reward->transform(), "uiTxt", "40", S::TextRole::Headline, S::kGoldDark,
                          TextAnchor::MiddleLeft, {200, 104});
    // From the coin's centre at -64, 52 reaches its right edge and 100 is half the label's width.
    // The left-aligned number therefore starts one kSpaceS after the coin.
    gold->transform().setLocalPosition({-64 + 52 + S::kSpaceS + 100, -30, 0});
    p->uiTxt = gold;
    Button* collect = P::KeyedButton(w, "OnBtnComplete", S::ButtonKind::Primary, "jieguolingqu", "coin");
    // Half the key's height is added because positions are centres; its lower edge then stands
    // kFoot above the panel's bottom.
    collect->transform().setLocalPosition({0, wBottom + kFoot + S::kButtonHeight / 2, 0});
    P::Wire(collect, p, &GameOverPanel::OnBtnComplete);
    // InitUI hides this key until the title has finished growing.
    p->uiWinBtn = &collect->gameObject();
    // Over the panel's top edge, in front of it.
    p->uScaleImgzw = TitlePicture(win->transform(), "uScaleImgzw", 1);
    p->uScaleImg = TitlePicture(win->transform(), "uScaleImg", 2);

    // The loss.
    Object* lost = S::Stretched(c, "uLost");
    p->uLost = lost;
    Object* lp = S::Panel(lost->transform(), "Panel", kLostPanel, GameLevelConfigQuib::Getlanguage("shibai"));
    lp->transform().Find("Title/Text")->gameObject().AddComponent<UITextString>("shibai");
    lp->transform().setLocalPosition({0, kLostPanelY, 0});
    Transform& l = lp->transform();
    const float lTop = kLostPanel.y / 2, lBottom = -kLostPanel.y / 2;
    p->uLevel = LevelLabel(l, "uLevel", lTop - 180);
    P::LifeLost(l, "uLife", "jieguoshiming", {kInner, 208})->transform().setLocalPosition({0, 40, 0});
    const float homeY = lBottom + kFoot + S::kButtonHeight / 2;
    Button* home = P::KeyedButton(l, "OnBtnBackMain", S::ButtonKind::Secondary, "homeui", "home");
    home->transform().setLocalPosition({0, homeY, 0});
    P::Wire(home, p, &GameOverPanel::OnBtnBackMain);
    Button* retry = P::KeyedButton(l, "OnBtnRestart", S::ButtonKind::Primary, "zaishiyici", "replay");
    // One key height plus kSpaceM above the home key, which leaves a gap of exactly kSpaceM
    // between the two.
    retry->transform().setLocalPosition({0, homeY + S::kButtonHeight + S::kSpaceM, 0});
    P::Wire(retry, p, &GameOverPanel::OnBtnRestart);
    // Neither result is switched off here, so InitUI has to run before the screen is fit to be
    // seen.
    return r.root;
}
