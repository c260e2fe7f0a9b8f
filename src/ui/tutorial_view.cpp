/*
 * Shows the help pages and writes the real controls into their texts. The first Setup stores each
 * page text with its tokens; every Setup then runs those stored texts through
 * ControlBindings::Fill and returns to the first page. Fill looks tokens up in the key, pad and
 * touch bindings, with ControlOf splitting a control name and Joined collecting the matches.
 * OnNext and OnPre only move curentPage and leave the switching to ShowPage.
 */
#include "ui/tutorial_view.h"

#include "battle/hud_input.h"
#include "battle/input_gui_handle.h"
#include "common/game_controls.h"
#include "engine/core/game_object.h"
#include "engine/input/device_events.h"
#include "engine/resources/component_registry.h"
#include "engine/ui/text.h"
#include "ui/screen_util.h"
#include "ui/ui2d_manager.h"

namespace auraduel {
namespace {

// "ATK" and the binding kind from "ATK", "Horizontal-" or "Horizontal+".
std::pair<std::string, engine::BindingKind> ControlOf(std::string_view name) {
    // The last character decides: "Horizontal-" gives "Horizontal" with AxisMinus, while a name
    // without a sign is taken as a button.
    if (!name.empty() && (name.back() == '-' || name.back() == '+')) {
        return {std::string(name.substr(0, name.size() - 1)), name.back() == '-'
                                                                  ? engine::BindingKind::AxisMinus
                                                                  : engine::BindingKind::AxisPlus};
    }
    return {std::string(name), engine::BindingKind::Button};
}

// Name and kind must both match, so an axis named without its sign finds none of its AxisMinus or
// AxisPlus bindings and gives "-".
template <class Binding, class NameOf>
std::string Joined(const std::vector<Binding>& bindings, std::string_view name, NameOf nameOf) {
    const auto [control, kind] = ControlOf(name);
    std::string out;
    for (const Binding& b : bindings) {
        if (b.control != control || b.kind != kind) continue;
        if (!out.empty()) out += "/";
        out += nameOf(b);
    }
    return out.empty() ? "-" : out;
}

}  // namespace

// padOptions is not assigned and keeps its defaults, which is what the padstick tokens are then
// compared with.
ControlBindings ControlBindings::Battle() {
    ControlBindings b;
    b.keys.assign(kBattleKeyBindings.begin(), kBattleKeyBindings.end());
    b.pad.assign(kBattlePadBindings.begin(), kBattlePadBindings.end());
    b.touch = DefaultTouchControlsLayout();
    return b;
}

// Copies plain text up to each brace pair and replaces the pair. The search resumes after the
// closing brace, so filled-in text is not scanned again and every pass moves forward.
std::string ControlBindings::Fill(const std::string& text) const {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('{', at);
        const size_t close = open == std::string::npos ? open : text.find('}', open);
        // Without a complete brace pair ahead, the remainder is copied unchanged, a lone opening
        // brace included.
        if (close == std::string::npos) {
            out.append(text, at, std::string::npos);
            break;
        }
        out.append(text, at, open - at);
        const std::string_view token(text.data() + open + 1, close - open - 1);
        const size_t colon = token.find(':');
        // With no colon the kind is the whole token and the name is empty, so "{keys}" drops to
        // the last branch and stays as written.
        const std::string_view kind = token.substr(0, colon);
        const std::string_view name =
            colon == std::string_view::npos ? std::string_view{} : token.substr(colon + 1);
        if (kind == "keys" && !name.empty()) {
            out += Joined(keys, name, [](const engine::KeyBinding& k) {
                return std::string(engine::KeyName(k.key));
            });
        } else if (kind == "pad" && !name.empty()) {
            out += Joined(pad, name, [](const engine::PadBinding& p) {
                return std::string(engine::PadButtonName(p.button));
            });
        } else if (kind == "padstick" && !name.empty()) {
            // One stick drives both directions of an axis, so the sign is dropped.
            const std::string control = ControlOf(name).first;
            out += control == padOptions.stickHorizontal || control == padOptions.stickVertical
                       ? "left stick"
                       : "-";
        } else if (kind == "touch" && !name.empty()) {
            const std::string control = ControlOf(name).first;
            std::string found = "-";
            if (control == touch.stick.horizontal || control == touch.stick.vertical) {
                // On a layout 1000 wide, a stick centred at 200 is the "left stick"; at 500 or
                // beyond it is just "stick".
                found = touch.stick.center.x < touch.designSize.x / 2 ? "left stick" : "stick";
            }
            // Runs after the stick test, so a button bound to the same control replaces the
            // stick's wording.
            for (const engine::TouchButtonLayout& b : touch.buttons) {
                if (b.control == control)
                    found = std::string(TouchButtonLabel(control)) + " button";
            }
            out += found;
        } else {
            out.append(text, open, close - open + 1);
        }
        at = close + 1;
    }
    return out;
}

void TutorialView::Setup(const ViewParams*) {
    // The tokens can be read only once: SetText below overwrites them, and a second reading would
    // store filled text. Inactive pages are included because ShowPage keeps just one active.
    if (!sourcesRead_) {
        sourcesRead_ = true;
        for (const auto& page : tutorialStep) {
            if (!page) continue;
            std::vector<engine::Text*> texts;
            page->GetComponentsInChildren(texts, /*includeInactive=*/true);
            for (engine::Text* t : texts)
                sources_.emplace_back(engine::Ref<engine::Text>(t), t->text());
        }
    }
    const ControlBindings from = bindings ? *bindings : ControlBindings::Battle();
    for (auto& [text, source] : sources_) {
        if (text) text->SetText(from.Fill(source));
    }
    curentPage = 0;
    ShowPage();
}

void TutorialView::ShowPage() {
    for (size_t i = 0; i < tutorialStep.size(); ++i) {
        if (tutorialStep[i]) tutorialStep[i]->SetActive(static_cast<int>(i) == curentPage);
    }
    // Pages 0 and 1 carry the basic title, page 2 onward the advanced one.
    if (LBL_TITLE) LBL_TITLE->SetText(curentPage < kBasicPages ? kBasicTitle : kAdvanceTitle);
}

void TutorialView::OnNext() {
    PlayMenuSound(MenuSoundIndex::CHOOSE);
    curentPage += 1;
    // Also covers an empty page list, where the index returns to 0.
    if (curentPage >= static_cast<int>(tutorialStep.size())) curentPage = 0;
    ShowPage();
}

void TutorialView::OnPre() {
    PlayMenuSound(MenuSoundIndex::CHOOSE);
    curentPage -= 1;
    // From page 0 of 5 this lands on 4; with no pages, max keeps the index from becoming -1.
    if (curentPage < 0) curentPage = std::max(0, static_cast<int>(tutorialStep.size()) - 1);
    ShowPage();
}

bool TutorialView::PreWalkIn() {
    UI2DManager::I()->ShowUI(UI2DManager::UI2D::SELECTMODE);
    return true;
}

void TutorialView::WalkedIn() {
    EndCover();
}

void TutorialView::OnBack() {
    if (!ScreenCanAct()) return;
    PlayMenuSound(MenuSoundIndex::BACK);
    CoveredBackEmptyWithView(ViewIndex::MenuView);
}

std::function<void()> TutorialView::FindHandler(std::string_view name, int) {
    if (name == "OnNext") return [this] { OnNext(); };
    if (name == "OnPre") return [this] { OnPre(); };
    if (name == "OnBack") return [this] { OnBack(); };
    return {};
}

void TutorialView::Deserialize(engine::ComponentReader& r) {
    DeserializeView(r);
    r.ReadRef("LBL_TITLE", LBL_TITLE);
    // The order here is the page order, and it also decides which pages fall under the basic
    // title.
    r.ReadRef("tutorialStep", tutorialStep);
}

}  // namespace auraduel
