#pragma once
// A fighter's effect spawner: registers the fighter's effect templates with the battle's effect
// pool "InGameEffect", spawns them relative to the fighter and tracks the aura instances.
//
// Stand-in: records the calls; the battle build replaces the bodies with the pooled effects.
// SpawnTemplate hands out one reused node per template path, so callers can place
// it as they would a pooled instance and tests can read where it went.
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace auraduel {

class FighterEffectSpam : public engine::Component {
  public:
    void Init();
    void AddNewTemplate(const std::string& templatePath, int preloadAmount, int limitAmount);
    engine::Transform* SpawnTemplate(const std::string& templatePath);
    void DespawnObject(engine::Transform* node);
    void DespawnObjects(const std::vector<engine::Transform*>& nodes);
    void ShowAura(bool isShow, bool isOnGround, engine::Color auraColor);
    void ShowAuraTranform(bool isShow, engine::Color auraColor);
    void SpawnJumpFX();
    void SpawnMoveFX(bool isFlip);
    void SpawnSmokeFX();
    void SpawnGroundSmashFX();
    void SpawnBlockFX(engine::Vector3 position);
    engine::Vector3 CalculatorSpawnPosition(engine::Vector3 offset);
    engine::Vector3 CalculatorSpawnPosition2(engine::Vector3 offset);

    // What was asked, for tests.
    int initCalls = 0;
    std::vector<std::string> registeredTemplates;  // AddNewTemplate paths, in call order
    int spawnTemplateCalls = 0;
    std::string lastSpawnedTemplate;
    int despawnCalls = 0;
    int showAuraCalls = 0;
    bool auraShown = false;
    int showAuraTranformCalls = 0;
    int jumpFxCalls = 0;
    int moveFxCalls = 0;
    bool lastMoveFxFlip = false;
    int smokeFxCalls = 0;
    int groundSmashFxCalls = 0;
    int blockFxCalls = 0;
    engine::Vector3 lastBlockFxPosition{};

  private:
    struct Spawned {
        std::string path;
        engine::Ref<engine::GameObject> node;
    };
    std::vector<Spawned> spawned_;
};

}  // namespace auraduel
