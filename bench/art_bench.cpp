// Art generation at load: every puppet's parts, the avatar and full-body atlases, effects and
// stage scenery, from descriptions already parsed (warm) and from the files (cold); each against
// a bare clear and present of a headless 1280 × 720 device measured in the same run (x_clear:
// how many frames' worth of nothing the build costs), and atlas_MB: the pages of every atlas,
// every stage's included (a battle holds its own stage's only).
#include <benchmark/benchmark.h>

#include "art/art_library.h"
#include "bench_clear.h"
#include "engine/resources/resources.h"

namespace {

double HeadlessClearSeconds() {
    engine::RenderDeviceSettings s;
    s.backend = engine::RenderBackend::Headless;
    auto device = engine::RenderDevice::Create(s);
    return device ? bench::ClearAndPresentSeconds(*device) : 0.0;
}

void BM_ArtCatalogBuild(benchmark::State& state) {
    engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
    auto catalog = engine::Resources::Instance().Load<auraduel::ArtCatalog>("Art/Catalog");
    bench::AgainstClear against(HeadlessClearSeconds());
    against.Start();
    size_t bytes = 0;
    for (auto _ : state) {
        auraduel::ArtLibrary library;
        library.Build(*catalog, false);
        // Grouped atlases (the stages) paint on request: ask for every picture, so the whole
        // catalog is measured, as a run that visits every stage would paint it.
        for (const auto& [name, entries] : catalog->atlases)
            for (const auto& e : entries)
                benchmark::DoNotOptimize(library.atlas(name)->GetSprite(e.name));
        benchmark::DoNotOptimize(library.atlas("fullbody"));
        bytes = 0;
        for (const std::string& name : library.atlasNames()) {
            std::shared_ptr<const engine::Texture> page;
            for (const std::string& sprite : library.atlas(name)->SpriteNames()) {
                auto tex = library.atlas(name)->GetSprite(sprite)->texture();
                if (tex == page) continue;
                page = tex;
                bytes += static_cast<size_t>(tex->width()) * tex->height() * 4;
            }
        }
    }
    against.Report(state);
    state.counters["atlas_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ArtCatalogBuild)->Unit(benchmark::kMillisecond);

void BM_ArtCatalogBuildCold(benchmark::State& state) {
    bench::AgainstClear against(HeadlessClearSeconds());
    against.Start();
    for (auto _ : state) {
        engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
        auraduel::ArtLibrary library;
        benchmark::DoNotOptimize(library.LoadCatalog("Art/Catalog", false));
    }
    against.Report(state);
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
