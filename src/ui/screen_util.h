#pragma once
// What every screen handler does the same way: its menu sound, a covered switch behind the
// LoadUIView cover, a message to the player, and the guard that keeps a handler from acting
// while a cover, a switch or a dialog is in the way (a second click, a key held through a
// fade).
#include <functional>
#include <memory>
#include <string>

#include "common/game_enums.h"
#include "services/audio_manager.h"

namespace engine {
class Button;
}

namespace auraduel {

class ViewParams;

void PlayMenuSound(MenuSoundIndex index);

// A video (rewarded or plain) is on screen over everything.
bool IsVideoShowing();

// Nothing covers the screens: no video, no cover up, no switch or walk under way, no dialog
// shown.
bool ScreenCanAct();

// Fades the LoadUIView cover in, then switches to `view`; the target lifts the cover when it
// has walked in. False when the cover is already up (the switch is already on its way).
bool CoveredSwitch(ViewIndex view);
// The same back to the screen that opened this one.
bool CoveredSwitchPrevious();
// The same with the history cleared first (back to a starting point).
bool CoveredBackEmptyWithView(ViewIndex view);

// The message dialog with `text`.
void ShowMessage(const std::string& text);

// Lifts the LoadUIView cover (a screen's WalkedIn).
void EndCover();

// A button that leads somewhere the game cannot go (yet): not interactable, and its caption
// and icon greyed with it.
void SetButtonAvailable(engine::Button* button, bool available);

}  // namespace auraduel
