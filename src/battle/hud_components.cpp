/*
 * Registers the HUD's component types and puts up the battle screen from its template, or from
 * plain objects when that fails. Types and pictures come first, since the template refers to both
 * by name. Either way the caller gets a screen object with both panels set.
 */
#include "battle/hud_components.h"

#include "battle/hub.h"
#include "battle/hud_art.h"
#include "battle/in_game_gui.h"
#include "battle/input_gui_handle.h"
#include "engine/core/log.h"
#include "engine/resources/component_registry.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui_system.h"

namespace auraduel {

void RegisterHudComponents() {
    engine::RegisterUIComponents();
    engine::ComponentRegistry::Register<Hub>("Hub");
    engine::ComponentRegistry::Register<InGameGUI>("InGameGUI");
    engine::ComponentRegistry::Register<InputGUIHandle>("InputGUIHandle");
}

InGameGUI* BuildBattleHud() {
    RegisterHudComponents();
    // The template names its pictures in the HUD atlas; paint it before anything looks them up.
    EnsureHudAtlas();
    if (engine::GameObject* hud = engine::Resources::Instance().Instantiate("UI/IngameHUD")) {
        InGameGUI* gui = hud->GetComponent<InGameGUI>();
        if (gui && gui->p1Hub && gui->p2Hub && hud->GetComponentInChildren<InputGUIHandle>(true)) {
            return gui;
        }
        engine::Log::Error(
            "[InGameGUI] The template \"UI/IngameHUD\" lacks the screen object, a panel or the "
            "controls; the battle goes on with a bare HUD");
        // Removed at once, so the rejected screen does not stand beside the bare one built below.
        engine::DestroyImmediate(hud);
    }

    engine::GameObject* hud = engine::GameObject::Create("InGameGUI");
    InGameGUI* gui = hud->AddComponent<InGameGUI>();
    // These panels have no widgets bound; Hub checks each pointer and still keeps its values.
    gui->p1Hub = engine::GameObject::Create("P1Hub", &hud->transform())->AddComponent<Hub>();
    gui->p2Hub = engine::GameObject::Create("P2Hub", &hud->transform())->AddComponent<Hub>();
    gui->pauseBtn = engine::GameObject::Create("PauseBtn", &hud->transform());
    // InGameGUI ignores the pause control while this button is inactive.
    gui->pauseBtn->SetActive(false);

    engine::GameObject* controls = engine::GameObject::Create("InputGUIHandle");
    InputGUIHandle* handle = controls->AddComponent<InputGUIHandle>();
    handle->transformBtn = engine::GameObject::Create("TransformBtn", &controls->transform());
    handle->transformBtn->SetActive(false);
    return gui;
}

}  // namespace auraduel
