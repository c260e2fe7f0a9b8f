/*
 * Puts picture, UI, sound and input around one runtime for a battle. The constructor opens a
 * window or falls back to a headless picture, then builds renderer, UI, art, audio and the event
 * bridge on it; AttachInput later hangs the battle's key, pad and touch sources on that bridge. In
 * the loop PumpEvents comes first, then BeginFrame with the frame number, and EndFrame sleeps once
 * the frame has run. The help overlay's hide frame is shared by BuildHelpOverlay, BeginFrame and
 * the F1 key.
 */
#include "app/media_stack.h"

#include <SDL.h>

#include <iostream>

#include "art/art_library.h"
#include "battle/hud_input.h"
#include "battle/input_gui_handle.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/gamepad_source.h"
#include "engine/input/input_service.h"
#include "engine/input/keyboard_source.h"
#include "engine/input/sdl_input_bridge.h"
#include "engine/input/touch_controls_source.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"

#include <nlohmann/json.hpp>
#include "services/data_manager.h"

namespace auraduel::app {

MediaStack::MediaStack(engine::Runtime& runtime, Settings settings)
    : runtime_(runtime), settings_(std::move(settings)) {
    tweens_ = std::make_unique<engine::TweenSystem>(runtime_.clock());
    runtime_.AddSystem(tweens_.get());

    engine::RenderDeviceSettings rs;
    rs.targetFrameRate = runtime_.clock().targetFrameRate;
    if (settings_.window) {
        std::string why;
        rs.backend = engine::RenderBackend::Window;
        device_ = engine::RenderDevice::Create(rs, &why);
        if (!device_) std::cout << "No window could be opened (" << why << "): running headless.\n";
    }
    if (!device_) {
        rs.backend = engine::RenderBackend::Headless;
        device_ = engine::RenderDevice::Create(rs);
    }
    // Read back from the device, because settings_.window stays true when opening the window
    // failed.
    windowed_ = device_ && !device_->headless();
    render_ = std::make_unique<engine::RenderSystem>(runtime_, *device_);
    ui_ = std::make_unique<engine::UISystem>(runtime_, render_.get());
    runtime_.AddSystem(ui_.get());

    // Every picture of the game is painted from its description here, once.
    ArtLibrary::Instance().LoadCatalog("Art/Catalog");

    if (settings_.sound && windowed_) {
        audio_ = std::make_unique<engine::AudioDevice>();
    } else {
        engine::AudioDevice::Options silent;
        silent.headless = true;
        audio_ = std::make_unique<engine::AudioDevice>(silent);
    }
    const bool soundOn = DataManager::I()->IsSoundOn();
    const bool musicOn = DataManager::I()->IsMusicOn();
    audio_->SetCategoryMuted(engine::AudioCategory::Sfx, !soundOn);
    audio_->SetCategoryMuted(engine::AudioCategory::Music, !musicOn);

    bridge_ = std::make_unique<engine::SdlInputBridge>();
    bridge_->AddSink(&ui_->input());
    // touch_ is still null here, so this first call passes only the window size to the bridge.
    UpdateScreenMapping();
}

// The runtime was given raw pointers. They are withdrawn in the body because the unique_ptr
// members are destroyed only after it ends, so the runtime is not left holding a freed system.
MediaStack::~MediaStack() {
    if (tweens_) runtime_.RemoveSystem(tweens_.get());
    if (ui_) runtime_.RemoveSystem(ui_.get());
}

// Adds three sources to `input` and gives the bridge their addresses, so the sources must live as
// long as events are pumped. Meant for one call: another would add a second set of sources and a
// second overlay.
void MediaStack::AttachInput(engine::InputService& input) {
    input.RegisterButton(kPauseButton);
    auto& keys = input.AddSource<engine::KeyboardSource>(kBattleKeyBindings);
    auto& pads = input.AddSource<engine::GamepadSource>(kBattlePadBindings);
    auto& touch =
        input.AddSource<engine::TouchControlsSource>(auraduel::DefaultTouchControlsLayout());
    bridge_->AddSink(&keys);
    bridge_->AddSink(&pads);
    bridge_->AddSink(&touch);
    touch_ = &touch;
    // The constructor's call came before there was a touch source; without this one it would not
    // learn the letterbox until the next resize or fullscreen switch.
    UpdateScreenMapping();
    InputGUIHandle::I()->SetTouchControls(touch_);
    BuildHelpOverlay(keys);
}

namespace {
// "Left / A" for the keys bound to a control (or one side of an axis).
std::string KeysText(const engine::KeyboardSource& keys, std::string_view control,
                     engine::BindingKind kind = engine::BindingKind::Button) {
    // Keys are joined with a bare slash, so Left and A give "Left/A"; a control with no key gives
    // "-", which keeps its row in the list.
    std::string out;
    for (engine::KeyCode k : keys.KeysFor(control, kind)) {
        if (!out.empty()) out += "/";
        out += engine::KeyName(k);
    }
    return out.empty() ? "-" : out;
}
}  // namespace

// Takes the battle keys from the live bindings, so changed bindings show up by themselves; F1, F11
// and Alt+Enter are written out because PumpEvents handles them itself. Labels are padded to 15
// characters so that the key names line up in the monospaced font.
void MediaStack::BuildHelpOverlay(const engine::KeyboardSource& keys) {
    using K = engine::BindingKind;
    std::string text = "CONTROLS   (F1 shows or hides this)\n\n";
    text += "Fly            " + KeysText(keys, "Horizontal", K::AxisMinus) + "  " +
            KeysText(keys, "Horizontal", K::AxisPlus) + "  " +
            KeysText(keys, "Vertical", K::AxisPlus) + "  " +
            KeysText(keys, "Vertical", K::AxisMinus) + "\n";
    const std::pair<const char*, const char*> rows[] = {
        {"Attack         ", "ATK"},
        {"Block          ", "BLOCK"},
        {"Charge ki      ", "CHARGE"},
        {"Ki move        ", "KI"},
        {"Special        ", "SPECIAL"},
        {"Counter / dash ", "TELEPORT"},
        {"Transform      ", "TRANSFORM_POWER"},
        {"Pause          ", "PAUSE"},
    };
    for (const auto& [label, control] : rows) text += label + KeysText(keys, control) + "\n";
    text += "Fullscreen     F11  Alt+Enter\n\n";
    text += "A game controller and the on-screen\ncontrols (mouse or touch) work too.";

    const nlohmann::json tree = {{"name", "HelpOverlay"},
                                 {"components", {{{"type", "Canvas"}, {"sortingOrder", 1000}}}},
                                 {"children",
                                  {{{"name", "Panel"},
                                    {"components",
                                     {{{"type", "RectTransform"},
                                       {"anchorMin", {0.5, 0.5}},
                                       {"anchorMax", {0.5, 0.5}},
                                       {"pivot", {0.5, 0.5}},
                                       {"sizeDelta", {600, 430}}},
                                      {{"type", "Image"}, {"color", {0.02, 0.03, 0.08, 0.82}}}}},
                                    {"children",
                                     {{{"name", "Text"},
                                       {"components",
                                        {{{"type", "RectTransform"},
                                          {"anchorMin", {0, 0}},
                                          {"anchorMax", {1, 1}},
                                          {"pivot", {0.5, 0.5}},
                                          {"sizeDelta", {-48, -40}}},
                                         {{"type", "Text"},
                                          {"text", text},
                                          {"font", "DejaVuSansMono"},
                                          {"fontSize", 20},
                                          {"alignment", "UpperLeft"}}}}}}}}}}};
    help_ = engine::Resources::Instance().Instantiate(tree);
    if (!help_) return;
    runtime_.scenes().DontDestroyOnLoad(help_);
    // 45 times 6 is 270: at 45 frames a second the overlay hides itself after about six seconds.
    helpHideFrame_ = 45 * 6;
}

void MediaStack::SetHelpVisible(bool visible) {
    if (help_) help_->SetActive(visible);
}

bool MediaStack::helpVisible() const {
    return help_ && help_->activeSelf();
}

// Plays one track at a time: the first call makes an object that outlives scene loads, later calls
// put their clip into the same source. A clip that fails to load leaves the current music as it
// was.
void MediaStack::PlayMusic(const std::string& clipPath) {
    auto clip = engine::Resources::Instance().Load<engine::AudioClip>(clipPath);
    if (!clip) return;  // logged by the loader
    if (!music_) {
        music_ = engine::GameObject::Create("Music");
        runtime_.scenes().DontDestroyOnLoad(music_);
        music_->AddComponent<engine::AudioSource>();
    }
    auto* source = music_->GetComponent<engine::AudioSource>();
    source->clip = std::move(clip);
    source->loop = true;
    source->category = engine::AudioCategory::Music;
    source->Play();
}

void MediaStack::UpdateScreenMapping() {
    if (!device_) return;
    const engine::Letterbox box = device_->letterbox();
    int w = 0, h = 0;
    device_->GetWindowSize(w, h);
    bridge_->SetWindowSize(w, h);
    if (touch_) {
        touch_->SetScreenMapping(box.scale, {static_cast<float>(box.x), static_cast<float>(box.y)});
    }
}

bool MediaStack::PumpEvents() {
    if (!windowed_) return true;
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            UpdateScreenMapping();
        }
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const SDL_Scancode key = e.key.keysym.scancode;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (key == SDL_SCANCODE_F11 || (alt && key == SDL_SCANCODE_RETURN)) {
                device_->ToggleFullscreen();
                UpdateScreenMapping();
                continue;
            }
            if (key == SDL_SCANCODE_F9) {
                debugKnockOut_ = true;
                continue;
            }
            if (key == SDL_SCANCODE_F1) {
                SetHelpVisible(!helpVisible());
                // Once the player has used F1 the timed hide is off; otherwise an overlay reopened
                // at frame 200 would vanish at 270.
                helpHideFrame_ = 0;
                continue;
            }
        }
        bridge_->HandleSdlEvent(&e);
    }
    return open;
}

void MediaStack::BeginFrame(int64_t frame) {
    // At or past, not equal, so a skipped frame number cannot leave the overlay up; clearing the
    // hide frame makes this happen once.
    if (helpHideFrame_ > 0 && frame >= helpHideFrame_) {
        SetHelpVisible(false);
        helpHideFrame_ = 0;
    }
    for (const auto& [at, path] : settings_.screenshots) {
        if (at == frame) render_->RequestScreenshot(path);  // drawn and saved in its Render phase
    }
}

void MediaStack::EndFrame() {
    if (!windowed_) return;
    // Pace the window to the game's frame rate; the logic itself always steps 1/45 s.
    const uint64_t freq = SDL_GetPerformanceFrequency();
    // Ticks per frame, rounded down: a counter of 1,000,000 ticks a second at 45 frames gives
    // 22,222. The rate must be positive, since it divides here.
    const uint64_t step = freq / static_cast<uint64_t>(runtime_.clock().targetFrameRate);
    const uint64_t now = SDL_GetPerformanceCounter();
    // Starts the schedule on the first frame and restarts it after a stall of more than five steps
    // (111,110 ticks in that example). A shorter lag is kept: the deadline moves on from its old
    // place, and frames run without waiting until they have caught up.
    if (nextFrameTicks_ == 0 || now > nextFrameTicks_ + step * 5) nextFrameTicks_ = now;
    nextFrameTicks_ += step;
    if (nextFrameTicks_ > now) {
        // Whole milliseconds only: 15,500 ticks left at 1,000,000 a second sleep 15 ms. The lost
        // part does not add up, since the next deadline counts from this one and not from the
        // waking.
        SDL_Delay(static_cast<uint32_t>((nextFrameTicks_ - now) * 1000 / freq));
    }
}

}  // namespace auraduel::app
