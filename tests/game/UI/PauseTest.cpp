// The pause screen over a level and the settings screen over the home page, in the start-up scene
// with a real board: continue, home before and after the first move, skipping for an advert, the
// switches and the language; the hammer's swing and fragments on a struck block; and the screens'
// pictures (<build>/screens/; with TW_SCREENS_OUT set, also there:
//   TW_SCREENS_OUT=$PWD/docs/screens ./build/test_game_UI --gtest_filter="PauseTest.*Screenshots").
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Base/GameScene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Entity/LevelsEntity.h"
#include "game/Entity/ShapeEntity.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/Mgr/MapMgr.h"
#include "game/UI/Style/UIStyle.h"
#include "tests/game/UI/ScreenTestEnv.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Walks through the pause and settings screens as a player would, from the home page into a level
// and back. Start leaves the home page open, Play goes through its start key, FirstMove is added
// when the countdown matters, Pause uses the level screen's own key, and press works the keys of
// the pause panel. Keys are clicked on their Button, and just the hammer test sends pointer input
// to the board. The tests then compare which of the three screens are open, and what the config,
// the map and the recorded platform calls hold.
class PauseTest : public ScreenTestEnv {
protected:
    // Set by Start and borrowed from the pause system. The same panel serves as the settings
    // screen.
    GamePausePanel* pause = nullptr;

    // The start-up scene past its first frame, signed in, on the home page.
    void Start() {
        ASSERT_TRUE(StartGame());
        pause = GamePauseSystem::Instance().panel<GamePausePanel>();
        ASSERT_TRUE(pause);
    }
    // Level `lv` (a shipped level's file) opened from the home page's start key.
    void Play(int lv, int from = 2) {
        CopyLevel(lv, from);
        cfg->GameLevelID = lv;
        // The home page may have been closed by an earlier level, so it is opened again before its
        // start key is used.
        GameInitSystem::Instance().ShowView();
        GameInitSystem::Instance().panel<GameInitPanel>()->OnBtnStartLevel();
        Frames(1);
        ASSERT_TRUE(GameLevelSystem::Instance().IsOpen());
        ASSERT_TRUE(map->LevObj) << "level " << lv;
    }
    void FirstMove() {
        map->StartGame();
        Frames(2);
    }
    // The pause key of the level screen, pressed.
    void Pause() {
        // Looked up under the level screen's view, so the level must be open. The key refuses
        // while a booster is picked and after a win or a loss, and then the last check here fails.
        Transform* t = GameLevelSystem::Instance().uiView->transform().Find("OnBtnPause");
        ASSERT_TRUE(t);
        t->gameObject().GetComponent<Button>()->Click();
        Frames(15);  // past the opening motion
        ASSERT_TRUE(GamePauseSystem::Instance().IsOpen());
    }

    // By path from the panel object, or by a name anywhere under it.
    Object* find(const char* path) const {
        // The exact path goes first. A bare name such as "OnBtnAudio", nested deeper in the panel,
        // is found by the search below.
        if (Transform* t = pause->transform().Find(path)) return &t->gameObject();
        return deep(pause->transform(), path);
    }
    // Depth first: each child is compared before its own children, and the first match wins. The
    // starting object itself is not compared, and null means that no descendant has the name.
    static Object* deep(const Transform& t, std::string_view name) {
        for (int i = 0; i < t.childCount(); ++i) {
            Transform& c = t.GetChild(i);
            if (c.gameObject().name() == name) return &c.gameObject();
            if (Object* o = deep(c, name)) return o;
        }
        return nullptr;
    }
    // For keys whose label sits at Content/Text; plain labels are read with label instead.
    std::string keyText(const char* key) const {
        return find(key)->transform().Find("Content/Text")->gameObject().GetComponent<Text>()->text;
    }
    // Click goes straight to the button, so the test for being shown is made here. Without it a
    // hidden key could be pressed unnoticed.
    void press(const char* path) {
        Object* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is not shown";
        o->GetComponent<Button>()->Click();
        Frames(1);
    }
    static bool on(const Ref<Object>& o) { return o && o->activeInHierarchy(); }
    std::string label(const char* path) const { return find(path)->GetComponent<Text>()->text; }
    // All three must match, closed ones included. The order is pause, level, home, so (true,
    // false, true) is the settings screen over the home page.
    bool screen(bool pauseOpen, bool levelOpen, bool homeOpen) const {
        return GamePauseSystem::Instance().IsOpen() == pauseOpen && GameLevelSystem::Instance().IsOpen() == levelOpen &&
               GameInitSystem::Instance().IsOpen() == homeOpen;
    }
};

TEST_F(PauseTest, OverALevelOrOverTheHomePage) {
    Start();
    // Settings over the home page: the switches and a close key only.
    GameInitSystem::Instance().panel<GameInitPanel>()->OnBtnSetting();
    Frames(15);
    ASSERT_TRUE(screen(true, false, true));
    EXPECT_TRUE(on(pause->uSetting) && on(pause->uClose));
    EXPECT_FALSE(on(pause->uCost) || on(pause->btnHome) || on(pause->uContinue) || on(pause->uNext));
    // Compared exactly, with the space at the end of the label.
    EXPECT_EQ(label("Panel/Title/Text"), "设置 ");
    press("Panel/uClose");
    EXPECT_TRUE(screen(false, false, true));

    // Pause over a level: continue, home and skip; continuing changes nothing else.
    Play(3);
    FirstMove();
    Pause();
    EXPECT_TRUE(on(pause->btnHome) && on(pause->uContinue) && on(pause->uNext));
    EXPECT_FALSE(on(pause->uClose) || on(pause->uCost));
    EXPECT_EQ(label("Panel/Title/Text"), "暂停");
    // Kept for comparing addresses: the same address after continuing means that the board was not
    // built again.
    const Object* board = map->LevObj.get();
    press("Panel/OnBtnContinue");
    EXPECT_TRUE(screen(false, true, false));
    EXPECT_EQ(map->LevObj.get(), board);
    EXPECT_TRUE(map->bPlay && map->bStart);
    // A new profile starts with 5 lives, and pausing and continuing takes none.
    EXPECT_EQ(cfg->GamelevelHP, 5);
}

// Turning away from the window pauses a level under way, as the pause key would; a focus gained,
// a level not started yet, or another screen over the level leaves things as they are.
TEST_F(PauseTest, LeavingTheWindowPausesALevelUnderWay) {
    Start();
    struct Case {
        const char* name;
        bool moved;
        std::function<void(Scene&)> leave;
        bool overlay;
        bool paused;
    };
    const Case cases[] = {
        {"focus lost", true, [](Scene& s) { s.SendApplicationFocus(false); }, false, true},
        {"minimised or hidden", true, [](Scene& s) { s.SendApplicationPause(true); }, false, true},
        {"focus gained", true, [](Scene& s) { s.SendApplicationFocus(true); }, false, false},
        {"before the first move", false, [](Scene& s) { s.SendApplicationFocus(false); }, false, false},
        {"under the store", true, [](Scene& s) { s.SendApplicationFocus(false); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(2);
        if (c.moved) FirstMove();
        if (c.overlay) {
            GameBuySystem::Instance().mBuyType = BuyType::ChuiZi;
            GameBuySystem::Instance().ShowView();
        }
        c.leave(*scene);
        Frames(1);
        EXPECT_EQ(GamePauseSystem::Instance().IsOpen(), c.paused);
        GamePauseSystem::Instance().CloseView();
        GameBuySystem::Instance().CloseView();
        map->DestroyMap();
        GameLevelSystem::Instance().CloseView();
        Frames(1);
    }
}

TEST_F(PauseTest, HomeCostsALifeOnlyOnceTheFirstMoveIsMade) {
    Start();
    // Before the first move: straight home, no life taken, the banner closed.
    Play(3);
    // No FirstMove before this, which is what makes the home key leave at once.
    Pause();
    press("Panel/OnBtnBackMain");
    EXPECT_TRUE(screen(false, false, true));
    EXPECT_FALSE(map->LevObj);
    EXPECT_EQ(cfg->GamelevelHP, 5);
    // Counted from the start of the test, so this is also the first and only time the banner was
    // closed.
    EXPECT_EQ(platform->count("CloseBanner"), 1u);

    // After it: the confirmation first (still no life), then confirming takes one.
    Play(3);
    FirstMove();
    Pause();
    // The same key as before, but after the first move it just opens the confirmation. Leaving
    // takes the second key, inside uCost.
    press("Panel/OnBtnBackMain");
    EXPECT_TRUE(screen(true, true, false)) << "nothing left yet";
    EXPECT_TRUE(on(pause->uCost));
    EXPECT_FALSE(on(pause->uSetting));
    EXPECT_EQ(pause->uLevel->text, "关卡 3");
    EXPECT_EQ(cfg->GamelevelHP, 5);
    press("Panel/uCost/OnBtnBackMain2");
    EXPECT_TRUE(screen(false, false, true));
    EXPECT_FALSE(map->LevObj);
    // One life for the level left behind: 5 - 1 = 4.
    EXPECT_EQ(cfg->GamelevelHP, 4);
    EXPECT_EQ(cfg->huifuHpTime, 1800) << "the lost life starts coming back";

    // Reopened, the screen shows the switches again, not the old confirmation.
    Play(3);
    Pause();
    EXPECT_TRUE(on(pause->uSetting));
    EXPECT_FALSE(on(pause->uCost));
}

TEST_F(PauseTest, SkippingTheLevelTakesAWatchedAdvert) {
    Start();
    // The level played, the advert's reply, and the level number wanted afterwards.
    struct Case {
        int level;
        const char* reply;
        int wantLevel;
    };
    // An advert that was only closed leaves 7 as it is, a watched one leads to 8, and at 300 the
    // number stays even after a watched one.
    for (Case c : {Case{7, "Closed", 7}, Case{7, "Success", 8}, Case{300, "Success", 300}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.reply);
        // The cases share one running game, so both screens and the board of the case before are
        // cleared away first.
        GamePauseSystem::Instance().CloseView();
        GameLevelSystem::Instance().CloseView();
        map->DestroyMap();
        // The next level's file has to exist for the skip to open it. For 300 a file 301 is laid
        // down too, so a missing file cannot be the reason for staying at 300.
        CopyLevel(c.level + 1, 4);
        Play(c.level, 3);
        FirstMove();
        // Failures noted for this level, so that the checks below can tell whether skipping clears
        // them or a closed advert leaves them.
        cfg->Gamefaillevel = c.level;
        cfg->GamefaillevelCount = 2;
        const int gold = cfg->GamelevelGold;
        // A Ref and not a plain pointer: it reads as false once the object is destroyed, which is
        // checked below.
        const Ref<Object> board = map->LevObj;
        Pause();
        press("Panel/OnBtnNextLevel");
        // Pressing the key just asks the platform for the advert. The outcome depends on the reply
        // delivered next.
        ASSERT_EQ(platform->calls.back(), "ShowReward");
        EXPECT_TRUE(platform->Deliver("Ads", "RewardCallBack", c.reply));
        Frames(2);
        EXPECT_EQ(cfg->GameLevelID, c.wantLevel);
        // The first move was made, yet skipping takes no life, unlike going home.
        EXPECT_EQ(cfg->GamelevelHP, 5);
        EXPECT_EQ(cfg->GamelevelGold, gold) << "no gold either way";
        if (std::string(c.reply) == "Success") {
            EXPECT_TRUE(screen(false, true, false));
            EXPECT_FALSE(board) << "the old board is gone";
            EXPECT_TRUE(map->LevObj) << "the level is built afresh";
            EXPECT_FALSE(map->bPlay);
            EXPECT_EQ(cfg->Gamefaillevel, 0);
            EXPECT_EQ(cfg->GamefaillevelCount, 0);
        } else {
            EXPECT_TRUE(screen(true, true, false)) << "the screen stays for another try";
            EXPECT_EQ(map->LevObj.get(), board.get());
            EXPECT_EQ(cfg->Gamefaillevel, c.level);
            EXPECT_TRUE(GameMgr::Instance()->uErrorlog->activeSelf());
            EXPECT_EQ(GameMgr::Instance()->txtErrorlog->text, "广告加载中...");
        }
    }
}

TEST_F(PauseTest, EachSwitchIsStoredAndReadBack) {
    Start();
    // One switch: the name of its key, its stored value, the marker shown while it is on, and the
    // base name of its icon.
    struct Case {
        const char* row;
        PrefInt GameConfig::*value;
        Ref<Object> GamePausePanel::*marker;
        const char* icon;
    };
    const Case cases[] = {
        {"OnBtnAudio", &GameConfig::GeteffectAudioOnOff, &GamePausePanel::uiAudioOn, "sound"},
        {"OnBtnMusic", &GameConfig::GetBackGroundAudioOnOff, &GamePausePanel::uiMusicOn, "music"},
        {"OnBtnZhenDong", &GameConfig::GetopenzhendongOnOff, &GamePausePanel::uiZhenDOn, "vibration"},
    };
    GamePauseSystem::Instance().ShowView();
    // The stored value is the reverse of what one might expect: 0 means on, and anything else
    // means off.
    for (const Case& c : cases) EXPECT_TRUE(on(pause->*c.marker)) << c.row << ": a new profile has it on";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Object* key = find(c.row);
        ASSERT_TRUE(key);
        Button* sw = key->GetComponent<Button>();
        // The icon is not part of the key but lies beside it, under the same parent.
        Image* icon = key->transform().parent()->Find("Icon")->gameObject().GetComponent<Image>();
        ASSERT_TRUE(sw && icon);
        sw->Click();
        EXPECT_EQ(static_cast<int>(cfg->*c.value), 1);
        EXPECT_FALSE(on(pause->*c.marker));
        // The off picture has the same name with "_off" added, such as "sound_off".
        EXPECT_EQ(icon->sprite, UIStyle::IconSprite(std::string(c.icon) + "_off"));
        // The music switch has an effect that can be asked for directly, so it gets two more
        // checks.
        const bool music = std::string_view(c.row) == "OnBtnMusic";
        if (music) {
            EXPECT_FALSE(Audio::MusicPlaying()) << "the music stops at once";
        }
        // The others are untouched.
        for (const Case& o : cases)
            if (&o != &c) {
                // Holds for the switches already tried as well, because each round ends with its
                // value back at 0.
                EXPECT_EQ(static_cast<int>(cfg->*o.value), 0) << o.row;
            }
        // Read back when the screen opens again.
        GamePauseSystem::Instance().CloseView();
        // Closing and opening makes the panel draw itself from the config again, not from what it
        // showed before.
        GamePauseSystem::Instance().ShowView();
        EXPECT_FALSE(on(pause->*c.marker));
        sw->Click();
        EXPECT_EQ(static_cast<int>(cfg->*c.value), 0);
        EXPECT_TRUE(on(pause->*c.marker));
        EXPECT_EQ(icon->sprite, UIStyle::IconSprite(c.icon));
        if (music) {
            EXPECT_TRUE(Audio::MusicPlaying()) << "and starts again";
        }
        // A value set from outside (anything but 0 is off) is what the next opening shows.
        cfg->*c.value = 7;
        GamePauseSystem::Instance().CloseView();
        GamePauseSystem::Instance().ShowView();
        EXPECT_FALSE(on(pause->*c.marker));
        // From 7 a click goes to 0, so the switch asks whether the value is 0 and does not count
        // or flip it. It also leaves this switch on for the next round.
        sw->Click();
        EXPECT_EQ(static_cast<int>(cfg->*c.value), 0);
    }
}

TEST_F(PauseTest, TheLanguageKeyRedrawsWhatIsOpenAndIsKept) {
    Start();
    Play(3);
    Pause();
    // Fetched once and read again after each change: the open level screen must rewrite this same
    // title.
    Transform* header = GameLevelSystem::Instance().uiView->transform().Find("URootLv/uiPuTongNan/Title");
    ASSERT_TRUE(header);
    EXPECT_EQ(keyText("OnBtnContinue"), "继续游戏");
    // The language key names the language in use, not the one it would switch to.
    EXPECT_EQ(keyText("OnBtnLanguage"), "中文");

    press("OnBtnLanguage");
    EXPECT_EQ(GameMgr::Instance()->language, LanguageEnum::En);
    EXPECT_EQ(Prefs::Current().GetInt("hw_gamelanguage"), 2) << "kept for the next run";
    EXPECT_EQ(label("Panel/Title/Text"), "PAUSE");
    EXPECT_EQ(keyText("OnBtnContinue"), "CONTINUE");
    EXPECT_EQ(keyText("OnBtnNextLevel"), "Skip Level");
    EXPECT_EQ(keyText("OnBtnLanguage"), "English");
    EXPECT_EQ(header->gameObject().GetComponent<Text>()->text, "LEVEL") << "the level screen under it too";
    // The icon and the label of a key stay one centred group in the new language.
    for (const char* k : {"Panel/OnBtnContinue", "Panel/OnBtnBackMain", "Panel/OnBtnNextLevel"}) {
        const Transform& b = find(k)->transform();
        const Text* t = b.Find("Content/Text")->gameObject().GetComponent<Text>();
        const float textW = UIStyle::TextWidth(t->text, t->fontSize, t->bold);
        // Half the icon's width to the left of its middle gives the group's left edge, and half
        // the measured text to the right of the label's middle gives the right edge. Centred on 0
        // they cancel out: -120 and +120 add up to 0. The measured width is used because the
        // label's box may be wider than its text.
        const float iconLeft = b.Find("Content/Icon")->localPosition().x - UIStyle::kIconInButton / 2;
        const float textRight = b.Find("Content/Text")->localPosition().x + textW / 2;
        EXPECT_NEAR(iconLeft + textRight, 0, 1) << k;
    }
    // The leave confirmation's level line in English.
    FirstMove();
    press("Panel/OnBtnBackMain");
    EXPECT_EQ(pause->uLevel->text, "LEVEL 3");

    // And back; a new run in the same profile starts in the kept language.
    GamePauseSystem::Instance().CloseView();
    // Reopening brings back the page with the switches, where the language key is, in place of the
    // confirmation.
    GamePauseSystem::Instance().ShowView();
    press("OnBtnLanguage");
    EXPECT_EQ(GameMgr::Instance()->language, LanguageEnum::Zw);
    EXPECT_EQ(label("Panel/Title/Text"), "暂停");
    EXPECT_EQ(header->gameObject().GetComponent<Text>()->text, "关卡");
    // Stores the value for English while the running game is in Chinese, so the answer below must
    // come from the stored value.
    Prefs::Current().SetInt("hw_gamelanguage", 2);
    EXPECT_EQ(GameMgr::ChosenLanguage(), LanguageEnum::En);
}

// The hammer's own objects: it swings from above the block, lands its head on the block when the
// blow falls, and goes with the fragments afterwards, all without a missing template or picture.
TEST_F(PauseTest, HammerSwingsOntoTheBlockAndLeavesFragments) {
    Start();
    cfg->GameItemDOneLock = 1;
    cfg->GameItemDOne = 3;
    Play(3);
    FirstMove();
    auto* board = map->LevObj->GetComponent<LevelsEntity>();
    ASSERT_TRUE(board && !board->cShapeObject.empty());
    Ref<Object> block = board->cShapeObject.front();
    auto* shape = block->GetComponent<ShapeEntity>();
    ASSERT_TRUE(shape && shape->uEffect);
    // Read before the blow, while the block is surely there; the later checks measure against this
    // point.
    const Vec3 mid = shape->uEffect->transform().position();  // where the block's effects stand
    GameLevelSystem::Instance().uiView->transform().Find("uItemBar/OnBtnHammer")->gameObject().GetComponent<Button>()->Click();
    ASSERT_EQ(GameLevelSystem::Instance().useItem, UseItemType::Hammer);
    // Empties the record, so that the two log checks at the end speak just for the swing.
    Log::ClearRecent();
    // The pointer needs screen coordinates, so the block's world position goes through the main
    // camera.
    const Vec3 s = Camera::main()->WorldToScreenPoint(block->transform().position());
    Input::PointerDown({s.x, s.y});
    Frames(1);
    Input::PointerUp({s.x, s.y});

    // Searches the current board anew at each call, so null means that the object is gone, or the
    // board itself.
    auto named = [&](const char* name) -> Object* { return map->LevObj ? deep(map->LevObj->transform(), name) : nullptr; };
    Object* hammer = named("Hammer(Clone)");
    ASSERT_NE(hammer, nullptr);
    Transform* art = hammer->transform().Find("Grip/Hammer");
    ASSERT_TRUE(art);
    EXPECT_TRUE(art->gameObject().GetComponent<SpriteRenderer>()->sprite) << "its picture loads";
    // The head's middle is 0.45 up the picture from the picture's middle.
    auto head = [&] { return art->TransformPoint({0, 0.45f, 0}); };
    // A few frames into the swing and well before the blow, so the head is still up and no
    // fragments exist.
    Frames(5);
    EXPECT_GT(head().x, mid.x + 0.5f) << "raised to the right of the block before the blow";
    EXPECT_GT(head().y, mid.y + 0.3f);
    EXPECT_EQ(named("suikuai2(Clone)"), nullptr) << "no fragments before the blow";

    // Long enough for the blow to fall. The head gets another 0.2 s below to come to rest before
    // its place is measured.
    Seconds(0.8);
    Object* bits = named("suikuai2(Clone)");
    ASSERT_NE(bits, nullptr) << "the blow has landed and left its fragments on the board";
    EXPECT_GE(bits->transform().childCount(), 5);
    Seconds(0.2);
    EXPECT_NEAR(head().x, mid.x, 0.15f) << "the head rests on the block after the blow";
    EXPECT_NEAR(head().y, mid.y, 0.15f);

    // 0.8 + 0.2 + 0.65 makes 1.65 s on top of the first frames, just past the hammer's 1.63 s,
    // while the fragments still have time left.
    Seconds(0.65);
    EXPECT_EQ(named("Hammer(Clone)"), nullptr) << "gone 1.63 s after the touch";
    EXPECT_NE(named("suikuai2(Clone)"), nullptr);
    // Brings the total to 2.05 s and a few frames, beyond the fragments' 1.2 s counted from the
    // blow.
    Seconds(0.4);
    EXPECT_EQ(named("suikuai2(Clone)"), nullptr) << "gone 1.2 s after the blow";
    EXPECT_FALSE(Log::Contains("Missing template", Log::Level::Error));
    EXPECT_FALSE(Log::Contains("sprites/guide", Log::Level::Error));
}

TEST_F(PauseTest, PauseAndSettingsScreenshots) {
    const std::vector<fs::path> outs = ScreenDirs();
    Start();
    cfg->GamelevelGold = 12500;
    cfg->GetBackGroundAudioOnOff = 1;  // one switch off, to show both looks
    // One picture: its name, whether it is taken over a level or over the home page, and whether
    // the leave confirmation is opened. The confirmation needs a level.
    struct Shot {
        const char* name;
        bool inLevel;
        bool confirm;
    };
    for (const Shot& shot : {Shot{"pause", true, false}, Shot{"settings", false, false}, Shot{"pause-leave", true, true}}) {
        for (LanguageEnum lang : {LanguageEnum::Zw, LanguageEnum::En}) {
            SCOPED_TRACE(std::string(shot.name) + (lang == LanguageEnum::Zw ? " zh" : " en"));
            GameMgr::Instance()->SetLanguage(lang);
            Screen::SetSize(1080, 1920);
            // Each picture starts with the screens closed and no board, so nothing drawn in the
            // other language or on another page is carried over.
            GamePauseSystem::Instance().CloseView();
            GameLevelSystem::Instance().CloseView();
            map->DestroyMap();
            if (shot.inLevel) {
                Play(33, 10);
                // Needed for the confirmation picture, since the home key asks just after the
                // first move.
                FirstMove();
                Seconds(2.05);
                Pause();
                if (shot.confirm) press("Panel/OnBtnBackMain");
            } else {
                // Playing a level closes the home page, so it is opened again before its settings
                // key is used.
                GameInitSystem::Instance().ShowView();
                Frames(1);
                GameInitSystem::Instance().panel<GameInitPanel>()->OnBtnSetting();
                Frames(15);
            }
            // Every one-line label fits its box, in both languages.
            for (Text* t : pause->gameObject().GetComponentsInChildren<Text>()) {
                if (t->text.empty() || t->wrap) continue;
                Vec2 c[4];
                t->rectTransform()->GetScreenCorners(c);
                // The text's measured width against its box, corner 0 to corner 2, with one pixel
                // of slack.
                EXPECT_LE(UIStyle::TextWidth(t->text, t->fontSize, t->bold), c[2].x - c[0].x + 1)
                    << t->gameObject().name() << ": " << t->text;
            }
            // Nothing shown sticks out of the panel.
            Vec2 pc[4];
            pause->uPanel->GetComponent<RectTransform>()->GetScreenCorners(pc);
            for (RectTransform* rt : pause->uPanel->GetComponentsInChildren<RectTransform>()) {
                // Objects with these two names are left out of this check; one-line texts were
                // measured against their own boxes above.
                if (rt->gameObject().name() == "Title" || rt->gameObject().name() == "Text") continue;
                Vec2 c[4];
                rt->GetScreenCorners(c);
                // Corner 0 is the lower end and corner 2 the upper end on both axes. With one
                // pixel of slack, a panel from 90 to 990 takes parts from 89 to 991.
                EXPECT_TRUE(c[0].x >= pc[0].x - 1 && c[0].y >= pc[0].y - 1 && c[2].x <= pc[2].x + 1 &&
                            c[2].y <= pc[2].y + 1)
                    << rt->gameObject().name();
            }
            const std::string suffix = lang == LanguageEnum::Zw ? "-zh" : "-en";
            // Three shots in two languages make six names, such as "pause-leave-zh".
            SaveScreens(outs, std::string(shot.name) + suffix);
        }
    }
}

}  // namespace
