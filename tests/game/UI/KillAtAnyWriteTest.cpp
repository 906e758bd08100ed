// A player action that changes several stored values, killed in place of each of its writes in
// turn (a child process plays it on a real store file): the file afterwards holds the action
// whole or not at all, never the payment without the goods.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/Entity/LevelsEntity.h"
#include "tests/engine/prefs/FaultyVfs.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/game/UI/ScreenTestEnv.h"

using namespace engine;

namespace {

// Compared as a whole, so a state with the gold gone but no hammers equals neither end of an
// action.
struct Values {
    int gold, hammers, lives, level;
    bool operator==(const Values&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Values& v) {
    return o << v.gold << " gold, " << v.hammers << " hammers, " << v.lives << " lives, level " << v.level;
}

// Reads by stored key from whichever store it is given, so the child can check its live store and
// the parent the file left behind.
Values read(const PreferenceStore& s) {
    return {s.GetInt("hw_levelGold"), s.GetInt("hw_ItemDOne"), s.GetInt("hw_levelHP"), s.GetInt("hw_gamelevel")};
}

class KillAtAnyWrite : public ScreenTestEnv {
public:
    // Presses the control at `path` under the panel.
    static void press(UIBase* panel, const std::string& path) {
        Transform* t = panel->transform().Find(path);
        ASSERT_TRUE(t) << path;
        ASSERT_TRUE(t->gameObject().GetComponent<Button>()->Click()) << path;
    }
    void openStore(BuyType kind) {
        auto& buy = GameBuySystem::Instance();
        buy.mBuyType = kind;
        buy.ShowView();
    }
    // Puts level 2's file under number `lv` and starts its clock, leaving the shapes on the board.
    // win() removes them later, once the kill is armed.
    void playAndClear(int lv) {
        CopyLevel(lv, 2);
        GameInitSystem::Instance().CloseView();
        GameLevelSystem::Instance().ShowView();
        Frames(1);
        ASSERT_TRUE(map->LevObj);
        map->StartGame();
        Frames(2);
    }
    void win() {
        auto* board = map->LevObj->GetComponent<LevelsEntity>();
        // A copy of the list, so the loop does not depend on what DestroyShape does to the board's
        // own one.
        auto blocks = board->cShapeObject;
        for (auto& b : blocks) {
            Destroy(b.get());
            board->DestroyShape(b.get());
        }
        // Game time for what follows the last shape, so writes made a little later still fall
        // inside the killed action.
        Seconds(1);
    }

    struct Action {
        const char* name;
        Values before, after;
        std::function<void(KillAtAnyWrite&)> prepare;  // not killed
        std::function<void(KillAtAnyWrite&)> act;      // killed in place of each write in turn
    };

    // Plays `a` in a child process on a store file, killed at its `at`-th write; the exit code.
    int runKilled(const Action& a, const std::string& path, int at) {
        // Exit codes: 0 for an action that ran through with the expected values, 3 for a game that
        // did not start, 4 for wrong values at the end, and kKilled for a death at the chosen
        // write.
        return tw::test::RunInChild([&] {
            tw::test::FaultyVfs vfs;
            Prefs::Use(PreferenceStore::Open(path));
            if (!StartGame()) _exit(3);
            a.prepare(*this);
            // Armed only after the start and the preparation, so the kill falls in the action
            // itself.
            vfs.exitAtWrite = at;
            a.act(*this);
            // Getting here means the action needed fewer than `at` writes. Leaving by _exit skips
            // destructors and exit handlers, so nothing is tidied up on the way out.
            vfs.exitAtWrite = 0;
            _exit(read(Prefs::Current()) == a.after ? 0 : 4);
        });
    }
};

TEST_F(KillAtAnyWrite, KeepsAPurchaseOrAWinWholeOrDropsIt) {
    // Each pair of states gives the price and the goods: 1500 - 100 = 1400 gold for three hammers,
    // 500 - 50 = 450 for one life, and a win that pays 40 and moves level 7 to 8.
    const Action actions[] = {
        {"hammers for gold", {1500, 0, 5, 7}, {100, 3, 5, 7}, [](KillAtAnyWrite& t) { t.openStore(BuyType::ChuiZi); },
         [](KillAtAnyWrite&) { press(GameBuySystem::Instance().panel<UIBase>(), "Panel/uHammer/OnBtnGoldBuy"); }},
        {"a life for gold", {500, 0, 2, 7}, {50, 0, 3, 7}, [](KillAtAnyWrite& t) { t.openStore(BuyType::HP); },
         [](KillAtAnyWrite&) { press(GameBuySystem::Instance().panel<UIBase>(), "Panel/uHP/OnBtnGoldBuy"); }},
        {"a won level", {100, 0, 5, 7}, {140, 0, 5, 8}, [](KillAtAnyWrite& t) { t.playAndClear(7); },
         [](KillAtAnyWrite& t) { t.win(); }},
    };
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        int code = -1;
        // An action with n writes is killed for `at` 1 to n and finishes at n + 1, which ends the
        // loop with code 0. The bound of 60 stops an action that never finishes.
        for (int at = 1; at < 60 && code != 0; ++at) {
            SCOPED_TRACE("killed at write " + std::to_string(at));
            // A new directory each round, so no run starts from what the last kill left.
            tw::test::TempDir dir;
            const std::string path = dir.File("prefs.sqlite");
            {
                // The inner block lets go of this store before the child opens the same file.
                auto s = PreferenceStore::Open(path);
                s->SetInt("hw_levelGold", a.before.gold);
                s->SetInt("hw_ItemDOne", a.before.hammers);
                s->SetInt("hw_levelHP", a.before.lives);
                s->SetInt("hw_gamelevel", a.before.level);
                s->SetInt("ysxy", 1);
                s->SetInt("hw_firstgame", 1);
            }
            code = runKilled(a, path, at);
            ASSERT_TRUE(code == 0 || code == tw::test::FaultyVfs::kKilled) << "child ended with " << code;
            // Read through a newly opened store, so the values are those the file really holds.
            const Values now = read(*PreferenceStore::Open(path));
            // A killed run may still show `after`, since the death can come once the change is
            // already stored.
            EXPECT_TRUE(now == a.before || now == a.after) << now;
        }
        EXPECT_EQ(code, 0) << "the action ran to its end at last";
    }
}

}  // namespace
