#pragma once
// Golden pictures of the battle tests: a picture drawn on the software renderer against
// tests/fixtures/battle/<folder>/<name>.png.
//
// Run with AURADUEL_UPDATE_GOLDENS=1 to rewrite the goldens (look at them before committing);
// a mismatch writes what it got to <temp>/auraduel_<folder>_failures/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/image.h"
#include "support/golden_image.h"

namespace auraduel::testing {

// Per channel up to 4 is rounding noise; up to 0.5 % of the pixels may differ more (glyph edges
// of another FreeType build, edges of turned quads).
inline ::testing::AssertionResult MatchesGolden(const engine::Image& actual,
                                                const std::string& folder,
                                                const std::string& name) {
    return testutil::MatchesGoldenFile(actual, {std::filesystem::path(AURADUEL_TEST_FIXTURES) /
                                                    "battle" / folder / (name + ".png"),
                                                "auraduel_" + folder + "_failures"});
}

}  // namespace auraduel::testing
