#pragma once
// The tween service: values that run from where they are to a target over a time, shaped by an
// easing curve, with an optional delay and a completion callback.
//
//   engine::TweenSystem tweens(runtime.clock());
//   runtime.AddSystem(&tweens);
//   tweens.ScaleTo(banner, 1.0f, 0.2f);                               // default easing
//   tweens.ScaleTo(ball, 3.0f, 0.4f).SetEase(engine::Ease::InOutQuart).OnComplete([this] { End();
//   }); tweens.FadeTo(overlay, 0.0f, 0.3f).OnComplete([this] { Hide(); }); tweens.Kill(ball); //
//   every tween of the ball
//
// Tweens advance in the runtime's late update on the frame clock's deltaTime. They know nothing
// of the game's pause, so fades, banners and skill swells keep running while a battle is paused.
//
// Every tween belongs to a target (TweenTarget): a scene object or component, whose destruction
// ends its tweens quietly (no more writes, no callback), or a plain key chosen by the caller.
// Tween records are pooled: once the pool has grown to the number of tweens alive at once,
// creating and advancing tweens allocates nothing beyond what a callback's own capture needs.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/tween/ease.h"

namespace engine {

class GameObject;

// Something whose opacity can be faded: UI images and texts, canvas groups, sprites.
class ITweenAlpha {
  public:
    virtual float GetTweenAlpha() const = 0;
    virtual void SetTweenAlpha(float alpha) = 0;

  protected:
    ~ITweenAlpha() = default;
};

// What a tween belongs to, for Kill and for ending tweens of destroyed things.
class TweenTarget {
  public:
    TweenTarget() = default;
    // A scene object or component: tweens end quietly once it is destroyed. A null or destroyed
    // object gives an empty target, and tweens for an empty target are never created.
    TweenTarget(const Object* object)  // NOLINT: any object is a target
        : key_(object), life_(object && object->IsAlive() ? object->lifeToken() : nullptr) {
        if (!life_) key_ = nullptr;
    }
    template <class T>
    TweenTarget(const Ref<T>& ref)
        : TweenTarget(static_cast<const Object*>(ref.get())) {}  // NOLINT

    // Any address as a key, for things that are not engine objects (an audio source record, a
    // menu panel). Nothing watches its lifetime: kill its tweens before it goes away.
    static TweenTarget Key(const void* key) {
        TweenTarget t;
        t.key_ = key;
        return t;
    }

    const void* key() const { return key_; }
    bool empty() const { return key_ == nullptr; }
    // False once a watched object has been destroyed.
    bool alive() const { return key_ && (!life_ || life_->alive); }

  private:
    friend class TweenSystem;
    const void* key_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

class TweenSystem;

// A handle to one tween, for setting it up fluently right after creation and for asking about
// it later. It reads as inactive once the tween has completed or been killed (its record may by
// then serve another tween: the handle knows the difference). Calls on an inactive handle do
// nothing.
class Tween {
  public:
    Tween() = default;

    // Curve for the rest of the tween (the system's default easing until set).
    Tween& SetEase(Ease ease);
    // Seconds before the tween starts. The start value is read when the delay is over.
    Tween& SetDelay(float seconds);
    // Called once, on the frame the tween reaches its end (or by Kill with complete = true).
    // Not called when the tween is killed or its target destroyed.
    Tween& OnComplete(std::function<void()> callback);

    bool IsActive() const;
    // Stops this tween; with complete, jumps to the end value and calls the completion callback.
    void Kill(bool complete = false);

  private:
    friend class TweenSystem;
    Tween(TweenSystem* system, std::uint32_t index, std::uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}
    TweenSystem* system_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

class TweenSystem : public FrameSystem {
  public:
    // Without a clock the system only moves when Update is called.
    TweenSystem();
    explicit TweenSystem(const FrameClock& clock);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The system game code reaches tweens through: the most recently constructed one that is
    // still alive.
    static TweenSystem& Current();
    static bool HasCurrent();

    // FrameSystem: advances every tween by the clock's deltaTime.
    void LateUpdate() override;
    // Advances every tween by `seconds` (negative or NaN counts as 0). Tweens created before this
    // call advance in it; tweens created by callbacks during it start with the next call.
    void Update(float seconds);

    // Transforms, in local space. Target scale given as one number s means (s, s, 1).
    Tween MoveTo(GameObject* object, Vector3 localPosition, float duration);
    Tween ScaleTo(GameObject* object, Vector3 localScale, float duration);
    Tween ScaleTo(GameObject* object, float scale, float duration);
    Tween RotateTo(GameObject* object, float localDegrees, float duration);

    // Opacity. The target names what Kill and the destruction check use; for a component that
    // implements ITweenAlpha the component itself is the natural target (second overload).
    Tween FadeTo(ITweenAlpha* alpha, TweenTarget target, float endAlpha, float duration);
    template <class T>
    requires std::is_base_of_v<ITweenAlpha, T> && std::is_base_of_v<Object, T> Tween
    FadeTo(T* component, float endAlpha, float duration) {
        return FadeTo(static_cast<ITweenAlpha*>(component), TweenTarget(component), endAlpha,
                      duration);
    }

    // Any float through a getter and a setter (audio volume, an anchored position, a material
    // parameter). The getter is read once, when the tween starts.
    Tween To(TweenTarget target, std::function<float()> getter, std::function<void(float)> setter,
             float endValue, float duration);
    // The same with a start value given instead of read.
    Tween FromTo(TweenTarget target, float startValue, float endValue, float duration,
                 std::function<void(float)> setter);
    // A whole colour, channel by channel.
    Tween ColorTo(TweenTarget target, std::function<Color()> getter,
                  std::function<void(Color)> setter, Color endValue, float duration);
    // Nothing moves; the callback runs after `seconds`. Killed with its target like any tween.
    Tween DelayedCall(TweenTarget target, float seconds, std::function<void()> callback);

    // Ends every tween of the target; with complete, each jumps to its end value and calls its
    // completion callback. Returns how many tweens were ended.
    int Kill(TweenTarget target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(TweenTarget target) const;
    // Tweens that have neither completed nor been killed.
    int ActiveCount() const;

    // Grows the pool so that `count` tweens can be alive at once without allocating.
    void Reserve(std::size_t count);
    std::size_t Capacity() const { return chunks_.size() * kChunkSize; }

    // The curve of tweens that do not set one. The default default is OutQuad: quick to react,
    // soft to land, right for UI pops and fades.
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }
    Ease DefaultEase() const { return defaultEase_; }

    // Completion is allowed this much early, so that frame times that do not add up exactly
    // (1/45 s in float) end a tween on the frame its duration is reached, not one frame later.
    static constexpr double kTimeTolerance = 1e-5;

  private:
    friend class Tween;

    enum class Kind : std::uint8_t { Position, Scale, Rotation, Alpha, Float, Colour, Call };
    enum class State : std::uint8_t { Free, Waiting, Running, Dead };

    struct Record {
        State state = State::Free;
        Kind kind = Kind::Float;
        Ease ease = Ease::OutQuad;
        bool started = false;
        std::uint32_t generation = 1;
        double elapsed = 0.0;
        float delay = 0.0f;
        float duration = 0.0f;
        const void* key = nullptr;
        std::shared_ptr<LifeToken> life;
        GameObject* object = nullptr;  // transform kinds
        ITweenAlpha* alpha = nullptr;  // Alpha
        // Start and end values: x only for one-number kinds, x y z for vectors, x y z w for
        // colours.
        float from[4] = {};
        float to[4] = {};
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<Color()> getColor;
        std::function<void(Color)> setColor;
        std::function<void()> onComplete;
    };

    static constexpr std::size_t kChunkSize = 64;

    Tween Create(Kind kind, const TweenTarget& target, float duration);
    Record& At(std::uint32_t index) { return chunks_[index / kChunkSize][index % kChunkSize]; }
    const Record& At(std::uint32_t index) const {
        return chunks_[index / kChunkSize][index % kChunkSize];
    }
    Record* Live(std::uint32_t index, std::uint32_t generation);
    void AddChunk();
    void ReadStart(Record& r);
    // Writes the value at eased fraction f (1 writes the end value exactly).
    void Apply(Record& r, float f);
    // Marks dead and drops the record's callbacks and target; the slot is reused after the next
    // compaction.
    void Retire(Record& r);
    // Jumps to the end, retires, then runs the completion callback.
    void Complete(Record& r);
    bool TargetAlive(const Record& r) const { return !r.life || r.life->alive; }
    void Compact();

    const FrameClock* clock_ = nullptr;
    Ease defaultEase_ = Ease::OutQuad;
    std::vector<std::unique_ptr<Record[]>> chunks_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> order_;  // live records in creation order
    int depth_ = 0;  // passes over order_ under way (Update, Kill, KillAll, Tween::Kill)
    TweenSystem* previous_ = nullptr;
};

}  // namespace engine
