#pragma once
// Registers the battle camera's and the stage scenery's template components: CameraShake,
// Parallax, ParallaxLayer, StageSpriteFit, ParallaxSpr and StageObjectMove. Called at boot next to
// RegisterFighterComponents.
namespace auraduel {

void RegisterStageComponents();

}  // namespace auraduel
