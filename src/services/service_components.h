#pragma once
// Registers the game-flow services' template components: "GlobalData", "ConfigDataManager",
// "DataManager", "GameManager", "TournamentManager", "AudioManager", "GlobalGUI", "LoadBattle",
// "LoadMainMenu", "LoadUIView", "LoadEmptySceneHandle" (and the engine's UI and audio
// components they sit with). Harmless to call again.
namespace auraduel {
void RegisterServiceComponents();
}
