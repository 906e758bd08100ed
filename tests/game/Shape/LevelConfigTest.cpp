/*
 * Checks how a level record's map text becomes cells and how point texts become numbers. Board
 * fills a record by hand, so the map cases reach MapDataIsCell without the reader, while the point
 * cases run tables of texts through ParseDecimal and ParseWholeNumber, where an empty optional
 * means the text was refused. The last test switches the process-wide C locale and puts it back
 * before it checks its results.
 */
#include "game/Shape/LevelConfig.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "game/Shape/LevelConfigReader.h"

namespace {

LevelConfig Board(int width, int height, std::string map) {
    LevelConfig c;
    c.Width = width;
    c.Height = height;
    c.MapData = std::move(map);
    return c;
}

TEST(MapData, ReadsColumnByColumnFromTheBottom) {
    // Column 0 holds "011", column 1 "110".
    const LevelConfig c = Board(2, 3, "011110");
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 3; ++y) {
            // The character for (x, y) is at x * Height + y: (0, 0) reads index 0 and (1, 2) reads
            // 1 * 3 + 2 = 5, the two '0's of the text.
            const bool gap = (x == 0 && y == 0) || (x == 1 && y == 2);
            EXPECT_EQ(MapDataIsCell(c, x, y), !gap) << x << "," << y;
        }
}

TEST(MapData, GapsExtraCharactersAndOutsidePositions) {
    const LevelConfig zeros = Board(3, 4, std::string(12, '0'));
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_FALSE(MapDataIsCell(zeros, x, y));

    // Only the first Width*Height characters count; any non-'0' character is a cell.
    const LevelConfig exact = Board(2, 3, "01x110");
    const LevelConfig longer = Board(2, 3, "01x110" "000000");
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_EQ(MapDataIsCell(longer, x, y), MapDataIsCell(exact, x, y));
    EXPECT_TRUE(MapDataIsCell(exact, 0, 2));

    // The three extra '1's matter: (2, 0) works out to index 6, which holds a '1', so only a check
    // against Width can make it false. Likewise (0, 3) would land on column 1's first cell.
    const LevelConfig full = Board(2, 3, "111111" "111");
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 3}}) EXPECT_FALSE(MapDataIsCell(full, x, y));
    // Index 1 * 3 + 0 = 3 is past the two characters given, which reads as no cell.
    EXPECT_FALSE(MapDataIsCell(Board(2, 3, "11"), 1, 0));  // a hand-built record with a short text
}

TEST(PointText, Decimals) {
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"3", 3.0f},       {"-0.82", -0.82f},    {"11.82", 11.82f}, {" 2.5\t", 2.5f}, {"1e2", 100.0f},
        {"", std::nullopt}, {"  ", std::nullopt}, {"+1", std::nullopt}, {"1,5", std::nullopt},
        {"1.5x", std::nullopt}, {"0x10", std::nullopt}, {"1 2", std::nullopt}, {"nan", std::nullopt},
        {"-nan", std::nullopt}, {"inf", std::nullopt}, {"-infinity", std::nullopt}, {"1e999", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseDecimal(text), expected) << '"' << text << '"';
}

TEST(PointText, WholeNumbers) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"3", 3}, {"-2", -2}, {" 4 ", 4}, {"3.5", std::nullopt}, {"3.0", std::nullopt}, {"3e0", std::nullopt},
        {"+3", std::nullopt}, {"", std::nullopt}, {"99999999999", std::nullopt}, {"x", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseWholeNumber(text), expected) << '"' << text << '"';

    PointVer3 p{"1", "2.5", std::nullopt};
    EXPECT_EQ(p.XInt(), 1);
    // "2.5" is refused as a whole number, not cut to 2, though Y() below reads it as a decimal.
    EXPECT_EQ(p.YInt(), std::nullopt);
    EXPECT_EQ(p.Y(), 2.5f);
    EXPECT_EQ(p.Z(), std::nullopt);
}

TEST(PointText, IgnoresTheProcessLocale) {
    // Copied into a string because a later setlocale call may overwrite the text the pointer
    // refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    const auto decimal = ParseDecimal("1.5");
    const auto cfg = ParseLevelConfig(R"({"Width": 1, "Height": 1, "MapData": "1", "CreameraPoint": {"y": "-0.82"}})", 1);
    // Restored ahead of the checks, since a failing ASSERT leaves the test at once and would keep
    // the German locale for the tests after it.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(decimal, 1.5f);
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->CreameraPoint.Y(), -0.82f);
}

}  // namespace
