#include "app/loading_picture.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/media.h"
#include "app/ui_output.h"
#include "app/video_output.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace auraduel::app {

namespace {

// The bar moves in steps of this much between two pictures (each costs a frame's drawing).
constexpr float kStep = 0.1f;

nlohmann::json Node(const char* name, nlohmann::json rect, nlohmann::json other,
                    nlohmann::json children = nlohmann::json::array()) {
    nlohmann::json components = nlohmann::json::array({rect});
    if (!other.is_null()) components.push_back(other);
    return {{"name", name}, {"components", components}, {"children", children}};
}

nlohmann::json Rect(double x, double y, double w, double h) {
    return {{"type", "RectTransform"}, {"anchorMin", {0, 0}},        {"anchorMax", {0, 0}},
            {"pivot", {0.5, 0.5}},     {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}

// The same ground, title and label as the game's own loading cover (assets/Boot/GlobalData.json,
// LoadMainMenu), which fades in under this picture as this one fades out: the hand-over shows
// only the bar going.
nlohmann::json Tree() {
    const nlohmann::json whole = {{"type", "RectTransform"},    {"anchorMin", {0, 0}},
                                  {"anchorMax", {1, 1}},        {"pivot", {0.5, 0.5}},
                                  {"anchoredPosition", {0, 0}}, {"sizeDelta", {0, 0}}};
    const nlohmann::json shadow = {{"shadowColor", "#00000090"}, {"shadowOffset", {0, 2}}};
    nlohmann::json title = {{"type", "Text"}, {"text", "AURA DUEL"}, {"font", "DejaVuSans-Bold"},
                            {"fontSize", 96}, {"color", "#FFD86A"},  {"alignment", "MiddleCenter"},
                            {"wrap", false},  {"outlineSize", 5},    {"outlineColor", "#3A0A14"}};
    nlohmann::json label = {{"type", "Text"}, {"text", "LOADING..."}, {"font", "DejaVuSans-Bold"},
                            {"fontSize", 26}, {"color", "#FFF2D0"},   {"alignment", "MiddleCenter"},
                            {"wrap", false},  {"outlineSize", 2},     {"outlineColor", "#1A0E14"}};
    title.update(shadow);
    label.update(shadow);
    const nlohmann::json fill = {{"type", "Image"},       {"color", "#FFC23A"},
                                 {"imageType", "Filled"}, {"fillMethod", "Horizontal"},
                                 {"fillOrigin", "Left"},  {"fillAmount", 0},
                                 {"raycastTarget", false}};
    return {{"name", "LoadingPicture"},
            {"components",
             {{{"type", "Canvas"},
               {"sortingOrder", 2000},
               {"referenceResolution", {1280, 720}},
               {"matchWidthOrHeight", 0.5}},
              {{"type", "CanvasGroup"}, {"alpha", 1}, {"blocksRaycasts", false}}}},
            {"children",
             {Node("Ground", whole, {{"type", "Image"}, {"color", "#07060FFF"}}),
              Node("Title", Rect(640, 320, 900, 120), title),
              Node("Label", Rect(640, 430, 400, 40), label),
              Node("Bar", Rect(640, 480, 520, 14), {{"type", "Image"}, {"color", "#2A2040"}},
                   {Node("Fill",
                         {{"type", "RectTransform"},
                          {"anchorMin", {0, 0}},
                          {"anchorMax", {1, 1}},
                          {"pivot", {0.5, 0.5}},
                          {"anchoredPosition", {0, 0}},
                          {"sizeDelta", {-4, -4}}},
                         fill)})}}};
}

}  // namespace

LoadingPicture::LoadingPicture(engine::Runtime& runtime, Media& media) : media_(media) {
    root_ = engine::Resources::Instance().Instantiate(Tree());
    if (root_) runtime.scenes().DontDestroyOnLoad(root_);
    if (engine::Transform* f = root_ ? root_->transform().Find("Bar/Fill") : nullptr) {
        fill_ = f->gameObject().GetComponent<engine::UIImage>();
    }
    if (root_) group_ = root_->GetComponent<engine::CanvasGroup>();
    Show(0.0f);
}

LoadingPicture::~LoadingPicture() {
    if (root_) engine::DestroyImmediate(root_);
}

void LoadingPicture::Show(float done) {
    if (shown_ >= 0.0f && done < 1.0f && done - shown_ < kStep) return;
    shown_ = done;
    if (fill_) fill_->SetFillAmount(done);
    Draw();
}

bool LoadingPicture::Follow(bool covered, float dt) {
    // The boot's own steps take some twenty frames: the last part of the bar moves meanwhile.
    constexpr float kBootSeconds = 0.6f;
    constexpr float kFadeSeconds = 0.25f;
    if (fill_) fill_->SetFillAmount(std::min(1.0f, fill_->fillAmount() + dt / kBootSeconds * 0.2f));
    // Once the cover was up, the picture goes even when the cover is quick to leave (in a
    // window the cover's wait runs on the real clock, and the first frames are slow): it never
    // stays over the menu.
    if (!covered) return !coverSeen_ && group_ != nullptr;
    coverSeen_ = true;
    if (!group_) return false;
    if (fill_) fill_->SetFillAmount(1.0f);  // done: the bar goes full as it fades
    group_->SetAlpha(group_->alpha() - dt / kFadeSeconds);
    return group_->alpha() > 0.0f;
}

void LoadingPicture::Draw() {
    media_.ui().ui().UpdateLayout();
    media_.video().render().RenderNow(true);
    if (frames_++ == 0) firstShownAt_ = std::chrono::steady_clock::now();
}

}  // namespace auraduel::app
