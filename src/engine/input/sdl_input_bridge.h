#pragma once
// Turns SDL events into InputEvents for the device sources. The window loop owns one bridge,
// adds the sources as sinks and hands it every event it polls:
//
//   engine::SdlInputBridge bridge;
//   bridge.AddSink(&keyboard);
//   bridge.AddSink(&gamepads);
//   bridge.AddSink(&touchControls);
//   SDL_Event e;
//   while (SDL_PollEvent(&e)) bridge.HandleSdlEvent(&e);
//
// Game controllers: the bridge opens each controller SDL announces (SDL sends an added event for
// every controller already present once the game-controller subsystem is initialised), reports it
// by its instance id and closes it when it is removed or the bridge goes away. SDL types stay in
// the .cpp file.
#include <cstdint>
#include <vector>

#include "engine/input/device_events.h"

namespace engine {

class SdlInputBridge {
  public:
    SdlInputBridge() = default;
    ~SdlInputBridge();
    SdlInputBridge(const SdlInputBridge&) = delete;
    SdlInputBridge& operator=(const SdlInputBridge&) = delete;

    void AddSink(InputEventSink* sink) { router_.AddSink(sink); }
    void RemoveSink(InputEventSink* sink) { router_.RemoveSink(sink); }

    // `sdlEvent` points to an SDL_Event. Returns true when it was an input event (handled, even
    // if nothing was passed on, like a key repeat); false for anything else.
    bool HandleSdlEvent(const void* sdlEvent);
    // Hands an event that did not come from SDL to the sinks.
    void Dispatch(const InputEvent& event) { router_.Dispatch(event); }

    // SDL reports fingers in 0..1 of the window; this is the size they are scaled by. Until set,
    // the size of the finger's window is asked for. Set it to the renderer's logical size when
    // the renderer rescales touch coordinates to that.
    void SetWindowSize(int width, int height);

    std::size_t OpenControllerCount() const { return controllers_.size(); }

  private:
    struct Controller {
        std::int32_t id;
        void* handle;  // SDL_GameController*
    };
    void ControllerAdded(int deviceIndex);
    void ControllerRemoved(std::int32_t id);

    InputEventRouter router_;
    std::vector<Controller> controllers_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
};

}  // namespace engine
