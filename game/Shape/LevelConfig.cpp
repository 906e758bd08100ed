#include "game/Shape/LevelConfig.h"

#include "engine/core/Number.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// from_chars reads every value or none: it ignores the locale and leaves the output untouched
// on failure, which is what a file that must read the same everywhere needs (decimals: ParseFloat).
template <typename T>
std::optional<T> FromChars(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

std::optional<float> Decimal(const std::optional<std::string>& text) {
    return text ? ParseDecimal(*text) : std::nullopt;
}

std::optional<int> Whole(const std::optional<std::string>& text) {
    return text ? ParseWholeNumber(*text) : std::nullopt;
}

}  // namespace

std::optional<float> ParseDecimal(std::string_view text) { return engine::ParseFloat(Trim(text)); }

std::optional<int> ParseWholeNumber(std::string_view text) { return FromChars<int>(text); }

std::optional<float> PointVer3::X() const { return Decimal(x); }
std::optional<float> PointVer3::Y() const { return Decimal(y); }
std::optional<float> PointVer3::Z() const { return Decimal(z); }
std::optional<int> PointVer3::XInt() const { return Whole(x); }
std::optional<int> PointVer3::YInt() const { return Whole(y); }

bool MapDataIsCell(const LevelConfig& config, int x, int y) {
    if (x < 0 || y < 0 || x >= config.Width || y >= config.Height) return false;
    // Width and Height are small (at most 9 x 12 for a loaded level); widen anyway so that a
    // hand-built record cannot overflow the index.
    const auto k = static_cast<long long>(x) * config.Height + y;
    if (k >= static_cast<long long>(config.MapData.size())) return false;
    return config.MapData[static_cast<std::size_t>(k)] != '0';
}

BendExtent BendCells(int wallType) {
    if (wallType < 21 || wallType > 64) return {};
    if (wallType == 29 || wallType == 30) return {2, 1};  // the U bends open up and down
    if (wallType < 37) return {1, 1};
    // Half the reach beyond the middle cell, by kind from 37: the size in the kind's name.
    static constexpr float half[][2] = {
        {1, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
        {1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
        {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {1, 0}, {1, 0}, {1, 0},
        {1, 0}, {1, 0}, {0, 1}, {0, 1},
    };
    const auto& r = half[wallType - 37];
    return {static_cast<int>(2 * r[0]) + 1, static_cast<int>(2 * r[1]) + 1};
}
