#pragma once
// The battle's pause, as levels that combine. Every BaseObject of a battle (fighters, skills in
// flight, effects built on it) listens while it is enabled and skips its per-frame work while
// paused.
//
//   Freeze  a fighter's own freeze of the battle (transform, special and ultimate skill): every
//           pausable object stops except the fighters holding a freeze, which keep running.
//           BaseCharacter::PauseGame(true/false) holds and releases it.
//   Screen  the pause screen: everything stops, a fighter holding a freeze too.
//
// An object is paused while the screen is paused, or while a freeze is held and the object does
// not hold one itself (and its canBePause is set). So a fighter's freeze that ends under the
// pause screen resumes nothing, and the screen's resume leaves a running freeze in force. Two
// fighters may hold freezes at once; the battle goes on only when both have let go.
//
// Changes reach the listeners at once, in the order they started listening: each listener
// whose paused state changes gets OnPauseGame(isPause). A listener that starts listening while a
// pause is in force is not told of it and runs until the next change (a projectile the freezing
// fighter fires during its freeze flies).
#include <cstddef>
#include <vector>

namespace auraduel {

class BaseObject;

class BattlePause {
  public:
    BattlePause() = default;
    BattlePause(const BattlePause&) = delete;
    BattlePause& operator=(const BattlePause&) = delete;

    // A fighter's freeze: `holder` keeps running. Holding twice is holding once.
    void Freeze(const BaseObject* holder);
    void Unfreeze(const BaseObject* holder);
    bool IsFrozenBy(const BaseObject* holder) const;
    bool AnyFreeze() const { return !holders_.empty(); }

    // The pause screen (or the pause button without one).
    void SetScreenPause(bool isPause);
    bool IsScreenPaused() const { return screen_; }

    // What `object` should be now, by the rule above.
    bool ShouldPause(const BaseObject& object) const;

    void Listen(BaseObject* object);
    void StopListening(BaseObject* object);
    bool IsListening(const BaseObject* object) const;
    size_t listenerCount() const { return listeners_.size(); }

  private:
    void Apply();

    std::vector<const BaseObject*> holders_;
    bool screen_ = false;
    std::vector<BaseObject*> listeners_;
    int applying_ = 0;  // depth of Apply calls under way
};

}  // namespace auraduel
