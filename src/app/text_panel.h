#pragma once
// A canvas holding one panel with one text label: the window's overlays (controls, performance).
#include <string>

#include <nlohmann/json.hpp>

namespace auraduel::app {

struct TextPanel {
    const char* name;
    int sortingOrder;
    double anchor[2];  // anchor and pivot of the panel, 0..1
    double position[2];
    double size[2];
    double inset[2];  // the text's margin inside the panel, both sides together
    double background[4];
    double textColor[4];
    int fontSize;
};

// The object tree for Resources::Instantiate; the label is the child "Panel/Text".
nlohmann::json TextPanelTree(const TextPanel& panel, const std::string& text);

}  // namespace auraduel::app
