#pragma once
// The stage's battle data, on the root of every stage template (tagged "MAP"): where the fighters
// start, the box they may move in, and the camera's settings. Everything is authored in the stage
// template; nothing is computed.
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "common/enum_names.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "fighter/stage_bounds.h"

namespace engine {
class ComponentReader;
}

namespace auraduel {

enum class CAMARE_TYPE : int { PERSPECTIVE = 0, ORTHOGRAPHIC = 1 };

template <>
struct EnumNames<CAMARE_TYPE> {
    static constexpr std::string_view type = "CAMARE_TYPE";
    static constexpr std::array<std::pair<std::string_view, CAMARE_TYPE>, 2> values = {{
        {"PERSPECTIVE", CAMARE_TYPE::PERSPECTIVE},
        {"ORTHOGRAPHIC", CAMARE_TYPE::ORTHOGRAPHIC},
    }};
};

class MapInfo : public engine::Component, public StageBounds {
  public:
    // Nodes of the stage; the fighters are placed at their world positions.
    engine::Ref<engine::GameObject> p1SpawmPoint;
    engine::Ref<engine::GameObject> p2SpawmPoint;
    // The movement box (world units); its bottom edge is the ground.
    float limitMoveleft = 0;
    float limitMoveRight = 0;
    float limitMoveTop = 0;
    float limitMoveBottom = 0;
    CAMARE_TYPE cameraType = CAMARE_TYPE::PERSPECTIVE;
    engine::Vector3 cameraStartPoint;
    float zoomOutFov = 0;  // degrees
    float zoomInFov = 0;   // degrees
    float cameraDepth = 0;
    float zoomInOrthographicSize = 0;  // half heights
    float zoomOutOrthographicSize = 0;
    float cameraLimitTop = 0;
    float cameraLimitBottom = 0;
    float cameraLimitLeft = 0;
    float cameraLimitRight = 0;
    // The one-fighter close-ups: a skill's or transformation's (closeUp), the end of the match's
    // (endGame). Optional; a stage that leaves them out gets the defaults.
    static constexpr float kDefaultCloseUpFov = 50, kDefaultEndGameFov = 60;
    static constexpr float kDefaultCloseUpSize = 60, kDefaultEndGameSize = 70;
    float closeUpFov = kDefaultCloseUpFov;  // degrees
    float endGameFov = kDefaultEndGameFov;
    float closeUpOrthographicSize = kDefaultCloseUpSize;  // half heights
    float endGameOrthographicSize = kDefaultEndGameSize;

    // Why the stage's battle data in its template could not be read; empty when it was (or
    // when the values were set in code). A stage whose data was refused keeps zeros everywhere
    // and must not be fought on: battle setup refuses it.
    std::string loadError;

    // Reads the stage's battle data from its JSON form (docs/fighter_data.md). The spawn points
    // are given as positions relative to the stage root; they become child nodes named
    // "P1SpawmPoint" and "P2SpawmPoint" (reused when they exist). Every number has its range
    // (docs/fighter_data.md); left < right and bottom < top are required, and the box must hold
    // two fighters. On a fault the values stay as they were, one error line names `path`, and
    // false is returned.
    bool ReadJson(const nlohmann::json& json, std::string_view path);
    // The movement box for the fighters' movement controllers.
    MoveLimits GetMoveLimits() const override {
        return {limitMoveleft, limitMoveRight, limitMoveBottom, limitMoveTop};
    }
    // The same values from the component's entry in a stage template, where the spawn points are
    // node references ({"$node": "P1SpawmPoint"}). A damaged value leaves every value as it was.
    void Deserialize(engine::ComponentReader& reader);
};

}  // namespace auraduel
