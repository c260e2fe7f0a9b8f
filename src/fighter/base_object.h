#pragma once
// Base of every battle object that the global pause can freeze: fighters, skills in flight and
// effects built on it. While enabled it listens to InGameManager::OnPauseGame; while paused its
// per-frame work (_Update) is skipped.
//
// Derived classes put their per-frame work in _Update() and their enable/disable work in
// _OnActivate()/_OnDeactivate() (calling the base versions), never in Update/OnEnable/OnDisable,
// which this class keeps for the pause gate.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace auraduel {

class BaseObject : public engine::Component {
  public:
    BaseObject();
    ~BaseObject() override;

    // False: the object ignores the pause event (the fighter that starts a pause clears it).
    bool canBePause = true;
    // Set by the pause event; while true _Update is not called.
    bool _isPause = false;

    // Virtual operations in their slot order.
    virtual void OnPauseGame(bool isPause);
    virtual void _OnActivate();
    virtual void _OnDeactivate();
    virtual void _Update();

    // The pause-event handler: forwards to OnPauseGame only while canBePause.
    void _OnPauseGame(bool isPause);

    bool IsSubscribedToPause() const { return pauseHandler_ != 0; }

  protected:
    void OnEnable() final;
    void OnDisable() final;
    void Update() final;

  private:
    engine::Event<bool>::Id pauseHandler_ = 0;
};

}  // namespace auraduel
