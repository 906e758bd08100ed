// The command-line tools on input and surroundings they cannot use: files without end, a full
// disk (/dev/full: every write fails once it reaches the device), an output folder that is a
// file, and arguments out of range. Each is refused with a clear message and a failing status,
// never a hang, an abort, or success with nothing written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/app/Process.h"

namespace {

std::string bin(const char* name) { return std::string(TW_BINARY_DIR) + "/" + name; }

TEST(ToolErrors, AreRefusedWithAClearMessage) {
    twtest::TempDir dir;
    const std::string level = std::string(TW_FIXTURES) + "/play/slide.json";
    const std::string winnable = std::string(TW_FIXTURES) + "/handmade/level1.json";
    const std::string aFile = dir / "not-a-folder";
    std::ofstream(aFile) << "x";
    struct Case {
        std::vector<std::string> argv;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {{bin("tintway-levels"), "check", "/dev/zero"}, 1, "larger than 1048576 bytes"},
        {{bin("tintway-levels"), "report", "/dev/zero"}, 1, "cannot read the level"},
        {{bin("tintway-levels"), "solve", winnable, "--script-out", "/dev/full"}, 1, "cannot write the script"},
        {{bin("tintway-levels"), "generate-all", "--out", aFile, "--first", "1", "--last", "1"}, 1, "not a folder"},
        {{bin("tintway-levels"), "generate-all", "--threads", "100000", "--out", dir / "out"}, 2, "bad argument --threads"},
        {{bin("tintway-levels"), "generate-all", "--first", "5", "--last", "1", "--out", dir / "out"}, 2,
         "--first 5 is above --last 1"},
        {{bin("tintway-levels"), "generate", "--level", "3", "--seed", "1", "--target", "nan"}, 2,
         "--target takes a number above 0"},
        {{bin("tintway-levels"), "generate", "--level", "3", "--seed", "1", "--band", "9", "2"}, 2,
         "--band takes two numbers"},
        {{bin("tintway-sim"), "--level-file", level, "--screenshot", "/dev/full"}, 1, "screenshot /dev/full"},
        {{bin("tintway"), "--headless", "--frames", "2", "--prefs", ":memory:", "--log", dir / "log", "--screenshot",
          "/dev/full"},
         1, "screenshot /dev/full"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.argv) line += std::filesystem::path(a).filename().string() + " ";
        SCOPED_TRACE(line);
        const auto r = twtest::RunCapture(c.argv, {}, std::chrono::seconds(60));
        ASSERT_TRUE(r.code.has_value()) << "timed out";
        EXPECT_EQ(*r.code, c.code) << r.err;
        EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out")) << "nothing made for a refused run";
}

}  // namespace
