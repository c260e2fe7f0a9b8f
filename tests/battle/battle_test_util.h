#pragma once
// Shared set-up of the battle tests: a fresh runtime at the fixed 1/45 s step over the shipped
// assets, the program's registrations, and a BattleRunner. The game tables are reloaded from the
// assets for every test, so a test that swaps one in leaves nothing behind.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/bot_control.h"
#include "battle/battle_runner.h"
#include "battle/in_game_manager.h"
#include "engine/core/runtime.h"
#include "engine/input/virtual_pad.h"
#include "engine/resources/resources.h"
#include "fighter/base_character.h"
#include "game/register_game.h"
#include "services/config_data_manager.h"

namespace auraduel::testing {

inline constexpr double kStep = 1.0 / 45.0;
// Frames of the opening at 1/45 s: the first frame at or past 4.5 s after it began.
inline constexpr int kOpeningFrames = 203;

// Forgets the six game tables, so the next test loads its own.
inline void ClearGameTables() {
    ConfigDataManager::configBattleMap.reset();
    ConfigDataManager::configGameMode.reset();
    ConfigDataManager::configWarriorPower.reset();
    ConfigDataManager::configWarrior.reset();
    ConfigDataManager::configChallenges.reset();
    ConfigDataManager::configBoss.reset();
}

class BattleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
        RegisterGame();
        ClearTables();
        runtime = std::make_unique<engine::Runtime>();
        runtime->SetFixedStep(kStep);
    }

    void TearDown() override {
        runner.reset();
        runtime.reset();
        ClearTables();
        engine::Resources::Instance().UnloadAll();
    }

    static void ClearTables() { ClearGameTables(); }

    // Starts a battle; fails the test when it cannot begin.
    BattleRunner& Start(BattleRunner::Settings s) {
        runner = std::make_unique<BattleRunner>(*runtime, std::move(s));
        const std::string error = runner->Begin();
        EXPECT_EQ(error, "");
        return *runner;
    }

    InGameManager& manager() { return *runner->manager(); }

    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<BattleRunner> runner;
};

// A battle of the ki moves: the player on a virtual pad against a computer whose AI is quiet.
class KiFightTest : public BattleTest {
  protected:
    // Starts on map 1 and steps to the first fighting frame, then places both fighters.
    void StartQuietFight(int player, int npc, uint32_t seed, engine::Vector3 p1,
                         engine::Vector3 p2) {
        BattleRunner::Settings s;
        s.playerId = player;
        s.npcId = npc;
        s.mapId = 1;
        s.seed = seed;
        Start(s);
        pad = &runner->input().AddSource<engine::VirtualPad>();
        for (int i = 0; i < 2 * kOpeningFrames && !manager().isFightStarted; ++i) runner->Step();
        ASSERT_TRUE(manager().isFightStarted);
        me = manager().playerP1;
        op = manager().npcP2;
        op->GetComponent<BOTControl>()->botParam = BOTSetting{};  // no rule ever fires
        me->transform().SetPosition(p1);
        op->transform().SetPosition(p2);
    }
    // Enough KI for any move, short of full (charging at full KI would power up).
    void NearlyFullKi() {
        me->SetKI(static_cast<float>(me->maxKI) - 5.0f);
        op->SetKI(static_cast<float>(op->maxKI) - 5.0f);
    }

    engine::VirtualPad* pad = nullptr;
    BaseCharacter* me = nullptr;
    BaseCharacter* op = nullptr;
};

// What a frame of the battle looks like, folded into one number: both fighters' state, HP, KI
// and position, bit for bit.
inline uint64_t FrameDigest(const InGameManager& m) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    for (const BaseCharacter* f : {m.playerP1, m.npcP2}) {
        if (!f) {
            mix(0);
            continue;
        }
        const engine::Vector3 p = f->Position();
        mix(static_cast<uint64_t>(f->currentStateID()));
        mix(static_cast<uint64_t>(static_cast<int>(f->HP())));
        mix(std::bit_cast<uint32_t>(static_cast<float>(f->KI())));
        mix(std::bit_cast<uint32_t>(p.x));
        mix(std::bit_cast<uint32_t>(p.y));
    }
    return h;
}

}  // namespace auraduel::testing
