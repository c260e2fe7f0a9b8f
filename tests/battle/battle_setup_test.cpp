// The battle build, step by step and frame by frame, the opening's timing, the end of the
// battle, and what happens when the build cannot be completed.
#include <gtest/gtest.h>

#include "battle/battle_scene.h"
#include "battle/camera_control.h"
#include "battle/in_game_gui.h"
#include "battle/ingame_global_setting.h"
#include "battle/map_info.h"
#include "battle_test_util.h"
#include "engine/io/prefs.h"
#include "engine/pool/pool_manager.h"
#include "services/data_manager.h"
#include "services/game_manager.h"

using namespace auraduel;
using auraduel::testing::BattleTest;
using auraduel::testing::kOpeningFrames;

namespace {

// Adds nothing to the base; it gives these tests a suite name of their own.
class BattleSetupTest : public BattleTest {};

TEST_F(BattleSetupTest, BuildsOneStepPerFrameInOrder) {
    // Start only prepares the battle. The manager is there, but no build step has run until the
    // first Step.
    Start({});
    InGameManager& m = manager();
    EXPECT_TRUE(m.setupOnStart);
    EXPECT_EQ(m.setupStepsDone, 0);

    // What exists after each frame of the build.
    struct Seen {
        // The fields follow the order of the build, and the expected and got arrays below rely on
        // that same order.
        bool pool, settings, map, camera, player, npc, linked, opening;
    };
    std::vector<Seen> seen;
    for (int frame = 0; frame < 8; ++frame) {
        runner->Step();
        // Braced values are evaluated from left to right and match the fields above. The link is
        // read only once npcP2 exists, by which time playerP1 does too, since the player is built
        // a frame earlier. startFightTime stays negative until the opening begins.
        seen.push_back({engine::PoolManager::Find("InGameEffect") != nullptr,
                        runtime->FindObjectOfType<IngameGlobalSetting>() != nullptr,
                        m.currentMap != nullptr, m.camControl != nullptr, m.playerP1 != nullptr,
                        m.npcP2 != nullptr, m.npcP2 && m.playerP1->opponent.get() == m.npcP2,
                        m.startFightTime >= 0});
        EXPECT_EQ(m.setupStepsDone, frame + 1) << "frame " << frame;
    }
    // Row i holds i + 1 leading ones, as each frame adds one thing and takes nothing away. After
    // frame 4, for instance, the player stands on the stage and the computer's fighter does not.
    const std::vector<std::array<bool, 8>> expected = {
        {1, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0, 0},
        {1, 1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 0, 0},
        {1, 1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 1, 1},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        const Seen& s = seen[i];
        const std::array<bool, 8> got = {s.pool,   s.settings, s.map,    s.camera,
                                         s.player, s.npc,      s.linked, s.opening};
        EXPECT_EQ(got, expected[i]) << "after frame " << i;
    }
    for (int i = 1; i < InGameManager::kSetupSteps; ++i) {
        // The manager's own record must agree: each step ran exactly one frame after the one
        // before it, with none skipped or doubled up.
        EXPECT_EQ(m.setupStepFrame[i], m.setupStepFrame[i - 1] + 1) << "step " << i;
    }

    // The effect pool sits on its own object at the origin; the fighters stand on the stage's
    // spawn points, each with its HUD panel and avatar, and the camera frames both.
    engine::SpawnPool* pool = engine::PoolManager::Find("InGameEffect");
    EXPECT_EQ(pool->gameObject().name(), "InGameEffectPool");
    // The loop above checked the link from player to computer; this is the way back.
    EXPECT_EQ(m.npcP2->opponent.get(), m.playerP1);
    EXPECT_EQ(m.camControl->playerP1, &m.playerP1->transform());
    EXPECT_EQ(m.camControl->npcP2, &m.npcP2->transform());
    // Only x is compared with the spawn points; the height is left open.
    EXPECT_EQ(m.playerP1->Position().x, m.currentMap->p1SpawmPoint->transform().position().x);
    EXPECT_EQ(m.npcP2->Position().x, m.currentMap->p2SpawmPoint->transform().position().x);
    InGameGUI* gui = InGameGUI::I();
    EXPECT_EQ(m.playerP1->hub, gui->p1Hub);
    EXPECT_EQ(m.npcP2->hub, gui->p2Hub);
    EXPECT_EQ(gui->p1Hub->avatar(), "ryvan_10000000");
    EXPECT_EQ(gui->p2Hub->avatar(), "mireth_13000000");
    EXPECT_EQ(m.playerP1->team, TEAM::BLUE);
    EXPECT_EQ(m.npcP2->team, TEAM::RED);
    EXPECT_EQ(m.setupError, "");
}

TEST_F(BattleSetupTest, TheStagesCameraTypeChoosesTheController) {
    // Stages 1 and 2 are perspective, 3 and 5 orthographic (assets/Map).
    const std::vector<std::pair<int, bool>> cases = {{1, false}, {3, true}, {5, true}, {2, false}};
    for (const auto& [mapId, ortho] : cases) {
        SCOPED_TRACE("map " + std::to_string(mapId));
        // The runner is built on a reference to the runtime, so it has to go before the runtime is
        // replaced.
        runner.reset();
        runtime = std::make_unique<engine::Runtime>();
        runtime->SetFixedStep(auraduel::testing::kStep);
        BattleRunner::Settings s;
        s.mapId = mapId;
        Start(s);
        // The camera is the fourth step of the build, so four frames are enough and the fighters
        // are not needed.
        for (int i = 0; i < 4; ++i) runner->Step();
        CameraControl* cam = manager().camControl;
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(cam->gameObject().tag(), "INGAME_CAM");
        // dynamic_cast gives null for the wrong type, so the two checks together demand the right
        // controller and rule out the other.
        EXPECT_EQ(dynamic_cast<OrthographicCameraControl*>(cam) != nullptr, ortho);
        EXPECT_EQ(dynamic_cast<PerspectiveCameraControl*>(cam) != nullptr, !ortho);
    }
}

TEST_F(BattleSetupTest, EveryShippedStageIsPlayable) {
    engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
    // No runner is started in this test, so the tables that CheckBattleSetup reads are loaded by
    // hand.
    auto maps = ConfigDataManager::LoadTable<ConfigBattleMap>();
    ASSERT_NE(maps, nullptr);
    ASSERT_FALSE(maps->records.empty());
    ConfigDataManager::configBattleMap = maps;
    ConfigDataManager::configWarrior = ConfigDataManager::LoadTable<ConfigWarrior>();
    ConfigDataManager::configWarriorPower = ConfigDataManager::LoadTable<ConfigWarriorPower>();
    for (const ConfigBattleMapRecord& r : maps->records) {
        SCOPED_TRACE(r.template_);
        EXPECT_EQ(CheckBattleSetup(BattleRunner::kDefaultPlayer, BattleRunner::kDefaultEnemy, r.id),
                  "");
        // The stage is made straight from its template, without a battle around it, so its spawn
        // points and limits are read just as the asset gives them.
        engine::GameObject* stage = engine::Resources::Instance().Instantiate("Map/" + r.template_);
        ASSERT_NE(stage, nullptr);
        MapInfo* info = stage->GetComponent<MapInfo>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(stage->tag(), "MAP");
        ASSERT_TRUE(info->p1SpawmPoint && info->p2SpawmPoint);
        const engine::Vector3 p1 = info->p1SpawmPoint->transform().position();
        const engine::Vector3 p2 = info->p2SpawmPoint->transform().position();
        // The player's spawn point must lie to the left of the computer's.
        EXPECT_LT(p1.x, p2.x);
        for (const engine::Vector3& p : {p1, p2}) {
            EXPECT_GT(p.x, info->limitMoveleft);
            EXPECT_LT(p.x, info->limitMoveRight);
            // The bottom limit alone may be met exactly, so a spawn point can sit right on it; the
            // other three must be cleared.
            EXPECT_GE(p.y, info->limitMoveBottom);
            EXPECT_LT(p.y, info->limitMoveTop);
        }
    }
}

TEST_F(BattleSetupTest, TheOpeningHandsOverAfterFourAndAHalfSeconds) {
    // The script pushes forward and attacks from the first frame: nothing may come of it
    // before the hand-over.
    BattleRunner::Settings s;
    s.pilot = BattleRunner::Pilot::Script;
    // The input is held for 400 frames, which outlasts the 8 of the build, the opening and the 5
    // frames after it, so the stick is still pushed when the fighters take over.
    s.script = engine::ParseInputScript("end 400\n0-399 Horizontal=1\n0-399 ATK\n").script;
    Start(s);
    for (int i = 0; i < 8; ++i) runner->Step();  // the build, up to the start of the opening
    InGameManager& m = manager();
    InGameGUI* gui = InGameGUI::I();
    // Every time below is measured from here and not from the first frame, because the build takes
    // frames of its own.
    const double start = m.startFightTime;
    ASSERT_GE(start, 0.0);
    const engine::Vector3 p1 = m.playerP1->Position();
    ASSERT_FALSE(gui->pauseBtn->activeSelf());

    // -1 stands for not seen yet, so each of these keeps the first frame on which its event shows.
    int handOverFrame = -1, readyFrame = -1, fightFrame = -1;
    // The 5 extra frames give the held stick time to move the player before the last check.
    for (int frame = 1; frame <= kOpeningFrames + 5; ++frame) {
        runner->Step();
        const double elapsed = runtime->clock().time - start;
        // Headless the banners grow at once (no tweens), so each shows from its first frame.
        if (readyFrame < 0 && gui->readyImg->transform().localScale().x > 0) readyFrame = frame;
        if (fightFrame < 0 && gui->fightImg->transform().localScale().x > 0) fightFrame = frame;
        if (!m.isFightStarted) {
            EXPECT_LT(elapsed, 4.5) << "frame " << frame;
            EXPECT_EQ(m.playerP1->currentStateID(), StateID::NULL_STATE);
            EXPECT_EQ(m.npcP2->currentStateID(), StateID::NULL_STATE);
            EXPECT_EQ(m.playerP1->Position().x, p1.x);
            EXPECT_FALSE(gui->pauseBtn->activeSelf());
        } else if (handOverFrame < 0) {
            // Taken once, on the hand-over frame itself. The idle states are checked only here,
            // since the held input may change the player's state on later frames.
            handOverFrame = frame;
            EXPECT_GE(elapsed, 4.5);
            // The hand-over belongs to the first frame at or past 4.5 s, so it can be late by less
            // than one step.
            EXPECT_LT(elapsed, 4.5 + auraduel::testing::kStep);
            EXPECT_EQ(m.playerP1->currentStateID(), StateID::IDLE_STATE);
            EXPECT_EQ(m.npcP2->currentStateID(), StateID::IDLE_STATE);
            EXPECT_TRUE(gui->pauseBtn->activeSelf());
        }
    }
    EXPECT_EQ(handOverFrame, kOpeningFrames);
    // At 45 frames a second 2.7 s is 121.5 frames, so frame 122 is the first past it. In the same
    // way 3.7 s is 166.5 frames, which gives 167.
    EXPECT_EQ(readyFrame, 122);  // 2.7 s
    EXPECT_EQ(fightFrame, 167);  // 3.7 s
    // The next frames belong to the fighters: the held stick moves the player.
    EXPECT_NE(m.playerP1->Position().x, p1.x);
}

TEST_F(BattleSetupTest, SoundIsReadOnceWhenTheBuildStarts) {
    for (bool soundOn : {false, true}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        runner.reset();
        runtime = std::make_unique<engine::Runtime>();
        runtime->SetFixedStep(auraduel::testing::kStep);
        // Set before Start, because the value that counts is the one in force when the build
        // begins.
        DataManager::I()->SetIsSoundOn(soundOn);
        Start({});
        runner->Step();
        DataManager::I()->SetIsSoundOn(!soundOn);  // switched later: the battle keeps its value
        // Ten more frames run past the rest of the 8-step build, so a later step that read the
        // setting again would be caught.
        for (int i = 0; i < 10; ++i) runner->Step();
        // With sound off at the start isMute must be true, although the setting has been on since
        // the first frame.
        EXPECT_EQ(manager().isMute, !soundOn);
    }
    // The setting does not belong to the runtimes replaced above, so it is put back to on for
    // whatever runs next.
    DataManager::I()->SetIsSoundOn(true);
}

TEST_F(BattleSetupTest, TheEndOfTheBattleRunsTheBannerAndTheClosingSequence) {
    Start({});
    // Eight frames of build and then the whole opening, which brings the battle to its hand-over
    // frame.
    for (int i = 0; i < 8 + kOpeningFrames; ++i) runner->Step();
    InGameManager& m = manager();
    ASSERT_TRUE(m.isFightStarted);
    InGameGUI* gui = InGameGUI::I();

    // No frame is stepped between this call and the checks below it, so the result, the banner and
    // the winner's state must all be set within the call.
    m.SetEnemyDead();
    EXPECT_TRUE(m.npcP2->IsDead());
    EXPECT_TRUE(m.isBattleEnd);
    EXPECT_TRUE(m.isPlayerWin);
    EXPECT_TRUE(gui->koImg->activeSelf()) << "the knock-out banner, before the result";
    EXPECT_FALSE(gui->loseImg->activeSelf());
    EXPECT_FALSE(gui->pauseBtn->activeSelf());
    EXPECT_EQ(m.playerP1->currentStateID(), StateID::WIN_STATE);

    // The loser lies on the ground at once, then 3 s on it and 3 s on the winner.
    const double ended = runtime->clock().time;
    // Step returns false once the battle is over, and that is what ends this loop.
    while (runner->Step()) {
    }
    EXPECT_TRUE(gui->isShowReward);
    const double closing = runtime->clock().time - ended;
    EXPECT_GE(closing, 6.0);
    // The two waits of 3 s make 6 s. Each can only end on a whole frame, so up to three steps more
    // are accepted.
    EXPECT_LT(closing, 6.0 + 3 * auraduel::testing::kStep);
    EXPECT_EQ(runner->Summary().winner, BattleSummary::Winner::Player);
    EXPECT_EQ(runner->Summary().computerHp, 0);
    EXPECT_EQ(GameManager::I()->isWin, true);
}

TEST_F(BattleSetupTest, ABuildThatCannotFinishStopsWithItsReason) {
    // The runner checks ids first; the manager's own guard is what a scene load without that
    // check meets. Each case stops the build at the step that needs the missing piece.
    struct Case {
        // stepsDone counts the steps completed before the one that fails. The stage is the third
        // step, so a bad map leaves 2; the player is the fifth and leaves 4; the computer's
        // fighter is the sixth and leaves 5.
        int playerId, npcId, mapId;
        int stepsDone;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {BattleRunner::kDefaultPlayer, BattleRunner::kDefaultEnemy, 999, 2, "no stage with id 999"},
        {42, BattleRunner::kDefaultEnemy, 1, 4, "no fighter with id 42 for the player"},
        {BattleRunner::kDefaultPlayer, 88000000, 1, 5,
         "fighter 88000000 (Unwritten) has no tuning asset \"CharacterInfo/unwritten_form\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        runner.reset();
        runtime = std::make_unique<engine::Runtime>();
        runtime->SetFixedStep(auraduel::testing::kStep);
        runner = std::make_unique<BattleRunner>(*runtime, BattleRunner::Settings{});
        // Begin has to see good ids, or it would refuse the battle itself and the manager's guard
        // would never be reached.
        ASSERT_EQ(runner->Begin(), "");  // loads the tables and the scene with valid ids
        ConfigWarriorRecord unwritten;
        unwritten.id = 88000000;
        unwritten.name = "Unwritten";
        unwritten.config_asset = "unwritten_form";
        // The record is added after Begin, which loads the tables. It makes the id known while its
        // tuning asset does not exist, so the lookup succeeds and the build fails on the asset.
        ConfigDataManager::configWarrior->records.push_back(unwritten);
        // ...then the match record changes before the manager starts.
        GameManager::I()->player_id = c.playerId;
        GameManager::I()->npc_id = c.npcId;
        GameManager::I()->map_id = c.mapId;
        // Twelve frames are more than the 8 steps need, so the count also shows that a stopped
        // build does not carry on in later frames.
        for (int i = 0; i < 12; ++i) runtime->Step();
        EXPECT_EQ(manager().setupStepsDone, c.stepsDone);
        EXPECT_NE(manager().setupError.find(c.reason), std::string::npos) << manager().setupError;
        // A failed build has to end the run as well, or a loop on Step would wait for a fight that
        // never starts.
        EXPECT_TRUE(runner->IsOver());
        EXPECT_FALSE(manager().isFightStarted);
    }
}

TEST_F(BattleSetupTest, CheckBattleSetupNamesWhatIsMissing) {
    // CheckBattleSetup works from these tables alone, with no battle started, so the test can load
    // them and then damage them piece by piece.
    ConfigDataManager::configWarrior = ConfigDataManager::LoadTable<ConfigWarrior>();
    ConfigDataManager::configBattleMap = ConfigDataManager::LoadTable<ConfigBattleMap>();
    ConfigDataManager::configWarriorPower = ConfigDataManager::LoadTable<ConfigWarriorPower>();
    ASSERT_TRUE(ConfigDataManager::configWarrior && ConfigDataManager::configBattleMap &&
                ConfigDataManager::configWarriorPower);
    // Ryvan Ember's power level (5) is gone from the power table.
    auto& powers = ConfigDataManager::configWarriorPower->records;
    // The default fighters must not depend on this level, as the first two cases below still
    // expect them to be playable.
    std::erase_if(powers, [](const ConfigWarriorPowerRecord& r) { return r.id == 5; });
    // A stage whose template was never made.
    ConfigBattleMapRecord ghost;
    // The row makes id 77 known, so the check gets past the id and stops at the template, unlike
    // id 0, which has no row at all.
    ghost.id = 77;
    ghost.name = "Ghost Stage";
    ghost.template_ = "ghost_stage";
    ConfigDataManager::configBattleMap->records.push_back(ghost);
    // A fighter whose tuning asset does not exist.
    ConfigWarriorRecord unwritten;
    unwritten.id = 88000000;
    unwritten.name = "Unwritten";
    unwritten.config_asset = "unwritten_form";
    ConfigDataManager::configWarrior->records.push_back(unwritten);

    const int p = BattleRunner::kDefaultPlayer, e = BattleRunner::kDefaultEnemy;
    // Each case gives player, computer and stage ids and the whole message, compared word for
    // word. An empty text means the battle can be played. Each failing case has one bad id, so the
    // order in which the ids are checked is not tested.
    const std::vector<std::tuple<int, int, int, std::string>> cases = {
        {p, e, 1, ""},
        {p, e, 6, ""},
        {23000000, 30000000, 4, ""},
        {5, e, 1, "no fighter has the id 5 (player)"},
        {p, 6, 1, "no fighter has the id 6 (computer)"},
        {88000000, e, 1,
         "fighter 88000000 (Unwritten, player) cannot fight yet: its tuning asset "
         "CharacterInfo/unwritten_form is not written"},
        {20000000, e, 1,
         "fighter 20000000 (Ryvan Ember, player) cannot fight: "
         "DataTable/ConfigWarriorPower has no power level 5"},
        {p, e, 0, "no stage has the id 0"},
        {p, e, 77, "stage 77 (Ghost Stage) has no template Map/ghost_stage"},
    };
    for (const auto& [player, npc, map, expected] : cases) {
        EXPECT_EQ(CheckBattleSetup(player, npc, map), expected)
            << player << " " << npc << " " << map;
    }
}

}  // namespace
