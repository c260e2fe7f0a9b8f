/*
 * Builds the JSON object tree of a canvas with a background panel and a text label, filled in from
 * a TextPanel.
 */
#include "app/text_panel.h"

namespace auraduel::app {

nlohmann::json TextPanelTree(const TextPanel& p, const std::string& text) {
    const auto pair = [](const double(&v)[2]) { return nlohmann::json{v[0], v[1]}; };
    // One point serves as both anchors and as pivot, so the panel keeps its fixed size and hangs
    // from that point: {0, 1} pins its top left corner to the canvas's.
    const nlohmann::json anchor = pair(p.anchor);
    // The label's anchors span the whole panel, and the negative sizeDelta takes the inset off: a
    // 430 by 96 panel with inset {16, 12} leaves 414 by 84 for text.
    return {
        {"name", p.name},
        {"components", {{{"type", "Canvas"}, {"sortingOrder", p.sortingOrder}}}},
        {"children",
         {{{"name", "Panel"},
           {"components",
            {{{"type", "RectTransform"},
              {"anchorMin", anchor},
              {"anchorMax", anchor},
              {"pivot", anchor},
              {"anchoredPosition", pair(p.position)},
              {"sizeDelta", pair(p.size)}},
             {{"type", "Image"},
              {"color", {p.background[0], p.background[1], p.background[2], p.background[3]}}}}},
           {"children",
            {{{"name", "Text"},
              {"components",
               {{{"type", "RectTransform"},
                 {"anchorMin", {0, 0}},
                 {"anchorMax", {1, 1}},
                 {"pivot", {0.5, 0.5}},
                 {"sizeDelta", {-p.inset[0], -p.inset[1]}}},
                {{"type", "Text"},
                 {"text", text},
                 {"font", "DejaVuSansMono"},
                 {"fontSize", p.fontSize},
                 {"color", {p.textColor[0], p.textColor[1], p.textColor[2], p.textColor[3]}},
                 {"alignment", "UpperLeft"}}}}}}}}}}};
}

}  // namespace auraduel::app
