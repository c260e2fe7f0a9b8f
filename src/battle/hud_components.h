#pragma once
// Registration of the battle HUD's template components, and the HUD the battle scene puts up.
namespace auraduel {

class InGameGUI;

// Registers "Hub", "InGameGUI" and "InputGUIHandle" (and the engine's UI components the HUD
// template uses). Call where the fighter components are registered; calling again is harmless.
void RegisterHudComponents();

// Puts up the battle HUD: the template "UI/IngameHUD" (both panels, the banners, the pause
// button and the on-screen controls), or, when it cannot be built, bare holders that keep the
// battle playable headless (two panels, a hidden pause button, the controls holder with a hidden
// transform button). Returns the screen object.
InGameGUI* BuildBattleHud();

}  // namespace auraduel
