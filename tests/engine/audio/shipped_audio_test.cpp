// The shipped sound and music descriptions: every one loads, and every sound the fighters and
// menus name is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "audio_test_util.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using namespace audiotest;
namespace fs = std::filesystem;

// Checks the shipped descriptions on disk in two ways: each JSON file in the sound and music
// folders must load without a log line and within a range of length and peak, and each sound named
// by the menus or the character files must exist. Both tests point the shared Resources instance
// at the shipped assets and do not put the old root back, so tests that need fixtures set their
// own.
TEST(ShippedAudio, EveryDescriptionLoadsCleanlyWithinRange) {
    Resources::Instance().SetRoot(AURADUEL_ASSETS);
    int count = 0;
    for (const char* folder : {"Audio/Sfx", "Audio/Music"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(AURADUEL_ASSETS) / folder)) {
            if (entry.path().extension() != ".json") continue;
            // Resource paths are relative to the root and carry no extension: ui_click.json in the
            // first folder becomes "Audio/Sfx/ui_click".
            const std::string path = std::string(folder) + "/" + entry.path().stem().string();
            // A fresh capture for each file ties any log line to the description that caused it.
            LogCapture log;
            auto clip = Resources::Instance().Load<AudioClip>(path);
            ASSERT_NE(clip, nullptr) << path << ": " << log.text();
            EXPECT_EQ(log.text(), "") << path;
            EXPECT_GT(clip->length(), 0.05f) << path;
            const float peak = Peak(clip->samples());
            EXPECT_LE(peak, 1.0f) << path;
            EXPECT_GT(peak, 0.2f) << path << " is too quiet to be heard over the music";
            ++count;
        }
    }
    // Guards against folders that are nearly empty, where the loop would pass without checking
    // much.
    EXPECT_GT(count, 25);
    Resources::Instance().UnloadAll();
}

TEST(ShippedAudio, EveryNamedSoundExists) {
    Resources::Instance().SetRoot(AURADUEL_ASSETS);
    // A set, so a sound shared by several characters is checked once.
    std::set<std::string> named = {"Audio/Sfx/ui_back",      "Audio/Sfx/ui_click",
                                   "Audio/Sfx/ui_choose",    "Audio/Sfx/ui_fight",
                                   "Audio/Music/menu_theme", "Audio/Music/battle_theme"};
    for (const auto& entry : fs::directory_iterator(fs::path(AURADUEL_ASSETS) / "CharacterInfo")) {
        std::ifstream in(entry.path());
        // The arguments mean no callback, exceptions on, comments allowed. A malformed file throws
        // and fails the test.
        const auto info = nlohmann::json::parse(in, nullptr, true, true);
        ASSERT_TRUE(info.contains("soundData")) << entry.path().filename();
        for (const auto& sound : info["soundData"]) named.insert(sound["clip"].get<std::string>());
    }
    // Six names come from the fixed list, so at least 15 must come from the characters.
    EXPECT_GT(named.size(), 20u);
    for (const std::string& path : named)
        EXPECT_TRUE(Resources::Instance().Exists(path)) << path << " has no description";
    // The charge loop is written to loop.
    std::ifstream loop(fs::path(AURADUEL_ASSETS) / "Audio/Sfx/ki_charge_loop.json");
    EXPECT_TRUE(nlohmann::json::parse(loop, nullptr, true, true).value("loop", false));
}

}  // namespace
}  // namespace engine
