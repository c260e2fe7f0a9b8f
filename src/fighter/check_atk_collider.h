#pragma once
// An attack box on a fighter's body. While enabled (the attack clips switch it on and off) it
// tests its box against the opponent's hurt-box layers every frame and reports the first touch
// to its fighter through HitOpponent; one hit per activation.
//
// Not a BaseObject: it keeps running during the global pause.
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {
class BoxCollider2D;
class ComponentReader;
}  // namespace engine

namespace auraduel {

class BaseCharacter;

class CheckAtkCollider : public engine::Component {
  public:
    BaseCharacter* parent = nullptr;
    engine::BoxCollider2D* boxCollider = nullptr;
    // Layers that count as the opponent's hurt boxes (template value).
    int opMask = 0;
    engine::Transform* _trans = nullptr;
    // This activation has already hit.
    bool isChecked = false;

    void CheckHit();

    // Template field: "opMask".
    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

  private:
    void Resolve();
};

}  // namespace auraduel
