#pragma once
// The flash of a struck fighter: for a moment every body sprite is drawn a second time on top
// of itself, additively, so the whole fighter blazes up and fades back within the flash time.
// The fighter calls Flash when a blow lands on it (a blocked or countered one does not flash).
//
// Template component "HitFlash", field "strength" (0..1, how much of the sprite is added at the
// start of the flash).
#include <memory>

#include "engine/core/component.h"
#include "fx/sprite_copies.h"

namespace engine {
class ComponentReader;
class Material;
}  // namespace engine

namespace auraduel {

class HitFlash : public engine::Component {
  public:
    static constexpr const char* kCopyName = "FlashCopy";

    float strength = 0.85f;

    // Starts (or restarts) a flash of `seconds`, fading out; 0 or less does nothing.
    void Flash(float seconds);
    bool flashing() const { return left_ > 0.0f; }
    // The strength the copies show this frame (0 when not flashing).
    float currentAlpha() const;
    size_t copyCount() const { return copies_.size(); }
    int flashCalls = 0;

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Awake() override;
    // The copies are made (hidden) once the fighter is dressed: the first blow allocates
    // nothing.
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    std::shared_ptr<engine::Material> material_;
    SpriteCopies copies_{kCopyName};
    float length_ = 0.0f;
    float left_ = 0.0f;
};

}  // namespace auraduel
