#pragma once
// How to play: pages of the template, shown one at a time, wrapping round both ways; the first
// two explain the basic controls, the rest the advanced ones. The pages' texts name the controls
// through tokens that are filled in from the bindings the game plays with, so a page never names
// a key the battle does not read:
//
//   {keys:ATK}           the keys of a control ("J"; several "Left/A"; none "-")
//   {keys:Horizontal-}   the keys of one side of an axis (+ or -)
//   {pad:BLOCK}          the pad buttons ("Left shoulder/Left trigger")
//   {padstick:Vertical}  "left stick" when the pad's stick drives that axis, else "-"
//   {touch:ATK}          the on-screen control ("ATK button"; an axis: "left stick")
//
// Handlers: "OnNext", "OnPre", "OnBack" (the back key too). Template fields: "LBL_TITLE" (Text
// node), "tutorialStep" (page nodes, in reading order).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/gamepad_source.h"
#include "engine/input/keyboard_source.h"
#include "engine/input/touch_controls_source.h"
#include "ui/view.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace auraduel {

// The bindings the pages are written from.
struct ControlBindings {
    std::vector<engine::KeyBinding> keys;
    std::vector<engine::PadBinding> pad;
    engine::GamepadOptions padOptions;
    engine::TouchControlsLayout touch;

    // The battle's own: the game's keys and pad buttons with the pause, the on-screen layout.
    static ControlBindings Battle();
    // A page text with its tokens filled in; an unknown token stays as it is.
    std::string Fill(const std::string& text) const;
};

class TutorialView : public View {
  public:
    static constexpr const char* kBasicTitle = "BASIC CONTROL";
    static constexpr const char* kAdvanceTitle = "ADVANCE CONTROL";
    static constexpr int kBasicPages = 2;

    // What the pages are filled from; none: the battle's (ControlBindings::Battle). Tests set it.
    static inline std::optional<ControlBindings> bindings;

    engine::Ref<engine::Text> LBL_TITLE;
    std::vector<engine::Ref<engine::GameObject>> tutorialStep;
    int curentPage = 0;

    void Setup(const ViewParams* viewParams) override;
    bool PreWalkIn() override;
    void WalkedIn() override;
    void OnBackKey() override { OnBack(); }

    void ShowPage();
    void OnNext();
    void OnPre();
    void OnBack();

    std::function<void()> FindHandler(std::string_view name, int arg) override;
    void Deserialize(engine::ComponentReader& reader);

  private:
    // The pages' texts as the template wrote them, tokens and all.
    std::vector<std::pair<engine::Ref<engine::Text>, std::string>> sources_;
    bool sourcesRead_ = false;
};

}  // namespace auraduel
