// DataManager: loading, the once-per-frame write, the plain settings, and recovery from a stored
// record that cannot be read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/build_settings.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/io/crypto.h"
#include "engine/io/file_util.h"
#include "engine/io/prefs.h"
#include "engine/io/temp_folder.h"
#include "services/config_data_manager.h"
#include "services/crypto_prefs.h"
#include "services/data_manager.h"
#include "services/game_manager.h"
#include "support/boss_table.h"

namespace auraduel {
namespace {

// Written out instead of calling StoredKey, so a change in how keys are hashed shows up as records
// that are no longer found.
const std::string kStoredKey = "221972442188602ef3190b4948d9ea66";  // MD5 of "SAVE_GAME_DATA"

// Counts newline characters, so a log message counts as one line only if it ends in a newline and
// holds no other.
size_t Lines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

bool DefaultCipherSettings() {
    return std::string(build::kSaveKey) == "AuraDuel-Save-Key-0123456789abcd" &&
           std::string(build::kSaveIv) == "QXVyYUR1ZWwtSVYtMTZCeQ==";
}

// Gives each test a small warrior table, one boss, an empty data folder and a fresh runtime. The
// tests change a record through DataManager, step the runtime to let the frame's write happen,
// then look at Prefs or at the folder.
class DataManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The config tables are static and outlive the test, so the previous ones are kept here
        // and put back in TearDown.
        savedWarrior = ConfigDataManager::configWarrior;
        savedBoss = ConfigDataManager::configBoss;
        auto warriors = std::make_shared<ConfigWarrior>();
        warriors->primaryKeyName = "id";
        // Warriors 1 and 3 cost nothing, so a new player owns them. Warriors 2 and 4 have a price
        // and must be missing from a new record.
        for (auto [id, price] : {std::pair{1, 0}, {2, 500}, {3, 0}, {4, 900}}) {
            ConfigWarriorRecord record;
            record.id = id;
            record.unlock_price = price;
            warriors->records.push_back(record);
        }
        ConfigDataManager::configWarrior = warriors;
        testutil::UseOneBoss(0, 1000);

        prefs().Open(folder.path());
        rt.SetFixedStep(1.0 / 45.0);
    }
    void TearDown() override {
        prefs().Close();
        // The hook is static and may hold a lambda that refers to locals of a finished test.
        DataManager::musicSwitch = nullptr;
        ConfigDataManager::configWarrior = savedWarrior;
        ConfigDataManager::configBoss = savedBoss;
    }

    static engine::Prefs& prefs() { return engine::Prefs::Instance(); }
    std::string Stored() const { return prefs().GetString(kStoredKey, "<absent>"); }
    // The record as a fresh start of the game would load it from disk.
    GameSaveData Reload() {
        // Opening the folder again replaces the values in memory with those on disk, so a change
        // that was never flushed is missing from the result. A text that does not parse fails the
        // test and yields an empty record, so the caller's comparisons still run.
        prefs().Open(folder.path());
        auto text = CryptoPrefs::GetString("SAVE_GAME_DATA", "");
        auto parsed = GameSaveData::FromJson(text);
        EXPECT_TRUE(parsed.data) << parsed.problem;
        return parsed.data.value_or(GameSaveData{});
    }
    // The expected record of a new player, built without DataManager. The list must match the free
    // warriors set up above, in table order.
    GameSaveData NewPlayer() {
        GameSaveData data;
        data.InitData(std::vector<int>{1, 3});
        return data;
    }

    // Members are destroyed in reverse order, so the runtime and its objects are gone before the
    // folder object is.
    testutil::TempFolder folder;
    engine::Runtime rt;
    std::shared_ptr<ConfigWarrior> savedWarrior;
    std::shared_ptr<ConfigBoss> savedBoss;
};

TEST_F(DataManagerTest, FirstRunHoldsTheFreeWarriorsAndWritesNothingUntilAChange) {
    DataManager* dm = DataManager::I();
    dm->LoadSaveGameData();
    EXPECT_EQ(dm->saveData, NewPlayer());
    EXPECT_EQ(dm->saveData.unlockCharacter, (std::vector<int>{1, 3}));
    EXPECT_EQ(dm->saveData.codeVersion, 2);
    EXPECT_EQ(dm->saveData.bossData, (BossData{0, 0}));
    // Loading builds the new record in memory only. Had it marked the record dirty, one of these
    // frames would have created prefs.json.
    rt.RunFrames(3);
    EXPECT_TRUE(folder.Names().empty());

    dm->AddMarl(200);
    rt.Step();
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"prefs.json"});
    GameSaveData expected = NewPlayer();
    expected.money = 200;
    EXPECT_EQ(Reload(), expected);
}

TEST_F(DataManagerTest, ChangesInOneFrameAreWrittenOnce) {
    DataManager* dm = DataManager::I();
    dm->LoadSaveGameData();
    // Lets a frame pass before counting, so a write caused by the load could not be mistaken for
    // the one under test.
    rt.Step();
    const size_t before = prefs().WriteCount();
    dm->AddMarl(100);
    // The first argument is the price to take, the second the warrior. The caller's 50 is charged,
    // not the 500 of the table, which leaves 100 - 50 = 50.
    dm->UnlockNewCharacter(50, 2);
    dm->UpdateChallenges();
    EXPECT_TRUE(dm->_dirty);
    rt.Step();
    EXPECT_FALSE(dm->_dirty);
    EXPECT_EQ(prefs().WriteCount(), before + 1);
    // The flag was cleared by the write, so frames without a change must not write again.
    rt.RunFrames(2);
    EXPECT_EQ(prefs().WriteCount(), before + 1);
    GameSaveData saved = Reload();
    EXPECT_EQ(saved.money, 50);
    EXPECT_EQ(saved.unlockCharacter, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(saved.challengesID, 1);
}

TEST_F(DataManagerTest, DoInitalizeLoadsAtOnceThenWaitsOneFrame) {
    ASSERT_TRUE(CryptoPrefs::SetString("SAVE_GAME_DATA", R"({"cv":2,"money":321})"));
    DataManager* dm = DataManager::I();
    // StartCoroutine runs the routine up to its first wait, so the record is loaded before any
    // frame has run. The routine itself ends in the next Step.
    engine::RoutineHandle boot = dm->StartCoroutine(dm->DoInitalize());
    EXPECT_EQ(dm->saveData.money, 321);
    EXPECT_TRUE(boot.IsRunning());
    rt.Step();
    EXPECT_FALSE(boot.IsRunning());
}

TEST_F(DataManagerTest, VersionOneGainsMissingFreeWarriorsWithoutBeingWritten) {
    const std::string v1 = R"({"cv":1,"unlockCharacter":[3,4],"money":10})";
    ASSERT_TRUE(CryptoPrefs::SetString("SAVE_GAME_DATA", v1));
    const std::string stored = Stored();
    DataManager* dm = DataManager::I();
    dm->LoadSaveGameData();
    EXPECT_EQ(dm->saveData.codeVersion, 2);
    // Of the free warriors 1 and 3 only 1 was missing, so it is appended after the stored entries.
    // Warrior 4 stays although it has a price.
    EXPECT_EQ(dm->saveData.unlockCharacter, (std::vector<int>{3, 4, 1}));
    EXPECT_EQ(dm->saveData.money, 10);
    EXPECT_FALSE(dm->_dirty);
    rt.RunFrames(2);
    // The upgrade lives in memory only: the stored text stays at version 1 until a real change
    // writes the whole record, as the next step does.
    EXPECT_EQ(Stored(), stored);

    dm->AddMarl(1);
    rt.Step();
    GameSaveData saved = Reload();
    EXPECT_EQ(saved.codeVersion, 2);
    EXPECT_EQ(saved.unlockCharacter, (std::vector<int>{3, 4, 1}));
}

TEST_F(DataManagerTest, RecordWithoutVersionIsNotUpgraded) {
    ASSERT_TRUE(CryptoPrefs::SetString("SAVE_GAME_DATA", R"({"unlockCharacter":[4],"money":10})"));
    DataManager* dm = DataManager::I();
    dm->LoadSaveGameData();
    // A missing "cv" reads as 0, and the upgrade applies to version 1 alone. The free warriors 1
    // and 3 are therefore not added.
    EXPECT_EQ(dm->saveData.codeVersion, 0);
    EXPECT_EQ(dm->saveData.unlockCharacter, std::vector<int>{4});
}

TEST_F(DataManagerTest, ShortStoredTextMeansANewPlayer) {
    // The texts are 0, 2, 8 and 10 characters long. The last is no record at all, yet it counts as
    // a new player too, with no log line and no damaged copy.
    for (const char* text : {"", "{}", "{\"cv\":1}", "0123456789"}) {
        ASSERT_TRUE(CryptoPrefs::SetString("SAVE_GAME_DATA", text));
        engine::LogCapture log;
        DataManager* dm = DataManager::I();
        // Leaves a trace of an earlier record, so the comparison fails if loading does not replace
        // what the manager already holds.
        dm->saveData.money = 99;
        dm->LoadSaveGameData();
        EXPECT_EQ(dm->saveData, NewPlayer()) << text;
        EXPECT_EQ(log.text(), "") << text;
    }
    EXPECT_TRUE(folder.Names().empty());
}

// Records written by the openssl command line tool (tests/fixtures/save/make_fixtures.sh) load.
TEST_F(DataManagerTest, LoadsRecordsEncryptedByOpenssl) {
    if (!DefaultCipherSettings()) GTEST_SKIP() << "built with non-default save cipher settings";
    const std::string dir = std::string(AURADUEL_TEST_FIXTURES) + "/save/";
    // The text goes in under the hashed key as it stands, since SetString of CryptoPrefs would
    // encrypt it a second time.
    prefs().SetString(kStoredKey, *engine::ReadWholeFile(dir + "record_v2.stored.txt"));
    DataManager* dm = DataManager::I();
    dm->LoadSaveGameData();
    // Comparing the written JSON with the source file covers each member and its order at once.
    EXPECT_EQ(dm->saveData.ToJson(), *engine::ReadWholeFile(dir + "record_v2.json"));

    prefs().SetString(kStoredKey,
                      *engine::ReadWholeFile(dir + "record_v1_whole_blocks.stored.txt"));
    // The same manager loads a second record, which must replace the first completely. This one is
    // version 1 and so also passes through the upgrade.
    dm->LoadSaveGameData();
    EXPECT_EQ(dm->saveData.codeVersion, 2);
    EXPECT_EQ(dm->saveData.money, 77777);
    EXPECT_EQ(dm->saveData.unlockCharacter, (std::vector<int>{3, 1}));  // both free ones present
    EXPECT_EQ(dm->saveData.bossData, (BossData{1, 120}));
}

struct DamagedCase {
    // Becomes the suffix of the test name, so it must be unique and free of spaces and hyphens.
    const char* name;
    std::string stored;
};

// The cases fail at successive stages of reading: Base64, block size, text decoding, and finally
// JSON. The last two decrypt without trouble, and "Truncated" lacks only its closing brace.
std::vector<DamagedCase> DamagedCases() {
    const std::string iv = *engine::Base64Decode(build::kSaveIv);
    std::string plain = R"({"cv":2,"money":123456789,"secret":"player-name"})";
    // The cipher is called directly here, so the padding that Encode would do is done by hand: 49
    // characters become (49 + 15) / 16 * 16 = 64 bytes.
    plain.resize((plain.size() + 15) / 16 * 16, '\0');
    const std::string foreignKey(32, 'Z');
    return {
        {"NotBase64", "%%% not base64 %%%"},
        {"PartialBlock", engine::Base64Encode("fifteen bytes..")},
        {"OtherKey", engine::Base64Encode(*engine::Aes256CbcEncrypt(foreignKey, iv, plain))},
        {"NotJson", CryptoPrefs::Encode("player-name but this is no JSON")},
        {"Truncated", CryptoPrefs::Encode(R"({"cv":2,"unlockCharacter":[1,2,3],"money":12)")},
    };
}

class DataManagerDamaged : public DataManagerTest,
                           public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DataManagerDamaged, KeepsACopyLogsOneLineAndStartsANewRecord) {
    const std::string damaged = GetParam().stored;
    prefs().SetString(kStoredKey, damaged);
    // Flushed so that the damaged record is on disk as well, as it would be when the game starts.
    ASSERT_TRUE(prefs().Save());

    DataManager* dm = DataManager::I();
    dm->saveData.money = 5;
    {
        // The capture covers the load alone, so the single expected line cannot come from the
        // write further down.
        engine::LogCapture log;
        dm->LoadSaveGameData();
        EXPECT_EQ(Lines(log.text()), 1u) << log.text();
        EXPECT_TRUE(log.Contains("SAVE_GAME_DATA.damaged-1.txt")) << log.text();
        // Neither the cipher settings nor anything from the record reach the log.
        EXPECT_FALSE(log.Contains(build::kSaveKey));
        EXPECT_FALSE(log.Contains(build::kSaveIv));
        EXPECT_FALSE(log.Contains("player-name"));
        EXPECT_FALSE(log.Contains(damaged));
    }
    EXPECT_EQ(dm->saveData, NewPlayer());
    EXPECT_EQ(engine::ReadWholeFile(folder.path() / "SAVE_GAME_DATA.damaged-1.txt"), damaged);
    EXPECT_EQ(Stored(), damaged);  // nothing replaced yet

    // With the copy safely made, the first change may replace the damaged record. The copy itself
    // must outlive that write.
    dm->AddMarl(200);
    rt.Step();
    GameSaveData saved = Reload();
    EXPECT_EQ(saved.money, 200);
    EXPECT_EQ(engine::ReadWholeFile(folder.path() / "SAVE_GAME_DATA.damaged-1.txt"), damaged);
}

// GoogleTest calls DamagedCases while registering the tests, before any fixture exists, so the
// cases must not depend on SetUp.
INSTANTIATE_TEST_SUITE_P(Cases, DataManagerDamaged, ::testing::ValuesIn(DamagedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataManagerTest, PartlyDamagedRecordKeepsItsSoundMembersAndACopyOfTheWhole) {
    // Valid JSON with one member of the wrong type. Unlike the cases above, the record is still
    // used: only money falls back to 0, and the log names that member without showing its value.
    const std::string damaged = CryptoPrefs::Encode(
        R"({"cv":2,"unlockCharacter":[1,3,2],"money":"player-name","challengesID":4})");
    prefs().SetString(kStoredKey, damaged);
    ASSERT_TRUE(prefs().Save());

    DataManager* dm = DataManager::I();
    {
        engine::LogCapture log;
        dm->LoadSaveGameData();
        EXPECT_EQ(Lines(log.text()), 1u) << log.text();
        EXPECT_TRUE(log.Contains("\"money\"")) << log.text();
        EXPECT_TRUE(log.Contains("SAVE_GAME_DATA.damaged-1.txt")) << log.text();
        EXPECT_FALSE(log.Contains("player-name"));
    }
    EXPECT_EQ(dm->saveData.unlockCharacter, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(dm->saveData.challengesID, 4);
    EXPECT_EQ(dm->saveData.money, 0);
    EXPECT_EQ(engine::ReadWholeFile(folder.path() / "SAVE_GAME_DATA.damaged-1.txt"), damaged);
    // The repaired record is not written by itself. The stored text stays damaged until the player
    // changes something, and by then the copy exists.
    EXPECT_FALSE(dm->_dirty);

    dm->AddMarl(200);
    rt.Step();
    GameSaveData saved = Reload();
    EXPECT_EQ(saved.challengesID, 4);
    EXPECT_EQ(saved.money, 200);
    EXPECT_EQ(engine::ReadWholeFile(folder.path() / "SAVE_GAME_DATA.damaged-1.txt"), damaged);
}

// Every start (and every --dump-save) reads the same damaged record again until the player
// changes something: it is kept once, not once per start.
TEST_F(DataManagerTest, OneCopyPerDistinctDamagedRecord) {
    DataManager* dm = DataManager::I();
    // The fourth load repeats the first text after a different one, so a new record has to be
    // compared with each kept copy and not just the latest. Four loads give four log lines but two
    // files.
    for (const char* stored :
         {"%%% first %%%", "%%% first %%%", "%%% second %%%", "%%% first %%%"}) {
        prefs().SetString(kStoredKey, stored);
        engine::LogCapture log;
        dm->LoadSaveGameData();
        EXPECT_EQ(Lines(log.text()), 1u) << log.text();
    }
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"SAVE_GAME_DATA.damaged-1.txt",
                                                        "SAVE_GAME_DATA.damaged-2.txt"}));
    EXPECT_EQ(engine::ReadWholeFile(folder.path() / "SAVE_GAME_DATA.damaged-1.txt"),
              "%%% first %%%");
    EXPECT_EQ(engine::ReadWholeFile(folder.path() / "SAVE_GAME_DATA.damaged-2.txt"),
              "%%% second %%%");
}

TEST_F(DataManagerTest, DamagedRecordIsNotOverwrittenWhileItsCopyCannotBeMade) {
    // A data folder path that is a file: nothing can be created in it.
    const auto notAFolder = folder.path() / "file";
    ASSERT_TRUE(engine::WriteFileAtomic(notAFolder, "x"));
    // Opening replaces the folder set up by the fixture, so the copy of the damaged record has
    // nowhere to go.
    prefs().Open(notAFolder);
    prefs().SetString(kStoredKey, "%%% damaged %%%");

    DataManager* dm = DataManager::I();
    engine::LogCapture log;
    dm->LoadSaveGameData();
    EXPECT_EQ(Lines(log.text()), 1u) << log.text();
    EXPECT_TRUE(log.Contains("could not be copied")) << log.text();
    EXPECT_EQ(dm->saveData, NewPlayer());

    dm->AddMarl(10);
    rt.RunFrames(2);
    // Prefs would accept a new value in memory even with no usable folder, so the unchanged text
    // shows that DataManager holds the write back, not merely that the disk write fails.
    EXPECT_EQ(Stored(), "%%% damaged %%%");
    EXPECT_EQ(dm->saveData.money, 10);  // the game goes on in memory
}

TEST_F(DataManagerTest, OperationsChangeTheRecordAndMarkItDirty) {
    DataManager* dm = DataManager::I();
    dm->LoadSaveGameData();
    struct Step {
        const char* name;
        std::function<void()> run;
        std::function<bool(const GameSaveData&)> check;
    };
    // The steps run in this order on one record, and later checks build on earlier ones: 700
    // added, then 500 paid, leaves 200. Moving or removing a step changes what the following ones
    // must expect.
    const Step steps[] = {
        {"AddMarl", [&] { dm->AddMarl(700); }, [](auto& d) { return d.money == 700; }},
        {"UnlockNewCharacter", [&] { dm->UnlockNewCharacter(500, 2); },
         [](auto& d) {
             return d.money == 200 && d.unlockCharacter == std::vector<int>{1, 3, 2};
         }},
        {"UpdateBossDamged", [&] { dm->UpdateBossDamged(400); },
         [](auto& d) {
             // The value passed is subtracted from the 1000 given to UseOneBoss: 1000 - 400 = 600
             // is recorded, not 400.
             return d.bossData == BossData{0, 600};
         }},
        {"LoadNewBoss", [&] { dm->LoadNewBoss(); },
         [](auto& d) {
             // Moving on raises the boss number by one and clears the damage of the previous boss.
             return d.bossData == BossData{1, 0};
         }},
        {"UpdateChallenges", [&] { dm->UpdateChallenges(); },
         [](auto& d) { return d.challengesID == 1; }},
        {"UpdatePlayLog(win)", [&] { dm->UpdatePlayLog(true); },
         [](auto& d) { return d.totalPlayMatch == 1 && d.totalWinMatch == 1; }},
        {"UpdatePlayLog(loss)", [&] { dm->UpdatePlayLog(false); },
         [](auto& d) { return d.totalPlayMatch == 2 && d.totalWinMatch == 1; }},
        {"UpdateViewVideoCount", [&] { dm->UpdateViewVideoCount(); },
         [](auto& d) { return d.rewardVideoView == 1; }},
        {"UpdateDailyLogin", [&] { dm->UpdateDailyLogin(17); },
         [](auto& d) { return d.lastLoginDate == 17 && d.totalLoginDay == 1; }},
        {"SetMoney", [&] { dm->SetMoney(42); }, [](auto& d) { return d.money == 42; }},
    };
    for (const Step& step : steps) {
        // No frame runs between the steps, so the flag would stay set from the first one and hide
        // a later operation that forgets to set it.
        dm->_dirty = false;
        step.run();
        EXPECT_TRUE(dm->_dirty) << step.name;
        EXPECT_TRUE(step.check(dm->saveData)) << step.name << ": " << dm->saveData.ToJson();
    }
    EXPECT_TRUE(dm->IsUnlockCharacter(2));
    EXPECT_TRUE(dm->IsUnlockCharacter(3));
    EXPECT_FALSE(dm->IsUnlockCharacter(4));
    EXPECT_EQ(dm->money(), 42);
    // The last step left the flag set, so a single frame writes the result of the whole sequence.
    rt.Step();
    EXPECT_EQ(Reload(), dm->saveData);
}

TEST_F(DataManagerTest, BossDamageWithoutABossRecordChangesNothing) {
    DataManager* dm = DataManager::I();
    dm->LoadSaveGameData();
    // The table has no boss 5, so there is no value to subtract the damage from. The call logs one
    // line and leaves the boss data alone.
    dm->saveData.bossData.bossID = 5;
    engine::LogCapture log;
    dm->UpdateBossDamged(10);
    EXPECT_EQ(dm->saveData.bossData, (BossData{5, 0}));
    EXPECT_EQ(Lines(log.text()), 1u);
}

TEST_F(DataManagerTest, SixthRewardedVideoIsRefused) {
    DataManager* dm = DataManager::I();
    dm->LoadSaveGameData();
    // The check comes before each count, so it sees 0 to 4 views and passes. After the fifth count
    // it refuses.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(dm->CanViewVideo()) << i;
        dm->UpdateViewVideoCount();
    }
    EXPECT_FALSE(dm->CanViewVideo());
}

TEST_F(DataManagerTest, SoundAndMusicSettingsArePlainIntegersWithoutFlush) {
    DataManager* dm = DataManager::I();
    std::vector<bool> switched;
    DataManager::musicSwitch = [&](bool on) { switched.push_back(on); };
    EXPECT_TRUE(dm->IsSoundOn());
    EXPECT_TRUE(dm->IsMusicOn());
    dm->SetIsSoundOn(false);
    dm->SetIsMusicOn(false);
    EXPECT_EQ(prefs().GetInt("SoundOn", -1), 0);
    EXPECT_EQ(prefs().GetInt("MusicOn", -1), 0);
    EXPECT_FALSE(dm->IsSoundOn());
    EXPECT_FALSE(dm->IsMusicOn());
    dm->SetIsMusicOn(true);
    EXPECT_EQ(prefs().GetInt("MusicOn", -1), 1);
    // Only the two music calls reach the hook, each with its new state. Switching the sound off
    // leaves no entry.
    EXPECT_EQ(switched, (std::vector<bool>{false, true}));
    EXPECT_TRUE(folder.Names().empty());  // no flush

    prefs().SetInt("SoundOn", 2);  // on only when exactly 1
    EXPECT_FALSE(dm->IsSoundOn());
    DataManager::musicSwitch = nullptr;
    dm->SetIsMusicOn(false);  // no audio service yet: only stored
    EXPECT_FALSE(dm->IsMusicOn());
}

TEST_F(DataManagerTest, VolumesAreStoredInRangeAndEverySoundSettingIsAnnounced) {
    DataManager* dm = DataManager::I();
    int announced = 0;
    DataManager::soundSettingsChanged = [&] { ++announced; };
    EXPECT_EQ(dm->SoundVolume(), 100) << "a new player hears everything";
    EXPECT_EQ(dm->MusicVolume(), 100);
    // Pairs of the value asked for and the value stored, which is limited to 0..100: 140 becomes
    // 100 and -5 becomes 0.
    const std::pair<int, int> cases[] = {{35, 35}, {0, 0}, {100, 100}, {140, 100}, {-5, 0}};
    for (const auto& [asked, stored] : cases) {
        dm->SetSoundVolume(asked);
        dm->SetMusicVolume(asked);
        EXPECT_EQ(prefs().GetInt("SoundVolume", -1), stored) << asked;
        EXPECT_EQ(dm->MusicVolume(), stored) << asked;
    }
    dm->SetIsSoundOn(false);
    dm->SetIsMusicOn(true);
    // Five pairs with two volume calls each, plus the two switches, make 12. The 140 case stores
    // 100 over 100 and is still announced, so the hook reports calls, not differences.
    EXPECT_EQ(announced, 2 * 5 + 2);
    prefs().SetInt("MusicVolume", 900);  // a damaged value reads as the nearest end
    EXPECT_EQ(dm->MusicVolume(), 100);
    // The lambda refers to a local counter, so the static hook must be cleared before the test
    // returns.
    DataManager::soundSettingsChanged = nullptr;
}

TEST_F(DataManagerTest, GameDifficultyIsStoredAndFlushed) {
    DataManager* dm = DataManager::I();
    EXPECT_EQ(dm->GetGameDiff(), GAME_DIFFICULT::EASY);
    GameManager::I()->gameDiff = GAME_DIFFICULT::HARD;
    dm->SaveGameDiff();
    // A second Prefs object sees only what is in the file, which proves that SaveGameDiff flushed
    // at once, without a frame.
    engine::Prefs fromDisk;
    fromDisk.Open(folder.path());
    EXPECT_EQ(fromDisk.GetInt("GAME_DIFF", -1), 2);
    EXPECT_EQ(dm->GetGameDiff(), GAME_DIFFICULT::HARD);

    // A stored number outside the known difficulties reads as EASY. GameManager still holds HARD
    // here, so the answer comes from the stored value.
    prefs().SetInt("GAME_DIFF", 7);
    EXPECT_EQ(dm->GetGameDiff(), GAME_DIFFICULT::EASY);
}

}  // namespace
}  // namespace auraduel
