#pragma once
// The canvases drawn over the scene (HUD, screens, the help overlay) and their pointer input.
// They run every frame, during the battle's pause too.
#include <memory>

namespace engine {
class RenderSystem;
class Runtime;
class UISystem;
}  // namespace engine

namespace auraduel::app {

class UiOutput {
  public:
    UiOutput(engine::Runtime& runtime, engine::RenderSystem& render);
    ~UiOutput();
    UiOutput(const UiOutput&) = delete;
    UiOutput& operator=(const UiOutput&) = delete;

    engine::UISystem& ui() { return *ui_; }

  private:
    engine::Runtime& runtime_;
    std::unique_ptr<engine::UISystem> ui_;
};

}  // namespace auraduel::app
