#pragma once
// Helpers for the art tests: the fixture folder as the resource root, and golden pictures in
// tests/fixtures/art/golden/. Run with AURADUEL_UPDATE_GOLDENS=1 to rewrite the goldens a run
// compares against (look at them before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/image.h"
#include "engine/resources/resources.h"
#include "support/golden_image.h"

namespace art_test {

inline std::filesystem::path Fixtures() {
    return std::filesystem::path(AURADUEL_TEST_FIXTURES) / "art";
}

// Points the resources at the art fixtures for the life of the object.
struct FixtureRoot {
    FixtureRoot() { engine::Resources::Instance().SetRoot(Fixtures()); }
    ~FixtureRoot() { engine::Resources::Instance().UnloadAll(); }
};

inline ::testing::AssertionResult MatchesGolden(const engine::Image& got, const std::string& name,
                                                int tolerance = 1) {
    return testutil::MatchesGoldenFile(
        got, {Fixtures() / "golden" / (name + ".png"), "auraduel_art_failures", tolerance, 0.0});
}

}  // namespace art_test
