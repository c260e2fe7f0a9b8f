/*
 * Combines the pause screen and the fighters' freezes into one paused state per listener. Freeze,
 * Unfreeze and SetScreenPause call Apply only when a level really changes; Apply then asks
 * ShouldPause about each listener and calls OnPauseGame where the answer differs from its
 * _isPause. Handlers may call back in here, so Apply can nest, and applying_ keeps the slots in
 * place until the outermost walk ends.
 */
#include "fighter/battle_pause.h"

#include <algorithm>

#include "fighter/base_object.h"

namespace auraduel {

void BattlePause::Freeze(const BaseObject* holder) {
    if (IsFrozenBy(holder)) return;
    holders_.push_back(holder);
    Apply();
}

void BattlePause::Unfreeze(const BaseObject* holder) {
    const auto it = std::find(holders_.begin(), holders_.end(), holder);
    if (it == holders_.end()) return;
    holders_.erase(it);
    Apply();
}

bool BattlePause::IsFrozenBy(const BaseObject* holder) const {
    return std::find(holders_.begin(), holders_.end(), holder) != holders_.end();
}

void BattlePause::SetScreenPause(bool isPause) {
    if (screen_ == isPause) return;
    screen_ = isPause;
    Apply();
}

bool BattlePause::ShouldPause(const BaseObject& object) const {
    // Tested before canBePause, so the pause screen also stops objects that a freeze leaves alone.
    if (screen_) return true;
    if (!object.canBePause) return false;
    return std::any_of(holders_.begin(), holders_.end(),
                       [&object](const BaseObject* h) { return h != &object; });
}

void BattlePause::Listen(BaseObject* object) {
    if (!object || IsListening(object)) return;
    listeners_.push_back(object);
}

void BattlePause::StopListening(BaseObject* object) {
    const auto it = std::find(listeners_.begin(), listeners_.end(), object);
    if (it == listeners_.end()) return;
    // During Apply a handler may disable another listener; its slot is cleared, not erased, so
    // the walk does not skip anyone.
    if (applying_ > 0) {
        *it = nullptr;
    } else {
        listeners_.erase(it);
    }
}

bool BattlePause::IsListening(const BaseObject* object) const {
    // The null test matters during Apply: cleared slots hold nullptr, and a search for it would
    // find one.
    return object && std::find(listeners_.begin(), listeners_.end(), object) != listeners_.end();
}

void BattlePause::Apply() {
    ++applying_;
    // Listeners that start listening from inside a handler are not told of this change.
    const size_t count = listeners_.size();
    // Walks by index, since a handler that calls Listen may make the vector move its storage.
    for (size_t i = 0; i < count; ++i) {
        BaseObject* o = listeners_[i];
        if (!o) continue;
        const bool want = ShouldPause(*o);
        if (want != o->_isPause) o->OnPauseGame(want);
    }
    // A nested call must not erase: the walk around it still relies on its indexes and count.
    if (--applying_ > 0) return;
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
}

}  // namespace auraduel
