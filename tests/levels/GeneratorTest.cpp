// The generator's promises: a level it returns keeps the conventions, is proven winnable, lands
// in its band, carries the mechanics its number allows; the score orders boards as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "game/Shape/LevelConfigReader.h"
#include "levels/Check.h"
#include "levels/Difficulty.h"
#include "levels/Generator.h"

namespace {

// A generated level with its config parsed back from the JSON. cfg stays null when generating or
// parsing failed, and mech is then empty too, so tests assert cfg before they use either.
struct Made {
    twl::Generated g;
    std::unique_ptr<LevelConfig> cfg;
    std::vector<std::string> mech;
};

Made Make(int level, uint64_t seed, double target = -1, bool deepen = true) {
    twl::GenOptions o;
    o.level = level;
    o.seed = seed;
    o.target = target;
    o.deepen = deepen;
    Made m;
    m.g = twl::Generate(o);
    EXPECT_TRUE(m.g.ok) << m.g.why;
    if (m.g.ok) {
        m.cfg = ParseLevelConfig(m.g.json, level);
        EXPECT_TRUE(m.cfg) << m.g.json;
        if (m.cfg) m.mech = twl::MechanicsOf(*m.cfg);
    }
    return m;
}

TEST(Generator, LevelPassesCheckAndLandsInItsBand) {
    const struct {
        int level;
        double target;
        bool deepen;
    } cases[] = {{3, -1, true}, {40, -1, true}, {230, 20, false}};  // the last: a 7 x 9 board or larger
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Made m = Make(c.level, 5, c.target, c.deepen);
        ASSERT_TRUE(m.cfg);
        std::string why;
        EXPECT_TRUE(twl::CheckConventions(*m.cfg, why)) << why;
        twl::Level L;
        ASSERT_TRUE(twl::BuildLevel(*m.cfg, L, why)) << why;
        const twl::SolveResult r = twl::Solve(L);
        ASSERT_TRUE(r.solved) << r.why;
        EXPECT_EQ(r.moves.size(), m.g.solution.moves.size());
        EXPECT_GT(r.margin, 0);
        EXPECT_GE(m.cfg->RunTime, 3 * static_cast<int>(r.moves.size()) + 15) << "a thoughtful pace fits";
        // The band holds the board before it is deepened.
        const double target = c.target >= 0 ? c.target : twl::CurveTarget(c.level);
        EXPECT_NEAR(m.g.baseScore, target, std::max(1.0, target * 0.15) + 1e-9);
        EXPECT_EQ(m.cfg->ID, c.level);
        if (c.level > 200) {
            EXPECT_GE(std::min(m.cfg->Width, m.cfg->Height), 7);
        }
    }
}

TEST(Generator, SeedsMakeDifferentBoardsAndTheSameSeedTheSame) {
    // Different seeds are compared by board key, the repeated seed by the whole JSON text, which
    // must match to the byte.
    const Made a = Make(30, 1), b = Make(30, 2), again = Make(30, 1);
    EXPECT_NE(a.g.key, b.g.key);
    EXPECT_EQ(a.g.json, again.g.json);
}

TEST(Generator, FirstLevelsCarryPlainPiecesOnly) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        Made m = Make(n, 3);
        ASSERT_TRUE(m.cfg);
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(m.mech.empty()) << m.mech.front();
        EXPECT_TRUE(m.cfg->walkDatas.empty());
        for (const CObstacles& o : m.cfg->obstacles) {
            EXPECT_LE(o.ObstacleID, 3) << "small obstacles only";
        }
        for (const CTreeData& t : m.cfg->shapeDatas) {
            EXPECT_LE(t.ShapeID, 6);
        }
        int doors = 0;
        // Counts names that begin with "door": rfind from position 0 can match only at the start,
        // so "door2" adds 1 and "indoor" adds 0.
        for (const CWallData& w : m.cfg->wallDatas) doors += w.ObjName.rfind("door", 0) == 0;
        if (n == 1) {
            EXPECT_EQ(m.cfg->shapeDatas.size(), 1u);
            EXPECT_EQ(doors, 1);
        }
        // The hand shows the first drag on levels 1 and 2.
        EXPECT_EQ(m.cfg->bGuide != 0, n <= 2);
    }
}

TEST(Generator, TutorialLevelCarriesItsMechanic) {
    for (const twl::Intro& i : twl::Introductions()) {
        const std::string name = i.name;
        // These three would not show up among the level's mechanics, so looking for them would
        // fail.
        if (name == "clock" || name == "hammer" || name == "hairdryer") continue;  // boosters, not in the file
        SCOPED_TRACE(name);
        Made m = Make(i.level, 1);
        EXPECT_NE(std::find(m.mech.begin(), m.mech.end(), name), m.mech.end());
        // Nothing introduced later.
        for (const std::string& other : m.mech)
            for (const twl::Intro& j : twl::Introductions()) {
                // Every mechanic found must have been introduced at this level or earlier. A name
                // that is not in the list matches no entry and is passed over.
                if (other == j.name) {
                    EXPECT_LE(j.level, i.level) << other;
                }
            }
    }
}

// Every mechanic comes back 7, 22, 37 ... levels after its tutorial: level 22 is due arrows
// (introduced at 15), level 59 ice (at 7) and linked groups (at 52), and deepening keeps them.
TEST(Generator, DueMechanicsAreOnTheBoard) {
    Made m = Make(22, 2, -1, false), n = Make(59, 2);
    EXPECT_NE(std::find(m.mech.begin(), m.mech.end(), "arrow"), m.mech.end());
    for (const char* want : {"frozen", "linked"}) {
        EXPECT_NE(std::find(n.mech.begin(), n.mech.end(), want), n.mech.end()) << want;
    }
}

TEST(Generator, HardLevelsAreTheProfileList) {
    // The game's list is read from its source text, so the test depends on that file's place and
    // on the exact spelling searched for below.
    std::ifstream in(std::string(TW_SOURCE_ASSETS) + "/../game/Mgr/GameConfig.cpp");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string src = text.str();
    const size_t at = src.find("lvKnuID = {");
    ASSERT_NE(at, std::string::npos);
    // Cut from the name up to the first closing brace. The name holds no digits, so the numbers
    // found are those between the braces.
    const std::string list = src.substr(at, src.find('}', at) - at);
    std::vector<int> want;
    const std::regex num("[0-9]+");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), num); it != std::sregex_iterator(); ++it) want.push_back(std::stoi(it->str()));
    // Compares element by element, so order and repeats count as well as the values.
    EXPECT_EQ(twl::HardLevels(), want);
}

// The score of small boards, as a player ranks them: a block alone; two to take out in either
// order; one that must be moved aside first; a walking lock where one order of three loses.
TEST(Difficulty, ScoreOrdersTheFixtures) {
    auto score = [](const std::string& name) {
        twl::Level L;
        std::string why;
        EXPECT_TRUE(twl::LoadLevelFile(std::string(TW_FIXTURES) + "/solver/" + name + ".json", L, why)) << why;
        const twl::SolveResult r = twl::Solve(L);
        EXPECT_TRUE(r.solved) << name;
        return twl::Measure(L, r);
    };
    const twl::Difficulty arrow = score("arrow"), key = score("key_lock"), aside = score("aside"), lock = score("walking_lock");
    // Only some pairs are ordered: arrow is below key_lock and aside, and key_lock is below
    // walking_lock. Nothing is asked between key_lock and aside.
    EXPECT_LT(arrow.score, key.score);
    EXPECT_LT(arrow.score, aside.score);
    EXPECT_EQ(aside.aside, 1);
    EXPECT_GT(lock.dead, 0.0);
    EXPECT_LT(key.score, lock.score);
    EXPECT_TRUE(lock.exact);
}

}  // namespace
