// The headless runner's app mode: the start-up scene as tintway runs it, driven through the real
// pointer and event system (tap, tap-at), the back key over bound test panels, and the dump's
// screens, notice and profile.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Ads/Ads.h"
#include "game/Config/GameLevelConfigQuib.h"
#include "game/Base/GameScene.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/Mgr/MapMgr.h"
#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/GameCostHP/GameCostSystem.h"
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/GameLogin/gameLoginSystem.h"
#include "game/UI/GameOver/GameOverSystem.h"
#include "game/UI/GamePause/GamePauseSystem.h"
#include "game/UI/GamePay/GamePaySystem.h"
#include "game/UI/GameRank/GameRankQuibSystem.h"
#include "game/UI/GameRevive/GameReviveSystem.h"
#include "game/UI/GameSplash/GameSplashSystem.h"
#include "game/UI/GameUseItem/GameUseItemSystem.h"
#include "game/UI/GameYinSi/GameYinSiSystem.h"
#include "tests/engine/app/Process.h"
#include "tools/sim/SimWorld.h"

using namespace engine;
using nlohmann::json;

namespace {

class AppMode : public ::testing::Test {
protected:
    std::unique_ptr<SimWorld> world;

    void Start(int w = 1080, int h = 1920) {
        SimOptions o;
        o.app = true;
        o.screenWidth = w;
        o.screenHeight = h;
        world.reset();  // a world uninstalls what it installed
        world = std::make_unique<SimWorld>(o);
        ASSERT_TRUE(world->Load());
        world->Frame();  // GameMgr binds the screens and opens the splash and the home screen
    }
    void TearDown() override { world.reset(); }

    // A panel by name, open or closed.
    Object* Panel(const char* name) {
        std::function<Object*(Object&)> find = [&](Object& o) -> Object* {
            if (o.name() == name) return &o;
            for (auto& c : o.children())
                if (Object* f = find(*c)) return f;
            return nullptr;
        };
        for (auto& root : world->scene().roots())
            if (Object* f = find(*root)) return f;
        ADD_FAILURE() << "no panel " << name;
        return nullptr;
    }

    // A button of `size` at `pos` (canvas units from the panel's centre) in the panel, counting
    // its clicks; `closes` makes it close the panel as a close handler would.
    int* Control(const char* panel, const char* name, Vec2 pos = {0, 0}, Vec2 size = {300, 150},
                 bool closes = false) {
        Scene::Use use(world->scene());
        Object* parent = Panel(panel);
        Object* o = world->scene().CreateObject(name, &parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->setAnchoredPosition(pos);
        o->AddComponent<Image>();
        auto count = std::make_shared<int>(0);
        counters.push_back(count);
        Ref<Object> p(parent);
        o->AddComponent<Button>()->onClick.AddListener([count, p, closes] {
            ++*count;
            if (closes && p) p->SetActive(false);
        });
        return count.get();
    }
    std::vector<std::shared_ptr<int>> counters;
    // Whether the screen as built already has a control of that name (then that one is used).
    bool HasControl(const char* panel, const char* name) {
        Scene::Use use(world->scene());
        std::function<bool(Object&)> walk = [&](Object& o) {
            if (o.name() == name && o.GetComponent<Button>()) return true;
            for (auto& c : o.children())
                if (walk(*c)) return true;
            return false;
        };
        return walk(*Panel(panel));
    }

    json Dump() { return json::parse(world->Dump()); }
    std::vector<std::string> Screens() { return Dump()["screens"].get<std::vector<std::string>>(); }

    int Run(const std::string& script, std::string* error = nullptr) {
        std::istringstream in(script);
        std::ostringstream out;
        std::string e;
        const int rc = RunScript(*world, in, out, e);
        if (error) *error = e;
        return rc;
    }

    void CloseSplash() {
        Scene::Use use(world->scene());
        GameSplashSystem::Instance().CloseView();
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(AppMode, TheStartUpSceneOpensAndTheDumpShowsScreensNoticeAndProfile) {
    Start();
    EXPECT_EQ(Screens(), (Names{"GameInitPanel", "GameSplashpanel"}));
    json d = Dump();
    EXPECT_TRUE(d["toast"].is_null());
    EXPECT_TRUE(d.contains("blocks"));  // the board's part stays
    // A new profile: the keys the profile writes at start, under their stored names without
    // the prefix; keys never written are absent.
    EXPECT_EQ(d["profile"]["gamelevel"], 1);
    EXPECT_EQ(d["profile"]["levelHP"], 5);
    EXPECT_FALSE(d["profile"].contains("ysxy"));
    EXPECT_FALSE(d["profile"].contains("hw_gamelevel"));
    {
        Scene::Use use(world->scene());
        Prefs::Current().SetInt(GameConfig::kConsentKey, 1);
        Prefs::Current().SetInt("hw_gamelanguage", 2);
        Prefs::Current().SetString("hw_ADGoldDay", "2024-05-01");
        GameMgr::Instance()->ShowError("no network");
        GameSplashSystem::Instance().CloseView();
        GamePaySystem::Instance().ShowView();
    }
    d = Dump();
    EXPECT_EQ(d["toast"], "no network");
    EXPECT_EQ(d["profile"]["ysxy"], 1);
    EXPECT_EQ(d["profile"]["gamelanguage"], 2);
    EXPECT_EQ(d["profile"]["ADGoldDay"], "2024-05-01");
    EXPECT_EQ(Screens(), (Names{"GameInitPanel", "GamePayPanel"}));
    // The labels shown, panel by panel in drawing order: the home page's first, its start key's
    // label among them; the gold page's own gold figure after them.
    const json texts = d["texts"];
    ASSERT_TRUE(texts.is_array());
    const auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
    EXPECT_LT(at("开始游戏"), at("(0/3)")) << texts.dump();
    EXPECT_LT(at("(0/3)"), static_cast<long>(texts.size()));
    world->Seconds(1.1);
    EXPECT_TRUE(Dump()["toast"].is_null());
}

TEST_F(AppMode, TapPressesTheNamedElementThroughThePointer) {
    Start();
    CloseSplash();
    int* start = Control("GameInitPanel", "OnBtnStartLevel", {0, -600});
    int* hidden = Control("GameInitPanel", "OnBtnHidden");
    {
        Scene::Use use(world->scene());
        world->scene().Find("OnBtnHidden")->SetActive(false);
    }
    std::string error;
    EXPECT_EQ(Run("tap OnBtnStartLevel\n", &error), 0) << error;
    EXPECT_EQ(*start, 1);
    // The reference screen's point: 1080 x 1920 from the top-left; the button's centre is 600 below
    // the middle.
    EXPECT_EQ(Run("tap-at 540 1560\ntap-at 100 100\n", &error), 0) << error;
    EXPECT_EQ(*start, 2);

    for (const char* line : {"tap OnBtnHidden", "tap NoSuchControl"}) {
        EXPECT_EQ(Run(std::string("frames 1\n") + line + "\n", &error), 2);
        EXPECT_EQ(error, std::string("script line 2: no active UI element of that name: ") + line);
    }
    EXPECT_EQ(*hidden, 0);
    EXPECT_EQ(Run("tap-at 1081 5\n", &error), 2);
    EXPECT_EQ(Run("tap\n", &error), 2);
}

TEST_F(AppMode, TapsLandOnTheColumnOfAWideWindow) {
    Start(1920, 1080);
    CloseSplash();
    int* corner = Control("GameInitPanel", "OnBtnCorner", {-490, 910}, {100, 100});  // top-left of the column
    std::string error;
    EXPECT_EQ(Run("tap-at 50 50\n", &error), 0) << error;
    EXPECT_EQ(*corner, 1);
    const Vec2 p = world->ReferenceToScreen({0, 0});
    EXPECT_NEAR(p.x, 656.25f, 0.01f);
    EXPECT_NEAR(p.y, 1080, 0.01f);
    // Beside the column there is nothing to press.
    world->TapScreen({300, 1030});
    EXPECT_EQ(*corner, 1);
}

TEST_F(AppMode, BackClosesTheOverlaysThePlayerMayLeave) {
    struct Case {
        const char* panel;
        const char* control;  // the close handler's control
        std::function<void()> open;
        std::function<bool()> isOpen;
    };
    const Case cases[] = {
        {"GameBuyPanel", "OnBtnClose", [] { GameBuySystem::Instance().ShowView(); },
         [] { return GameBuySystem::Instance().IsOpen(); }},
        {"GamePayPanel", "OnBtnClose", [] { GamePaySystem::Instance().ShowView(); },
         [] { return GamePaySystem::Instance().IsOpen(); }},
        {"GamePausePanel", "OnBtnContinue", [] { GamePauseSystem::Instance().ShowView(); },
         [] { return GamePauseSystem::Instance().IsOpen(); }},
        {"GameRankQuibPanel", "OnBtnHome", [] { GameRankQuibSystem::Instance().ShowView(); },
         [] { return GameRankQuibSystem::Instance().IsOpen(); }},
        {"GameUseItemPanel", "OnBtnClose", [] { GameUseItemSystem::Instance().ShowView(); },
         [] { return GameUseItemSystem::Instance().IsOpen(); }},
        {"GameCosePanel", "OnBtnClose", [] { GameCostSystem::Instance().ShowView(); },
         [] { return GameCostSystem::Instance().IsOpen(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // Without a close control the controller closes the screen (screens built with one
        // are left out here).
        Start();
        CloseSplash();
        if (!HasControl(c.panel, c.control)) {
            {
                Scene::Use use(world->scene());
                c.open();
            }
            world->Back();
            Scene::Use use(world->scene());
            EXPECT_FALSE(c.isOpen());
            EXPECT_TRUE(GameInitSystem::Instance().IsOpen());  // what lay under it stays
        }
        // With one, its handler leaves the screen, as a tap on it would: the screen's own when
        // it has one, else one made here that counts its clicks.
        Start();
        CloseSplash();
        int* clicks = HasControl(c.panel, c.control) ? nullptr : Control(c.panel, c.control, {0, 0}, {300, 150}, true);
        {
            Scene::Use use(world->scene());
            c.open();
        }
        EXPECT_EQ(Run("back\n"), 0);
        if (clicks) {
            EXPECT_EQ(*clicks, 1);
        }
        Scene::Use use(world->scene());
        EXPECT_FALSE(c.isOpen());
    }
}

TEST_F(AppMode, BackLeavesOnlyTheTopOverlayAndNeverTheScreensThatMustBeAnswered) {
    Start();
    CloseSplash();
    {
        Scene::Use use(world->scene());
        GameBuySystem::Instance().ShowView();
        GamePaySystem::Instance().ShowView();  // drawn over the store
    }
    world->Back();
    EXPECT_EQ(Screens(), (Names{"GameInitPanel", "GameBuyPanel"}));
    world->Back();
    EXPECT_EQ(Screens(), (Names{"GameInitPanel"}));
    world->Back();  // the home screen: nothing to leave
    EXPECT_EQ(Screens(), (Names{"GameInitPanel"}));

    const std::vector<std::pair<const char*, std::function<void(bool)>>> held{
        {"GameSplashpanel", [](bool o) { o ? GameSplashSystem::Instance().ShowView() : GameSplashSystem::Instance().CloseView(); }},
        {"GameYinSiPanel", [](bool o) { o ? GameYinSiSystem::Instance().ShowView() : GameYinSiSystem::Instance().CloseView(); }},
        {"GameLoginPanel", [](bool o) { o ? gameLoginSystem::Instance().ShowView() : gameLoginSystem::Instance().CloseView(); }},
        {"GameOverPanel", [](bool o) { o ? GameOverSystem::Instance().ShowView() : GameOverSystem::Instance().CloseView(); }},
        {"GameRevivePanel", [](bool o) { o ? GameReviveSystem::Instance().ShowView() : GameReviveSystem::Instance().CloseView(); }},
    };
    for (const auto& [name, show] : held) {
        SCOPED_TRACE(name);
        {
            Scene::Use use(world->scene());
            show(true);
        }
        world->Back();
        EXPECT_EQ(Screens(), (Names{"GameInitPanel", name}));
        Scene::Use use(world->scene());
        show(false);
    }
}

TEST_F(AppMode, BackPausesARunningLevelWhenNoOverlayIsOpen) {
    for (const bool withControl : {false, true}) {
        SCOPED_TRACE(withControl ? "the level screen's pause control" : "no pause control");
        Start();
        CloseSplash();
        // The level screen as built has its pause control; the case without one adds none.
        int* pause = withControl && !HasControl("GameLevelPanel", "OnBtnPause") ? Control("GameLevelPanel", "OnBtnPause") : nullptr;
        {
            Scene::Use use(world->scene());
            GameInitSystem::Instance().CloseView();
            ASSERT_TRUE(StartBoardLevel(1));
            GameLevelSystem::Instance().ShowView();
            GameUseItemSystem::Instance().CloseView();
        }
        world->Frame();
        world->Back();
        Scene::Use use(world->scene());
        if (pause) {
            EXPECT_EQ(*pause, 1);  // the screen's own handler decides
        } else {
            EXPECT_TRUE(GamePauseSystem::Instance().IsOpen());
            world->Back();  // and back again resumes
            EXPECT_FALSE(GamePauseSystem::Instance().IsOpen());
        }
    }
    // The level screen without a board (the home screen's case) does not pause.
    Start();
    CloseSplash();
    {
        Scene::Use use(world->scene());
        GameLevelSystem::Instance().ShowView();
        MapMgr::Instance()->DestroyMap();  // opening the screen builds the level: take it away
    }
    world->Back();
    Scene::Use use(world->scene());
    EXPECT_FALSE(GamePauseSystem::Instance().IsOpen());
}

TEST_F(AppMode, AWideWindowShowsTheColumnWithTheThemedBackgroundBesideIt) {
    Start(1600, 900);
    CloseSplash();
    {
        // A sheet of one flat colour over everything the canvas draws, filling it.
        Scene::Use use(world->scene());
        Object* sheet = world->scene().CreateObject("sheet", &Panel("GameInitPanel")->transform().parent()->gameObject().transform());
        sheet->AddComponent<RectTransform>()->Stretch();
        auto* img = sheet->AddComponent<Image>();
        img->color = Color::FromBytes(200, 40, 40);
    }
    world->Frame();
    twtest::TempDir dir;
    const std::string shot = dir / "wide.png";
    ASSERT_TRUE(world->Screenshot(shot));
    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_TRUE(raw) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 1600);
    EXPECT_EQ(s->h, 900);
    auto rgb = [s](int x, int y) {
        const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The column is 506.25 wide, centred: 546.9 to 1053.1; beside it the themed background
    // (the sky, with the home page's pattern where it reaches), never the stretched canvas.
    const std::array<int, 3> home{200, 40, 40};
    auto themed = [](std::array<int, 3> c) { return c[2] > c[0] + 40; };  // the sky's blues
    for (int y : {5, 450, 894}) {
        for (int x : {5, 540, 1060, 1594}) EXPECT_TRUE(themed(rgb(x, y))) << x << ", " << y;
        for (int x : {555, 800, 1045}) EXPECT_EQ(rgb(x, y), home) << x << ", " << y;
    }
    SDL_FreeSurface(s);
}

TEST_F(AppMode, TheBoardIsFramedAsInThePortraitColumnOnAWideWindow) {
    auto framing = [this](int w, int h) {
        Start(w, h);
        Scene::Use use(world->scene());
        GameSplashSystem::Instance().CloseView();
        GameInitSystem::Instance().CloseView();
        EXPECT_TRUE(StartBoardLevel(5));
        const Camera* cam = Camera::main();
        return std::pair{cam->orthographicSize, cam->transform().position().x};
    };
    const auto portrait = framing(1080, 1920);
    const auto wide = framing(1600, 900);
    EXPECT_FLOAT_EQ(wide.first, portrait.first);   // the same height of board on screen
    EXPECT_FLOAT_EQ(wide.second, portrait.second);  // centred alike
    world->Frame();
}

TEST(AppModeRunner, TheCommandLineRunsTheStartUpScene) {
    const std::string sim = std::string(TW_BINARY_DIR) + "/tintway-sim";
    twtest::TempDir dir;
    {
        std::ofstream(dir / "s.txt") << "frames 2\ndump\ntap-at 540 960\nback\n";
    }
    auto r = twtest::RunCapture({sim, "--app", "--script", dir / "s.txt"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string first;
    std::getline(lines, first);
    const json d = json::parse(first);
    EXPECT_EQ(d["screens"], json::array({"GameInitPanel", "GameSplashpanel"}));
    EXPECT_TRUE(d["profile"].is_object());

    r = twtest::RunCapture({sim, "--app", "--level", "1"});
    EXPECT_EQ(r.code, 2);
    std::ofstream(dir / "bad.txt") << "frames 1\ntap OnBtnNothing\n";
    r = twtest::RunCapture({sim, "--app", "--script", dir / "bad.txt"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("script line 2: no active UI element of that name: tap OnBtnNothing"), std::string::npos) << r.err;
}

namespace {

// An English player sees English from the first frame: the splash, and the desktop advert's line.
TEST_F(AppMode, AnEnglishPlayerSeesTheSplashAndTheAdvertInEnglish) {
    Settings::Set("lang", "en");
    Start();
    {
        Scene::Use use(world->scene());
        Object* slogan = world->scene().Find("Slogan");
        ASSERT_NE(slogan, nullptr);
        EXPECT_EQ(slogan->GetComponent<Text>()->text, GameLevelConfigQuib::Getlanguage("youxibiaoyu", 2));
    }
    world->Seconds(4);
    {
        Scene::Use use(world->scene());
        ASSERT_NE(Ads::instance(), nullptr);
        Ads::instance()->ShowRewardAds([] {}, [] {});
    }
    world->Frame();
    Scene::Use use(world->scene());
    Object* advert = world->scene().Find("AdvertText");
    ASSERT_NE(advert, nullptr);
    EXPECT_EQ(advert->GetComponent<Text>()->text, "Advert playing…\n(simulated advert)");
    Settings::ClearOverrides();
}

}  // namespace
