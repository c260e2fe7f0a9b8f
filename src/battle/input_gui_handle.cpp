#include "battle/input_gui_handle.h"

namespace auraduel {

void InputGUIHandle::EnableTransform(bool isEnable) {
    ++enableTransformCalls;
    transformEnabled = isEnable;
    if (transformBtn) transformBtn->SetActive(isEnable);
}

}  // namespace auraduel
