/*
 * Keeps the current state of the registered axes and buttons and answers queries by id or name.
 * BeginFrame rebuilds that state from the sources, and the queries only read it. Registering a new
 * name grows the state vectors to match the layout and binds every source again. Queries by name
 * go through FindAxis or FindButton, so an unknown name is reported once and then reads as 0 or
 * released.
 */
#include "engine/input/input_service.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

AxisId InputService::RegisterAxis(std::string_view name) {
    const std::size_t before = layout_.AxisCount();
    AxisId id = layout_.AddAxis(name);
    if (!id.IsValid()) Log::Warning("[Input] An axis needs a name");
    // A grown count marks a new name; a known one needs no work. Sources are bound again because a
    // name they looked up in vain may exist now.
    if (layout_.AxisCount() != before) {
        Resize();
        BindAll();
    }
    return id;
}

ButtonId InputService::RegisterButton(std::string_view name) {
    const std::size_t before = layout_.ButtonCount();
    ButtonId id = layout_.AddButton(name);
    if (!id.IsValid()) Log::Warning("[Input] A button needs a name");
    if (layout_.ButtonCount() != before) {
        Resize();
        BindAll();
    }
    return id;
}

void InputService::RegisterNames(std::span<const std::string_view> axes,
                                 std::span<const std::string_view> buttons) {
    for (std::string_view name : axes) RegisterAxis(name);
    for (std::string_view name : buttons) RegisterButton(name);
}

AxisId InputService::FindAxis(std::string_view name) const {
    AxisId id = layout_.FindAxis(name);
    if (!id.IsValid()) ReportUnknown("axis", name);
    return id;
}

ButtonId InputService::FindButton(std::string_view name) const {
    ButtonId id = layout_.FindButton(name);
    if (!id.IsValid()) ReportUnknown("button", name);
    return id;
}

InputSource& InputService::AddSource(std::unique_ptr<InputSource> source) {
    // The source must not be null. The returned reference survives growth of sources_, which moves
    // the pointers and not the sources, and ends with RemoveSource.
    source->Bind(layout_);
    sources_.push_back(std::move(source));
    return *sources_.back();
}

bool InputService::RemoveSource(const InputSource& source) {
    auto it =
        std::find_if(sources_.begin(), sources_.end(),
                     [&](const std::unique_ptr<InputSource>& s) { return s.get() == &source; });
    if (it == sources_.end()) return false;
    sources_.erase(it);
    return true;
}

void InputService::BeginFrame() {
    // Saved before the clear, or no press or release could be detected. After the clear a button
    // stays held only if a source holds it again this frame.
    std::copy(held_.begin(), held_.end(), previousHeld_.begin());
    std::fill(held_.begin(), held_.end(), std::uint8_t{0});
    std::fill(axes_.begin(), axes_.end(), 0.0f);
    InputFrame frame(held_, axes_);
    for (auto& source : sources_) source->Sample(frame);
    ++frameCount_;
}

float InputService::GetAxis(std::string_view name) const {
    return GetAxis(FindAxis(name));
}

float InputService::GetAxis(AxisId id) const {
    if (!id.IsValid() || static_cast<std::size_t>(id.index) >= axes_.size()) return 0.0f;
    return axes_[static_cast<std::size_t>(id.index)];
}

bool InputService::GetButton(std::string_view name) const {
    return GetButton(FindButton(name));
}
bool InputService::GetButton(ButtonId id) const {
    return Held(held_, id);
}

bool InputService::GetButtonDown(std::string_view name) const {
    return GetButtonDown(FindButton(name));
}
bool InputService::GetButtonDown(ButtonId id) const {
    // A button held in frames 5 to 7 is down only in frame 5, and GetButtonUp is true only in
    // frame 8.
    return Held(held_, id) && !Held(previousHeld_, id);
}

bool InputService::GetButtonUp(std::string_view name) const {
    return GetButtonUp(FindButton(name));
}
bool InputService::GetButtonUp(ButtonId id) const {
    return !Held(held_, id) && Held(previousHeld_, id);
}

void InputService::Resize() {
    // New entries start released, so a button registered mid-game cannot read as released
    // (up) in its first frame.
    held_.resize(layout_.ButtonCount(), 0);
    previousHeld_.resize(layout_.ButtonCount(), 0);
    axes_.resize(layout_.AxisCount(), 0.0f);
}

void InputService::BindAll() {
    for (auto& source : sources_) source->Bind(layout_);
}

bool InputService::Held(const std::vector<std::uint8_t>& state, ButtonId id) const {
    // Failed lookups arrive here as index -1 and read as released.
    if (!id.IsValid() || static_cast<std::size_t>(id.index) >= state.size()) return false;
    return state[static_cast<std::size_t>(id.index)] != 0;
}

void InputService::ReportUnknown(std::string_view kind, std::string_view name) const {
    const char tag = kind.front();
    for (const std::string& seen : reportedUnknown_) {
        // Keys look like 'a:Fire' or 'b:Fire', so the same name is reported once per kind.
        // Comparing in pieces means a repeated lookup, perhaps every frame, builds no string.
        if (seen.size() == name.size() + 2 && seen[0] == tag &&
            std::string_view(seen).substr(2) == name) {
            return;
        }
    }
    std::string key;
    key.reserve(name.size() + 2);
    key.push_back(tag);
    key.push_back(':');
    key.append(name);
    reportedUnknown_.push_back(std::move(key));
    std::string line = "[Input] Unknown ";
    line.append(kind).append(" '").append(name).append("': it reads as ");
    line.append(kind == "axis" ? "0" : "released");
    Log::Warning(line);
}

}  // namespace engine
