// Art generation at load: every puppet's parts, the avatar and full-body atlases, effects and
// stage scenery, from descriptions already parsed (warm) and from the files (cold).
#include <benchmark/benchmark.h>

#include "art/art_library.h"
#include "engine/resources/resources.h"

namespace {

void BM_ArtCatalogBuild(benchmark::State& state) {
    engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
    auto catalog = engine::Resources::Instance().Load<auraduel::ArtCatalog>("Art/Catalog");
    for (auto _ : state) {
        auraduel::ArtLibrary library;
        library.Build(*catalog, false);
        benchmark::DoNotOptimize(library.atlas("fullbody"));
    }
}
BENCHMARK(BM_ArtCatalogBuild)->Unit(benchmark::kMillisecond);

void BM_ArtCatalogBuildCold(benchmark::State& state) {
    for (auto _ : state) {
        engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
        auraduel::ArtLibrary library;
        benchmark::DoNotOptimize(library.LoadCatalog("Art/Catalog", false));
    }
}
BENCHMARK(BM_ArtCatalogBuildCold)->Unit(benchmark::kMillisecond);

// Only what a battle needs: two fighters' part sprites.
void BM_ArtTwoFighters(benchmark::State& state) {
    engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
    auto ryvan = engine::Resources::Instance().Load<auraduel::Puppet>("Art/Fighters/ryvan");
    auto mireth = engine::Resources::Instance().Load<auraduel::Puppet>("Art/Fighters/mireth");
    for (auto _ : state) {
        auraduel::ArtLibrary library;
        benchmark::DoNotOptimize(library.PuppetSprites(ryvan, "ryvan"));
        benchmark::DoNotOptimize(library.PuppetSprites(mireth, "mireth_deepwater"));
    }
}
BENCHMARK(BM_ArtTwoFighters)->Unit(benchmark::kMillisecond);

}  // namespace
