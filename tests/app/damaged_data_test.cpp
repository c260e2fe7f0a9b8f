// Damaged data, through the game's own command line: one authored value per rule is broken in a
// copy of the shipped assets, and the program must name the file, the record and the field in one
// line and refuse the battle (exit 1) instead of playing it with nonsense numbers. A damaged table
// that the battle does not use is reported at load and the battle plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/io/temp_folder.h"
#include "support/program_run.h"
#include "support/ui_script_steps.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

struct Damage {
    const char* rule;
    const char* asset;    // resource path of the file to break
    const char* pointer;  // JSON pointer of the value
    json value;
    const char* line;     // what the one line about it says
    bool refused = true;  // false: the battle does not need the file and plays
};

// Printed by gtest for a failing row.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.rule;
}

const Damage kDamages[] = {
    // The power table: HP, KI, defence, speeds, damage.
    {"max_hp_zero", "DataTable/ConfigWarriorPower", "/records/1/max_hp", 0,
     "DataTable/ConfigWarriorPower is not a ConfigWarriorPowerRecord table: record 1 (id 2): "
     "field \"max_hp\" is 0, outside 1..1000000"},
    {"max_hp_negative", "DataTable/ConfigWarriorPower", "/records/0/max_hp", -50,
     "record 0 (id 1): field \"max_hp\" is -50, outside 1..1000000"},
    {"max_ki_zero", "DataTable/ConfigWarriorPower", "/records/2/max_ki", 0,
     "record 2 (id 3): field \"max_ki\" is 0, outside 1..100000"},
    {"def_negative", "DataTable/ConfigWarriorPower", "/records/0/def", -1,
     "record 0 (id 1): field \"def\" is -1, outside 0..1000000"},
    {"speed_negative", "DataTable/ConfigWarriorPower", "/records/1/speed_x", -250.0,
     "record 1 (id 2): field \"speed_x\" is -250, outside 0..100000"},
    {"damage_beyond_float", "DataTable/ConfigWarriorPower", "/records/1/damage", 1e300,
     "record 1 (id 2): field \"damage\" is 1e+300, out of range"},
    {"damage_too_large", "DataTable/ConfigWarriorPower", "/records/0/damage", 1e9,
     "record 0 (id 1): field \"damage\" is 1000000000, outside 0..100000"},
    {"price_negative", "DataTable/ConfigWarrior", "/records/0/unlock_price", -100,
     "DataTable/ConfigWarrior is not a ConfigWarriorRecord table: record 0 (id 10000000): "
     "field \"unlock_price\" is -100, outside 0..1000000"},
    // Tables a versus battle does not read: reported at load, the battle plays.
    {"boss_hp_zero", "DataTable/ConfigBoss", "/records/0/hp", 0,
     "DataTable/ConfigBoss is not a ConfigBossRecord table: record 0 (id 0): field \"hp\" is 0, "
     "outside 1..1000000",
     false},
    {"story_ai_level", "DataTable/ConfigChallenges", "/records/3/difficult", 7,
     "record 3 (id 3): field \"difficult\" is 7, outside 0..4", false},
    // The tuning asset: times, KI costs, offsets, angles, sound levels, power level.
    {"time_beyond_float", "CharacterInfo/ryvan", "/atkData/2/endTime", 1e300,
     "CharacterInfo/ryvan is not a CharacterInfo: atkData[2].endTime: is 1e+300, too large"},
    {"time_negative", "CharacterInfo/ryvan", "/dashAtkStateData/changeTime", -0.5,
     "dashAtkStateData.changeTime: is -0.5, outside 0..60"},
    {"time_absurd", "CharacterInfo/ryvan", "/hitDataList/0/stunTime", 3600,
     "hitDataList[0].stunTime: is 3600, outside 0..60"},
    {"ki_cost_negative", "CharacterInfo/ryvan", "/normalMoveData/kiCost", -5,
     "normalMoveData.kiCost: is -5, outside 0..100000"},
    {"offset_absurd", "CharacterInfo/ryvan", "/normalMoveData/projectile/offset", json{1e7, 0},
     "normalMoveData.projectile.offset: has a component 10000000, outside -10000..10000"},
    {"angle_absurd", "CharacterInfo/ryvan", "/hitDataList/1/pushDirection", 720,
     "hitDataList[1].pushDirection: is 720, outside -360..360"},
    {"volume_above_one", "CharacterInfo/ryvan", "/soundData/0/volume", 3,
     "soundData[0].volume: is 3, outside 0..1"},
    {"power_level_negative", "CharacterInfo/ryvan", "/powerLv", -1,
     "CharacterInfo/ryvan is not a CharacterInfo: powerLv: is -1, outside 0..1000"},
    // The battle settings: push kinds and AI levels.
    {"push_speed_negative", "InGame/IngameGlobalSetting", "/components/0/pushData/1/speed", -1,
     "field 'pushData[1].speed' is -1, outside 0..100000"},
    {"push_time_absurd", "InGame/IngameGlobalSetting", "/components/0/pushData/2/pushTime", 1e6,
     "field 'pushData[2].pushTime' is 1000000, outside 0..60"},
    {"ai_rate_above_100", "InGame/IngameGlobalSetting", "/components/0/botSettingData/2/melee_rate",
     101, "field 'botSettingData[2].melee_rate' is 101, outside 0..100"},
    {"ai_delay_negative", "InGame/IngameGlobalSetting",
     "/components/0/botSettingData/0/action_delay", -1,
     "field 'botSettingData[0].action_delay' is -1, outside 0..60"},
    // The stage box and camera (stage 1, the default).
    {"box_inverted", "Map/cinder_plateau", "/components/0/limitMoveTop", -300,
     "the movement box needs limitMoveleft < limitMoveRight and limitMoveBottom < limitMoveTop"},
    {"box_absurd", "Map/cinder_plateau", "/components/0/limitMoveRight", 1e9,
     "field 'limitMoveRight' is 1000000000, outside -100000..100000"},
    {"box_too_small", "Map/cinder_plateau", "/components/0/limitMoveRight", -600,
     "the movement box is 40 x 560, too small for two fighters"},
    {"fov_zero", "Map/cinder_plateau", "/components/0/zoomInFov", 0,
     "field 'zoomInFov' is 0, outside 1..179"},
    {"close_up_fov_zero", "Map/cinder_plateau", "/components/0/closeUpFov", 0,
     "field 'closeUpFov' is 0, outside 1..179"},
    {"camera_depth_negative", "Map/cinder_plateau", "/components/0/cameraDepth", -620,
     "field 'cameraDepth' is -620, outside 1..100000"},
};

class DamagedData : public ::testing::TestWithParam<Damage> {
  protected:
    static void SetUpTestSuite() {
        assets_ = new testutil::TempFolder();
        fs::copy(AURADUEL_ASSETS, assets_->path() / "assets", fs::copy_options::recursive);
    }
    static void TearDownTestSuite() {
        delete assets_;
        assets_ = nullptr;
    }
    static inline testutil::TempFolder* assets_ = nullptr;
};

TEST_P(DamagedData, IsNamedInOneLineAndTheBattleIsRefused) {
    const Damage& d = GetParam();
    const fs::path file = assets_->path() / "assets" / (std::string(d.asset) + ".json");
    std::ifstream in(file);
    const json original = json::parse(in, nullptr, true, /*ignore_comments=*/true);
    in.close();
    json broken = original;
    ASSERT_TRUE(broken.contains(json::json_pointer(d.pointer))) << d.pointer;
    broken[json::json_pointer(d.pointer)] = d.value;
    std::ofstream(file) << broken.dump(2);

    testutil::TempFolder scratch;
    const testutil::ProgramRun run = testutil::RunProgram(
        AURADUEL_BINARY,
        {"--headless", "--battle", "--demo", "--seed", "1", "--frames", "300", "--assets",
         (assets_->path() / "assets").string(), "--data-dir", (scratch.path() / "data").string()},
        scratch.path());
    std::ofstream(file) << original.dump(2);

    const std::vector<std::string> lines = run.ErrorLines();
    size_t naming = 0;
    for (const std::string& line : lines) {
        if (line.find(d.line) != std::string::npos) ++naming;
    }
    EXPECT_EQ(naming, 1u) << "expected one line with: " << d.line << "\n" << run.err;
    if (d.refused) {
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(run.out, "");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind("auraduel: ", 0), 0u) << run.err;
    } else {
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out.rfind("winner=", 0), 0u) << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, DamagedData, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.rule); });

}  // namespace

namespace {

// In the game the same refusal is one message and the game goes on: a stage whose box does not
// read is only found while the battle is built (it is listed and can be picked), so the battle's
// cover goes, the main menu comes back with the reason in the message dialog, and a battle on a
// sound stage plays to its result after it.
TEST(DamagedDataInTheGame, ARefusedBattleIsOneMessageOnTheMainMenuAndTheGamePlaysOn) {
    testutil::TempFolder work;
    const fs::path assets = work.path() / "assets";
    fs::copy(AURADUEL_ASSETS, assets, fs::copy_options::recursive);
    const fs::path stage = assets / "Map" / "glasswater_bay.json";
    json broken;
    {
        std::ifstream in(stage);
        broken = json::parse(in, nullptr, true, /*ignore_comments=*/true);
    }
    broken["components"][0]["limitMoveTop"] = -300;
    std::ofstream(stage) << broken.dump(2);

    const fs::path script = work.path() / "refused.ui";
    std::ofstream(script) << "wait-view MenuView\n"
                             "click MenuView/Modes/BTN_VERSUS\n"
                             "wait-view VersusView\n"
                          << testutil::PickVersusFight(2)
                          << "wait-view MenuView 2000\n"
                             "wait-dialog MessageDialog\n"
                             "click MessageDialog/Panel/BTN_OK\n"
                             "click MenuView/Modes/BTN_VERSUS\n"
                             "wait-view VersusView\n"
                          << testutil::PickVersusFight(1) << R"(wait-fight
knockout
wait-view RewardView 900
click RewardView/BTN_NEXT
wait-view VersusView
)";
    const testutil::ProgramRun run = testutil::RunProgram(
        AURADUEL_BINARY,
        {"--headless", "--seed", "3", "--frames", "9000", "--ui-script", script.string(),
         "--assets", assets.string(), "--data-dir", (work.path() / "data").string()},
        work.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind("screen=VersusView scene=MainScene", 0), 0u) << run.out << run.err;
    size_t refusals = 0;
    for (const std::string& line : run.ErrorLines()) {
        if (line.find("The battle cannot be built") != std::string::npos) ++refusals;
    }
    EXPECT_EQ(refusals, 1u) << run.err;
    EXPECT_NE(run.err.find("the movement box needs"), std::string::npos) << run.err;
}

}  // namespace
