#include "battle/camera_shake.h"

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/resources/component_registry.h"

namespace auraduel {

namespace {
constexpr float kShakeTime = 0.3f;
constexpr float kShortShakeTime = 0.15f;
constexpr float kDecayPerSecond = 2.0f;

// A point inside the unit sphere, by rejection: on average under two tries of three draws.
engine::Vector3 InsideUnitSphere(engine::Random& rng) {
    for (;;) {
        const engine::Vector3 p{rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f),
                                rng.Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}
}  // namespace

void CameraShake::Awake() {
    camTransform = &transform();
}

void CameraShake::OnEnable() {
    originalPos = camTransform->localPosition();
}

void CameraShake::SeedOnce() {
    if (seeded_) return;
    // Any fixed odd constant keeps this stream apart from the global one with the same seed.
    rng_.Seed(engine::Random::Global().seed() ^ 0x9e3779b97f4a7c15ULL);
    seeded_ = true;
}

void CameraShake::Shake() {
    SeedOnce();
    shakeDuration = kShakeTime;
    shakeAmount = maxShakeAmount;
}

void CameraShake::ShakeShort() {
    SeedOnce();
    shakeAmount = maxShakeAmount * 0.5f;
    shakeDuration = kShortShakeTime;
}

void CameraShake::Update() {
    // The clock has no time scale of its own: a frame of no length is the stopped game.
    const float dt = runtime().clock().deltaTime;
    if (dt == 0.0f) return;
    if (shakeDuration <= 0) {
        shakeDuration = 0;
        camTransform->SetLocalPosition(originalPos);
        camTransform->SetLocalRotation(0);
        return;
    }
    camTransform->SetLocalPosition(originalPos + InsideUnitSphere(rng_) * shakeAmount);
    camTransform->SetLocalRotation(rng_.Range(0.0f, 1.0f) * shakeAmount);
    shakeDuration -= dt;
    shakeAmount -= kDecayPerSecond * dt;
}

void CameraShake::Deserialize(engine::ComponentReader& reader) {
    reader.Read("maxShakeAmount", maxShakeAmount);
}

}  // namespace auraduel
