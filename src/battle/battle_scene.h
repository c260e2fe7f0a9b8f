#pragma once
// The battle scene (build number SceneIndex::Battle): its fixed objects and its registration,
// and the check a caller makes before asking for a battle.
#include <string>

namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

namespace auraduel {

class BattleScreens;

// Creates the scene's fixed objects: the camera "INGAME_CAM" (tagged so), the HUD object
// (InGameGUI with both panels and the hidden pause button), the on-screen controls holder and
// the InGameManager that builds the rest of the battle when it starts, linked to the HUD, the
// controls and `screens` (the pause and reward screens; none without screens).
void BuildBattleScene(engine::Scene& scene, BattleScreens* screens = nullptr);
// Registers the battle scene under SceneIndex::Battle, named "Battle". `screens` must outlive
// the registration (the view framework lives until the program quits).
void RegisterBattleScene(engine::SceneManager& scenes, BattleScreens* screens = nullptr);

// Why a battle between these fighters on this stage cannot be built, in one sentence for the
// player; empty when it can. Needs the fighter, power and stage tables loaded; loads the
// fighters' tuning assets (which must read, and whose power level must exist) and looks up the
// stage template and the shared fighter and settings templates. What only the built scene can
// tell (a stage template whose MapInfo does not read, damaged settings) InGameManager refuses
// while it builds the battle, before the fight starts.
std::string CheckBattleSetup(int playerId, int npcId, int mapId);
// The same for one side or the stage alone (the selection screens mark what cannot be played):
// empty when the fighter (or stage) has everything a battle needs.
std::string CheckFighterSetup(int warriorId);
std::string CheckStageSetup(int mapId);

}  // namespace auraduel
