/*
 * Fills the engine's registries before anything is built: which component types templates can
 * name, and in which phase of the frame a type runs. RegisterGame does the whole job, the engine's
 * modules first and then the game's, and ends with RegisterFrameOrder, which writes the phase
 * table alone. Types that share a phase get no order among themselves from this table.
 */
#include "game/register_game.h"

#include "ai/bot_control.h"
#include "art/puppet_skin.h"
#include "battle/auto_destroy_fx.h"
#include "battle/auto_move_fx.h"
#include "battle/auto_play_audio.h"
#include "battle/battle_data_components.h"
#include "battle/camera_control.h"
#include "battle/camera_shake.h"
#include "battle/hub.h"
#include "battle/hud_components.h"
#include "battle/in_game_gui.h"
#include "battle/input_gui_handle.h"
#include "battle/parallax.h"
#include "battle/parallax_spr.h"
#include "battle/stage_object_move.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/update_phases.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_system.h"
#include "fighter/check_atk_collider.h"
#include "fighter/fighter_components.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fighter/hitbox_area.h"
#include "fighter/npc_control.h"
#include "fighter/player_control.h"
#include "fx/character_outline.h"
#include "fx/fighter_effect_spam.h"
#include "fx/ghost_effect.h"
#include "fx/hit_flash.h"
#include "skills/power_bar.h"
#include "skills/skill_components.h"
#include "skills/skill_states.h"
#include "ui/game_scenes.h"

namespace auraduel {

void RegisterFrameOrder() {
    engine::UpdatePhases& p = engine::UpdatePhases::Instance();
    // A component type with no Assign line falls into phase 0 and runs ahead of the fighters, so a
    // new type that reads their results of the same frame needs a line of its own.
    p.SetDefaultPhase(kServices);
    p.Assign<PlayerControl>(kPlayerFighter, "PlayerControl");
    p.Assign<NpcControl>(kComputerFighter, "NpcControl");
    p.Assign<FighterMoveController2D>(kMovement, "FighterMoveController2D");
    p.Assign<CheckAtkCollider>(kHits, "CheckAtkCollider");
    p.Assign<HitboxArea>(kHits, "HitboxArea");
    // After the fighters (listed above, also BaseObjects): every other pausable battle object.
    p.Assign<BaseObject>(kSkills, "BaseObject");
    // Phase 6 comes after the hits of phase 4: an attack box that an animator switches on in frame
    // 10 is first tested in frame 11.
    p.Assign<engine::Animator>(kAnimation, "Animator");
    p.Assign<Hub>(kHud, "Hub");
    p.Assign<InGameGUI>(kHud, "InGameGUI");
    p.Assign<InputGUIHandle>(kHud, "InputGUIHandle");
    p.Assign<PowerBar>(kHud, "PowerBar");
    p.Assign<CameraControl>(kCamera, "CameraControl");
    p.Assign<CameraShake>(kCamera, "CameraShake");
    p.Assign<GhostEffect>(kEffects, "GhostEffect");
    p.Assign<CharacterOutline>(kEffects, "CharacterOutline");
    // Its LateUpdate comes at phase 9, after the animators' 6, so the flash copies take the sprite
    // posed in this frame and not the one before.
    p.Assign<HitFlash>(kEffects, "HitFlash");
    p.Assign<AutoDestroyFX>(kEffects, "AutoDestroyFX");
    p.Assign<AutoMoveFX>(kEffects, "AutoMoveFX");
    p.Assign<AutoPlayAudio>(kEffects, "AutoPlayAudio");
    // Scenery that follows the camera has to come after phase 8; placed earlier, it would trail
    // the camera by one frame.
    p.Assign<Parallax>(kEffects, "Parallax");
    p.Assign<ParallaxLayer>(kEffects, "ParallaxLayer");
    p.Assign<StageSpriteFit>(kEffects, "StageSpriteFit");
    p.Assign<ParallaxSpr>(kEffects, "ParallaxSpr");
    p.Assign<StageObjectMove>(kEffects, "StageObjectMove");
    p.Assign<engine::AudioSource>(kEffects, "AudioSource");
}

void RegisterGame() {
    // The engine's components that templates name.
    engine::RegisterPhysics2DComponents();
    engine::RegisterAnimComponents();
    engine::RegisterRenderComponents();
    engine::RegisterAudioComponents();
    engine::RegisterUIComponents();
    // The game's, module by module, lowest first.
    RegisterArtComponents();
    RegisterEffectComponents();
    RegisterFighterComponents();
    RegisterAiComponents();
    RegisterSkillStates();
    RegisterSkillComponents();
    RegisterBattleDataComponents();
    RegisterHudComponents();
    RegisterUiComponents();
    RegisterFrameOrder();
}

}  // namespace auraduel
