/*
 * Plays the states of an AnimatorController on an object and its descendants. Each LateUpdate runs
 * Advance, which binds curves to nodes if needed, moves the state's time, fires the events passed
 * on the way, and finally samples the curves and writes the values. Bindings also remember the
 * value each property had when bound, which is what a property returns to when the current state
 * does not animate it. Events and node activation run outside code that may call back into Play or
 * SetController, so generation_ changes on each state start or controller change, and loops that
 * see it change stop.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/component_registry.h"

namespace engine {

namespace {

// A pathological speed against a tiny looping clip could otherwise spin for a long time in one
// frame; past this many loops in one step the skipped loops fire no events.
constexpr int kMaxLoopsPerStep = 1000;

// Curves of different states that drive the same property share one binding. All Custom curves
// have the same enum value, so their name hashes must be compared too.
bool SameTarget(const AnimationCurve& a, const AnimationCurve& b) {
    return a.path == b.path && a.property == b.property &&
           (a.property != AnimatedProperty::Custom || a.propertyHash == b.propertyHash);
}

}  // namespace

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animator>("Animator");
}

// Setting the controller here already starts its default state, but child paths are not looked up
// until the first Advance.
void Animator::Deserialize(ComponentReader& reader) {
    reader.Read("speed", speed);
    std::shared_ptr<const AnimatorController> controller;
    if (reader.ReadAsset("controller", controller)) SetController(std::move(controller));
}

void Animator::LateUpdate() {
    Advance(runtime().clock().deltaTime);
}

// Setting the same controller again changes nothing. Otherwise a state with the same hash in the
// new controller carries on from the same normalized time: halfway through a 2 s clip continues at
// 2 s of a 4 s clip. Failing that, the default state starts.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (controller == controller_) return;
    // Must come while the old bindings and their clips still exist, so that the new controller
    // later records unanimated values as its defaults.
    RestoreDefaults();
    const int keepHash = currentStateHash();
    const double keepTime = normalizedTime();
    const bool keepJustStarted = justStarted_;
    // The old controller owns the clips the bindings point into; drop them first.
    bindings_.clear();
    stateCurves_.clear();
    bound_ = false;
    state_ = nullptr;
    cycleTime_ = 0.0;
    cycles_ = 0;
    eventCursor_ = 0;
    justStarted_ = false;
    // Ends event and binding loops further up the call stack that still work on the old
    // controller's data.
    ++generation_;
    loggedUnknownState_ = false;
    controller_ = std::move(controller);
    if (!controller_) return;
    if (keepHash != 0) {
        if (const AnimatorState* same = controller_->FindState(keepHash)) {
            // The events up to the kept time already fired under the old controller.
            StartState(same, keepTime, keepJustStarted);
            // StartState has just set this flag. Putting the old value back lets a state already
            // under way advance on the next step, while one that had not yet shown its start still
            // does so.
            justStarted_ = keepJustStarted;
            return;
        }
    }
    if (const AnimatorState* def = controller_->defaultState()) StartState(def, 0.0, true);
}

void Animator::Play(int stateHash) {
    if (!controller_) {
        if (!loggedNoController_) {
            loggedNoController_ = true;
            Log::Warning("[Animator] " + gameObject().name() + ": no controller, Play is ignored");
        }
        return;
    }
    // This also holds for a non-looping state that has ended: it stays at its end. The overload
    // with a normalized time restarts it.
    if (state_ && state_->nameHash == stateHash) return;  // already playing: continue
    const AnimatorState* s = controller_->FindState(stateHash);
    if (!s) {
        if (!loggedUnknownState_) {
            loggedUnknownState_ = true;
            Log::Warning("[Animator] " + gameObject().name() + ": controller \"" +
                         controller_->name() + "\" has no state with hash " +
                         std::to_string(stateHash));
        }
        return;
    }
    StartState(s, 0.0, true);
}

// Restarts the state even when it is already playing. Negative and non-finite times become 0. The
// failing cases go through the other overload, which cannot start anything under the same
// conditions and so only logs.
void Animator::Play(int stateHash, float normalizedTime) {
    if (!controller_) {
        Play(stateHash);  // logs
        return;
    }
    const AnimatorState* s = controller_->FindState(stateHash);
    if (!s) {
        Play(stateHash);  // logs
        return;
    }
    StartState(s, std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f, true);
}

// Sets the position but fires nothing; the next Advance does that through FireDue. `state` must
// point into the current controller's list of states, because Sample works out its index from the
// address.
void Animator::StartState(const AnimatorState* state, double normalizedTime,
                          bool fireEventsAtStart) {
    state_ = state;
    ++generation_;
    justStarted_ = true;
    const double length = state->clip->length();
    if (state->loop && length > 0.0) {
        // For a looping 2 s clip, 2.25 becomes 2 whole cycles and a cycle time of 0.5 s. Without
        // looping, 1.5 becomes 3 s, past the end, and Sample clamps it.
        cycles_ = static_cast<long long>(std::floor(normalizedTime));
        cycleTime_ = (normalizedTime - static_cast<double>(cycles_)) * length;
    } else {
        cycles_ = 0;
        cycleTime_ = normalizedTime * length;
    }
    const auto& events = state->clip->events();
    eventCursor_ = 0;
    // Events before the start are passed over. The flag decides about one exactly at the start: it
    // stays due when true, and counts as already fired when false.
    while (eventCursor_ < events.size() &&
           (fireEventsAtStart ? events[eventCursor_].time < cycleTime_
                              : events[eventCursor_].time <= cycleTime_)) {
        ++eventCursor_;
    }
}

// Total time across loops: 3 full cycles of a 2 s clip plus 0.5 s give 6.5. In a non-looping state
// it keeps growing after the end.
float Animator::stateTime() const {
    if (!state_) return 0.0f;
    return static_cast<float>(static_cast<double>(cycles_) * state_->clip->length() + cycleTime_);
}

float Animator::normalizedTime() const {
    if (!state_) return 0.0f;
    const double length = state_->clip->length();
    // A clip without length counts as complete at once, which avoids dividing by zero and lets a
    // non-looping state move straight on to its next state.
    if (length <= 0.0) return 1.0f;
    return static_cast<float>((static_cast<double>(cycles_) * length + cycleTime_) / length);
}

float Animator::currentClipLength() const {
    return state_ ? state_->clip->length() : 0.0f;
}

bool Animator::IsFinished() const {
    return state_ && !state_->loop && normalizedTime() >= 1.0f;
}

// The defaults go back first, since the next Advance reads the nodes afresh and would otherwise
// record animated values as defaults.
void Animator::Rebind() {
    RestoreDefaults();
    bindings_.clear();
    stateCurves_.clear();
    bound_ = false;
}

// Returns an index into bindings_, adding an entry when the target is new. Unusable targets get an
// entry as well, with no node, so that each curve has a valid index and ApplyBindings simply
// passes over it.
int Animator::FindOrAddBinding(const AnimationCurve& curve) {
    for (size_t i = 0; i < bindings_.size(); ++i) {
        if (SameTarget(*bindings_[i].source, curve)) return static_cast<int>(i);
    }
    Binding b;
    b.source = &curve;
    GameObject* node = nullptr;
    if (curve.path.empty()) {
        node = &gameObject();
    } else if (Transform* t = transform().Find(curve.path)) {
        node = &t->gameObject();
    } else {
        b.missingPath = true;
        // Several properties of one missing child would each warn; only the first entry for a path
        // does.
        for (const Binding& other : bindings_) {
            if (other.missingPath && other.source->path == curve.path) {
                bindings_.push_back(std::move(b));
                return static_cast<int>(bindings_.size() - 1);
            }
        }
        Log::Warning("[Animator] " + gameObject().name() + ": controller \"" + controller_->name() +
                     "\" animates \"" + curve.path +
                     "\", which is not a child; that track is ignored");
    }
    if (node) {
        const Transform& t = node->transform();
        switch (curve.property) {
            case AnimatedProperty::PositionX:
                b.defaultValue = t.localPosition().x;
                break;
            case AnimatedProperty::PositionY:
                b.defaultValue = t.localPosition().y;
                break;
            case AnimatedProperty::Rotation:
                b.defaultValue = t.localRotation();
                break;
            case AnimatedProperty::ScaleX:
                b.defaultValue = t.localScale().x;
                break;
            case AnimatedProperty::ScaleY:
                b.defaultValue = t.localScale().y;
                break;
            case AnimatedProperty::Active:
                b.defaultValue = node->activeSelf() ? 1.0f : 0.0f;
                break;
            case AnimatedProperty::Custom:
                // The first component that reports the property takes the track; later ones that
                // have it too are not driven.
                for (const auto& c : node->components()) {
                    auto* r = dynamic_cast<AnimatedPropertyReceiver*>(c.get());
                    float v = 0.0f;
                    if (r && r->GetAnimatedProperty(curve.propertyHash, v)) {
                        b.receiver = r;
                        b.receiverOwner = c.get();
                        b.defaultValue = v;
                        break;
                    }
                }
                if (!b.receiver) {
                    Log::Warning("[Animator] " + gameObject().name() + ": no component of \"" +
                                 (curve.path.empty() ? gameObject().name() : curve.path) +
                                 "\" has the property \"" + curve.propertyName +
                                 "\"; that track is ignored");
                    node = nullptr;
                }
                break;
        }
        b.node = node;
    }
    b.value = b.defaultValue;
    bindings_.push_back(std::move(b));
    return static_cast<int>(bindings_.size() - 1);
}

// Binds the curves of every state, not just the current one, so that defaults are recorded before
// any state has written to the nodes. stateCurves_ runs parallel to the controller's states.
void Animator::Bind() {
    bindings_.clear();
    stateCurves_.assign(controller_->states().size(), {});
    for (size_t i = 0; i < controller_->states().size(); ++i) {
        for (const AnimationCurve& curve : controller_->states()[i].clip->curves()) {
            stateCurves_[i].push_back({&curve, FindOrAddBinding(curve)});
        }
    }
    bound_ = true;
}

void Animator::RestoreDefaults() {
    for (Binding& b : bindings_) b.value = b.defaultValue;
    ApplyBindings();
}

void Animator::Advance(float deltaTime) {
    if (!controller_) return;
    // Events may replace the controller; its clips must outlive this step.
    const std::shared_ptr<const AnimatorController> keepAlive = controller_;
    if (!bound_) Bind();
    if (state_) {
        // A newly started state spends this step at its starting time, so its first pose is shown
        // and events due there fire before time moves.
        if (justStarted_) {
            justStarted_ = false;
            FireDue(cycleTime_);
        } else {
            // A negative animator speed counts as 0, and a product that is not positive leaves the
            // time alone, so playback never runs backwards.
            const double delta = static_cast<double>(deltaTime) * std::max(0.0f, speed) *
                                 static_cast<double>(state_->speed);
            if (delta > 0.0) AdvanceTime(delta);
        }
        // States started during this step (by an event, or as the next state of one that ended)
        // show their start in this frame. Bounded, so that ping-ponging states cannot hang.
        for (int guard = 0; guard < 8 && state_ && controller_; ++guard) {
            if (justStarted_) {
                justStarted_ = false;
                FireDue(cycleTime_);
                continue;
            }
            // The next state begins at 0; time by which the old one overran is not carried over.
            // When the controller lacks that state, the finished one holds its end. Following on
            // takes two passes, one to start and one to fire, so a chain of zero-length states
            // gets through four of them per step.
            if (state_->nextStateHash != 0 && IsFinished()) {
                if (const AnimatorState* next = controller_->FindState(state_->nextStateHash)) {
                    StartState(next, 0.0, true);
                    continue;
                }
            }
            break;
        }
    }
    if (!controller_) return;  // removed by an event: the defaults are already back
    if (!bound_) Bind();       // replaced by an event
    Sample();
}

// Moves the current state by a positive `delta`, firing events in order. With a 1 s looping clip
// at 0.8 and a delta of 1.5, t is 2.3: events fire up to 1, then over one whole cycle, then up to
// 0.3, and cycles_ grows by 2.
void Animator::AdvanceTime(double delta) {
    const double length = state_->clip->length();
    if (!state_->loop || length <= 0.0) {
        // Time runs on past the end, but the limit for events stops at the clip's length.
        cycleTime_ += delta;
        FireDue(std::min(cycleTime_, length));
        return;
    }
    const unsigned gen = generation_;
    double t = cycleTime_ + delta;
    int loops = 0;
    while (t >= length) {
        cycleTime_ = length;
        FireDue(length);
        // An event started another state or changed the controller, so the time fields no longer
        // belong to this loop; the rest of the delta is dropped.
        if (gen != generation_) return;
        t -= length;
        ++cycles_;
        cycleTime_ = 0.0;
        eventCursor_ = 0;
        // If t is still 1500.5 with a 1 s clip, 1500 cycles are counted at once and t becomes 0.5,
        // which ends the loop.
        if (++loops >= kMaxLoopsPerStep && t >= length) {
            const double skipped = std::floor(t / length);
            cycles_ += static_cast<long long>(skipped);
            t -= skipped * length;
        }
    }
    cycleTime_ = t;
    FireDue(t);
}

// Fires the events from the cursor up to and including `limit`. The cursor moves before the call,
// because a receiver may start a state and set a cursor of its own, which a later increment would
// spoil.
void Animator::FireDue(double limit) {
    const auto& events = state_->clip->events();
    const unsigned gen = generation_;
    while (eventCursor_ < events.size() && events[eventCursor_].time <= limit) {
        const AnimationEventKey& ev = events[eventCursor_++];
        Dispatch(ev);
        if (gen != generation_ || !state_) return;
    }
}

// Reaches each active, enabled receiver on the animator's own object; children are not asked.
void Animator::Dispatch(const AnimationEventKey& event) {
    const AnimationEventArgs args{event.stringArg, event.intArg, event.floatArg};
    const auto& components = gameObject().components();
    // By index: a receiver may add components while we go.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(c))
            r->OnAnimationEvent(event.function, args);
    }
}

void Animator::Sample() {
    // Properties that only other states animate must fall back to their defaults, or they would
    // keep the last value written by the previous state.
    for (Binding& b : bindings_) b.value = b.defaultValue;
    if (state_) {
        // Relies on state_ pointing into this controller's own array of states.
        const size_t index = static_cast<size_t>(state_ - controller_->states().data());
        const double length = state_->clip->length();
        const float t =
            static_cast<float>(state_->loop ? cycleTime_ : std::min(cycleTime_, length));
        for (const CurveBinding& cb : stateCurves_[index]) {
            bindings_[static_cast<size_t>(cb.binding)].value = cb.curve->Evaluate(t);
        }
    }
    ApplyBindings();
}

void Animator::ApplyBindings() {
    const unsigned gen = generation_;
    // By index and re-checked: enabling a node runs its components' OnEnable, which may reach
    // back into this animator.
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        GameObject* node = b.node.get();
        if (!node) continue;
        Transform& t = node->transform();
        switch (b.source->property) {
            case AnimatedProperty::PositionX: {
                // Reads the whole vector and changes one axis, so an axis without a track keeps
                // whatever other code gave it.
                Vector3 p = t.localPosition();
                p.x = b.value;
                t.SetLocalPosition(p);
                break;
            }
            case AnimatedProperty::PositionY: {
                Vector3 p = t.localPosition();
                p.y = b.value;
                t.SetLocalPosition(p);
                break;
            }
            case AnimatedProperty::Rotation:
                t.SetLocalRotation(b.value);
                break;
            case AnimatedProperty::ScaleX: {
                Vector3 s = t.localScale();
                s.x = b.value;
                t.SetLocalScale(s);
                break;
            }
            case AnimatedProperty::ScaleY: {
                Vector3 s = t.localScale();
                s.y = b.value;
                t.SetLocalScale(s);
                break;
            }
            case AnimatedProperty::Active:
                node->SetActive(b.value > 0.5f);
                break;
            case AnimatedProperty::Custom:
                if (b.receiverOwner)
                    b.receiver->SetAnimatedProperty(b.source->propertyHash, b.value);
                break;
        }
        // A callback may have changed state or controller, and going on would write values that
        // belong to the earlier one.
        if (gen != generation_) return;
    }
}

}  // namespace engine
