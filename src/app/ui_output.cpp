/*
 * Creates the UI system, registers it with the runtime, and takes it off again before ui_ is
 * destroyed, since the runtime is handed a raw pointer.
 */
#include "app/ui_output.h"

#include "engine/core/runtime.h"
#include "engine/ui/ui_system.h"

namespace auraduel::app {

UiOutput::UiOutput(engine::Runtime& runtime, engine::RenderSystem& render) : runtime_(runtime) {
    ui_ = std::make_unique<engine::UISystem>(runtime_, &render);
    runtime_.AddSystem(ui_.get());
}

UiOutput::~UiOutput() {
    runtime_.RemoveSystem(ui_.get());
}

}  // namespace auraduel::app
