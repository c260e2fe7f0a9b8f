#pragma once
// The after-image trail of a fighter: while active, every third frame takes a snapshot of the
// fighter's visible rig sprites as trail parts from the effect pool; each part lives
// `destroyFrame` frames and goes back. While the trail is emitted it is recoloured every frame,
// newest snapshot strongest, the oldest transparent; after StopGhostFx the parts keep the colour
// they had and live out their frames.
//
// Additive sprites (glows) leave no trail. A trail part copies its sprite's world pose (position,
// rotation, signed scale: a fighter facing left leaves mirrored parts), sprite, flips and sorting
// layer; its sorting order is the sprite's lowered by the rig's order span, so the whole trail
// stays behind the whole body.
//
// Template component "GhostEffect": "ghostTemplate" (path of the part template, a sprite),
// "color", "destroyFrame", "spriteRenderer" (a node whose sprite alone is copied; default: every
// sprite under the fighter).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/pool/spawn_pool.h"

namespace engine {
class ComponentReader;
class SpriteRenderer;
class Template;
class Transform;
}  // namespace engine

namespace auraduel {

class GhostEffect : public engine::Component {
  public:
    // Frames between snapshots, minus one.
    static constexpr int kSpawnInterval = 2;

    std::string ghostTemplate = "Effects/ghost_part";
    engine::Ref<engine::SpawnPool> effectPool;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;  // none: every sprite of the fighter
    engine::Color color = engine::Color::FromBytes(255, 255, 255, 100);
    bool isActive = false;
    engine::Transform* m_Trans = nullptr;
    float alpha = 100.0f / 255.0f;
    int destroyFrame = 15;
    int frameSpawm = 0;

    struct GhostPart {
        engine::Ref<engine::GameObject> node;
        engine::Ref<engine::SpriteRenderer> renderer;
        uint32_t snapshot = 0;
        int framesLeft = 0;
    };
    std::vector<GhostPart> ghostList;  // oldest first

    void RunGhostFx(engine::Color c);
    void StopGhostFx();
    // The fighter's drawing order: its lowest sprite gets `order`, the others keep their order
    // relative to it.
    void SetSprSortingOrder(int order);

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::SpawnPool* Pool();
    void CollectSprites();
    void SpawnSnapshot();
    void Recolour();
    void ReturnAll();

    std::shared_ptr<const engine::Template> template_;
    bool templateMissing_ = false;
    uint32_t snapshotSerial_ = 0;
    std::vector<engine::SpriteRenderer*> scratch_;
};

}  // namespace auraduel
