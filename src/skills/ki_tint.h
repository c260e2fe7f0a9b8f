#pragma once
// Colours a skill or effect instance in its fighter's ki colour (CharacterInfo::kiColor), so one
// template serves every form: the pictures are painted in greys and white (atlas "skills") and
// the listed renderers take the colour through their materials (the renderer's own colour is
// left to fades and animations). A template may fix its own colour instead.
//
// Skill objects apply it in InitSkill; the ki-move states and the skill objects apply it to the
// effects they spawn (muzzle flashes, charges, hit effects).
//
// Template component "KiTint": "renderers" (nodes whose SpriteRenderer is tinted; the root is
// ""), "color" (optional: this colour instead of the fighter's).
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {
class ComponentReader;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace auraduel {

class BaseCharacter;

class KiTint : public engine::Component {
  public:
    std::vector<engine::SpriteRenderer*> renderers;
    engine::Color color;
    bool hasColor = false;

    // Tints `instance` (if it carries a KiTint) in `fighter`'s ki colour or its own.
    static void Apply(engine::Transform* instance, const BaseCharacter* fighter);
    void Apply(engine::Color kiColor);

    void Deserialize(engine::ComponentReader& reader);
};

}  // namespace auraduel
