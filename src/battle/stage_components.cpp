#include "battle/stage_components.h"

#include "battle/camera_shake.h"
#include "battle/parallax.h"
#include "battle/parallax_spr.h"
#include "battle/stage_object_move.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/component_registry.h"

namespace auraduel {

void RegisterStageComponents() {
    using engine::ComponentRegistry;
    // The scenery is sprites: a stage template needs the renderer's type as much as these.
    engine::RegisterRenderComponents();
    ComponentRegistry::Register<CameraShake>("CameraShake");
    ComponentRegistry::Register<Parallax>("Parallax");
    ComponentRegistry::Register<ParallaxLayer>("ParallaxLayer");
    ComponentRegistry::Register<StageSpriteFit>("StageSpriteFit");
    ComponentRegistry::Register<ParallaxSpr>("ParallaxSpr");
    ComponentRegistry::Register<StageObjectMove>("StageObjectMove");
}

}  // namespace auraduel
