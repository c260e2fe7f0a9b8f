#include "fighter/base_object.h"

#include "battle/in_game_manager.h"

namespace auraduel {

BaseObject::BaseObject() : canBePause(true) {}

BaseObject::~BaseObject() {
    // A component destroyed without OnDisable (runtime teardown) must not leave its handler in
    // the static event, which outlives every scene.
    if (pauseHandler_ != 0) InGameManager::OnPauseGame.Remove(pauseHandler_);
}

void BaseObject::OnPauseGame(bool isPause) {
    _isPause = isPause;
}

void BaseObject::_OnActivate() {
    if (pauseHandler_ != 0) return;
    pauseHandler_ = InGameManager::OnPauseGame.Add([this](bool isPause) { _OnPauseGame(isPause); });
}

void BaseObject::_OnDeactivate() {
    if (pauseHandler_ == 0) return;
    InGameManager::OnPauseGame.Remove(pauseHandler_);
    pauseHandler_ = 0;
}

void BaseObject::_Update() {}

void BaseObject::_OnPauseGame(bool isPause) {
    if (canBePause) OnPauseGame(isPause);
}

void BaseObject::OnEnable() {
    _OnActivate();
}

void BaseObject::OnDisable() {
    _OnDeactivate();
}

void BaseObject::Update() {
    if (!_isPause) _Update();
}

}  // namespace auraduel
