#pragma once
// Reading numbers from text that must read the same everywhere (files, attributes): the whole
// text or nothing, never the locale's decimal sign, never leading spaces.
#include <optional>
#include <string_view>

namespace engine {

// A finite decimal float: "-1.5", "2", ".5", "3.", "1e-3", "2.5E+2". Signs only in front of the
// number and the exponent ("+1" is refused, as std::from_chars does), no hex, no inf or nan, no
// value out of float's range; nullopt for anything else.
std::optional<float> ParseFloat(std::string_view text);

}  // namespace engine
