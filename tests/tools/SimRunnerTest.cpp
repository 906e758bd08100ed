// The headless runner under bad input: script numbers out of range, a pointer far outside the
// window, level files without end, and flags that lost their value.
#include <filesystem>
#include <sstream>

#include "tests/engine/app/Process.h"
#include "tests/tools/PlayWorld.h"

namespace {

using engine::Vec2Int;

// Adds nothing to PlayWorld; a type of its own gives these tests their suite name.
class SimRunner : public PlayWorld {};

TEST_F(SimRunner, ScriptNumbersOutOfRangeAreRefusedWithTheLine) {
    struct Case {
        const char* line;
        const char* why;
    };
    // The messages are compared in full, so a changed limit or wording in RunScript has to be
    // changed here as well.
    const Case cases[] = {
        {"wait 1e9", "expected wait SECONDS 0..3600"},
        {"wait nan", "expected wait SECONDS 0..3600"},
        {"move 1 1 1e9", "expected move X Y [SECONDS 0..3600]"},
        {"move 1e30 0", "X and Y must lie within -1000..1000"},
        {"down 0 -1e30", "X and Y must lie within -1000..1000"},
        {"frames 300000", "expected frames N 0..216000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Load("slide");
        std::istringstream script(std::string("frames 1\n") + c.line + "\n");
        std::ostringstream out;
        std::string error;
        EXPECT_EQ(RunScript(*world, script, out, error), 2);
        EXPECT_EQ(error, std::string("script line 2: ") + c.why + ": " + c.line);
    }
    // The largest sane numbers still run.
    Load("slide");
    // 1000 and -1000 lie exactly on the limit, which is inclusive.
    std::istringstream script("down 1000 -1000\nmove 0 0 0.05\nup\nwait 0.1\nframes 3\n");
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(RunScript(*world, script, out, error), 0) << error;
}

// A finger dragged far past the window's edge stops at the edge, so the block stays on the board.
TEST_F(SimRunner, APointerFarOutsideTheWindowKeepsTheBlockOnTheBoard) {
    for (const engine::Vec2 far : {engine::Vec2{1, 900}, engine::Vec2{900, 0}, engine::Vec2{-900, -900},
                                   engine::Vec2{1, 1e6f}, engine::Vec2{-1e30f, 0}}) {
        SCOPED_TRACE(testing::Message() << far.x << "," << far.y);
        Load("door_wrong_colour");  // the block cannot leave, so it must stay in the frame
        engine::Ref<ShapeEntity> block = BlockAt({1, 0});
        ASSERT_TRUE(block);
        world->Down(At({1, 0}));
        // At 60 frames a second, 0.05 seconds is three moves, so an unclamped pointer would jump
        // hundreds of cells in one frame.
        world->Drag(far, 0.05);
        world->Frames(4);
        world->Up();
        world->Frames(30);
        // Checked again before the block is dereferenced, since a block that had left the board
        // would be gone.
        ASSERT_TRUE(block);
        const Vec2Int c = CellOf(*block);
        EXPECT_TRUE(c.x >= 0 && c.x < board().MapWidth && c.y >= 0 && c.y < board().MapHeight)
            << c.x << "," << c.y << " " << world->Dump();
    }
}

TEST_F(SimRunner, ALevelFileIsReadNoFurtherThanTheLoaderAccepts) {
    // A device that never ends, a folder and a path that does not exist: Load must return false
    // for each, and must return at all.
    for (const char* path : {"/dev/zero", "/", "/no/such/level.json"}) {
        SCOPED_TRACE(path);
        SimOptions o;
        o.levelFile = path;
        world = std::make_unique<SimWorld>(o);
        EXPECT_FALSE(world->Load());
    }
}

std::string sim() { return std::string(TW_BINARY_DIR) + "/tintway-sim"; }

TEST(SimBinary, BadArgumentsAreUsageErrors) {
    const std::string level = std::string(TW_FIXTURES) + "/play/slide.json";
    const std::string folder = std::filesystem::temp_directory_path().string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // In the first case --prefs has lost its value, and the flag after it must not be swallowed as
    // that value.
    const Case cases[] = {
        {{"--level-file", level, "--prefs", "--script", "s.txt"}, "invalid value \"--script\" for --prefs PATH"},
        {{"--level-file", level, "--script", folder}, "is a folder; give a script file"},
        {{"--level-file", "/dev/zero"}, "is larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{sim()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.back());
        // The time limit turns an endless read of /dev/zero into a failure; a missing exit code
        // means the limit was hit.
        const auto r = twtest::RunCapture(argv, {}, std::chrono::seconds(30));
        ASSERT_TRUE(r.code.has_value()) << "timed out";
        EXPECT_EQ(*r.code, 2);
        // A substring search, so other text on the error stream does not matter.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
