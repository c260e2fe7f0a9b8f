#pragma once
// Base of every battle object that the battle's pause can freeze: fighters, skills in flight and
// effects built on it. While enabled and in a battle it listens to the battle's pause levels
// (battle_pause.h); while paused its per-frame work (_Update) is skipped.
//
// An object joins its battle with JoinBattle (the battle does it for the fighters, a skill takes
// its owner's), which also gives it the battle's context for everything else battle-wide.
//
// Derived classes put their per-frame work in _Update() and their enable/disable work in
// _OnActivate()/_OnDeactivate() (calling the base versions), never in Update/OnEnable/OnDisable,
// which this class keeps for the pause gate.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace auraduel {

class BattleContext;

class BaseObject : public engine::Component {
  public:
    BaseObject();
    ~BaseObject() override;

    // False: the object is left out of the fighters' freezes (the fighter that starts one clears
    // it; the pause screen still stops it).
    bool canBePause = true;
    // Set by the pause levels; while true _Update is not called.
    bool _isPause = false;

    // Virtual operations in their slot order.
    virtual void OnPauseGame(bool isPause);
    virtual void _OnActivate();
    virtual void _OnDeactivate();
    virtual void _Update();

    // Takes part in `context`'s battle from now on (none leaves it); listens to its pause while
    // enabled.
    void JoinBattle(BattleContext* context);
    // The battle this object is in; none outside a battle or once the battle has gone.
    BattleContext* battle() const { return battle_.get(); }

    bool IsSubscribedToPause() const;

  protected:
    void OnEnable() final;
    void OnDisable() final;
    void Update() final;

  private:
    void StartListening();
    void StopListening();

    engine::Ref<BattleContext> battle_;
    bool listening_ = false;
};

}  // namespace auraduel
