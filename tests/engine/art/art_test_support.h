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
    const std::filesystem::path path = Fixtures() / "golden" / (name + ".png");
    if (std::getenv("AURADUEL_UPDATE_GOLDENS")) {
        std::filesystem::create_directories(path.parent_path());
        if (!got.SavePng(path)) return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess();
    }
    std::optional<engine::Image> want = engine::Image::LoadPng(path);
    if (!want) return ::testing::AssertionFailure() << "no golden " << path;
    const engine::ImageDifference d = engine::CompareImages(got, *want, tolerance);
    if (d.sameSize && d.differingPixels == 0) return ::testing::AssertionSuccess();
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "auraduel_art_failures" / (name + ".png");
    std::filesystem::create_directories(out.parent_path());
    got.SavePng(out);
    return ::testing::AssertionFailure()
           << name << ": " << (d.sameSize ? "" : "size differs; ") << d.differingPixels
           << " pixels differ by more than " << tolerance << " (max " << d.maxChannelDelta
           << "); got " << out;
}

}  // namespace art_test
