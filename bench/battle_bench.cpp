// One headless logic frame of a running match: both fighters, the AI, the demo autopilot on
// the player's side, the input service and the routines, at the fixed 1/45 s step. A match that
// ends is replaced by a new one outside the timed part.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/battle_runner.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "game/register_game.h"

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
}
BENCHMARK(BM_BattleFrame);

}  // namespace
