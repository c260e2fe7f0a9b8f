#pragma once
// A short random jitter of the camera's node on hits: its local position wanders inside a
// sphere of radius shakeAmount and it tilts by up to shakeAmount degrees, while the strength
// falls by 2 per second.
//
// The jitter draws from a stream of its own, seeded from the seed of engine::Random::Global()
// at the first shake: a seeded battle shakes the same way every time, and the jitter takes no
// draws from the stream the fighters and the AI use, so a camera cannot change a fight.
//
// Template component "CameraShake", field: "maxShakeAmount".
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace engine {
class ComponentReader;
}

namespace auraduel {

class CameraShake : public engine::Component {
  public:
    engine::Transform* camTransform = nullptr;
    float shakeDuration = 0;  // seconds left
    float shakeAmount = 0;    // current strength
    float maxShakeAmount = 0.7f;
    // The node's local position when the component was enabled; the jitter is around it.
    engine::Vector3 originalPos;

    // A full shake: 0.3 s from maxShakeAmount.
    void Shake();
    // A short one: 0.15 s from half of maxShakeAmount.
    void ShakeShort();

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void SeedOnce();

    engine::Random rng_;
    bool seeded_ = false;
};

}  // namespace auraduel
