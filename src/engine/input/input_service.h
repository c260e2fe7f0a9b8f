#pragma once
// The touch-control service: named axes and buttons read per frame as held, pressed this frame
// (down) or released this frame (up). The frame loop calls BeginFrame() once per frame before any
// game code runs; every read in between sees the same snapshot.
//
// Reads by name scan the small name table and never allocate. An unknown name reads as 0 / false
// and writes one warning line the first time it is asked for. Ids from RegisterAxis,
// RegisterButton or FindAxis/FindButton skip the scan.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/input/input_layout.h"
#include "engine/input/input_source.h"

namespace engine {

class InputService {
  public:
    InputService() = default;
    InputService(const InputService&) = delete;
    InputService& operator=(const InputService&) = delete;

    // Registration is set-up work (it allocates). Registering an existing name returns its id.
    AxisId RegisterAxis(std::string_view name);
    ButtonId RegisterButton(std::string_view name);
    void RegisterNames(std::span<const std::string_view> axes,
                       std::span<const std::string_view> buttons);

    // Like the layout's lookups, but an unknown name is logged once.
    AxisId FindAxis(std::string_view name) const;
    ButtonId FindButton(std::string_view name) const;
    const InputLayout& Layout() const { return layout_; }

    // The service owns its sources. The returned reference stays valid until RemoveSource.
    InputSource& AddSource(std::unique_ptr<InputSource> source);
    template <class T, class... Args>
    T& AddSource(Args&&... args) {
        static_assert(std::is_base_of_v<InputSource, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AddSource(std::unique_ptr<InputSource>(std::move(owned)));
        return ref;
    }
    // Buttons only that source held read as released (up) in the next frame. False if the
    // source is not in this service.
    bool RemoveSource(const InputSource& source);
    std::size_t SourceCount() const { return sources_.size(); }

    // Samples every source and makes the result the current frame.
    void BeginFrame();
    // Number of BeginFrame calls so far.
    std::uint64_t FrameCount() const { return frameCount_; }

    float GetAxis(std::string_view name) const;
    float GetAxis(AxisId id) const;
    bool GetButton(std::string_view name) const;
    bool GetButton(ButtonId id) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonDown(ButtonId id) const;
    bool GetButtonUp(std::string_view name) const;
    bool GetButtonUp(ButtonId id) const;

  private:
    void Resize();
    void BindAll();
    bool Held(const std::vector<std::uint8_t>& state, ButtonId id) const;
    void ReportUnknown(std::string_view kind, std::string_view name) const;

    InputLayout layout_;
    std::vector<std::unique_ptr<InputSource>> sources_;
    std::vector<std::uint8_t> held_;
    std::vector<std::uint8_t> previousHeld_;
    std::vector<float> axes_;
    std::uint64_t frameCount_ = 0;
    // Names already reported as unknown, "a:" or "b:" + name, so each costs one log line ever.
    mutable std::vector<std::string> reportedUnknown_;
};

}  // namespace engine
