/*
 * Runs the covers that hide scene and screen changes. They share one fade routine in the base
 * class, which moves the canvas group's alpha and then calls a continuation. In that continuation
 * the battle cover loads the transit scene and the menu cover starts its asynchronous load, so the
 * old scene goes only once it can no longer be seen. The shown flag is set before a fade in begins
 * and stays set until a fade out has finished, which is what turns a second request away. Taking a
 * cover down is a separate call.
 */
#include "services/global_gui.h"

#include <algorithm>

#include "common/game_config.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "services/config_data_manager.h"
#include "services/game_manager.h"

namespace auraduel {

// --- LoadingOverlay ------------------------------------------------------------------------

void LoadingOverlay::Awake() {
    canvas_ = GetComponent<engine::Canvas>();
    group_ = GetComponent<engine::CanvasGroup>();
    if (!canvas_ || !group_) {
        engine::Log::Error("[GlobalGUI] The cover '" + gameObject().name() +
                           "' needs a Canvas and a CanvasGroup on its object; it shows nothing");
    }
    // Fade starts from the current alpha, so this zero is what makes the first fade in begin fully
    // transparent.
    if (group_) group_->SetAlpha(0.0f);
    SetVisible(false);
}

float LoadingOverlay::alpha() const {
    // Without a group the shown flag stands in for the alpha, so the fade routine still gets a
    // start value and keeps its timing.
    return group_ ? group_->alpha() : (shown_ ? 1.0f : 0.0f);
}

void LoadingOverlay::SetVisible(bool visible) {
    shown_ = visible;
    if (canvas_) canvas_->SetEnabled(visible);
}

void LoadingOverlay::FadeIn(std::function<void()> done) {
    SetVisible(true);
    // One fade runs at a time, as two would both write the alpha each frame.
    StopCoroutine(fade_);
    fade_ = StartCoroutine(Fade(1.0f, false, std::move(done)), "Fade");
}

void LoadingOverlay::FadeOut(std::function<void()> done) {
    // This may cut off a fade in that is still running. Its `done` is then dropped with it, so a
    // scene load waiting there does not start.
    StopCoroutine(fade_);
    fade_ = StartCoroutine(Fade(0.0f, true, std::move(done)), "Fade");
}

engine::Routine LoadingOverlay::Fade(float target, bool hideAtEnd, std::function<void()> done) {
    // Starting from the present alpha lets a fade that replaces another go on without a jump. It
    // still takes the full kFadeSeconds, however short the way left is.
    const float start = alpha();
    float elapsed = 0.0f;
    // The small tolerance keeps a rounding error in the summed frame times from costing one more
    // frame.
    while (elapsed + 1e-5f < kFadeSeconds) {
        co_await engine::NextFrame();
        elapsed += runtime().clock().deltaTime;
        // Clamped so that a long last frame cannot overshoot. Fading out from 1 with 0.15 s
        // elapsed gives t = 0.5 and an alpha of 0.5.
        const float t = std::min(1.0f, elapsed / kFadeSeconds);
        if (group_) group_->SetAlpha(start + (target - start) * t);
    }
    if (group_) group_->SetAlpha(target);
    // Hidden before `done` runs, so a continuation of a fade out already finds IsShown() false.
    if (hideAtEnd) SetVisible(false);
    if (done) done();
}

// --- LoadBattle ----------------------------------------------------------------------------

bool LoadBattle::EnterBattle(std::function<void()> callback) {
    if (IsShown()) return false;
    // Filled before the fade, so the right fighters are there from its first visible frame. The
    // test above comes first so that a refused request does not change the cover already up.
    ShowMatch();
    GlobalGUI::sceneChangeStarting.Invoke();
    FadeIn([this, callback = std::move(callback)] {
        runtime().scenes().LoadScene(SceneIndex::EmptyScene);
        if (callback) callback();
    });
    return true;
}

void LoadBattle::HideLoadBattle() {
    if (IsShown()) FadeOut(nullptr);
}

void LoadBattle::ShowMatch() {
    const GameManager* game = GameManager::I();
    const auto& warriors = ConfigDataManager::configWarrior;
    const auto show = [&](int id, const engine::Ref<engine::UIImage>& image,
                          const engine::Ref<engine::Text>& name) {
        // An id without a record, or a table that is not loaded, falls back to the "000000"
        // picture and the name "?".
        const ConfigWarriorRecord* r = warriors ? warriors->GetRecord(id) : nullptr;
        if (image) image->SetSprite("fullbody/" + (r ? r->GetFullAvatar() : std::string("000000")));
        if (name) name->SetText(r ? r->name : std::string("?"));
    };
    show(game->player_id, p1Image, p1Name);
    show(game->npc_id, p2Image, p2Name);
    if (stageName) {
        const auto& maps = ConfigDataManager::configBattleMap;
        const ConfigBattleMapRecord* m = maps ? maps->GetRecord(game->map_id) : nullptr;
        stageName->SetText(m ? m->name : std::string());
    }
}

void LoadBattle::Deserialize(engine::ComponentReader& r) {
    r.ReadRef("p1Image", p1Image);
    r.ReadRef("p2Image", p2Image);
    r.ReadRef("p1Name", p1Name);
    r.ReadRef("p2Name", p2Name);
    r.ReadRef("stageName", stageName);
}

// --- LoadMainMenu --------------------------------------------------------------------------

bool LoadMainMenu::ShowBackground(int sceneIndex) {
    if (IsShown()) return false;
    GlobalGUI::sceneChangeStarting.Invoke();
    // The load gets a routine of its own because the continuation is a plain function and cannot
    // wait across frames.
    FadeIn([this, sceneIndex] { StartCoroutine(LoadScene(sceneIndex), "LoadScene"); });
    return true;
}

void LoadMainMenu::HideBackground() {
    if (IsShown()) FadeOut(nullptr);
}

engine::Routine LoadMainMenu::LoadScene(int sceneIndex) {
    std::shared_ptr<engine::AsyncOperation> op = runtime().scenes().LoadSceneAsync(sceneIndex);
    while (op->progress < 1.0f) co_await engine::NextFrame();
    co_await engine::WaitForSeconds{1.0f};
}

// --- LoadUIView ----------------------------------------------------------------------------

bool LoadUIView::StartoadView(std::function<void()> callback) {
    if (IsShown()) return false;
    FadeIn(std::move(callback));
    return true;
}

void LoadUIView::EndLoadView(std::function<void()> callback) {
    if (!IsShown()) {
        if (callback) callback();
        return;
    }
    FadeOut(std::move(callback));
}

// --- GlobalGUI -----------------------------------------------------------------------------

void GlobalGUI::Awake() {
    // The first instance to wake keeps the slot; a later one does not replace it.
    if (!singleton) singleton = this;
}

bool GlobalGUI::IsAnyOverlayShown() const {
    return (loadBattle && loadBattle->IsShown()) || (loadMainMenu && loadMainMenu->IsShown()) ||
           (loadUIView && loadUIView->IsShown());
}

void GlobalGUI::Deserialize(engine::ComponentReader& r) {
    r.ReadRef("loadBattle", loadBattle);
    r.ReadRef("loadMainMenu", loadMainMenu);
    r.ReadRef("loadUIView", loadUIView);
}

}  // namespace auraduel
