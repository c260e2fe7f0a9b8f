#pragma once
// A hurt box of a fighter: skills that touch it find the fighter through `parent`.
#include "engine/core/component.h"

namespace auraduel {

class BaseCharacter;

class HitboxArea : public engine::Component {
  public:
    BaseCharacter* parent = nullptr;

  protected:
    void Awake() override;
    void Start() override;
};

}  // namespace auraduel
