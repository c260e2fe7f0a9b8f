#pragma once
// The names of the controls a game reads: axes (float, -1..1) and buttons (held or not). The
// engine has no names of its own; the game registers its set once at start-up and then reads by
// the ids that registration hands out. Ids are indices into the layout and never change once
// given out (names are only ever added), so a game may resolve them once and keep them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AxisId {
    std::int32_t index = -1;
    constexpr bool IsValid() const { return index >= 0; }
    friend constexpr bool operator==(AxisId, AxisId) = default;
};

struct ButtonId {
    std::int32_t index = -1;
    constexpr bool IsValid() const { return index >= 0; }
    friend constexpr bool operator==(ButtonId, ButtonId) = default;
};

class InputLayout {
  public:
    // Adds a name, or returns the id it already has. An empty name gives an invalid id. Axes and
    // buttons are separate name spaces.
    AxisId AddAxis(std::string_view name);
    ButtonId AddButton(std::string_view name);

    // Silent lookups: an invalid id when the name is not registered.
    AxisId FindAxis(std::string_view name) const;
    ButtonId FindButton(std::string_view name) const;

    std::size_t AxisCount() const { return axes_.size(); }
    std::size_t ButtonCount() const { return buttons_.size(); }
    // Empty for an id the layout did not hand out.
    std::string_view AxisName(AxisId id) const;
    std::string_view ButtonName(ButtonId id) const;

  private:
    std::vector<std::string> axes_;
    std::vector<std::string> buttons_;
};

}  // namespace engine
