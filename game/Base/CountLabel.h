#pragma once
// A number as inline digit sprites: 12 becomes "<sprite=1><sprite=2>".
#include <string>

inline std::string CountLabel(int n) {
    std::string out;
    for (char c : std::to_string(n)) {
        out += "<sprite=";
        out += c;
        out += '>';
    }
    return out;
}
