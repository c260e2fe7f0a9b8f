#pragma once
// The fighter-state tests' battle: the fighter harness on the fixture fighter "states_hero"
// (tests/fixtures/fighter_states), with the skills module's states registered, a push table that
// holds every kind the states use, the fighter table that names the hero's transformed form
// (id 7, "states_hero_super"), and power level 3 made distinct (120 KI, faster) so that a
// power-up shows in the numbers.
//
// Hits are dealt the way an attack box does it: the attacker selects the record and reports the
// touch (Strike), which runs the real hit handling on both fighters.
#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot_control.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "fighter/animation_index.h"
#include "fighter/character_info.h"
#include "fighter/fighter_harness.h"
#include "fighter/fighter_move_controller_2d.h"
#include "fx/audio_handle.h"
#include "fx/character_outline.h"
#include "fx/fighter_effect_spam.h"
#include "fx/ghost_effect.h"
#include "services/config_data_manager.h"
#include "services/data_manager.h"
#include "support/effect_log.h"

namespace auraduel::testing {

inline constexpr float kDt = 1.0f / 45.0f;
inline constexpr int kSuperFormId = 7;

class StatesBattle {
  public:
    using Options = FighterHarness::Options;

    // The defaults of this battle; tests change fields before passing them in.
    static Options Defaults() {
        Options o;
        o.resourceRoot = AURADUEL_TEST_FIXTURES "/fighter_states";
        o.playerInfo = "states_hero";
        o.npcInfo = "states_hero";
        return o;
    }

    StatesBattle() : StatesBattle(Defaults()) {}
    explicit StatesBattle(Options o)
        : savedWarrior_(ConfigDataManager::configWarrior), h(Prepare(std::move(o))) {}
    ~StatesBattle() { ConfigDataManager::configWarrior = savedWarrior_; }
    StatesBattle(const StatesBattle&) = delete;
    StatesBattle& operator=(const StatesBattle&) = delete;

    void Step(int frames = 1) { h.Step(frames); }
    // Frame by frame, the log looking after each one (the effects are short-lived).
    void Step(int frames, testsupport::EffectLog& effects) {
        for (int i = 0; i < frames; ++i) {
            h.Step();
            effects.Look();
        }
    }
    // The source of the fighter's sound `index` (every sound the states use has a three-second
    // clip in the fixture), or none.
    static engine::AudioSource* SoundSource(BaseCharacter* f, SoundIndex index) {
        Sound* s = f->audioHandle ? f->audioHandle->FindSound(index) : nullptr;
        return s ? s->source.get() : nullptr;
    }
    // The sound plays and was (re)started within the last `frames` frames.
    static bool SoundStarted(BaseCharacter* f, SoundIndex index, int frames = 1) {
        const engine::AudioSource* s = SoundSource(f, index);
        return s && s->isPlaying() && s->time() <= frames * testing::kDt + 1e-4f;
    }
    static bool SoundPlaying(BaseCharacter* f, SoundIndex index) {
        const engine::AudioSource* s = SoundSource(f, index);
        return s && s->isPlaying();
    }
    static testsupport::EffectLog Effects(BaseCharacter* f) {
        return testsupport::EffectLog(*f->effectSpam->effectPool);
    }
    static const std::string& SmashFx(BaseCharacter* f) {
        return f->effectSpam->groundSmash.template_;
    }
    // Two frames, after which the fighters' ground flags are settled: the movement controllers
    // update them once per frame, so in the first frames a fighter standing on the ground since
    // the start still reads as having just landed.
    void Settle() { h.Step(2); }

    // `attacker` hits its opponent with its record `index`, as an attack box touching the
    // opponent's hurt box would.
    static void Strike(BaseCharacter* attacker, HitDataIndexName index) {
        attacker->SetHitDataIndex(index);
        attacker->HitOpponent(attacker->opponent->Position());
    }

    // A copy of the fighter's tuning asset to change; Apply puts it in and reloads the states.
    static std::shared_ptr<CharacterInfo> Copy(const BaseCharacter* f) {
        return std::make_shared<CharacterInfo>(*f->levelPowerInfo);
    }
    static void Apply(BaseCharacter* f, std::shared_ptr<CharacterInfo> info) {
        f->levelPowerInfo = std::move(info);
        f->LoadStateData();
    }

    static bool Playing(const BaseCharacter* f, int animHash) {
        return f->animator && f->animator->IsInState(animHash);
    }
    // The fixture fighters carry one body sprite ("Skin"), so what the effects do to the body
    // shows on real renderers.
    static int LowestBodySortingOrder(BaseCharacter* f) {
        int lowest = INT_MAX;
        for (engine::SpriteRenderer* r : Renderers(f)) {
            if (!CharacterOutline::IsOutlineCopy(r)) lowest = std::min(lowest, r->sortingOrder());
        }
        return lowest;
    }
    // The outline copies drawn now; none while the outline is off.
    static std::vector<engine::SpriteRenderer*> ShownOutlineCopies(BaseCharacter* f) {
        std::vector<engine::SpriteRenderer*> out;
        for (engine::SpriteRenderer* r : Renderers(f)) {
            if (CharacterOutline::IsOutlineCopy(r) && r->gameObject().activeInHierarchy())
                out.push_back(r);
        }
        return out;
    }
    static std::vector<engine::SpriteRenderer*> Renderers(BaseCharacter* f) {
        std::vector<engine::SpriteRenderer*> all;
        f->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(all, true);
        return all;
    }
    static bool Grounded(const BaseCharacter* f) {
        return f->moveHandler && f->moveHandler->IsGrounded();
    }
    static float Ki(const BaseCharacter* f) { return static_cast<float>(f->KI()); }
    static int Hp(const BaseCharacter* f) { return static_cast<int>(f->HP()); }

  private:
    static Options Prepare(Options o) {
        auto before = std::move(o.beforeFighters);
        o.beforeFighters = [before](FighterHarness& harness) {
            harness.settings->pushData = {
                {PushType::NONE, 0.0f, 0.0f, 0.0f},
                {PushType::NORMAL_ATTACK, 300.0f, 600.0f, 0.15f},
                {PushType::STRONG_MOVE, 1000.0f, 5.0f, 0.41f},
                {PushType::COUNTER_MOVE, 400.0f, 1000.0f, 0.21f},
                {PushType::NORMAL_HIT, 300.0f, 5.0f, 0.21f},
                {PushType::HARD_HIT, 900.0f, 1.0f, 0.61f},
                {PushType::WEAK_ATTACK, 200.0f, 400.0f, 0.21f},
            };
            for (ConfigWarriorPowerRecord& r : ConfigDataManager::configWarriorPower->records) {
                if (r.id == 3) {
                    r.max_ki = 120.0f;
                    r.speed_x = 450.0f;
                    r.speed_y = 300.0f;
                }
            }
            auto warriors = std::make_shared<ConfigWarrior>();
            warriors->primaryKeyName = "id";
            ConfigWarriorRecord super;
            super.id = kSuperFormId;
            super.name = "States Hero Super";
            super.avatar = "states_super";
            super.config_asset = "states_hero_super";
            warriors->records.push_back(super);
            ConfigDataManager::configWarrior = warriors;
            if (before) before(harness);
        };
        return o;
    }

    std::shared_ptr<ConfigWarrior> savedWarrior_;

  public:
    FighterHarness h;
};

}  // namespace auraduel::testing
