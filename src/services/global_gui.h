#pragma once
// The three full-screen covers of scene and screen changes, held by GlobalGUI (a persistent
// service of the boot scene):
//
//   LoadBattle     from a menu screen into a battle (the two fighters face each other)
//   LoadMainMenu   from boot or from a battle into the menu scene
//   LoadUIView     screen changes inside the menu scene (a covered switch)
//
// Each cover is its own root canvas with a CanvasGroup whose alpha fades over kFadeSeconds.
// While a cover is shown (fading in, up, or fading out) it takes every pointer, so nothing
// under it can be clicked, and a second request to show it is refused: a double click on a
// play or next button, or a covered switch asked for while one is running, starts nothing.
//
// The fades are routines of the cover component on the frame clock, so they run the same with
// or without a tween service, headless or in a window, paused battle or not.
//
// Template components "LoadBattle", "LoadMainMenu", "LoadUIView" (on an object with a Canvas and
// a CanvasGroup; LoadBattle also takes "p1Image", "p2Image" (Image nodes), "p1Name", "p2Name",
// "stageName" (Text nodes), filled from the match when it starts) and "GlobalGUI" with
// "loadBattle", "loadMainMenu", "loadUIView" (node references).
#include <functional>
#include <memory>

#include "common/singleton_mono.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Canvas;
class CanvasGroup;
class ComponentReader;
class Text;
class UIImage;
}  // namespace engine

namespace auraduel {

class LoadingOverlay : public engine::Component {
  public:
    static constexpr float kFadeSeconds = 0.3f;

    // Up in any way: fading in, covering, or fading out. Takes every pointer meanwhile.
    bool IsShown() const { return shown_; }
    // A fade is running.
    bool IsFading() const { return fade_.IsRunning(); }
    float alpha() const;

  protected:
    void Awake() override;
    // Shows the cover (at its current alpha) and fades it in; `done` runs when it is opaque.
    void FadeIn(std::function<void()> done);
    // Fades it out; hides it, then runs `done`.
    void FadeOut(std::function<void()> done);

  private:
    engine::Routine Fade(float target, bool hideAtEnd, std::function<void()> done);
    void SetVisible(bool visible);

    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<engine::CanvasGroup> group_;
    engine::RoutineHandle fade_;
    bool shown_ = false;
};

class LoadBattle : public LoadingOverlay {
  public:
    // Shows the cover over kFadeSeconds; then loads the transit scene (replacing the current
    // one) and runs `callback`. False, and nothing happens, while the cover is already up.
    bool EnterBattle(std::function<void()> callback);
    // Fades the cover out and hides it (the battle's opening does this).
    void HideLoadBattle();

    engine::Ref<engine::UIImage> p1Image, p2Image;
    engine::Ref<engine::Text> p1Name, p2Name, stageName;

    void Deserialize(engine::ComponentReader& reader);

  private:
    // The two fighters and the stage of the match about to start.
    void ShowMatch();
};

class LoadMainMenu : public LoadingOverlay {
  public:
    // Shows the cover over kFadeSeconds, then loads the scene asynchronously (LoadScene). False,
    // and nothing happens, while the cover is already up.
    bool ShowBackground(int sceneIndex);
    void HideBackground();
    // Loads the scene, checking every frame until it is in, then waits 1 s.
    engine::Routine LoadScene(int sceneIndex);
    void Deserialize(engine::ComponentReader&) {}
};

class LoadUIView : public LoadingOverlay {
  public:
    // Fades in, then runs `callback` (the switch). False, and the callback is dropped, while
    // the cover is already up: that is what keeps a covered switch from starting twice.
    bool StartoadView(std::function<void()> callback);
    // Fades out, runs `callback`, hides. A cover that is not up only runs the callback.
    void EndLoadView(std::function<void()> callback);
    void Deserialize(engine::ComponentReader&) {}
};

class GlobalGUI : public SingletonMono<GlobalGUI> {
  public:
    engine::Ref<LoadBattle> loadBattle;
    engine::Ref<LoadMainMenu> loadMainMenu;
    engine::Ref<LoadUIView> loadUIView;

    // Any of the three up.
    bool IsAnyOverlayShown() const;

    // Raised when a cover starts a scene change (into a battle, into the menu scene): the
    // dialogs hide themselves then, so none is left over the new scene.
    static inline engine::Event<> sceneChangeStarting;

    void Deserialize(engine::ComponentReader& reader);

  protected:
    void Awake() override;
};

}  // namespace auraduel
