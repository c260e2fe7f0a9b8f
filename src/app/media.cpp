/*
 * Builds the picture, canvases, sound, devices and frame pacing around one runtime, later parts
 * borrowing earlier ones. Before a frame PumpEvents drains the SDL queue, keeps a few shortcut
 * keys for itself and passes the other events to the devices; BeginFrame then serves the help
 * overlay and the screenshots, and after the frame EndFrame waits when there is a window.
 */
#include "app/media.h"

#include <SDL.h>

#include "app/frame_pacer.h"
#include "app/help_overlay.h"
#include "app/input_devices.h"
#include "app/perf_overlay.h"
#include "app/screenshots.h"
#include "app/sound_output.h"
#include "app/ui_output.h"
#include "app/video_output.h"
#include "engine/core/runtime.h"
#include "engine/render/render_device.h"
#include "engine/tween/tween_system.h"

namespace auraduel::app {

Media::Media(engine::Runtime& runtime, Settings settings)
    : runtime_(runtime), settings_(std::move(settings)) {
    // Tweens first: they move the canvases before the renderer draws them.
    tweens_ = std::make_unique<engine::TweenSystem>(runtime_.clock());
    runtime_.AddSystem(tweens_.get());
    video_ = std::make_unique<VideoOutput>(runtime_, settings_.window);
    openedAt_ = std::chrono::steady_clock::now();
    ui_ = std::make_unique<UiOutput>(runtime_, video_->render());
    // The setting alone is not enough: when no window opened, the sound output is built with
    // false.
    sound_ = std::make_unique<SoundOutput>(runtime_, settings_.sound && video_->windowed());
    devices_ = std::make_unique<InputDevices>(video_->device(), ui_->ui());
    screenshots_ = std::make_unique<Screenshots>(video_->render(), settings_.screenshots);
    pacer_ = std::make_unique<FramePacer>(runtime_.clock().targetFrameRate);
    if (video_->windowed()) perf_ = std::make_unique<PerfOverlay>(runtime_, video_->device());
}

// What borrows goes before what it borrows from: the help overlay before the devices its keyboard
// came from, the canvases before the renderer. The tween system is still alive when the runtime is
// told to drop its raw pointer.
Media::~Media() {
    perf_.reset();
    help_.reset();
    devices_.reset();
    sound_.reset();
    ui_.reset();
    video_.reset();
    runtime_.RemoveSystem(tweens_.get());
}

bool Media::windowed() const {
    return video_->windowed();
}

void Media::AttachInput(engine::InputService& input) {
    // An existing overlay shows that input was attached already, so a second call adds nothing.
    if (!windowed() || help_) return;
    devices_->Attach(input);
    if (devices_->keyboard())
        help_ = std::make_unique<HelpOverlay>(runtime_, *devices_->keyboard());
}

bool Media::PumpEvents() {
    if (!windowed()) return true;
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        // Closing only clears the result; events queued behind it are still handled.
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            devices_->UpdateScreenMapping();
        }
        // Key repeats skip this block, so holding F11 toggles once; each shortcut's continue keeps
        // it from the devices.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const SDL_Scancode key = e.key.keysym.scancode;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (key == SDL_SCANCODE_F11 || (alt && key == SDL_SCANCODE_RETURN)) {
                video_->device().ToggleFullscreen();
                devices_->UpdateScreenMapping();
                continue;
            }
            if (key == SDL_SCANCODE_F9) {
                debugKnockOut_ = true;
                continue;
            }
            if (key == SDL_SCANCODE_F1) {
                if (help_) help_->Toggle();
                continue;
            }
            if (key == SDL_SCANCODE_F3) {
                if (perf_) perf_->Toggle();
                continue;
            }
        }
        devices_->Handle(&e);
    }
    return open;
}

void Media::BeginFrame(int64_t frame) {
    if (help_) help_->BeginFrame(frame);
    screenshots_->BeginFrame(frame);
}

void Media::UpdatePerfOverlay(const engine::PerfMonitor& monitor) {
    if (perf_) perf_->Update(monitor);
}

void Media::EndFrame() {
    if (windowed()) pacer_->EndFrame();
}

}  // namespace auraduel::app
