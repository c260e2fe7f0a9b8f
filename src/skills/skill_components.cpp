/*
 * Ties each name a template may use to the component class built for it, in one call that has to
 * run before such templates are loaded.
 */
#include "skills/skill_components.h"

#include "engine/resources/component_registry.h"
#include "skills/energy_ball.h"
#include "skills/energy_beam.h"
#include "skills/ki_blast.h"
#include "skills/ki_tint.h"
#include "skills/power_bar.h"
#include "skills/sound_cue.h"

namespace auraduel {

void RegisterSkillComponents() {
    using engine::ComponentRegistry;
    // The string is the key template data refers to: a class can be renamed freely, but a changed
    // string no longer matches the templates that use it.
    ComponentRegistry::Register<KiBlast>("KiBlast");
    ComponentRegistry::Register<KiBlastSpecial>("KiBlastSpecial");
    ComponentRegistry::Register<KiBlastKorrin>("KiBlastKorrin");
    ComponentRegistry::Register<KiGhostSpecial>("KiGhostSpecial");
    ComponentRegistry::Register<BigKiblast>("BigKiblast");
    ComponentRegistry::Register<EnergyBall>("EnergyBall");
    ComponentRegistry::Register<BigBang>("BigBang");
    ComponentRegistry::Register<DragonPunch>("DragonPunch");
    ComponentRegistry::Register<DiscSlash>("DiscSlash");
    ComponentRegistry::Register<EnergyBeam>("EnergyBeam");
    ComponentRegistry::Register<EnergyBeamHSV>("EnergyBeamHSV");
    ComponentRegistry::Register<HalcorGun>("HalcorGun");
    // From here on they are helpers, not skill objects.
    ComponentRegistry::Register<PowerBar>("PowerBar");
    ComponentRegistry::Register<SoundCue>("SoundCue");
    ComponentRegistry::Register<KiTint>("KiTint");
}

}  // namespace auraduel
