// The boot: the services in their order, the tables before the save, the menu half a second
// after the last step, and a boot that stops on a table it cannot read.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/io/prefs.h"
#include "game_rig.h"
#include "services/crypto_prefs.h"
#include "services/data_manager.h"
#include "services/game_manager.h"
#include "ui/dialog_manager.h"

namespace auraduel::testing {
namespace {

TEST(Boot, TheServicesStartInOrderAndTheMenuComesHalfASecondAfterTheLast) {
    GameRig rig({.art = false});
    int tablesFrame = -1, saveFrame = -1, coverFrame = -1;
    for (int f = 0; f < 200 && coverFrame < 0; ++f) {
        if (tablesFrame < 0 && ConfigDataManager::configBattleMap) tablesFrame = f;
        if (saveFrame < 0 && !DataManager::I()->saveData.unlockCharacter.empty()) saveFrame = f;
        if (GlobalGUI::I()->loadMainMenu->IsShown()) coverFrame = f;
        // The screens and dialogs exist before any service could ask for one.
        if (tablesFrame < 0 && ConfigDataManager::configWarrior) {
            EXPECT_NE(ViewManager::I()->viewGroup.get(), nullptr);
            EXPECT_NE(DialogManager::I()->_dialogGroup.get(), nullptr);
        }
        rig.Step();
    }
    ASSERT_GE(tablesFrame, 0);
    ASSERT_GT(saveFrame, tablesFrame);
    // 0.5 s is 23 frames at 1/45 s, after the match record's own frame.
    EXPECT_GE(coverFrame, saveFrame + 23);
    EXPECT_LE(coverFrame, saveFrame + 26);
    // A new save holds the fighters every player owns, read from the fighter table.
    std::vector<int> owned = DataManager::I()->saveData.unlockCharacter;
    std::sort(owned.begin(), owned.end());
    EXPECT_EQ(owned, (std::vector<int>{10000000, 11000000, 13000000}));
    EXPECT_EQ(GameManager::I()->defaultViewIndex, ViewIndex::MenuView);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Shown(ViewIndex::MenuView); }, 200));
    EXPECT_EQ(BootGameManager::status, BootGameManager::Status::Done);
}

TEST(Boot, ATableThatCannotBeReadStopsTheBootAndNoSaveIsStored) {
    ConfigDataManager::SetTableSource([](std::string_view path) {
        if (path == ConfigGameMode::kResourcePath) return std::shared_ptr<const nlohmann::json>();
        return engine::Resources::Instance().LoadJson(path);
    });
    engine::LogCapture log;
    {
        GameRig rig({.art = false});
        rig.StepUntil([] { return BootGameManager::status != BootGameManager::Status::Running; },
                      200);
        rig.StepUntil([] { return false; }, 60);
        EXPECT_EQ(BootGameManager::status, BootGameManager::Status::Failed);
        EXPECT_EQ(BootGameManager::error,
                  "the game table DataTable/ConfigGameMode.json could not be read");
        EXPECT_FALSE(GlobalGUI::I()->loadMainMenu->IsShown());
        EXPECT_FALSE(
            engine::Prefs::Instance().HasKey(CryptoPrefs::StoredKey(DataManager::kSaveKey)));
        EXPECT_FALSE(std::filesystem::exists(rig.folder.path() / engine::Prefs::kFileName));
    }
    ConfigDataManager::SetTableSource(nullptr);
    EXPECT_TRUE(log.Contains("[Boot] The game cannot start"));
}

}  // namespace
}  // namespace auraduel::testing
