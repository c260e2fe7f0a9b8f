#pragma once
// Golden pictures: compares a picture with its PNG in the fixtures, or rewrites the PNG when the
// test program runs with AURADUEL_UPDATE_GOLDENS=1 (look at it before committing). A mismatch
// writes the picture it got to <temp>/<failures>/<name>.png and says where.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/image.h"

namespace testutil {

inline bool UpdatingGoldens() {
    const char* v = std::getenv("AURADUEL_UPDATE_GOLDENS");
    return v && *v && std::string(v) != "0";
}

struct GoldenCheck {
    std::filesystem::path file;  // the golden PNG
    std::string failures;        // folder under the temporary folder for mismatches
    int channelTolerance = 4;    // a channel difference up to this is noise
    double pixelShare = 0.005;   // the share of pixels that may differ by more
};

inline ::testing::AssertionResult MatchesGoldenFile(const engine::Image& actual,
                                                    const GoldenCheck& check) {
    const std::string name = check.file.stem().string();
    if (UpdatingGoldens()) {
        std::filesystem::create_directories(check.file.parent_path());
        if (!actual.SavePng(check.file)) {
            return ::testing::AssertionFailure() << "cannot write " << check.file.string();
        }
        return ::testing::AssertionSuccess() << "golden written";
    }
    std::optional<engine::Image> expected = engine::Image::LoadPng(check.file);
    if (!expected) {
        return ::testing::AssertionFailure() << "no golden picture " << check.file.string()
                                             << "; run with AURADUEL_UPDATE_GOLDENS=1";
    }
    const engine::ImageDifference d =
        engine::CompareImages(actual, *expected, check.channelTolerance);
    const long allowed = static_cast<long>(check.pixelShare * actual.width() * actual.height());
    if (d.sameSize && d.differingPixels <= allowed) return ::testing::AssertionSuccess();
    const auto dump = std::filesystem::temp_directory_path() / check.failures;
    std::filesystem::create_directories(dump);
    actual.SavePng(dump / (name + ".png"));
    return ::testing::AssertionFailure()
           << name << ": " << d.differingPixels << " pixels differ by more than "
           << check.channelTolerance << " (allowed " << allowed << "), largest channel difference "
           << d.maxChannelDelta << (d.sameSize ? "" : ", sizes differ") << "; got "
           << (dump / (name + ".png")).string();
}

}  // namespace testutil
