// TournamentManager: the draw, the bracket after each round, when a match counts as started and
// when its result counts, the stored record written on the next frame, and recovery from a
// stored record that is not a tournament.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/io/file_util.h"
#include "engine/io/prefs.h"
#include "engine/io/temp_folder.h"
#include "services/config_data_manager.h"
#include "services/crypto_prefs.h"
#include "services/tournament_manager.h"

namespace auraduel {
namespace {

constexpr int kPlayer = 10000000;
constexpr int kNotReady = 17000000;  // its battle content is not complete
constexpr int kBossForm = 94000000;

class TournamentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedWarrior = ConfigDataManager::configWarrior;
        auto warriors = std::make_shared<ConfigWarrior>();
        warriors->primaryKeyName = "id";
        for (int id : {kPlayer, 11000000, 12000000, 13000000, 14000000, 15000000, 16000000,
                       kNotReady, 18000000, kBossForm}) {
            ConfigWarriorRecord record;
            record.id = id;
            warriors->records.push_back(record);
        }
        ConfigDataManager::configWarrior = warriors;
        TournamentManager::canFight = [](int id) { return id != kNotReady; };
        engine::Prefs::Instance().Open(folder.path());
        rt.SetFixedStep(1.0 / 45.0);
        tm = TournamentManager::I();
    }
    void TearDown() override {
        engine::Prefs::Instance().Close();
        TournamentManager::canFight = nullptr;
        ConfigDataManager::configWarrior = savedWarrior;
    }
    std::string StoredText() { return CryptoPrefs::GetString(TournamentManager::kRecordKey, ""); }
    // Plays the player's current match to `isWin` the way the battle reports it.
    void Play(bool isWin) {
        const int enemy = tm->GetEnemyWarriorID();
        tm->MatchStarted(kPlayer, enemy);
        tm->ReportResult(kPlayer, enemy, isWin);
    }

    testutil::TempFolder folder;
    engine::Runtime rt;
    std::shared_ptr<ConfigWarrior> savedWarrior;
    TournamentManager* tm = nullptr;
};

TEST_F(TournamentTest, TheDrawTakesSevenOthersThatCanFightAndNeverABossForm) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Global().Seed(seed);
        ASSERT_TRUE(tm->StartNewTournament(kPlayer));
        const TournamentData& t = *tm->tournamentData;
        EXPECT_EQ(t.currentRound, 0);
        EXPECT_FALSE(t.startedAMatch);
        EXPECT_EQ(t.warriorList[0], TournamentWarriorData(kPlayer, 0));
        std::set<int> ids;
        for (const TournamentWarriorData& w : t.warriorList) {
            EXPECT_EQ(w.currentRound, 0);
            ids.insert(w.warriorID);
        }
        EXPECT_EQ(ids.size(), 8u) << "seed " << seed;
        EXPECT_FALSE(ids.count(kNotReady) || ids.count(kBossForm)) << "seed " << seed;
    }
    // Seven opponents are needed: with one more fighter not ready the draw is refused and the
    // running tournament stays.
    const TournamentData before = *tm->tournamentData;
    TournamentManager::canFight = [](int id) { return id != kNotReady && id != 18000000; };
    engine::LogCapture log;
    EXPECT_FALSE(tm->StartNewTournament(kPlayer));
    EXPECT_EQ(*tm->tournamentData, before);
    EXPECT_TRUE(log.Contains("only 6 can be drawn")) << log.text();
}

TEST_F(TournamentTest, TheBracketAfterEachRound) {
    struct Case {
        const char* name;
        std::vector<bool> results;
        // After each result: the tournament's round and the player's.
        std::vector<std::pair<int, int>> after;
    };
    const Case cases[] = {
        {"three wins", {true, true, true}, {{1, 1}, {2, 2}, {3, 3}}},
        {"first match lost", {false}, {{3, 0}}},
        {"second match lost", {true, false}, {{1, 1}, {3, 1}}},
        {"final lost", {true, true, false}, {{1, 1}, {2, 2}, {3, 2}}},
    };
    for (const Case& c : cases) {
        for (uint64_t seed : {3u, 8u, 21u}) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            engine::Random::Global().Seed(seed);
            ASSERT_TRUE(tm->StartNewTournament(kPlayer));
            for (size_t i = 0; i < c.results.size(); ++i) {
                const TournamentData& t = *tm->tournamentData;
                const int round = t.currentRound;
                // The opponent is the other survivor of the player's group of this round.
                const int group = 2 << round;
                const int enemy = tm->GetEnemyWarriorID();
                const auto slot = std::find_if(t.warriorList.begin(), t.warriorList.end(),
                                               [&](auto& w) { return w.warriorID == enemy; });
                ASSERT_NE(slot, t.warriorList.end());
                const int s = static_cast<int>(slot - t.warriorList.begin());
                EXPECT_TRUE(s >= group / 2 && s < group) << "opponent in slot " << s;
                EXPECT_EQ(slot->currentRound, round);

                Play(c.results[i]);
                EXPECT_EQ(t.currentRound, c.after[i].first);
                EXPECT_EQ(t.warriorList[0].currentRound, c.after[i].second);
                EXPECT_FALSE(t.startedAMatch);
                EXPECT_EQ(t.CheckBracket(), "");
                if (!c.results[i]) {
                    // A loss plays the rest at once: the opponent went on, and one champion.
                    EXPECT_GT(slot->currentRound, round);
                    EXPECT_EQ(std::count_if(t.warriorList.begin(), t.warriorList.end(),
                                            [](auto& w) { return w.currentRound == 3; }),
                              1);
                    if (round == 2) {
                        EXPECT_EQ(slot->currentRound, 3);
                    }
                }
            }
            EXPECT_FALSE(tm->HasMatchToPlay());
            EXPECT_EQ(tm->GetEnemyWarriorID(), 0);
        }
    }
}

TEST_F(TournamentTest, OnlyAStartedMatchOfTheseTwoFightersCounts) {
    engine::Random::Global().Seed(5);
    ASSERT_TRUE(tm->StartNewTournament(kPlayer));
    const int enemy = tm->GetEnemyWarriorID();
    // A battle refused before its fight: no result on record, nothing lost.
    tm->ReportResult(kPlayer, enemy, false);
    tm->CheckMatchFinish();
    EXPECT_EQ(tm->tournamentData->currentRound, 0);
    // Another pairing (a versus battle) is none of the tournament's business.
    tm->MatchStarted(kPlayer, 18000000 == enemy ? 16000000 : 18000000);
    EXPECT_FALSE(tm->tournamentData->startedAMatch);

    tm->MatchStarted(kPlayer, enemy);
    EXPECT_TRUE(tm->tournamentData->startedAMatch);
    rt.Step();
    EXPECT_NE(StoredText().find("\"startedAMatch\":true"), std::string::npos) << StoredText();
    // The result never came (the program was closed): the next visit ends it as a loss.
    tm->CheckMatchFinish();
    EXPECT_EQ(tm->tournamentData->currentRound, 3);
    EXPECT_EQ(tm->tournamentData->warriorList[0].currentRound, 0);
    // A result arriving late records nothing more.
    const TournamentData over = *tm->tournamentData;
    tm->ReportResult(kPlayer, enemy, true);
    EXPECT_EQ(*tm->tournamentData, over);
}

TEST_F(TournamentTest, TheRecordIsWrittenOnTheNextFrameAndReadBack) {
    engine::Random::Global().Seed(9);
    ASSERT_TRUE(tm->StartNewTournament(kPlayer));
    Play(true);
    EXPECT_EQ(StoredText(), "");  // not before the frame
    rt.Step();
    const std::string text = StoredText();
    const auto doc = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"currentRound", "warriorList", "startedAMatch"}));
    // The store holds it encrypted, not as the text.
    ASSERT_TRUE(engine::Prefs::Instance().Save());
    EXPECT_EQ(engine::ReadWholeFile(folder.path() / "prefs.json")
                  .value_or("warriorList")
                  .find("warriorList"),
              std::string::npos);

    const TournamentData written = *tm->tournamentData;
    tm->tournamentData.reset();
    engine::Prefs::Instance().Open(folder.path());
    tm->LoadTournamentData();
    ASSERT_TRUE(tm->tournamentData);
    EXPECT_EQ(*tm->tournamentData, written);
}

TEST_F(TournamentTest, AStoredRecordThatIsNoTournamentIsSetAsideReportedAndReplaced) {
    const auto slots = [](const std::string& first, int round) {
        std::string list = "[" + first;
        for (int id : {11000000, 12000000, 13000000, 14000000, 15000000, 16000000, 18000000}) {
            list += R"(,{"warriorID":)" + std::to_string(id) + R"(,"currentRound":0})";
        }
        return R"({"currentRound":)" + std::to_string(round) + R"(,"warriorList":)" + list +
               R"(],"startedAMatch":false})";
    };
    const std::string player = R"({"warriorID":10000000,"currentRound":0})";
    struct Case {
        const char* name;
        std::string text;  // encrypted into the store; empty: `stored` as it is
        std::string stored;
        const char* why;
    };
    const Case cases[] = {
        {"short", "{}", "", "too short"},
        {"not json", "this is no tournament at all", "", "not JSON"},
        {"seven slots", R"({"currentRound":0,"warriorList":[]})", "", "8 fighters"},
        {"round out of range", slots(player, 7), "", "currentRound"},
        {"unknown fighter", slots(R"({"warriorID":55,"currentRound":0})", 0), "",
         "fighter table does not have"},
        {"impossible bracket", slots(R"({"warriorID":10000000,"currentRound":1})", 1), "",
         "winners do not add up"},
        {"not encrypted", "", "%%% not base64 %%%", "cannot be read"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stored = c.text.empty() ? c.stored : CryptoPrefs::Encode(c.text);
        engine::Prefs::Instance().SetString(CryptoPrefs::StoredKey(TournamentManager::kRecordKey),
                                            stored);
        engine::Random::Global().Seed(2);
        ASSERT_TRUE(tm->StartNewTournament(kPlayer));  // what was running before the load
        {
            engine::LogCapture log;
            tm->LoadTournamentData();
            EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
            EXPECT_TRUE(log.Contains(c.why)) << log.text();
            ++n;
            EXPECT_TRUE(log.Contains("TOURNAMENT_DATA.damaged-" + std::to_string(n) + ".txt"))
                << log.text();
        }
        EXPECT_FALSE(tm->tournamentData);
        const auto copy = folder.path() / ("TOURNAMENT_DATA.damaged-" + std::to_string(n) + ".txt");
        EXPECT_EQ(engine::ReadWholeFile(copy), stored);
        // A new tournament replaces it; the copy stays.
        ASSERT_TRUE(tm->StartNewTournament(kPlayer));
        rt.Step();
        EXPECT_EQ(TournamentData::FromJson(StoredText(), nullptr).data, tm->tournamentData);
        EXPECT_EQ(engine::ReadWholeFile(copy), stored);
    }
}

TEST_F(TournamentTest, ADamagedRecordIsNotReplacedWhileItsCopyCannotBeMade) {
    // A data folder path that is a file: nothing can be created in it.
    const auto notAFolder = folder.path() / "file";
    ASSERT_TRUE(engine::WriteFileAtomic(notAFolder, "x"));
    engine::Prefs::Instance().Open(notAFolder);
    const std::string stored = CryptoPrefs::StoredKey(TournamentManager::kRecordKey);
    engine::Prefs::Instance().SetString(stored, "%%% damaged %%%");
    {
        engine::LogCapture log;
        tm->LoadTournamentData();
        EXPECT_TRUE(log.Contains("could not be copied")) << log.text();
    }
    EXPECT_FALSE(tm->tournamentData);
    // A new tournament runs in memory; the damaged text stays stored.
    ASSERT_TRUE(tm->StartNewTournament(kPlayer));
    rt.RunFrames(2);
    EXPECT_EQ(engine::Prefs::Instance().GetString(stored, ""), "%%% damaged %%%");
    EXPECT_TRUE(tm->tournamentData);
}

}  // namespace
}  // namespace auraduel
