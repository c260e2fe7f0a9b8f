#pragma once
// Numbers as messages about data write them: whole numbers plainly ("1000000000", not
// "1e+09"), others with up to nine significant digits ("0.35", "1e+300").
#include <cmath>
#include <cstdio>
#include <string>

namespace engine {

inline std::string FormatNumber(double v) {
    char text[40];
    if (std::fabs(v) < 1e15 && v == std::trunc(v)) {
        std::snprintf(text, sizeof text, "%.0f", v);
    } else {
        std::snprintf(text, sizeof text, "%.9g", v);
    }
    return text;
}

}  // namespace engine
