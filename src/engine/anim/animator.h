#pragma once
// Plays the states of an AnimatorController on the object it sits on: advances the current
// state's clip once per frame (in LateUpdate, so that a Play made in any Update or routine of the
// frame shows in that same frame), poses the object's descendants, switches their active flags,
// and delivers the clip's events to the object's AnimationEventReceiver components.
//
// Semantics, in short (docs/animation.md has the full story):
// - Play(hash) of the state already playing continues it; of another state starts it at time 0.
//   Play(hash, normalizedTime) always (re)starts there.
// - A state started during a frame is shown at its start time in that frame and fires its events
//   at that time; from the next frame on it advances by deltaTime x speed x the state's speed.
// - Events fire once each time playback crosses or reaches their time, in time order, also when
//   one step crosses several of them or several loops.
// - Every property that some clip of the controller animates is written every frame: by the
//   current clip where it has a curve, else with the value the node had when the controller was
//   bound. So an attack box enabled by an interrupted swing goes back to its resting state.
// - Replacing the controller keeps the current state and its normalized time when the new
//   controller has a state of the same name; otherwise the new controller's default state starts.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/anim_hash.h"
#include "engine/anim/animation_receivers.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"

namespace engine {

class ComponentReader;

class Animator : public Component {
  public:
    static constexpr int StringToHash(std::string_view name) { return HashAnimationName(name); }

    // Playback rate of the whole animator; 0 freezes it (the battle pause). Negative counts as 0.
    float speed = 1.0f;

    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
        return controller_;
    }
    // Null removes the controller: the animated nodes get back the values they had before it.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    void Play(int stateHash);
    void Play(std::string_view stateName) { Play(StringToHash(stateName)); }
    void Play(int stateHash, float normalizedTime);

    // Queries on the current state. With no state: hash 0, time 0, length 0, not finished.
    const AnimatorState* currentState() const { return state_; }
    int currentStateHash() const { return state_ ? state_->nameHash : 0; }
    bool IsInState(int stateHash) const { return state_ && state_->nameHash == stateHash; }
    bool HasState(int stateHash) const {
        return controller_ && controller_->FindState(stateHash) != nullptr;
    }
    // Clip seconds played since the state started, loops included.
    float stateTime() const;
    // stateTime / clip length: 1 at the end of a non-looping clip (and more once past it); a
    // looping clip's integer part counts the loops. A zero-length clip reads 1.
    float normalizedTime() const;
    float currentClipLength() const;
    // A non-looping state that has reached its end.
    bool IsFinished() const;

    // One frame of playback by `deltaTime` seconds (scaled by speed). LateUpdate calls it with the
    // frame time; tools and tests may call it directly.
    void Advance(float deltaTime);
    // Resolves the child paths again at the next Advance (after building or replacing children).
    void Rebind();

    // Template fields: "controller" (resource path of an AnimatorController) and "speed".
    void Deserialize(ComponentReader& reader);

  protected:
    void LateUpdate() override;

  private:
    struct Binding {
        const AnimationCurve* source = nullptr;  // the first curve seen for this target
        Ref<GameObject> node;
        Ref<Component> receiverOwner;
        AnimatedPropertyReceiver* receiver = nullptr;
        float defaultValue = 0.0f;
        float value = 0.0f;
        bool missingPath = false;  // no such child when bound
    };
    struct CurveBinding {
        const AnimationCurve* curve;
        int binding;
    };

    void StartState(const AnimatorState* state, double normalizedTime, bool fireEventsAtStart);
    void Bind();
    int FindOrAddBinding(const AnimationCurve& curve);
    void RestoreDefaults();
    void AdvanceTime(double delta);
    void FireDue(double limit);
    void Dispatch(const AnimationEventKey& event);
    void Sample();
    void ApplyBindings();

    std::shared_ptr<const AnimatorController> controller_;
    const AnimatorState* state_ = nullptr;
    double cycleTime_ = 0.0;  // clip seconds into the current loop
    long long cycles_ = 0;    // loops completed
    size_t eventCursor_ = 0;  // next event of the current loop not yet fired
    bool justStarted_ = false;
    unsigned generation_ = 0;  // bumped by every start and controller change
    bool bound_ = false;
    bool loggedNoController_ = false;
    bool loggedUnknownState_ = false;
    std::vector<Binding> bindings_;
    std::vector<std::vector<CurveBinding>> stateCurves_;  // per state of the controller
};

// Registers "Animator" with the template component registry; called once at boot.
void RegisterAnimComponents();

}  // namespace engine
