#pragma once
// The main menu: the game modes, the sound and music switches, the credits, the daily reward
// and the quit question. The first screen of the menu scene.
//
// Handlers: "OnStory", "OnVersus", "OnTournament", "OnTraning", "OnModes" (the mode select
// screen), "OnHowToPlay", "OnSound", "OnMusic", "OnCredit", "OnDailyLogin", "ExitGame", and
// "OnSoundVolume", "OnMusicVolume" (the argument is the step, -10 or +10): beside the two
// switches, the volumes of effects and music (0 to 100, stored with the settings) as bars.
// A mode whose screen the group does not hold (yet) has its button dimmed and inert
// (the "modeButtons" list pairs each button with its screen).
//
// Template fields: "BTN_SOUND_ICON", "BTN_MUSIC_ICON" (Image nodes), "BAR_SOUND_VOLUME",
// "BAR_MUSIC_VOLUME" (filled Image nodes), "LBL_SOUND_VOLUME", "LBL_MUSIC_VOLUME" (Text nodes),
// "LBL_VERSION" (Text node), "BTN_LOGIN", "NOTE_LOGIN" (nodes), "UI_ATLAS" (atlas name of the four
// icons, default "menu"), "modeButtons" ([{"button": node, "view": ViewIndex name}]).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "ui/view.h"

namespace engine {
class Button;
class GameObject;
class Text;
class UIImage;
}  // namespace engine

namespace auraduel {

class MenuView : public View {
  public:
    static constexpr const char* kQuitTitle = "Exit Game";
    static constexpr const char* kQuitQuestion = "Do you want to quit game?";

    engine::Ref<engine::UIImage> BTN_SOUND_ICON;
    engine::Ref<engine::UIImage> BTN_MUSIC_ICON;
    engine::Ref<engine::UIImage> BAR_SOUND_VOLUME;
    engine::Ref<engine::UIImage> BAR_MUSIC_VOLUME;
    engine::Ref<engine::Text> LBL_SOUND_VOLUME;
    engine::Ref<engine::Text> LBL_MUSIC_VOLUME;
    engine::Ref<engine::Text> LBL_VERSION;
    engine::Ref<engine::GameObject> BTN_LOGIN;
    engine::Ref<engine::GameObject> NOTE_LOGIN;
    std::string UI_ATLAS = "menu";

    struct ModeButton {
        engine::Ref<engine::Button> button;
        ViewIndex view = ViewIndex::NONE;
        void Deserialize(engine::ComponentReader& reader);
    };
    std::vector<ModeButton> modeButtons;

    void Setup(const ViewParams* viewParams) override;
    // The daily reward's button (gone once the track is complete) and its note (a ball can be
    // collected today).
    void ShowLogin();
    bool PreWalkIn() override;
    void WalkedIn() override;
    // Back on the main menu asks whether to quit.
    void OnBackKey() override { ExitGame(); }

    void OnStory();
    void OnVersus();
    void OnTournament();
    void OnTraning();
    void OnModes();
    void OnHowToPlay();
    void OnSound();
    void OnMusic();
    // Moves a volume by `step` (kept to 0..100) and plays the click at the new level.
    void OnSoundVolume(int step);
    void OnMusicVolume(int step);
    void OnCredit();
    void OnDailyLogin();
    void ExitGame();
    void DoExit(bool isExit);

    std::function<void()> FindHandler(std::string_view name, int arg) override;
    void Deserialize(engine::ComponentReader& reader);

  private:
    void ShowIcons();
    void StartMode(GameMode mode, ViewIndex view);
};

}  // namespace auraduel
