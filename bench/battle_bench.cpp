// One headless logic frame of a running match: both fighters, the AI, the demo autopilot on
// the player's side, the input service and the routines, at the fixed 1/45 s step. A match that
// ends is replaced by a new one outside the timed part.
//
// BM_BattleFrameKiMoves/N: the same frame with ki moves in the air: two beams locked in a
// struggle (the bar running, nobody tapping) and N ki blasts flying over them (half per side,
// renewed outside the timed part before they expire: every 80 frames). 6 is a busy moment of a
// match, 12 a crowd.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ai/bot_control.h"
#include "battle/battle_runner.h"
#include "battle/in_game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "fighter/base_character.h"
#include "fighter/character_info.h"
#include "fx/fighter_effect_spam.h"
#include "game/register_game.h"
#include "skills/base_skill.h"
#include "skills/power_bar.h"

namespace {

using auraduel::BattleRunner;

struct Match {
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<BattleRunner> runner;

    void Begin(uint64_t seed) {
        runner.reset();
        runtime = std::make_unique<engine::Runtime>();
        runtime->SetFixedStep(1.0 / 45.0);
        BattleRunner::Settings s;
        s.pilot = BattleRunner::Pilot::Demo;
        s.seed = seed;
        runner = std::make_unique<BattleRunner>(*runtime, s);
        runner->Begin();
        // Past the build and the 4.5 s opening: the fight is on.
        for (int i = 0; i < 45 * 5; ++i) runner->Step();
    }
    ~Match() { runner.reset(); }
};

void BM_BattleFrame(benchmark::State& state) {
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
    auraduel::RegisterGame();
    Match match;
    uint64_t seed = 1;
    match.Begin(seed);
    for (auto _ : state) {
        if (!match.runner->Step()) {
            state.PauseTiming();
            match.Begin(++seed);
            state.ResumeTiming();
        }
    }
    state.counters["matches"] = static_cast<double>(seed);
    state.counters["components"] = static_cast<double>(match.runtime->componentCount());
}
BENCHMARK(BM_BattleFrame);

// A match of Ryvan against Mireth with their beams locked and blasts in flight.
struct KiScene {
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<BattleRunner> runner;
    std::vector<auraduel::SkillHandle> blasts;

    auraduel::BaseCharacter* me() const { return runner->manager()->playerP1; }
    auraduel::BaseCharacter* op() const { return runner->manager()->npcP2; }

    bool Locked() const {
        const auraduel::PowerBar* bar = runner->manager()->StrugglePowerBar();
        return bar && bar->IsRunning();
    }

    int perSide = 3;

    // Fresh blasts, perSide per side, spread along x above the beams and flying up.
    void RenewBlasts() {
        for (auraduel::SkillHandle& h : blasts) {
            if (auraduel::BaseSkill* s = h.get()) s->GetDestroy();
        }
        blasts.clear();
        for (auraduel::BaseCharacter* f : {me(), op()}) {
            const std::string& path = f->levelPowerInfo->normalMoveData.projectile.template_;
            for (int i = 0; i < perSide; ++i) {
                engine::Transform* node = f->effectSpam->SpawnTemplate(path);
                if (!node) continue;
                const float x = (f == me() ? -250.0f : 50.0f) + 40.0f * static_cast<float>(i);
                node->SetPosition({x, 140.0f, 0.0f});
                auraduel::BaseSkill::PointRightAxis(*node, {0.0f, 1.0f, 0.0f});
                if (auto* s = node->gameObject().GetComponent<auraduel::BaseSkill>()) {
                    s->InitSkill(f, true);
                    blasts.emplace_back(s);
                }
            }
        }
    }

    void Begin() {
        blasts.clear();
        runner.reset();
        runtime = std::make_unique<engine::Runtime>();
        runtime->SetFixedStep(1.0 / 45.0);
        BattleRunner::Settings s;
        s.seed = 11;
        s.frameLimit = 1 << 30;  // the struggle waits for a tap that never comes
        runner = std::make_unique<BattleRunner>(*runtime, s);
        runner->Begin();
        for (int i = 0; i < 45 * 5; ++i) runner->Step();
        op()->GetComponent<auraduel::BOTControl>()->botParam = auraduel::BOTSetting{};
        me()->transform().SetPosition({-300.0f, 40.0f, 0.0f});
        op()->transform().SetPosition({300.0f, 40.0f, 0.0f});
        for (int i = 0; i < 3; ++i) runner->Step();
        for (auraduel::BaseCharacter* f : {me(), op()}) {
            f->SetKI(static_cast<float>(f->maxKI));
        }
        me()->ChangeState(auraduel::StateID::ULTIMATE_KI_SKILL_STATE);
        op()->ChangeState(auraduel::StateID::ULTIMATE_KI_SKILL_STATE);
        for (int i = 0; i < 45 * 8 && !Locked(); ++i) runner->Step();
        RenewBlasts();
    }
    ~KiScene() {
        blasts.clear();
        runner.reset();
    }
};

void BM_BattleFrameKiMoves(benchmark::State& state) {
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
    auraduel::RegisterGame();
    KiScene scene;
    scene.perSide = static_cast<int>(state.range(0)) / 2;
    scene.Begin();
    if (!scene.Locked()) {
        state.SkipWithError("the beams did not lock");
        return;
    }
    int frames = 0;
    int restarts = 0;
    for (auto _ : state) {
        const bool running = scene.runner->Step();
        if (++frames % 80 == 0 || !running || !scene.Locked()) {
            state.PauseTiming();
            if (!running || !scene.Locked()) {
                scene.Begin();
                ++restarts;
            }
            scene.RenewBlasts();
            state.ResumeTiming();
        }
    }
    state.counters["restarts"] = static_cast<double>(restarts);
    int live = 0;
    for (const auraduel::SkillHandle& h : scene.blasts) live += h ? 1 : 0;
    state.counters["blasts_live"] = static_cast<double>(live);  // at the end: all of them
    state.counters["components"] = static_cast<double>(scene.runtime->componentCount());
}
BENCHMARK(BM_BattleFrameKiMoves)->Arg(6)->Arg(12);

}  // namespace
