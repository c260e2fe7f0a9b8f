#pragma once
// Skill objects on the fighter harness: the fixture fighter "skill_hero" (tests/fixtures/skills)
// on both sides, the fixture skill templates, and a small sprite atlas "skilltest" whose beam
// parts have known widths (muzzle 20, body 32, head 24 units). Spawn takes an instance from the
// battle's effect pool the way a ki-move state does: placed, aimed, InitSkill with its owner.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/pool/spawn_pool.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "fighter/base_character.h"
#include "fighter/fighter_harness.h"
#include "fighter/hit_data.h"
#include "fighter/hitbox_area.h"
#include "fx/fighter_effect_spam.h"
#include "skills/base_skill.h"
#include "skills/skill_components.h"

namespace auraduel::testing {

inline constexpr float kSkillDt = 1.0f / 45.0f;
// Well above both fighters, who stand on the ground at y -155 with 92-unit hurt boxes.
inline constexpr float kSky = 100.0f;

// What a hit of this type takes from the victim.
inline int SkillDamage(const BaseCharacter* victim, HitDamageType type) {
    return static_cast<int>(static_cast<float>(type) * static_cast<float>(victim->damage_base));
}

inline void RegisterSkillTestSprites() {
    auto atlas = std::make_shared<engine::SpriteAtlas>("skilltest");
    auto tex = engine::Texture::Create(engine::Image(76, 8, {255, 255, 255, 255}), "skilltest");
    atlas->Add("muzzle", tex, engine::RectInt{0, 0, 20, 8}, {0.5f, 0.5f}, 1.0f);
    atlas->Add("body", tex, engine::RectInt{20, 0, 32, 8}, {0.0f, 0.5f}, 1.0f);
    atlas->Add("head", tex, engine::RectInt{52, 0, 24, 8}, {0.5f, 0.5f}, 1.0f);
    engine::SpriteLibrary::Instance().RegisterAtlas(atlas);
}

class SkillRig {
  public:
    static FighterHarness::Options Defaults() {
        RegisterSkillComponents();
        RegisterSkillTestSprites();
        FighterHarness::Options o;
        o.resourceRoot = AURADUEL_TEST_FIXTURES "/skills";
        o.playerInfo = "skill_hero";
        o.npcInfo = "skill_hero";
        return o;
    }

    SkillRig() : SkillRig(Defaults()) {}
    explicit SkillRig(FighterHarness::Options o) : h(std::move(o)) {}

    // An instance of `path` from the pool at `position`, its right axis along `direction`,
    // initialised for `owner`.
    template <class T = BaseSkill>
    T* Spawn(const std::string& path, BaseCharacter* owner, engine::Vector3 position,
             engine::Vector3 direction = {1, 0, 0}, bool active = true) {
        engine::Transform* node = owner->effectSpam->SpawnTemplate(path);
        if (!node) return nullptr;
        node->SetPosition(position);
        BaseSkill::PointRightAxis(*node, direction);
        T* skill = node->gameObject().GetComponent<T>();
        if (skill) skill->InitSkill(owner, active);
        return skill;
    }

    engine::SpawnPool* Pool() { return h.player->effectSpam->effectPool.get(); }
    int Out(const std::string& path) {
        return Pool()->instanceCount(path) - Pool()->parkedCount(path);
    }
    // An instance of the template out of the pool now (spawned under the pool's root), or none.
    engine::GameObject* FindOut(const std::string& name) {
        for (engine::Transform* t : Pool()->transform().children()) {
            engine::GameObject& go = t->gameObject();
            if (go.activeSelf() && go.name() == name) return &go;
        }
        return nullptr;
    }
    // Frames until `done` holds, at most `limit`; how many were run.
    template <class F>
    int StepUntil(F done, int limit = 450) {
        int n = 0;
        while (n < limit && !done()) {
            h.Step();
            ++n;
        }
        return n;
    }

    engine::Vector3 PlayerHand() const { return h.player->Position() + engine::Vector3{40, 0, 0}; }
    engine::Vector3 NpcHand() const { return h.npc->Position() + engine::Vector3{-40, 0, 0}; }

    FighterHarness h;
};

}  // namespace auraduel::testing
