/*
 * Keeps a component on its battle's pause list while it is enabled and in a battle, and skips its
 * per-frame work while paused. Enabling and joining may come in either order; whichever is second
 * registers it. Disabling, changing battle or destruction removes it.
 */
#include "fighter/base_object.h"

#include "fighter/battle_context.h"

namespace auraduel {

BaseObject::BaseObject() : canBePause(true) {}

BaseObject::~BaseObject() {
    // A component destroyed without OnDisable (runtime teardown) must not stay on the pause's
    // list of a battle that is still there.
    if (BattleContext* b = battle(); b && listening_) b->pause.StopListening(this);
}

void BaseObject::OnPauseGame(bool isPause) {
    _isPause = isPause;
}

void BaseObject::JoinBattle(BattleContext* context) {
    // Rejoining the same battle passes through when not yet listening, so an enabled object can
    // still register.
    if (battle() == context && (listening_ || !context)) return;
    const bool listen = listening_ || isActiveAndEnabled();
    // Must precede the change of battle_, which names the list to leave; it also clears
    // listening_, hence the copy above.
    StopListening();
    battle_ = context;
    if (listen) StartListening();
}

bool BaseObject::IsSubscribedToPause() const {
    const BattleContext* b = battle();
    return b && listening_ && b->pause.IsListening(this);
}

void BaseObject::StartListening() {
    if (listening_) return;
    // Without a battle listening_ stays false, so a later JoinBattle can still register.
    if (BattleContext* b = battle()) {
        b->pause.Listen(this);
        listening_ = true;
    }
}

void BaseObject::StopListening() {
    if (!listening_) return;
    listening_ = false;
    if (BattleContext* b = battle()) b->pause.StopListening(this);
}

void BaseObject::_OnActivate() {
    StartListening();
}

void BaseObject::_OnDeactivate() {
    StopListening();
}

void BaseObject::_Update() {}

void BaseObject::OnEnable() {
    _OnActivate();
}

void BaseObject::OnDisable() {
    _OnDeactivate();
}

void BaseObject::Update() {
    // A pause raised inside _Update takes effect from the next call.
    if (!_isPause) _Update();
}

}  // namespace auraduel
