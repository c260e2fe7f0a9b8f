#pragma once
// Game-wide constants and the scenes' build numbers.
#include <string>

namespace auraduel {

struct SceneIndex {
    static constexpr int BootScene = 0;
    static constexpr int EmptyScene = 1;
    static constexpr int MainScene = 2;
    static constexpr int Battle = 3;
};

struct GameConfig {
    static constexpr int MAX_VIEW_ADS_REWARD = 5;
    static constexpr int SHOW_ADS_MATCH = 1;
    static constexpr int WATCH_VIDEO_MONEY = 200;
    static constexpr const char* EFFECT_POOL_NAME = "InGameEffect";
    static constexpr const char* MAP_PATH = "Map/{0}";
    static constexpr const char* NPC_TEMPLATE_PATH = "Characters/AI";
    static constexpr const char* PLAYER_TEMPLATE_PATH = "Characters/PLAYER";
    static constexpr const char* FIGHETR_CONFIG_PATH = "CharacterInfo/{0}";

    // A path pattern above ("Map/{0}") with its one placeholder replaced by `value`.
    static std::string Fill(const char* pattern, const std::string& value) {
        std::string out = pattern;
        if (const auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, value);
        return out;
    }
};

}  // namespace auraduel
