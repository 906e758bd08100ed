// The screen explorer: from a few starting profiles it plays the whole game headless through its
// real screens, pressing every control a tap can reach and the back key, breadth first over the
// states reached, to a bounded depth. At every state it checks that the player can go on (some
// control or the back key leads somewhere), that the stored profile is sound (level 1-300, lives
// 0-5, gold and boosters >= 0, gold spent only for goods), and that every gold, lives and booster
// counter on screen shows the stored value. A state is replayed from the start for each of its
// controls, on a fresh copy of the profile's store file.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/Mgr/GameConfig.h"
#include "game/Mgr/GameMgr.h"
#include "game/UI/GameBuy/GameBuySystem.h"
#include "game/UI/GameInit/GameInitSystem.h"
#include "game/UI/GameLevel/GameLevelSystem.h"
#include "game/UI/GamePay/GamePaySystem.h"
#include "game/UI/GameRank/GameRankQuibSystem.h"
#include "tests/engine/prefs/TempDir.h"
#include "tools/sim/SimWorld.h"

using namespace engine;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Deep enough to reach a level's stores and pause from home, shallow enough for every CI run
// (each state costs a replay per control; sanitizer builds run many times slower).
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDepth = 3;
#else
constexpr int kDepth = 4;
#endif
constexpr double kSettleSeconds = 0.6;  // after each press: panels' open and close motions end

struct Profile {
    const char* name;
    std::map<std::string, int> keys;  // stored names
};

const std::map<std::string, int> kReturning{{"ysxy", 1}, {"hw_firstgame", 1}, {"hw_gamelevel", 30}};

Profile WithKeys(const char* name, std::map<std::string, int> extra) {
    Profile p{name, kReturning};
    for (auto& [k, v] : extra) p.keys[k] = v;
    return p;
}

const Profile kProfiles[] = {
    {"new_player", {}},
    WithKeys("returning_rich",
             {{"hw_levelHP", 5}, {"hw_levelGold", 5000}, {"hw_ItemDOneLock", 1}, {"hw_ItemDOne", 2},
              {"hw_ItemDTwoLock", 1}, {"hw_ItemDTwo", 0}, {"hw_ItemDThreeLock", 1}, {"hw_ItemDThree", 1}}),
    WithKeys("one_life", {{"hw_levelHP", 1}, {"hw_levelGold", 500}}),
    WithKeys("no_lives", {{"hw_levelHP", 0}, {"hw_levelGold", 1000}}),
    WithKeys("last_level", {{"hw_gamelevel", 300}, {"hw_levelHP", 5}, {"hw_levelGold", 100}}),
};

// One press: the back key, or a tap at a screen point (output pixels) on the control named.
struct Step {
    bool back = false;
    Vec2 at{};
    std::string name;
};
using Path = std::vector<Step>;

std::string Describe(const Path& path) {
    std::string s = "start";
    for (const Step& st : path) s += st.back ? " > back" : " > " + st.name;
    return s;
}

// The button a tap at `p` presses, as the event system finds it.
Button* HandlerAt(Vec2 p) {
    auto hits = UI::RaycastAll(p);
    if (hits.empty()) return nullptr;
    for (Transform* t = &hits.front()->transform(); t; t = t->parent())
        for (auto* b : t->gameObject().GetComponents<Button>())
            if (b->isActiveAndEnabled()) return b;
    return nullptr;
}

// Every interactable control that a tap on its centre reaches (none hidden under another panel).
std::vector<Step> Controls(SimWorld& world) {
    Scene::Use use(world.scene());
    std::vector<Step> out;
    std::set<const Button*> seen;
    for (auto& root : world.scene().roots())
        for (Button* b : root->GetComponentsInChildren<Button>()) {
            if (!b->isActiveAndEnabled() || !b->interactable || seen.count(b)) continue;
            auto* rt = b->GetComponent<RectTransform>();
            if (!rt || !rt->rootCanvas()) continue;
            Vec2 c[4];
            rt->GetScreenCorners(c);
            const Vec2 centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
            if (HandlerAt(centre) != b) continue;
            seen.insert(b);
            out.push_back({false, centre, b->gameObject().name()});
        }
    return out;
}

bool Shown(const Ref<Text>& t) { return t && t->gameObject().activeInHierarchy() && t->enabled(); }

// Each counter on screen against the stored value it shows.
void CheckCounters(SimWorld& world, std::vector<std::string>& faults) {
    Scene::Use use(world.scene());
    const GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return;
    const std::string gold = GameConfig::GetNumberToString(cfg->GamelevelGold);
    const std::string lives = GameConfig::GetNumberToString(cfg->GamelevelHP);
    auto check = [&](const char* what, const Ref<Text>& label, const std::string& want) {
        if (Shown(label) && label->text != want)
            faults.push_back(std::string(what) + " shows " + label->text + ", the store holds " + want);
    };
    if (auto* p = GameInitSystem::Instance().panel<GameInitPanel>()) {
        check("home gold", p->uiGold, gold);
        check("home lives", p->uiHp, lives);
    }
    if (auto* p = GameRankQuibSystem::Instance().panel<GameRankQuibPanel>()) {
        check("rank gold", p->uiGold, gold);
        check("rank lives", p->uiHp, lives);
    }
    if (auto* p = GamePaySystem::Instance().panel<GamePayPanel>()) {
        check("gold page gold", p->uiGold, gold);
        check("gold page lives", p->uiHp, lives);
    }
    if (auto* p = GameBuySystem::Instance().panel<GameBuyPanel>()) {
        check("store gold", p->uiGold, gold);
        check("store lives", p->uiHp, lives);
    }
    if (auto* p = GameLevelSystem::Instance().panel<GameLevelPanel>()) {
        check("level gold", p->uiGold, gold);
        const struct {
            const char* what;
            const Ref<Object>& num;
            int count;
        } slots[] = {{"hammers", p->uOneNum, cfg->GameItemDOne},
                     {"hairdryers", p->uTwoNum, cfg->GameItemDTwo},
                     {"clocks", p->uThreeNum, cfg->GameItemDThree}};
        for (const auto& s : slots)
            if (s.num) check(s.what, Ref<Text>(s.num->GetComponent<Text>()), std::to_string(s.count));
    }
}

int Get(const json& profile, const char* key) { return profile.contains(key) ? profile[key].get<int>() : 0; }

void CheckProfile(const json& profile, std::vector<std::string>& faults) {
    const int level = Get(profile, "gamelevel"), lives = Get(profile, "levelHP"), gold = Get(profile, "levelGold");
    if (level < 1 || level > 300) faults.push_back("level " + std::to_string(level));
    if (lives < 0 || lives > 5) faults.push_back("lives " + std::to_string(lives));
    if (gold < 0) faults.push_back("gold " + std::to_string(gold));
    for (const char* k : {"ItemDOne", "ItemDTwo", "ItemDThree"})
        if (Get(profile, k) < 0) faults.push_back(std::string(k) + " " + std::to_string(Get(profile, k)));
}

// Gold that went down bought something: a life, a booster, or the revival it was asked for.
void CheckPurchase(const json& before, const json& after, bool revivalOpen, std::vector<std::string>& faults) {
    if (Get(after, "levelGold") >= Get(before, "levelGold") || revivalOpen) return;
    for (const char* k : {"levelHP", "ItemDOne", "ItemDTwo", "ItemDThree"})
        if (Get(after, k) > Get(before, k)) return;
    faults.push_back("gold went from " + std::to_string(Get(before, "levelGold")) + " to " +
                     std::to_string(Get(after, "levelGold")) + " and nothing came of it");
}

class ShellExplorer : public ::testing::TestWithParam<Profile> {
protected:
    tw::test::TempDir dir;
    std::string start, run;
    std::unique_ptr<SimWorld> world;

    void SetUp() override {
        start = dir.File("start.sqlite");
        run = dir.File("run.sqlite");
        auto store = PreferenceStore::Open(start);
        for (const auto& [key, value] : GetParam().keys) ASSERT_TRUE(store->SetInt(key, value));
    }
    void TearDown() override { world.reset(); }

    void Settle() {
        world->Seconds(kSettleSeconds);
        // A rewarded advert plays for a few seconds; its reward comes after it.
        for (int i = 0; i < 20; ++i) {
            Scene::Use use(world->scene());
            auto* desktop = dynamic_cast<DesktopPlatform*>(&Platform::Current());
            if (!desktop || !desktop->advertShowing()) break;
            world->Seconds(0.5);
        }
        world->Seconds(0.1);
    }
    // A fresh run of the game on a fresh copy of the starting profile, played along `path`.
    // False when a press ended the game (the privacy terms refused).
    bool Replay(const Path& path) {
        world.reset();
        for (const char* ext : {"", "-wal", "-shm"}) fs::remove(run + ext);
        fs::copy_file(start, run);
        SimOptions o;
        o.app = true;
        o.prefs = run;
        Application::quitRequested = false;
        world = std::make_unique<SimWorld>(o);
        world->Seconds(4);  // the splash
        for (const Step& s : path) {
            if (s.back) world->Back();
            else world->TapScreen(s.at);
            Settle();
            if (Application::quitRequested) return false;
        }
        return true;
    }
    // What tells one state from another: the open screens, the board's run state and the profile.
    static std::string Key(const json& state) {
        return state["screens"].dump() + state["gameRunState"].dump() + state["profile"].dump();
    }
};

TEST_P(ShellExplorer, EveryStateLeadsOnWithASoundProfileAndTrueCounters) {
    struct Node {
        Path path;
        json state;
        std::vector<Step> controls;
    };
    std::deque<Node> queue;
    std::set<std::string> seen;
    std::vector<std::string> faults;
    // The world stands at the end of `path`: checks it, and queues it when it is new.
    auto arrive = [&](const Path& path) {
        json state = json::parse(world->Dump());
        std::vector<std::string> here;
        CheckProfile(state["profile"], here);
        CheckCounters(*world, here);
        for (const std::string& f : here) faults.push_back(Describe(path) + ": " + f);
        if (seen.insert(Key(state)).second) queue.push_back({path, state, Controls(*world)});
        return state;
    };
    ASSERT_TRUE(Replay({}));
    arrive({});
    int states = 0;
    while (!queue.empty()) {
        Node node = std::move(queue.front());
        queue.pop_front();
        ++states;
        const bool revival = node.state["screens"].dump().find("GameRevivePanel") != std::string::npos;
        if (node.controls.empty())
            faults.push_back(Describe(node.path) + ": no control on " + node.state["screens"].dump());
        if (static_cast<int>(node.path.size()) >= kDepth) continue;
        std::vector<Step> steps = node.controls;
        steps.push_back({true, {}, "back"});
        bool leadsOn = false;
        for (const Step& s : steps) {
            Path next = node.path;
            next.push_back(s);
            if (!Replay(next)) {
                leadsOn = true;  // the game closed at the player's word
                continue;
            }
            const json after = arrive(next);
            leadsOn = leadsOn || Key(after) != Key(node.state);
            std::vector<std::string> here;
            CheckPurchase(node.state["profile"], after["profile"], revival, here);
            for (const std::string& f : here) faults.push_back(Describe(next) + ": " + f);
        }
        if (!leadsOn) faults.push_back(Describe(node.path) + ": a dead end on " + node.state["screens"].dump());
    }
    std::ostringstream all;
    for (const std::string& f : faults) all << "\n  " << f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults in " << states << " states:" << all.str();
    EXPECT_GT(states, 5) << "the exploration went nowhere";
}

INSTANTIATE_TEST_SUITE_P(Profiles, ShellExplorer, ::testing::ValuesIn(kProfiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
