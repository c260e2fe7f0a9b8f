/*
 * Fills the main menu and answers its buttons. Setup writes the version, the sound and music
 * displays, the mode buttons and the daily reward, and the cover is lifted once the screen has
 * walked in. Buttons reach their methods by name through FindHandler. Handlers that leave the
 * screen or open a dialog first ask ScreenCanAct, then play the click, then act; the sound and
 * music handlers skip that question, change the stored setting and redraw from it. The chosen mode
 * travels to the next screen in GameManager's gameMode.
 */
#include "ui/menu_view.h"

#include <string>

#include "common/application.h"
#include "common/build_settings.h"
#include "common/enum_field.h"
#include "engine/core/local_date.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "services/data_manager.h"
#include "services/game_manager.h"
#include "ui/dialog_manager.h"
#include "ui/screen_util.h"
#include "ui/ui2d_manager.h"
#include "ui/view_manager.h"

namespace auraduel {

void MenuView::ModeButton::Deserialize(engine::ComponentReader& r) {
    r.ReadRef("button", button);
    ReadEnumField(r, "view", view);
}

// Everything here is worked out again at each call, so a changed setting or a new day shows when
// the menu is set up again.
void MenuView::Setup(const ViewParams*) {
    if (LBL_VERSION) LBL_VERSION->SetText(std::string("Version: ") + build::kVersion);
    ShowIcons();
    // A mode opens only when its screen is in the group.
    for (const ModeButton& m : modeButtons) {
        // GetView gives null for a screen the group does not hold, which dims the button. An entry
        // without a button is passed over inside SetButtonAvailable.
        SetButtonAvailable(m.button.get(), ViewManager::GetView(m.view) != nullptr);
    }
    ShowLogin();
}

// Two things hide the button: a finished track and a group without the daily login dialog, since a
// click would then have nothing to open. With totalLoginDay at 13 the button still shows; at 14 it
// is gone. The note is left as it is in the hidden case, because the method returns before
// reaching it.
void MenuView::ShowLogin() {
    const GameSaveData& save = DataManager::I()->saveData;
    const bool loginDialog =
        DialogManager::I()->_dialogGroup &&
        DialogManager::I()->_dialogGroup->GetDialog(DialogIndex::DailyLoginDialog) != nullptr;
    if (save.totalLoginDay > 13 || !loginDialog) {
        if (BTN_LOGIN) BTN_LOGIN->SetActive(false);
        return;
    }
    if (BTN_LOGIN) BTN_LOGIN->SetActive(true);
    if (NOTE_LOGIN) {
        NOTE_LOGIN->SetActive(DataManager::I()->CanCollectDailyLogin(engine::LocalDate::Today()));
    }
}

// Redraws both kinds from the stored settings, so handlers must change DataManager first and call
// this afterwards. Nodes the template leaves out are skipped one by one.
void MenuView::ShowIcons() {
    const DataManager* data = DataManager::I();
    if (BTN_SOUND_ICON) {
        BTN_SOUND_ICON->SetSprite(UI_ATLAS +
                                  (data->IsSoundOn() ? "/sound_icon_on" : "/sound_icon_off"));
    }
    if (BTN_MUSIC_ICON) {
        BTN_MUSIC_ICON->SetSprite(UI_ATLAS +
                                  (data->IsMusicOn() ? "/music_icon_on" : "/music_icon_off"));
    }
    // A switched-off kind keeps its volume for when it comes back, shown dimmed.
    const auto bar = [](engine::UIImage* fill, engine::Text* label, int volume, bool on) {
        // The cast keeps the division in floating point; whole-number division would show an empty
        // bar for any volume below the maximum. On the 0 to 100 scale a volume of 50 fills 0.5 of
        // the bar.
        const float share = static_cast<float>(volume) / DataManager::kMaxVolume;
        if (fill) {
            fill->SetFillAmount(share);
            // The colour is read back and only its alpha replaced, so the bar keeps the tint it
            // already has while it is dimmed or restored.
            engine::Color c = fill->color();
            c.a = on ? 1.0f : 0.35f;
            fill->SetColor(c);
        }
        if (label) label->SetText(std::to_string(volume));
    };
    bar(BAR_SOUND_VOLUME.get(), LBL_SOUND_VOLUME.get(), data->SoundVolume(), data->IsSoundOn());
    bar(BAR_MUSIC_VOLUME.get(), LBL_MUSIC_VOLUME.get(), data->MusicVolume(), data->IsMusicOn());
}

bool MenuView::PreWalkIn() {
    UI2DManager::I()->ShowUI(UI2DManager::UI2D::MENU);
    return true;
}

// CoveredSwitch leaves the cover up for the target screen to lift. Without this call it would stay
// over the menu and ScreenCanAct would go on refusing clicks.
void MenuView::WalkedIn() {
    EndCover();
}

// The guard comes before the mode is stored, so a second click during the fade cannot change the
// mode of a switch already on its way. The mode is stored before the switch is asked for, so it is
// in place by the time the target is set up.
void MenuView::StartMode(GameMode mode, ViewIndex view) {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::CLICK);
    GameManager::I()->gameMode = mode;
    CoveredSwitch(view);
}

void MenuView::OnStory() {
    StartMode(GameMode::CHALLENGES, ViewIndex::ChallengesView);
}
void MenuView::OnVersus() {
    StartMode(GameMode::VERSUS, ViewIndex::VersusView);
}
void MenuView::OnTournament() {
    StartMode(GameMode::TOURNAMENT, ViewIndex::TournamentView);
}
// Training opens the same screen as versus; gameMode is what tells the two apart there.
void MenuView::OnTraning() {
    StartMode(GameMode::TRANING, ViewIndex::VersusView);
}

void MenuView::OnModes() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::CLICK);
    CoveredSwitch(ViewIndex::SelectModeView);
}

void MenuView::OnHowToPlay() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::CLICK);
    CoveredSwitch(ViewIndex::TutorialView);
}

void MenuView::OnSound() {
    DataManager* data = DataManager::I();
    data->SetIsSoundOn(!data->IsSoundOn());
    ShowIcons();
    // After the switch: turning sound off is silent, turning it on clicks.
    PlayMenuSound(MenuSoundIndex::CLICK);
}

void MenuView::OnMusic() {
    DataManager* data = DataManager::I();
    data->SetIsMusicOn(!data->IsMusicOn());
    ShowIcons();
    PlayMenuSound(MenuSoundIndex::CLICK);
}

// The sum is handed on unclamped: at 100 a step of 10 passes 110. ShowIcons then reads the volume
// back from DataManager, so the bar and number show what was stored and not what was asked for.
void MenuView::OnSoundVolume(int step) {
    DataManager* data = DataManager::I();
    data->SetSoundVolume(data->SoundVolume() + step);
    ShowIcons();
    PlayMenuSound(MenuSoundIndex::CLICK);
}

void MenuView::OnMusicVolume(int step) {
    DataManager* data = DataManager::I();
    data->SetMusicVolume(data->MusicVolume() + step);
    ShowIcons();
    PlayMenuSound(MenuSoundIndex::CLICK);
}

void MenuView::OnCredit() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::CLICK);
    DialogManager::Show(DialogIndex::CreditDialog);
}

void MenuView::OnDailyLogin() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::CLICK);
    // The note goes when the dialog is opened, whether or not anything is collected in it.
    // ShowLogin works it out afresh the next time it runs.
    if (NOTE_LOGIN) NOTE_LOGIN->SetActive(false);
    DialogManager::Show(DialogIndex::DailyLoginDialog);
}

void MenuView::ExitGame() {
    // One question at a time, and none over a fade or a switch.
    if (!ScreenCanAct()) return;
    // The answer can arrive much later, so the callback holds a Ref and tests it before use; a
    // bare pointer could outlive the view.
    engine::Ref<MenuView> self(this);
    DialogManager::Show(
        DialogIndex::YesNoDialog,
        std::make_shared<YesNoDialogParams>(kQuitTitle, kQuitQuestion, [self](bool isExit) {
            if (self) self->DoExit(isExit);
        }));
}

void MenuView::DoExit(bool isExit) {
    if (isExit) Application::Quit();
}

// Maps a handler name from the template to a call on this view. The argument is captured at
// lookup, so a volume button looked up with -10 steps down by 10 at each click. An unknown name
// gives an empty function, which the caller has to test for. The closures hold a plain this and
// must not be called after the view is gone.
std::function<void()> MenuView::FindHandler(std::string_view name, int arg) {
    if (name == "OnStory") return [this] { OnStory(); };
    if (name == "OnVersus") return [this] { OnVersus(); };
    if (name == "OnTournament") return [this] { OnTournament(); };
    if (name == "OnTraning") return [this] { OnTraning(); };
    if (name == "OnModes") return [this] { OnModes(); };
    if (name == "OnHowToPlay") return [this] { OnHowToPlay(); };
    if (name == "OnSound") return [this] { OnSound(); };
    if (name == "OnMusic") return [this] { OnMusic(); };
    if (name == "OnSoundVolume") return [this, arg] { OnSoundVolume(arg); };
    if (name == "OnMusicVolume") return [this, arg] { OnMusicVolume(arg); };
    if (name == "OnCredit") return [this] { OnCredit(); };
    if (name == "OnDailyLogin") return [this] { OnDailyLogin(); };
    if (name == "ExitGame") return [this] { ExitGame(); };
    return {};
}

void MenuView::Deserialize(engine::ComponentReader& r) {
    DeserializeView(r);
    r.ReadRef("BTN_SOUND_ICON", BTN_SOUND_ICON);
    r.ReadRef("BTN_MUSIC_ICON", BTN_MUSIC_ICON);
    r.ReadRef("BAR_SOUND_VOLUME", BAR_SOUND_VOLUME);
    r.ReadRef("BAR_MUSIC_VOLUME", BAR_MUSIC_VOLUME);
    r.ReadRef("LBL_SOUND_VOLUME", LBL_SOUND_VOLUME);
    r.ReadRef("LBL_MUSIC_VOLUME", LBL_MUSIC_VOLUME);
    r.ReadRef("LBL_VERSION", LBL_VERSION);
    r.ReadRef("BTN_LOGIN", BTN_LOGIN);
    r.ReadRef("NOTE_LOGIN", NOTE_LOGIN);
    r.Read("UI_ATLAS", UI_ATLAS);
    r.Read("modeButtons", modeButtons);
}

}  // namespace auraduel
