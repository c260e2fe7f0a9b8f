/*
 * Runs tweens from a pool of reusable records. The factory methods take a record through Create,
 * which appends its index to order_; Update walks that list, waits out the delay, reads the start
 * value, applies eased values and ends with Complete. A record becomes Dead in Retire and Free in
 * Compact, which does its work only when depth_ is back at 0, so user callbacks may create or kill
 * tweens in mid-pass. A Tween handle holds an index and a generation, and its methods reach the
 * record through Live.
 */
#include "engine/tween/tween_system.h"

#include <cassert>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"

namespace engine {
namespace {
TweenSystem* gCurrent = nullptr;

float NonNegative(float v) {
    return v > 0.0f ? v : 0.0f;  // NaN too
}
}  // namespace

// --- Tween handle ---------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (system_) {
        if (auto* r = system_->Live(index_, generation_)) r->ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (system_) {
        // Ignored once the tween has started. The delay is measured from the tween's first update,
        // not from this call, since elapsed runs on while waiting.
        if (auto* r = system_->Live(index_, generation_); r && !r->started) {
            r->delay = NonNegative(seconds);
        }
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (system_) {
        // Replaces an earlier callback. On a DelayedCall that is the call itself, since it is
        // stored in the same field.
        if (auto* r = system_->Live(index_, generation_)) r->onComplete = std::move(callback);
    }
    return *this;
}

bool Tween::IsActive() const {
    return system_ && system_->Live(index_, generation_) != nullptr;
}

void Tween::Kill(bool complete) {
    if (!system_) return;
    auto* r = system_->Live(index_, generation_);
    if (!r) return;
    // Keeps a Compact inside the callback from recycling the record while it is in use here.
    ++system_->depth_;
    // Completing a tween that has not started works too, because Apply at 1 uses only the end
    // values. If the target is gone, nothing is applied or called.
    if (complete && system_->TargetAlive(*r)) {
        system_->Complete(*r);
    } else {
        system_->Retire(*r);
    }
    --system_->depth_;
    system_->Compact();
}

// --- System ---------------------------------------------------------------------------------

TweenSystem::TweenSystem() {
    // Systems stack: the newest is current, and its destructor brings the one before it back.
    previous_ = gCurrent;
    gCurrent = this;
}

TweenSystem::TweenSystem(const FrameClock& clock) : TweenSystem() {
    // The clock is kept by pointer, so it must outlive its use here. Without one LateUpdate does
    // nothing and Update has to be called with a time.
    clock_ = &clock;
}

TweenSystem::~TweenSystem() {
    if (gCurrent == this) gCurrent = previous_;
}

TweenSystem& TweenSystem::Current() {
    assert(gCurrent && "no engine::TweenSystem exists");
    return *gCurrent;
}

bool TweenSystem::HasCurrent() {
    return gCurrent != nullptr;
}

void TweenSystem::LateUpdate() {
    if (clock_) Update(clock_->deltaTime);
}

void TweenSystem::AddChunk() {
    const auto base = static_cast<std::uint32_t>(Capacity());
    // Records live in fixed arrays, so a Record& stays valid when a callback creates tweens and a
    // chunk is added.
    chunks_.push_back(std::make_unique<Record[]>(kChunkSize));
    // Both lists can then hold every record without growing while tweens run.
    free_.reserve(Capacity());
    order_.reserve(Capacity());
    for (std::uint32_t i = kChunkSize; i > 0; --i) free_.push_back(base + i - 1);
}

void TweenSystem::Reserve(std::size_t count) {
    while (Capacity() < count) AddChunk();
}

// Gives null when the tween has ended. Compact raises the generation when it frees a slot, so an
// old handle does not reach the tween that reuses it.
TweenSystem::Record* TweenSystem::Live(std::uint32_t index, std::uint32_t generation) {
    if (index >= Capacity()) return nullptr;
    Record& r = At(index);
    if (r.generation != generation) return nullptr;
    if (r.state != State::Waiting && r.state != State::Running) return nullptr;
    return &r;
}

// Takes a free record and resets its plain fields; the functions were already emptied by Retire,
// which FromTo relies on for getFloat. A target that is not alive gives an empty handle. Start
// values are not read here but on the first update after the delay.
Tween TweenSystem::Create(Kind kind, const TweenTarget& target, float duration) {
    if (!target.alive()) return {};
    if (free_.empty()) AddChunk();
    const std::uint32_t index = free_.back();
    free_.pop_back();
    Record& r = At(index);
    r.state = State::Waiting;
    r.kind = kind;
    r.ease = defaultEase_;
    r.started = false;
    r.elapsed = 0.0;
    r.delay = 0.0f;
    r.duration = NonNegative(duration);
    r.key = target.key_;
    r.life = target.life_;
    r.object = nullptr;
    r.alpha = nullptr;
    for (int i = 0; i < 4; ++i) r.from[i] = r.to[i] = 0.0f;
    order_.push_back(index);
    return Tween(this, index, r.generation);
}

Tween TweenSystem::MoveTo(GameObject* object, Vector3 localPosition, float duration) {
    Tween t = Create(Kind::Position, TweenTarget(object), duration);
    if (Record* r = Live(t.index_, t.generation_)) {
        r->object = object;
        r->to[0] = localPosition.x;
        r->to[1] = localPosition.y;
        r->to[2] = localPosition.z;
    }
    return t;
}

Tween TweenSystem::ScaleTo(GameObject* object, Vector3 localScale, float duration) {
    Tween t = Create(Kind::Scale, TweenTarget(object), duration);
    if (Record* r = Live(t.index_, t.generation_)) {
        r->object = object;
        r->to[0] = localScale.x;
        r->to[1] = localScale.y;
        r->to[2] = localScale.z;
    }
    return t;
}

Tween TweenSystem::ScaleTo(GameObject* object, float scale, float duration) {
    // Depth ends at 1, not at scale: 2 gives (2, 2, 1).
    return ScaleTo(object, Vector3{scale, scale, 1.0f}, duration);
}

Tween TweenSystem::RotateTo(GameObject* object, float localDegrees, float duration) {
    Tween t = Create(Kind::Rotation, TweenTarget(object), duration);
    if (Record* r = Live(t.index_, t.generation_)) {
        r->object = object;
        r->to[0] = localDegrees;
    }
    return t;
}

// alpha is a plain pointer guarded only by the target's life, so it must stay valid for as long as
// target is alive.
Tween TweenSystem::FadeTo(ITweenAlpha* alpha, TweenTarget target, float endAlpha, float duration) {
    if (!alpha) return {};
    Tween t = Create(Kind::Alpha, target, duration);
    if (Record* r = Live(t.index_, t.generation_)) {
        r->alpha = alpha;
        r->to[0] = endAlpha;
    }
    return t;
}

Tween TweenSystem::To(TweenTarget target, std::function<float()> getter,
                      std::function<void(float)> setter, float endValue, float duration) {
    if (!getter || !setter) return {};
    Tween t = Create(Kind::Float, target, duration);
    if (Record* r = Live(t.index_, t.generation_)) {
        r->getFloat = std::move(getter);
        r->setFloat = std::move(setter);
        r->to[0] = endValue;
    }
    return t;
}

Tween TweenSystem::FromTo(TweenTarget target, float startValue, float endValue, float duration,
                          std::function<void(float)> setter) {
    if (!setter) return {};
    Tween t = Create(Kind::Float, target, duration);
    if (Record* r = Live(t.index_, t.generation_)) {
        // No getter is stored, which tells ReadStart to keep the start value given here.
        r->setFloat = std::move(setter);
        r->from[0] = startValue;
        r->to[0] = endValue;
    }
    return t;
}

Tween TweenSystem::ColorTo(TweenTarget target, std::function<Color()> getter,
                           std::function<void(Color)> setter, Color endValue, float duration) {
    if (!getter || !setter) return {};
    Tween t = Create(Kind::Colour, target, duration);
    if (Record* r = Live(t.index_, t.generation_)) {
        r->getColor = std::move(getter);
        r->setColor = std::move(setter);
        r->to[0] = endValue.r;
        r->to[1] = endValue.g;
        r->to[2] = endValue.b;
        r->to[3] = endValue.a;
    }
    return t;
}

Tween TweenSystem::DelayedCall(TweenTarget target, float seconds, std::function<void()> callback) {
    // A tween with duration 0 and no value: the update that finds the delay over completes it, and
    // the callback runs as its completion. If the target dies first, it is not called.
    Tween t = Create(Kind::Call, target, 0.0f);
    if (Record* r = Live(t.index_, t.generation_)) {
        r->delay = NonNegative(seconds);
        r->onComplete = std::move(callback);
    }
    return t;
}

void TweenSystem::ReadStart(Record& r) {
    switch (r.kind) {
        case Kind::Position: {
            const Vector3 p = r.object->transform().localPosition();
            r.from[0] = p.x;
            r.from[1] = p.y;
            r.from[2] = p.z;
            break;
        }
        case Kind::Scale: {
            const Vector3 s = r.object->transform().localScale();
            r.from[0] = s.x;
            r.from[1] = s.y;
            r.from[2] = s.z;
            break;
        }
        case Kind::Rotation:
            r.from[0] = r.object->transform().localRotation();
            break;
        case Kind::Alpha:
            r.from[0] = r.alpha->GetTweenAlpha();
            break;
        case Kind::Float:
            if (r.getFloat) r.from[0] = r.getFloat();  // FromTo has its start already
            break;
        case Kind::Colour: {
            const Color c = r.getColor();
            r.from[0] = c.r;
            r.from[1] = c.g;
            r.from[2] = c.b;
            r.from[3] = c.a;
            break;
        }
        case Kind::Call:
            break;
    }
}

void TweenSystem::Apply(Record& r, float f) {
    float v[4];
    // At 1 the end value is taken as it is, since the interpolation could miss it by rounding.
    // Overshooting curves extrapolate: from 10 to 20, f = 1.1 gives 21.
    for (int i = 0; i < 4; ++i) v[i] = f == 1.0f ? r.to[i] : r.from[i] + (r.to[i] - r.from[i]) * f;
    switch (r.kind) {
        case Kind::Position:
            r.object->transform().SetLocalPosition({v[0], v[1], v[2]});
            break;
        case Kind::Scale:
            r.object->transform().SetLocalScale({v[0], v[1], v[2]});
            break;
        case Kind::Rotation:
            r.object->transform().SetLocalRotation(v[0]);
            break;
        case Kind::Alpha:
            r.alpha->SetTweenAlpha(v[0]);
            break;
        case Kind::Float:
            r.setFloat(v[0]);
            break;
        case Kind::Colour:
            r.setColor(Color{v[0], v[1], v[2], v[3]});
            break;
        case Kind::Call:
            break;
    }
}

// Ends a tween without running its callback. The functions are cleared to release what they
// captured, and the index stays in order_ until Compact. A second call does nothing.
void TweenSystem::Retire(Record& r) {
    if (r.state == State::Free || r.state == State::Dead) return;
    r.state = State::Dead;
    r.life.reset();
    r.object = nullptr;
    r.alpha = nullptr;
    r.getFloat = nullptr;
    r.setFloat = nullptr;
    r.getColor = nullptr;
    r.setColor = nullptr;
    r.onComplete = nullptr;
}

void TweenSystem::Complete(Record& r) {
    Apply(r, 1.0f);
    // The setter may have killed the tween or destroyed its target; then there is no completion.
    if (r.state == State::Dead || !TargetAlive(r)) {
        Retire(r);
        return;
    }
    // Moved out first: the callback may create tweens, kill this one's target or end the world.
    std::function<void()> done = std::move(r.onComplete);
    Retire(r);
    if (done) done();
}

void TweenSystem::Update(float seconds) {
    if (depth_ > 0) return;  // called from a callback of this system
    // A negative or NaN time counts as 0, but the pass still runs and can complete tweens with no
    // time left.
    const double dt = seconds > 0.0f ? seconds : 0.0;
    ++depth_;
    // Fixed before the loop, so tweens created by callbacks in this pass first run in the next
    // one.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Record& r = At(order_[i]);
        if (r.state == State::Dead) continue;
        if (!TargetAlive(r)) {
            Retire(r);
            continue;
        }
        r.elapsed += dt;
        if (r.elapsed + kTimeTolerance < r.delay) continue;
        if (!r.started) {
            r.started = true;
            r.state = State::Running;
            ReadStart(r);
            // The getter may have killed this tween.
            if (r.state == State::Dead) continue;
        }
        // Time beyond the delay is not lost: with a delay of 0.5 and steps of 0.3, the second
        // update starts the tween at run = 0.1.
        const double run = r.elapsed - r.delay;
        if (run + kTimeTolerance >= r.duration) {
            Complete(r);
            continue;
        }
        // A duration of 0 has completed above, so the divisor is positive. run can be just below 0
        // because of the tolerance; Evaluate turns that into 0.
        const float progress = static_cast<float>(run / r.duration);
        Apply(r, Evaluate(r.ease, progress));
    }
    --depth_;
    Compact();
}

void TweenSystem::Compact() {
    // Only between passes: a pass walks order_ by index.
    if (depth_ > 0) return;
    // Closes the gaps in place and keeps the order: [4, 7, 2] with 7 dead becomes [4, 2], and 7
    // goes back to free_.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t index = order_[i];
        Record& r = At(index);
        if (r.state == State::Dead) {
            r.state = State::Free;
            ++r.generation;
            free_.push_back(index);
        } else {
            order_[kept++] = index;
        }
    }
    order_.resize(kept);
}

// Returns how many tweens with a living target were ended; an empty target ends none. Tweens that
// completion callbacks start on the same target lie beyond count and survive.
int TweenSystem::Kill(TweenTarget target, bool complete) {
    if (target.empty()) return 0;
    int ended = 0;
    ++depth_;
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Record& r = At(order_[i]);
        if (r.state == State::Dead || r.key != target.key_) continue;
        if (!TargetAlive(r)) {
            Retire(r);  // an earlier object at the same address
            continue;
        }
        ++ended;
        if (complete) {
            Complete(r);
        } else {
            Retire(r);
        }
    }
    --depth_;
    Compact();
    return ended;
}

// Works like Kill without the key test, so here too tweens created by completion callbacks
// survive.
int TweenSystem::KillAll(bool complete) {
    int ended = 0;
    ++depth_;
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Record& r = At(order_[i]);
        if (r.state == State::Dead) continue;
        if (!TargetAlive(r)) {
            Retire(r);
            continue;
        }
        ++ended;
        if (complete) {
            Complete(r);
        } else {
            Retire(r);
        }
    }
    --depth_;
    Compact();
    return ended;
}

bool TweenSystem::IsTweening(TweenTarget target) const {
    if (target.empty()) return false;
    for (const std::uint32_t index : order_) {
        const Record& r = At(index);
        // Dead records can still be listed during a pass, so the state is checked. A tween waiting
        // for its delay counts, and one without a life record is taken as alive.
        if (r.state != State::Dead && r.key == target.key_ && (!r.life || r.life->alive)) {
            return true;
        }
    }
    return false;
}

// Walks the list because order_.size() would include ended tweens not yet compacted and those
// whose target has died.
int TweenSystem::ActiveCount() const {
    int n = 0;
    for (const std::uint32_t index : order_) {
        const Record& r = At(index);
        if (r.state != State::Dead && (!r.life || r.life->alive)) ++n;
    }
    return n;
}

}  // namespace engine
