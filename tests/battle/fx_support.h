#pragma once
// A small world for the effect and audio tests: a runtime at 1/45 s, the shipped assets, the
// battle's effect pool, and a bare fighter (root, BODY, a rig of sprites) carrying the effect
// components, built without the rest of the fighter. The sprites of the "effects" atlas are
// stand-ins registered here under the names the art catalog publishes, so templates resolve
// their sprites without building the art.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/game_config.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/pool/pool_manager.h"
#include "engine/pool/spawn_pool.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "fx/audio_handle.h"
#include "fx/character_outline.h"
#include "fx/fighter_effect_spam.h"
#include "fx/ghost_effect.h"
#include "fx/hit_flash.h"
#include "game/register_game.h"

namespace auraduel::fxtest {

inline constexpr double kStep = 1.0 / 45.0;

// Sprite names of the catalog's "effects" atlas.
// The atlases effect and skill templates draw from.
inline constexpr const char* kEffectAtlases[] = {"effects", "skills"};

// "atlas/sprite" of every picture the art catalog makes in those atlases.
inline std::set<std::string> CatalogEffectSprites() {
    std::set<std::string> names;
    auto catalog = engine::Resources::Instance().LoadJson("Art/Catalog");
    if (!catalog || !catalog->contains("atlases")) return names;
    const auto& atlases = (*catalog)["atlases"];
    if (!atlases.is_object()) return names;
    for (const char* atlas : kEffectAtlases) {
        if (!atlases.contains(atlas)) continue;
        for (auto it = atlases[atlas].begin(); it != atlases[atlas].end(); ++it)
            names.insert(std::string(atlas) + "/" + it.key());
    }
    return names;
}

inline std::shared_ptr<const engine::Sprite> SquareSprite(const std::string& name, int pixels) {
    auto tex = engine::Texture::Create(engine::Image(pixels, pixels, {255, 255, 255, 255}), name);
    return std::make_shared<engine::Sprite>(name, tex, engine::RectInt{0, 0, pixels, pixels},
                                            engine::Vector2{0.5f, 0.5f}, 1.0f);
}

struct FxWorld {
    engine::Runtime runtime;
    engine::SpawnPool* pool = nullptr;

    FxWorld() {
        runtime.SetFixedStep(kStep);
        engine::Resources::Instance().SetRoot(AURADUEL_ASSETS);
        RegisterGame();
        const std::set<std::string> sprites = CatalogEffectSprites();
        for (const char* name : kEffectAtlases) {
            auto atlas = std::make_shared<engine::SpriteAtlas>(name);
            const std::string prefix = std::string(name) + "/";
            for (const std::string& s : sprites) {
                if (s.rfind(prefix, 0) == 0) atlas->Add(SquareSprite(s.substr(prefix.size()), 8));
            }
            engine::SpriteLibrary::Instance().RegisterAtlas(atlas);
        }
        pool = engine::PoolManager::Create(GameConfig::EFFECT_POOL_NAME);
    }
    ~FxWorld() {
        for (const char* name : kEffectAtlases) engine::SpriteLibrary::Instance().RemoveAtlas(name);
    }

    void Step(int frames = 1) { runtime.RunFrames(frames); }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 45.0 + 0.999)); }
};

// Root "Fighter" with BODY/Rig/{Torso, Arm, Glow}: two alpha sprites at orders 0 and 3, and an
// additive glow at -10 (the rig's aura part). The effect components sit where the fighter
// template puts them.
struct BareFighter {
    engine::GameObject* root = nullptr;
    engine::Transform* body = nullptr;
    engine::SpriteRenderer* torso = nullptr;
    engine::SpriteRenderer* arm = nullptr;
    engine::SpriteRenderer* glow = nullptr;
    FighterEffectSpam* spam = nullptr;
    AudioHandle* audio = nullptr;
    GhostEffect* ghost = nullptr;
    CharacterOutline* outline = nullptr;
    HitFlash* flash = nullptr;

    explicit BareFighter(engine::Vector3 at = {100, 50, 0}) {
        root = engine::GameObject::Create("Fighter");
        root->transform().SetPosition(at);
        engine::GameObject* bodyObj = engine::GameObject::Create("BODY", &root->transform());
        body = &bodyObj->transform();
        engine::GameObject* rig = engine::GameObject::Create("Rig", body);
        torso = Part(rig, "Torso", {0, 2, 0}, 0);
        arm = Part(rig, "Arm", {8, 24, 0}, 3);
        glow = Part(rig, "Glow", {0, 0, 0}, -10);
        glow->material().SetBlendMode(engine::BlendMode::Additive);
        audio = root->AddComponent<AudioHandle>();
        spam = root->AddComponent<FighterEffectSpam>();
        ghost = root->AddComponent<GhostEffect>();
        outline = root->AddComponent<CharacterOutline>();
        flash = root->AddComponent<HitFlash>();
        spam->Init();
    }

    // Faces left the way the fighter does: the body is mirrored.
    void FaceLeft() { body->SetLocalScale({-1, 1, 1}); }

  private:
    static engine::SpriteRenderer* Part(engine::GameObject* rig, const char* name,
                                        engine::Vector3 pos, int order) {
        engine::GameObject* go = engine::GameObject::Create(name, &rig->transform());
        go->transform().SetLocalPosition(pos);
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(SquareSprite(name, 16));
        r->SetSortingOrder(order);
        return r;
    }
};

}  // namespace auraduel::fxtest
