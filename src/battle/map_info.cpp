#include "battle/map_info.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "fighter/data_reader.h"

namespace auraduel {
namespace {

// The values of the JSON form, read before anything on the component changes.
struct MapInfoValues {
    engine::Vector3 p1SpawmPoint;
    engine::Vector3 p2SpawmPoint;
    float limitMoveleft = 0, limitMoveRight = 0, limitMoveTop = 0, limitMoveBottom = 0;
    CAMARE_TYPE cameraType = CAMARE_TYPE::PERSPECTIVE;
    engine::Vector3 cameraStartPoint;
    float zoomOutFov = 0, zoomInFov = 0, cameraDepth = 0;
    float zoomInOrthographicSize = 0, zoomOutOrthographicSize = 0;
    float cameraLimitTop = 0, cameraLimitBottom = 0, cameraLimitLeft = 0, cameraLimitRight = 0;
};

engine::GameObject* SpawnNode(engine::GameObject& root, const std::string& name,
                              engine::Vector3 localPosition) {
    engine::Transform* node = root.transform().Find(name);
    engine::GameObject* go =
        node ? &node->gameObject() : engine::GameObject::Create(name, &root.transform());
    go->transform().SetLocalPosition(localPosition);
    return go;
}

void ReadRecord(DataReader& r, const nlohmann::json& j, MapInfoValues& v) {
    r.Field(j, "p1SpawmPoint", v.p1SpawmPoint);
    r.Field(j, "p2SpawmPoint", v.p2SpawmPoint);
    r.Field(j, "limitMoveleft", v.limitMoveleft);
    r.Field(j, "limitMoveRight", v.limitMoveRight);
    r.Field(j, "limitMoveTop", v.limitMoveTop);
    r.Field(j, "limitMoveBottom", v.limitMoveBottom);
    r.Field(j, "cameraType", v.cameraType);
    r.Field(j, "cameraStartPoint", v.cameraStartPoint);
    r.Field(j, "zoomOutFov", v.zoomOutFov);
    r.Field(j, "zoomInFov", v.zoomInFov);
    r.Field(j, "cameraDepth", v.cameraDepth);
    r.Field(j, "zoomInOrthographicSize", v.zoomInOrthographicSize);
    r.Field(j, "zoomOutOrthographicSize", v.zoomOutOrthographicSize);
    r.Field(j, "cameraLimitTop", v.cameraLimitTop);
    r.Field(j, "cameraLimitBottom", v.cameraLimitBottom);
    r.Field(j, "cameraLimitLeft", v.cameraLimitLeft);
    r.Field(j, "cameraLimitRight", v.cameraLimitRight);
    if (!r.ok()) return;
    if (!(v.limitMoveleft < v.limitMoveRight && v.limitMoveBottom < v.limitMoveTop)) {
        r.Fail(
            "the movement box needs limitMoveleft < limitMoveRight and "
            "limitMoveBottom < limitMoveTop");
    } else if (!(v.cameraLimitLeft < v.cameraLimitRight &&
                 v.cameraLimitBottom < v.cameraLimitTop)) {
        r.Fail(
            "the camera area needs cameraLimitLeft < cameraLimitRight and "
            "cameraLimitBottom < cameraLimitTop");
    }
}

}  // namespace

bool MapInfo::ReadJson(const nlohmann::json& json, std::string_view path) {
    MapInfoValues v;
    DataReader r;
    r.Value(json, v);
    if (!r.ok()) {
        engine::Log::Error("[MapInfo] " + std::string(path) + " is not a MapInfo: " + r.error());
        return false;
    }
    p1SpawmPoint = SpawnNode(gameObject(), "P1SpawmPoint", v.p1SpawmPoint);
    p2SpawmPoint = SpawnNode(gameObject(), "P2SpawmPoint", v.p2SpawmPoint);
    limitMoveleft = v.limitMoveleft;
    limitMoveRight = v.limitMoveRight;
    limitMoveTop = v.limitMoveTop;
    limitMoveBottom = v.limitMoveBottom;
    cameraType = v.cameraType;
    cameraStartPoint = v.cameraStartPoint;
    zoomOutFov = v.zoomOutFov;
    zoomInFov = v.zoomInFov;
    cameraDepth = v.cameraDepth;
    zoomInOrthographicSize = v.zoomInOrthographicSize;
    zoomOutOrthographicSize = v.zoomOutOrthographicSize;
    cameraLimitTop = v.cameraLimitTop;
    cameraLimitBottom = v.cameraLimitBottom;
    cameraLimitLeft = v.cameraLimitLeft;
    cameraLimitRight = v.cameraLimitRight;
    return true;
}

}  // namespace auraduel
