/*
 * Reads a stage's battle data from JSON in two forms: a standalone record and a component entry in
 * a stage template. Both collect the numbers in a MapInfoValues, pass them through the same checks
 * in ReadRecord, and copy them to the component with ApplyTo only after the whole read succeeded.
 * They differ in the spawn points, which ReadJson takes as positions and turns into child nodes,
 * while Deserialize takes node references. ReadJson reports a fault by log line and return value,
 * Deserialize through its reader and loadError.
 */
#include "battle/map_info.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/resources/component_registry.h"
#include "fighter/data_reader.h"

namespace auraduel {
namespace {

// The values of both forms apart from the spawn points, read before anything on the component
// changes.
struct MapInfoValues {
    float limitMoveleft = 0, limitMoveRight = 0, limitMoveTop = 0, limitMoveBottom = 0;
    CAMARE_TYPE cameraType = CAMARE_TYPE::PERSPECTIVE;
    engine::Vector3 cameraStartPoint;
    float zoomOutFov = 0, zoomInFov = 0, cameraDepth = 0;
    float zoomInOrthographicSize = 0, zoomOutOrthographicSize = 0;
    float cameraLimitTop = 0, cameraLimitBottom = 0, cameraLimitLeft = 0, cameraLimitRight = 0;
    // The optional fields start from their defaults, so a stage that omits them still passes the
    // checks. The required fields above start from zero and rely on ReadRecord to fill them.
    float closeUpFov = MapInfo::kDefaultCloseUpFov, endGameFov = MapInfo::kDefaultEndGameFov;
    float closeUpOrthographicSize = MapInfo::kDefaultCloseUpSize;
    float endGameOrthographicSize = MapInfo::kDefaultEndGameSize;

    // Plain assignments with no check in between, so the component gets the full set or none of
    // it. A new field needs a line here, in kValueFields and in ReadRecord.
    void ApplyTo(MapInfo& m) const {
        m.limitMoveleft = limitMoveleft;
        m.limitMoveRight = limitMoveRight;
        m.limitMoveTop = limitMoveTop;
        m.limitMoveBottom = limitMoveBottom;
        m.cameraType = cameraType;
        m.cameraStartPoint = cameraStartPoint;
        m.zoomOutFov = zoomOutFov;
        m.zoomInFov = zoomInFov;
        m.cameraDepth = cameraDepth;
        m.zoomInOrthographicSize = zoomInOrthographicSize;
        m.zoomOutOrthographicSize = zoomOutOrthographicSize;
        m.cameraLimitTop = cameraLimitTop;
        m.cameraLimitBottom = cameraLimitBottom;
        m.cameraLimitLeft = cameraLimitLeft;
        m.cameraLimitRight = cameraLimitRight;
        m.closeUpFov = closeUpFov;
        m.endGameFov = endGameFov;
        m.closeUpOrthographicSize = closeUpOrthographicSize;
        m.endGameOrthographicSize = endGameOrthographicSize;
    }
};

// The same names that ReadRecord reads, without the spawn points. Deserialize walks this list, so
// the two must stay in step.
constexpr const char* kValueFields[] = {
    "limitMoveleft",
    "limitMoveRight",
    "limitMoveTop",
    "limitMoveBottom",
    "cameraType",
    "cameraStartPoint",
    "zoomOutFov",
    "zoomInFov",
    "cameraDepth",
    "zoomInOrthographicSize",
    "zoomOutOrthographicSize",
    "cameraLimitTop",
    "cameraLimitBottom",
    "cameraLimitLeft",
    "cameraLimitRight",
    "closeUpFov",
    "endGameFov",
    "closeUpOrthographicSize",
    "endGameOrthographicSize",
};

// What a stage may be (docs/fighter_data.md): coordinates within a generous world, a movement
// box that can hold two fighters (their bodies are about 45 x 90), camera bounds a camera can
// take.
constexpr Range kWorld{-100000, 100000};
// A field of view has to stay below 180 degrees, where the view's extent becomes infinite.
constexpr Range kFov{1, 179};  // degrees
// Starts at 1, so neither a size nor cameraDepth, which shares this range, can be zero or
// negative.
constexpr Range kCameraSize{1, 100000};
constexpr float kMinBoxWidth = 200;
constexpr float kMinBoxHeight = 100;

// Reached through DataReader's Value in both readers. Each field is checked against its own range
// first, then the fields are checked against each other.
void ReadRecord(DataReader& r, const nlohmann::json& j, MapInfoValues& v) {
    r.Field(j, "limitMoveleft", v.limitMoveleft, kWorld);
    r.Field(j, "limitMoveRight", v.limitMoveRight, kWorld);
    r.Field(j, "limitMoveTop", v.limitMoveTop, kWorld);
    r.Field(j, "limitMoveBottom", v.limitMoveBottom, kWorld);
    r.Field(j, "cameraType", v.cameraType);
    r.Field(j, "cameraStartPoint", v.cameraStartPoint, kWorld);
    r.Field(j, "zoomOutFov", v.zoomOutFov, kFov);
    r.Field(j, "zoomInFov", v.zoomInFov, kFov);
    r.Field(j, "cameraDepth", v.cameraDepth, kCameraSize);
    r.Field(j, "zoomInOrthographicSize", v.zoomInOrthographicSize, kCameraSize);
    r.Field(j, "zoomOutOrthographicSize", v.zoomOutOrthographicSize, kCameraSize);
    r.Field(j, "cameraLimitTop", v.cameraLimitTop, kWorld);
    r.Field(j, "cameraLimitBottom", v.cameraLimitBottom, kWorld);
    r.Field(j, "cameraLimitLeft", v.cameraLimitLeft, kWorld);
    r.Field(j, "cameraLimitRight", v.cameraLimitRight, kWorld);
    r.OptionalField(j, "closeUpFov", v.closeUpFov, kFov);
    r.OptionalField(j, "endGameFov", v.endGameFov, kFov);
    r.OptionalField(j, "closeUpOrthographicSize", v.closeUpOrthographicSize, kCameraSize);
    r.OptionalField(j, "endGameOrthographicSize", v.endGameOrthographicSize, kCameraSize);
    // The comparisons below need every field. Without this return, a missing limitMoveRight left
    // at 0 could be reported as a wrongly ordered box.
    if (!r.ok()) return;
    // The tests form one chain, so only the first fault is reported. The order is tested before
    // the size, because a reversed box would give a negative width. A box from -300 to 300 and
    // from 0 to 80 is ordered but only 80 high, so the next test refuses it as 600 x 80; exactly
    // 200 x 100 passes.
    if (!(v.limitMoveleft < v.limitMoveRight && v.limitMoveBottom < v.limitMoveTop)) {
        r.Fail(
            "the movement box needs limitMoveleft < limitMoveRight and "
            "limitMoveBottom < limitMoveTop");
    } else if (v.limitMoveRight - v.limitMoveleft < kMinBoxWidth ||
               v.limitMoveTop - v.limitMoveBottom < kMinBoxHeight) {
        r.Fail("the movement box is " + FormatNumber(v.limitMoveRight - v.limitMoveleft) + " x " +
               FormatNumber(v.limitMoveTop - v.limitMoveBottom) +
               ", too small for two fighters (at least " + FormatNumber(kMinBoxWidth) + " x " +
               FormatNumber(kMinBoxHeight) + ")");
    } else if (!(v.cameraLimitLeft < v.cameraLimitRight &&
                 v.cameraLimitBottom < v.cameraLimitTop)) {
        r.Fail(
            "the camera area needs cameraLimitLeft < cameraLimitRight and "
            "cameraLimitBottom < cameraLimitTop");
    } else if (!(v.closeUpFov > 0 && v.endGameFov > 0 && v.closeUpOrthographicSize > 0 &&
                 v.endGameOrthographicSize > 0)) {
        r.Fail("the close-ups need zooms above 0");
    }
}

// Reuses a node of that name under the root, so reading a stage again moves the existing spawn
// point instead of adding a second one.
engine::GameObject* SpawnNode(engine::GameObject& root, const std::string& name,
                              engine::Vector3 localPosition) {
    engine::Transform* node = root.transform().Find(name);
    engine::GameObject* go =
        node ? &node->gameObject() : engine::GameObject::Create(name, &root.transform());
    go->transform().SetLocalPosition(localPosition);
    return go;
}

}  // namespace

bool MapInfo::ReadJson(const nlohmann::json& json, std::string_view path) {
    engine::Vector3 p1, p2;
    MapInfoValues v;
    DataReader r;
    r.Value(json, v);
    // The spawn points are read only after the numbers passed, so the error logged below is the
    // first one found.
    if (r.ok()) {
        r.Field(json, "p1SpawmPoint", p1, kWorld);
        r.Field(json, "p2SpawmPoint", p2, kWorld);
    }
    if (!r.ok()) {
        engine::Log::Error("[MapInfo] " + std::string(path) + " is not a MapInfo: " + r.error());
        return false;
    }
    // Nodes are made only once everything has been read, so a refused record leaves no stray
    // children on the stage.
    p1SpawmPoint = SpawnNode(gameObject(), "P1SpawmPoint", p1);
    p2SpawmPoint = SpawnNode(gameObject(), "P2SpawmPoint", p2);
    v.ApplyTo(*this);
    return true;
}

void MapInfo::Deserialize(engine::ComponentReader& reader) {
    reader.ReadRef("p1SpawmPoint", p1SpawmPoint);
    reader.ReadRef("p2SpawmPoint", p2SpawmPoint);
    for (const char* name : kValueFields) reader.Raw(name);
    MapInfoValues v;
    DataReader r;
    r.Value(reader.object(), v);
    if (!r.ok()) {
        // A fault that concerns several fields may have no place of its own; the first value field
        // then stands in, so the reader gets a field name.
        reader.Fail(r.errorPlace().empty() ? "limitMoveleft" : r.errorPlace(), r.errorMessage());
        loadError = r.error();
        return;
    }
    v.ApplyTo(*this);
    // A good read clears the reason left by an earlier refused one.
    loadError.clear();
}

}  // namespace auraduel
