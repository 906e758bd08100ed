// The start-up overlays in the whole start-up scene: the splash's wait and routing, the privacy
// consent, the sign-in with its failure notice (through the desktop simulation too), and the
// first level starting by itself on a profile that never played. Renders the three screens in
// both languages into <build>/screens/, and with TW_SCREENS_OUT set also there (the pictures in
// docs/screens: TW_SCREENS_OUT=docs/screens build/test_game_UI --gtest_filter='StartupScreens.TheScreens*').
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Settings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/detail/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/Ads/Ads.h"
#include "game/Base/GameScene.h"
#include "game/Base/TintwayProduct.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/UI/Style/UIStyle.h"
#include "tests/engine/prefs/FaultyVfs.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/game/GameTestEnv.h"

using namespace engine;
namespace S = UIStyle;

namespace {

// Takes the start-up scene through its overlays, pressing their buttons and answering for the
// platform, and checks what is open, what is stored and how often the bridge was called. Control
// passes from the splash to the consent page or the sign-in, and from a successful sign-in to the
// adverts' set-up and, on a new profile, the first level. Start must come before PastSplash, and a
// wanted profile or platform before Start. Preferences, platform, log and quit flag are global, so
// cases either replace them or reset them by hand. The last test lays out and draws the three
// overlays in both languages.
class StartupScreens : public GameTestEnv {
protected:
    GameMgr* mgr = nullptr;

    void SetUp() override {
        GameTestEnv::SetUp();
        // Set after the base's SetUp, so that this folder is the one in force when the scene is
        // built.
        Resources::SetRoot(TW_SOURCE_ASSETS);
        Screen::SetSize(1080, 1920);
    }
    void TearDown() override {
        // Overrides, the sign-in variable and the quit flag belong to the process, not to the
        // scene. Left alone, a refusal or a forced failure in one test would reach the next.
        Settings::ClearOverrides();
        ::unsetenv("TINTWAY_SIGNIN");
        Application::quitRequested = false;
        GameTestEnv::TearDown();
    }
    // The start-up scene through its first frame: the splash is up, its wait has begun.
    void Start() {
        // The manager exists once the scene is built, but the splash opens only in the first
        // frame, hence the order here.
        BuildGameScene(*scene);
        mgr = GameMgr::Instance();
        ASSERT_NE(mgr, nullptr);
        Frames(1);
    }
    // Past the splash (opened in the first frame).
    void PastSplash() { Seconds(GameSplashpanel::kShowSeconds + 0.05); }

    // Null for a path that does not exist, which press turns into false.
    static Object* child(Object& root, const char* path) {
        Transform* t = root.transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    // True only when the node exists, carries a Button and the button accepts the click, so a
    // missing node fails the test's assertion instead of crashing.
    static bool press(Object& root, const char* path) {
        Object* o = child(root, path);
        Button* b = o ? o->GetComponent<Button>() : nullptr;
        return b && b->Click();
    }
    // The view accessors dereference what the built scene provides, so they are for use after
    // Start.
    Object& consent() { return *GameYinSiSystem::Instance().uiView; }
    Object& login() { return *gameLoginSystem::Instance().uiView; }
    GameLoginPanel& loginPanel() { return *gameLoginSystem::Instance().panel<GameLoginPanel>(); }
    bool noticeShown() { return loginPanel().uText->activeSelf(); }
    bool controlShown() { return loginPanel().uLogin->activeSelf(); }
    // Needs a living bridge object; the test that destroys it asks Ads::instance() instead.
    Ads& ads() { return *Ads::instance(); }
    // Success and failure go to the same callback; only the text tells them apart.
    bool signInReply(const char* text) { return platform->Deliver("Ads", "LoginCallBack", text); }
    // Counts recent log lines that contain "first game:", adding 0 or 1 for each, as the sign that
    // the first level started by itself. Rounds of one test share the log, so they clear it before
    // counting.
    static int firstGameStarts() {
        int n = 0;
        for (const auto& line : Log::Recent()) n += line.text.find("first game:") != std::string::npos;
        return n;
    }
};

TEST_F(StartupScreens, TheSplashCoversTheHomePageForTwoSecondsThenRoutes) {
    struct Case {
        const char* name;
        int ysxy;  // -1: never stored
        bool consentAfter, loginAfter;
    };
    for (const Case& c : {Case{"new installation", -1, true, false}, Case{"consent given before", 1, false, true}}) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scene, empty in-memory store and platform; otherwise the first
        // case's profile and call counts would carry into the second.
        scene = std::make_unique<Scene>();
        Prefs::Use(PreferenceStore::Open(PreferenceStore::kInMemory));
        auto p = std::make_unique<ScriptedPlatform>();
        // The plain pointer is taken before ownership moves to Platform, so the test can still
        // read the call counts.
        platform = p.get();
        Platform::Use(std::move(p));
        // The consent is stored before the scene is built, while -1 leaves the key absent, as on a
        // new installation.
        if (c.ysxy >= 0) Prefs::Current().SetInt(GameConfig::kConsentKey, c.ysxy);
        Start();
        ASSERT_TRUE(GameSplashSystem::Instance().IsOpen());
        // The home page lies beneath, but the pointer reaches the splash.
        const auto hits = UI::RaycastAll({540, 960});
        ASSERT_FALSE(hits.empty());
        EXPECT_TRUE(hits.front()->transform().IsChildOf(GameSplashSystem::Instance().uiView->transform()));

        // Brackets the wait: for two seconds the checks fall at about 1.9 s, still open, and about
        // 2.05 s, closed and routed.
        Seconds(GameSplashpanel::kShowSeconds - 0.1);
        EXPECT_TRUE(GameSplashSystem::Instance().IsOpen()) << "not before two seconds";
        EXPECT_FALSE(GameYinSiSystem::Instance().IsOpen());
        EXPECT_FALSE(gameLoginSystem::Instance().IsOpen());
        EXPECT_EQ(platform->count("InitSDK"), 0u);
        Seconds(0.15);
        EXPECT_FALSE(GameSplashSystem::Instance().IsOpen());
        EXPECT_EQ(GameYinSiSystem::Instance().IsOpen(), c.consentAfter);
        EXPECT_EQ(gameLoginSystem::Instance().IsOpen(), c.loginAfter);
        EXPECT_TRUE(GameInitSystem::Instance().IsOpen());
        // Opening the sign-in starts an attempt at once, the control hidden meanwhile.
        EXPECT_EQ(platform->count("InitSDK"), c.loginAfter ? 1u : 0u);
        if (c.loginAfter) {
            EXPECT_FALSE(controlShown());
        }
        // Longer than a second splash wait, so a repeated routing would show in the call count.
        Seconds(3);
        EXPECT_FALSE(GameSplashSystem::Instance().IsOpen()) << "the splash routes once";
        EXPECT_EQ(platform->count("InitSDK"), c.loginAfter ? 1u : 0u);
    }
}

TEST_F(StartupScreens, AgreeingIsKeptAndLeadsToTheSignInOrPastIt) {
    struct Case {
        const char* name;
        bool signedIn;
        int firstgame;
        bool loginOpen;
        int firstgameAfter, starts;
    };
    // Only the middle case starts the first level: it is signed in and its stored mark is 0, which
    // becomes 1. In the first case the start has to wait for the sign-in, so the mark stays 0.
    const Case cases[] = {
        {"not signed in", false, 0, true, 0, 0},
        {"signed in, never played", true, 0, false, 1, 1},
        {"signed in, played before", true, 1, false, 1, 0},
    };
    Start();
    PastSplash();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene, so each sets its own played mark, consent and sign-in state.
        GameConfig::Instance()->Gamefirstgame = c.firstgame;
        Prefs::Current().SetInt(GameConfig::kConsentKey, 0);
        ads().bLogin = c.signedIn;
        // An earlier case may have left the sign-in open, which would hide whether agreeing opens
        // it.
        gameLoginSystem::Instance().CloseView();
        GameYinSiSystem::Instance().ShowView();
        // Cleared after the preparation, so the counts below belong to the press alone.
        platform->calls.clear();
        Log::ClearRecent();

        ASSERT_TRUE(press(consent(), "Panel/OnBtnAgree"));
        EXPECT_EQ(Prefs::Current().GetInt(GameConfig::kConsentKey), 1);
        EXPECT_FALSE(GameYinSiSystem::Instance().IsOpen());
        EXPECT_EQ(gameLoginSystem::Instance().IsOpen(), c.loginOpen);
        EXPECT_EQ(platform->count("InitSDK"), c.loginOpen ? 1u : 0u);
        EXPECT_EQ(GameConfig::Instance()->Gamefirstgame, c.firstgameAfter);
        EXPECT_EQ(firstGameStarts(), c.starts);
        EXPECT_EQ(Application::quitRequested, false);
    }
}

TEST_F(StartupScreens, RefusingClosesTheGameAndKeepsNothing) {
    Start();
    PastSplash();
    ASSERT_TRUE(GameYinSiSystem::Instance().IsOpen());
    ASSERT_TRUE(press(consent(), "Panel/OnBtnNoAgree"));
    // Refusing raises a flag and the test keeps running, so it can still check that nothing was
    // stored and that no sign-in began.
    EXPECT_TRUE(Application::quitRequested);
    EXPECT_FALSE(Prefs::Current().HasKey(GameConfig::kConsentKey)) << "the next launch asks again";
    EXPECT_FALSE(gameLoginSystem::Instance().IsOpen());
    EXPECT_EQ(platform->count("InitSDK"), 0u);
}

TEST_F(StartupScreens, AFailedSignInShowsItsNoticeForAMomentAndTheControlRetries) {
    Prefs::Current().SetInt(GameConfig::kConsentKey, 1);
    Start();
    PastSplash();
    ASSERT_TRUE(gameLoginSystem::Instance().IsOpen());
    EXPECT_FALSE(noticeShown());
    EXPECT_FALSE(controlShown());
    EXPECT_TRUE(child(login(), "Panel/uWaiting")->activeSelf()) << "the attempt is shown as running";

    ASSERT_TRUE(signInReply("Failed"));
    EXPECT_TRUE(gameLoginSystem::Instance().IsOpen());
    // The control comes back only once the attempt has ended; while one runs, the waiting sign
    // takes its place.
    EXPECT_TRUE(controlShown());
    EXPECT_FALSE(child(login(), "Panel/uWaiting")->activeSelf());
    EXPECT_TRUE(noticeShown());
    EXPECT_FALSE(ads().bLogin);

    // A second failure 0.5 s later leaves the first notice's timer running.
    Seconds(0.3);
    ASSERT_TRUE(press(login(), "Panel/OnBtnLogin"));
    // The first attempt came from opening the screen, the second from this press.
    EXPECT_EQ(platform->count("InitSDK"), 2u);
    EXPECT_FALSE(controlShown());
    Seconds(0.2);
    ASSERT_TRUE(signInReply(""));  // any text but "Success" is a failure
    EXPECT_TRUE(controlShown());
    // Now 0.3 + 0.2 + 0.25 = 0.75 s after the first failure, so the notice still shows; the next
    // 0.1 s passes 0.8 s. Had the second failure at 0.5 s restarted the timer, the notice would
    // have stayed until 1.3 s.
    Seconds(0.25);
    EXPECT_TRUE(noticeShown());
    Seconds(0.1);
    EXPECT_FALSE(noticeShown()) << "0.8 s after the first failure";
    EXPECT_TRUE(controlShown());

    // A failure with the screen closed opens it again, which starts a new attempt.
    gameLoginSystem::Instance().CloseView();
    ASSERT_TRUE(signInReply("Failed"));
    EXPECT_TRUE(gameLoginSystem::Instance().IsOpen());
    EXPECT_EQ(platform->count("InitSDK"), 3u);
    // The reopened screen shows its new attempt, not the notice of the failure that opened it.
    EXPECT_FALSE(noticeShown());

    ASSERT_TRUE(signInReply("Success"));
    EXPECT_TRUE(ads().bLogin);
    EXPECT_FALSE(gameLoginSystem::Instance().IsOpen());
    // Counted over the whole test, so none of the failures before set up the adverts.
    EXPECT_EQ(platform->count("InitADS"), 1u);
}

TEST_F(StartupScreens, TheDesktopSignInFailsWhenTheSettingSaysSoAndSucceedsOtherwise) {
    UseTintwayProduct();  // the settings' variable names
    auto desktop = std::make_unique<DesktopPlatform>(AdsBridgeNames());
    // Kept to read the simulation's delay after ownership has moved to Platform.
    DesktopPlatform* d = desktop.get();
    Platform::Use(std::move(desktop));
    // Must be set before the sign-in opens, because opening it starts the first attempt at once.
    ASSERT_EQ(::setenv("TINTWAY_SIGNIN", "fail", 1), 0);
    Prefs::Current().SetInt(GameConfig::kConsentKey, 1);
    Start();
    PastSplash();
    ASSERT_TRUE(gameLoginSystem::Instance().IsOpen());
    // This platform replies by itself after its delay; no reply is delivered by hand here.
    Seconds(d->signInDelay + 0.05);
    EXPECT_TRUE(gameLoginSystem::Instance().IsOpen());
    EXPECT_TRUE(noticeShown());
    EXPECT_TRUE(controlShown());
    EXPECT_FALSE(ads().bLogin);

    ::unsetenv("TINTWAY_SIGNIN");
    Seconds(1);
    // The same scene now succeeds with the variable gone, so the setting counts for each attempt
    // and is not fixed at launch.
    ASSERT_TRUE(press(login(), "Panel/OnBtnLogin"));
    Seconds(d->signInDelay + 0.05);
    EXPECT_TRUE(ads().bLogin);
    EXPECT_FALSE(gameLoginSystem::Instance().IsOpen());
    EXPECT_TRUE(ads().bInitAds);
    // A success on a profile that never played goes straight on to the first level and marks it as
    // played.
    EXPECT_EQ(GameConfig::Instance()->Gamefirstgame, 1);
    EXPECT_EQ(firstGameStarts(), 1);
}

TEST_F(StartupScreens, TheFirstLevelStartsByItselfOnceOnlyOnANewProfileOverTheHomePage) {
    struct Case {
        const char* name;
        int firstgame;
        bool homeOpen;
        int firstgameAfter, starts;
    };
    // With the home page closed nothing starts and the mark stays 0, so the automatic start is not
    // used up. The returning player's mark is 1 already, so it stays 1 with no start.
    const Case cases[] = {
        {"new profile", 0, true, 1, 1},
        {"returning player", 1, true, 1, 0},
        {"home page not showing", 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = std::make_unique<Scene>();
        Prefs::Use(PreferenceStore::Open(PreferenceStore::kInMemory));
        auto p = std::make_unique<ScriptedPlatform>();
        platform = p.get();
        Platform::Use(std::move(p));
        Log::ClearRecent();
        Start();
        // Set after Start because the config object comes with the scene.
        if (c.firstgame) GameConfig::Instance()->Gamefirstgame = c.firstgame;
        PastSplash();
        ASSERT_TRUE(press(consent(), "Panel/OnBtnAgree"));
        ASSERT_TRUE(gameLoginSystem::Instance().IsOpen());
        // The splash leaves the home page open, so it is closed here, before the reply that would
        // start the level.
        if (!c.homeOpen) GameInitSystem::Instance().CloseView();
        ASSERT_TRUE(signInReply("Success"));
        EXPECT_FALSE(gameLoginSystem::Instance().IsOpen());
        EXPECT_FALSE(GameYinSiSystem::Instance().IsOpen());
        EXPECT_EQ(GameConfig::Instance()->Gamefirstgame, c.firstgameAfter);
        EXPECT_EQ(firstGameStarts(), c.starts);
        ASSERT_TRUE(signInReply("Success"));  // a repeated reply starts nothing more
        EXPECT_EQ(firstGameStarts(), c.starts);
        // Two successes were delivered, but the adverts are set up once.
        EXPECT_EQ(platform->count("InitADS"), 1u);
    }
}

TEST_F(StartupScreens, WithoutTheBridgeTheControlMakesItAndStartsTheAttempt) {
    Prefs::Current().SetInt(GameConfig::kConsentKey, 1);
    Start();
    PastSplash();
    // Removes the object that carries the bridge; the frame after it lets the removal take effect
    // before the instance is checked.
    Destroy(FindObject("Ads"));
    Frames(1);
    ASSERT_EQ(Ads::instance(), nullptr);
    // Puts the consent page up so that the check below can show the control closing it.
    GameYinSiSystem::Instance().ShowView();
    // Drops the attempt made through the old bridge, so the count of 1 belongs to the new one.
    platform->calls.clear();
    loginPanel().OnBtnLogin();
    ASSERT_NE(Ads::instance(), nullptr);
    // The name matters: platform replies are addressed to an object called "Ads".
    EXPECT_EQ(Ads::instance()->gameObject().name(), "Ads");
    EXPECT_FALSE(GameYinSiSystem::Instance().IsOpen());
    EXPECT_TRUE(gameLoginSystem::Instance().IsOpen());
    EXPECT_EQ(platform->count("InitSDK"), 1u) << "one attempt, through the new bridge";
}

// A returning player's store that cannot be written at start (here a read-only folder: no -shm
// can be made, the last writes still in the -wal): the game reads what is there, plays on it,
// and says that progress cannot be saved; a write that fails later says so again.
class StartupOnAStuckStore : public StartupScreens {
protected:
    tw::test::FaultyVfs vfs;  // outlives the scene's store, closed in TearDown
    tw::test::TempDir dir;
};

TEST_F(StartupOnAStuckStore, AReturningPlayerPlaysOnAndIsToldProgressCannotBeSaved) {
    const std::string path = dir.File("prefs.sqlite");
    {
        // The inner scope closes this store before the file is changed behind it and opened again
        // under faults.
        auto s = PreferenceStore::Open(path);
        s->SetInt("hw_gamelevel", 41);
        s->SetInt("hw_levelGold", 1234);
        s->SetInt("hw_levelHP", 5);
        s->SetInt("hw_firstgame", 1);
        s->SetInt(GameConfig::kConsentKey, 1);
    }
    // The closed store holds level 41 and this later write holds 42, so a home page showing 42
    // proves that the -wal was read.
    tw::test::WriteIntoWal(path, "UPDATE prefs SET value = 42 WHERE key = 'hw_gamelevel'");
    // The faults are in place before the store is opened, because the opening itself has to meet
    // them.
    vfs.only = dir.Path();
    vfs.readOnly = true;
    vfs.noShm = true;
    Prefs::Use(PreferenceStore::Open(path));
    // An hour's delay keeps the store's own retry out of the test, so recovery comes only from the
    // Flush below.
    Prefs::Current().SetRetryDelay(std::chrono::hours(1));
    ASSERT_TRUE(Prefs::Current().Degraded());
    // Taken from the language table, so the check follows the table's wording.
    const std::string told = GameLevelConfigQuib::Getlanguage("cundangzhidu", 1);

    Start();
    EXPECT_FALSE(mgr->uErrorlog->activeSelf()) << "not under the splash";
    PastSplash();
    EXPECT_FALSE(GameYinSiSystem::Instance().IsOpen()) << "no consent asked of a returning player";
    auto* home = GameInitSystem::Instance().panel<GameInitPanel>();
    EXPECT_EQ(home->levelLabel(2)->text, "42");
    // The gold label shortens large numbers: the stored 1234 reads 1.23K.
    EXPECT_EQ(home->uiGold->text, "1.23K");
    ASSERT_TRUE(mgr->uErrorlog->activeSelf());
    EXPECT_EQ(mgr->txtErrorlog->text, told);
    Seconds(1.1);
    EXPECT_FALSE(mgr->uErrorlog->activeSelf()) << "told once";

    vfs.readOnly = false;
    vfs.noShm = false;
    // With the faults lifted the store can write again, which ends the first trouble; the failure
    // that follows is a new one and has to be told afresh.
    ASSERT_TRUE(Prefs::Current().Flush());
    Frames(1);
    vfs.diskFull = true;
    // Changing the gold causes a write, and that write meets the full disk.
    GameConfig::Instance()->GamelevelGold += 40;
    Frames(1);
    ASSERT_TRUE(mgr->uErrorlog->activeSelf()) << "a failure later is told too";
    EXPECT_EQ(mgr->txtErrorlog->text, told);
    // Lifted before TearDown, so the store does not close against a full disk.
    vfs.diskFull = false;
}

// Every text of the three screens at its size, the keys' labels on their faces and the terms
// inside their well, in both languages; then the pictures.
TEST_F(StartupScreens, TheScreensReadInBothLanguagesAtFullAndHalfSize) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(TW_BINARY_DIR) / "screens";
    fs::create_directories(dir);
    std::vector<fs::path> outs{dir};
    if (const char* extra = std::getenv("TW_SCREENS_OUT"); extra && *extra) {
        fs::create_directories(extra);
        outs.emplace_back(extra);
    }
    Start();
    auto shoot = [&](const std::string& name) {
        // Scale 1 draws 1080 x 1920 and scale 2 draws 540 x 960, with "-540" added to the name.
        for (int scale : {1, 2}) {
            auto r = Renderer::CreateOffscreen(1080 / scale, 1920 / scale);
            ASSERT_TRUE(r);
            r->Render(*scene);
            const std::string file = name + (scale == 2 ? "-540" : "") + ".png";
            EXPECT_TRUE(r->SavePNG((dir / file).string()));
            if (scale == 1) {
                // Starts at 1 because the build's folder, entry 0, has its picture already; the
                // half size goes to that folder alone.
                for (size_t i = 1; i < outs.size(); ++i) EXPECT_TRUE(r->SavePNG((outs[i] / file).string()));
            }
        }
    };
    // Every label of an open screen: at least the smallest size, filled from the table, inside its box.
    auto checkTexts = [](Object& screen) {
        for (Text* t : screen.GetComponentsInChildren<Text>()) {
            SCOPED_TRACE(t->gameObject().name());
            EXPECT_GE(t->fontSize, S::kTypeMin) << t->text;
            EXPECT_FALSE(t->text.empty());
            const Rect box = t->rectTransform()->rect();
            const int px = static_cast<int>(t->fontSize);
            // A wrapping label is laid out to its box's width and may then prove too tall. For one
            // that does not wrap, 0 is passed instead, so a line that is too long shows up as too
            // wide.
            const auto L = detail::LayoutText(t->text, t->bold ? 1 : 0, px, t->wrap ? box.width : 0, t->lineSpacing);
            ASSERT_TRUE(L.valid) << "a font was found";
            EXPECT_LE(L.width, box.width) << t->text;
            EXPECT_LE(L.height, box.height) << t->text;
        }
    };
    for (LanguageEnum lang : {LanguageEnum::Zw, LanguageEnum::En}) {
        const std::string suffix = lang == LanguageEnum::Zw ? "-zh" : "-en";
        SCOPED_TRACE(suffix);
        // The language changes before each view is opened, so all three screens of a round are
        // checked and drawn in it.
        mgr->SetLanguage(lang);
        GameSplashSystem::Instance().ShowView();
        Frames(1);
        checkTexts(*GameSplashSystem::Instance().uiView);
        shoot("splash" + suffix);
        // Each overlay is closed before the next opens, so a picture shows one of them over the
        // home page.
        GameSplashSystem::Instance().CloseView();

        GameYinSiSystem::Instance().ShowView();
        Seconds(0.3);  // past the opening motion
        checkTexts(consent());
        shoot("consent" + suffix);
        GameYinSiSystem::Instance().CloseView();

        // The sign-in after a failed attempt: the control and the notice.
        gameLoginSystem::Instance().ShowView();
        Seconds(0.3);
        // Checked once while the attempt runs and again after the failure, because the two states
        // show different labels.
        checkTexts(login());
        signInReply("Failed");
        Frames(1);
        checkTexts(login());
        shoot("signin" + suffix);
        gameLoginSystem::Instance().CloseView();
    }
}

}  // namespace
