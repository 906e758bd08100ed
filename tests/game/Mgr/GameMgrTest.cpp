// The start-up scene: GameMgr binds every screen at its first frame, routes after the splash,
// shows one notice at a time, and keeps the language of every text.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Settings.h"
#include "engine/ui/Text.h"
#include "game/Ads/Ads.h"
#include "game/Base/GameScene.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/Tools/GameObjectActiveAndHide.h"
#include "game/Tools/UITextString.h"
#include "tests/game/GameTestEnv.h"

using namespace engine;

namespace {

// Start is kept out of SetUp so that a test can check static functions and stored settings without
// a scene; mgr stays null until Start has run.
class GameMgrTest : public GameTestEnv {
protected:
    GameMgr* mgr = nullptr;

    void SetUp() override {
        GameTestEnv::SetUp();
        // Comes after the base set-up so that this root is the one in force when the test body
        // runs.
        Resources::SetRoot(TW_SOURCE_ASSETS);  // the real art
    }
    void TearDown() override {
        // A "lang" override set by a test would otherwise still hold in the next one, where it
        // would beat the stored language.
        Settings::ClearOverrides();
        GameTestEnv::TearDown();
    }
    void Start() {
        BuildGameScene(*scene);
        mgr = GameMgr::Instance();
        ASSERT_NE(mgr, nullptr);
        // The instance exists as soon as the scene is built, but the screens are expected to be
        // bound only after this frame.
        Frames(1);
    }
};

TEST_F(GameMgrTest, FirstFrameBindsEveryScreenAndOpensTheSplashOverTheHomeScreen) {
    Start();
    EXPECT_TRUE(GameSplashSystem::Instance().IsOpen());
    EXPECT_TRUE(GameInitSystem::Instance().IsOpen());
    EXPECT_FALSE(mgr->uErrorlog->activeSelf());
    const bool closed[] = {
        GameLevelSystem::Instance().IsOpen(),   GameBuySystem::Instance().IsOpen(),
        GameOverSystem::Instance().IsOpen(),    GameCostSystem::Instance().IsOpen(),
        GamePauseSystem::Instance().IsOpen(),   GameGuideSystem::Instance().IsOpen(),
        GamePaySystem::Instance().IsOpen(),     GameRankQuibSystem::Instance().IsOpen(),
        GameReviveSystem::Instance().IsOpen(),  GameUseItemSystem::Instance().IsOpen(),
        gameLoginSystem::Instance().IsOpen(),   GameYinSiSystem::Instance().IsOpen(),
    };
    // The splash and the home screen are the two checked as open above; the twelve gathered here
    // must stay shut.
    for (bool open : closed) EXPECT_FALSE(open);
    // Bound to the panel objects of the canvas, each named as its panel.
    EXPECT_EQ(GameInitSystem::Instance().uiView->name(), "GameInitPanel");
    EXPECT_NE(GameInitSystem::Instance().panel<GameInitPanel>(), nullptr);
    EXPECT_EQ(GameSplashSystem::Instance().uiView->name(), "GameSplashpanel");
    // Exactly one request: a first-frame step that ran twice would show up as 2.
    EXPECT_EQ(platform->count("ShowBanner"), 1u);
}

TEST_F(GameMgrTest, OneNoticeAtATime) {
    Start();
    mgr->ShowError("first");
    // Timeline from the first notice: at 0.5 s the second is dropped, at 0.95 s the first still
    // shows, at 1.05 s it is hidden.
    Seconds(0.5);
    mgr->ShowError("second");  // dropped
    EXPECT_EQ(mgr->txtErrorlog->text, "first");
    Seconds(0.45);
    EXPECT_TRUE(mgr->uErrorlog->activeSelf());
    Seconds(0.1);
    EXPECT_FALSE(mgr->uErrorlog->activeSelf()) << "one second after the first";
    mgr->ShowError("third");
    EXPECT_TRUE(mgr->uErrorlog->activeSelf());
    EXPECT_EQ(mgr->txtErrorlog->text, "third");
    // The third notice has its own second: still up 0.9 s after it was shown, gone at 1.05 s.
    Seconds(0.9);
    EXPECT_TRUE(mgr->uErrorlog->activeSelf()) << "the hide counts from this notice";
    Seconds(0.15);
    EXPECT_FALSE(mgr->uErrorlog->activeSelf());
}

TEST_F(GameMgrTest, RoutingAfterTheSplashFollowsTheConsentAndTheSignIn) {
    struct Case {
        const char* name;
        int ysxy;  // -1: missing
        bool signedIn;
        bool consentOpen, loginOpen;
    };
    // Only 1 counts as consent: a missing key, 0 and 2 all lead to the consent screen, even for a
    // signed-in player. The sign-in is looked at once consent is there.
    const Case cases[] = {
        {"missing, signed in", -1, true, true, false},
        {"refused", 0, false, true, false},
        {"other value, signed in", 2, true, true, false},
        {"accepted, signed in", 1, true, false, false},
        {"accepted, not signed in", 1, false, false, true},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before may have left one of these open, which would hide what this row's routing
        // does.
        GameYinSiSystem::Instance().CloseView();
        gameLoginSystem::Instance().CloseView();
        // SetInt can only store some value, so the row without a key swaps in a fresh store; the
        // rows after it write to that same store.
        if (c.ysxy < 0) Prefs::Use(PreferenceStore::Open(PreferenceStore::kInMemory));  // a new profile
        else Prefs::Current().SetInt(GameConfig::kConsentKey, c.ysxy);
        ASSERT_NE(Ads::instance(), nullptr);
        Ads::instance()->bLogin = c.signedIn;
        mgr->StartGameMain();
        EXPECT_EQ(GameYinSiSystem::Instance().IsOpen(), c.consentOpen);
        EXPECT_EQ(gameLoginSystem::Instance().IsOpen(), c.loginOpen);
        EXPECT_TRUE(GameInitSystem::Instance().IsOpen());
    }
}

TEST_F(GameMgrTest, TextsComeFromTheTableInTheLanguageInForce) {
    // The Chinese entry carries its own trailing space, so a level number can be appended
    // directly; the English one has none.
    EXPECT_EQ(GameLevelConfigQuib::Getlanguage("levelname", 1) + "12", "关卡 12");
    EXPECT_EQ(GameLevelConfigQuib::Getlanguage("levelname", 2), "LEVEL");
    EXPECT_EQ(GameLevelConfigQuib::Getlanguage("LevelName", 1), "") << "keys compare with case";
    EXPECT_EQ(GameLevelConfigQuib::Getlanguage("", 1), "");
    // Catches an entry filled in for one language only, which would turn blank after a switch.
    for (const auto& [key, t] : GameLevelConfigQuib::language()) {
        EXPECT_FALSE(t.ZW.empty()) << key;
        EXPECT_FALSE(t.EN.empty()) << key;
    }

    Start();
    Object* label = NewObject("label", &mgr->uiInitPanel->transform());
    label->AddComponent<Text>()->text = "built";
    label->AddComponent<UITextString>("kaishiyouxi");
    Object* plain = NewObject("plain", &mgr->uiInitPanel->transform());
    plain->AddComponent<Text>()->text = "as built";
    plain->AddComponent<UITextString>();
    Object* picture = NewObject("picture", &mgr->uiInitPanel->transform());
    auto* both = picture->AddComponent<GameObjectActiveAndHide>();
    both->uiZw = NewObject("zw", &picture->transform());
    both->uiEn = NewObject("en", &picture->transform());
    // The two pictures are assigned after the component was added, so the language has to be
    // applied to them by hand.
    both->Refresh();
    EXPECT_EQ(label->GetComponent<Text>()->text, "开始游戏");
    EXPECT_EQ(plain->GetComponent<Text>()->text, "as built") << "a label without a key keeps its text";
    EXPECT_TRUE(both->uiZw->activeSelf());

    mgr->SetLanguage(LanguageEnum::En);  // what the settings screen does: every open text at once
    // No frame passes after SetLanguage, so the call itself must have updated the texts and
    // pictures.
    EXPECT_EQ(label->GetComponent<Text>()->text, "PLAY");
    EXPECT_TRUE(both->uiEn->activeSelf());
    EXPECT_FALSE(both->uiZw->activeSelf());
    EXPECT_EQ(Prefs::Current().GetInt(GameConfig::qianzhui + GameMgr::gamelanguage), 2) << "the choice is kept";
}

TEST_F(GameMgrTest, TheStoredLanguageHoldsUnlessARunAsksForAnother) {
    struct Case {
        int stored;  // 0: never chosen
        const char* flag;
        LanguageEnum expected;
    };
    // A stored 0 falls back to Chinese. Without a flag the stored value decides; with one the flag
    // wins in both directions, so 1 with "en" gives English and 2 with "zh" gives Chinese.
    const Case cases[] = {
        {0, "", LanguageEnum::Zw}, {2, "", LanguageEnum::En}, {1, "", LanguageEnum::Zw},
        {1, "en", LanguageEnum::En}, {2, "zh", LanguageEnum::Zw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " " + c.flag);
        Prefs::Current().SetInt(GameConfig::qianzhui + GameMgr::gamelanguage, c.stored);
        // Set in each row, since the flag of an earlier row would otherwise still apply.
        Settings::Set("lang", c.flag);
        EXPECT_EQ(GameMgr::ChosenLanguage(), c.expected);
    }
}

}  // namespace
