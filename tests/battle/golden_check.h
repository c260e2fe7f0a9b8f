#pragma once
// Golden pictures of the battle tests: a picture drawn on the software renderer against
// tests/fixtures/battle/<folder>/<name>.png.
//
// Run with AURADUEL_UPDATE_GOLDENS=1 to rewrite the goldens (look at them before committing);
// a mismatch writes what it got to <temp>/auraduel_<folder>_failures/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/image.h"

namespace auraduel::testing {

inline bool UpdatingGoldens() {
    const char* v = std::getenv("AURADUEL_UPDATE_GOLDENS");
    return v && *v && std::string(v) != "0";
}

// Per channel up to 4 is rounding noise; up to 0.5 % of the pixels may differ more (glyph edges
// of another FreeType build, edges of turned quads).
inline ::testing::AssertionResult MatchesGolden(const engine::Image& actual,
                                                const std::string& folder,
                                                const std::string& name) {
    const auto path =
        std::filesystem::path(AURADUEL_TEST_FIXTURES) / "battle" / folder / (name + ".png");
    if (UpdatingGoldens()) {
        std::filesystem::create_directories(path.parent_path());
        if (!actual.SavePng(path)) return ::testing::AssertionFailure() << "cannot write " << name;
        return ::testing::AssertionSuccess();
    }
    std::optional<engine::Image> expected = engine::Image::LoadPng(path);
    if (!expected) {
        return ::testing::AssertionFailure()
               << "no golden " << name << ".png; run with AURADUEL_UPDATE_GOLDENS=1";
    }
    const engine::ImageDifference d = engine::CompareImages(actual, *expected, 4);
    const long allowed = static_cast<long>(0.005 * actual.width() * actual.height());
    if (d.sameSize && d.differingPixels <= allowed) return ::testing::AssertionSuccess();
    const auto dump = std::filesystem::temp_directory_path() / ("auraduel_" + folder + "_failures");
    std::filesystem::create_directories(dump);
    actual.SavePng(dump / (name + ".png"));
    return ::testing::AssertionFailure()
           << name << ": " << d.differingPixels << " pixels differ (allowed " << allowed
           << "), largest channel difference " << d.maxChannelDelta << "; got "
           << (dump / (name + ".png")).string();
}

}  // namespace auraduel::testing
