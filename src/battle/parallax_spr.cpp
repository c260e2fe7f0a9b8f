/*
 * Scrolls a strip by moving one lead sprite and setting the x of the others from it each frame, so
 * the spacing never drifts. Deserialize fills the fields that Update reads. ReadDirectionField
 * also serves StageObjectMove.
 */
#include "battle/parallax_spr.h"

#include <string>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/resources/component_registry.h"

namespace auraduel {

namespace {
void SetX(engine::Transform& t, float x) {
    engine::Vector3 p = t.position();
    p.x = x;
    t.SetPosition(p);
}
}  // namespace

void ParallaxSpr::Update() {
    const int n = static_cast<int>(sprList.size());
    if (n == 0 || (direction != Direction::LEFT && direction != Direction::RIGHT)) return;
    if (startIndex < 0 || startIndex >= n) startIndex = 0;
    // The whole list is checked before anything moves, so a null entry never leaves the strip half
    // moved.
    for (engine::Transform* t : sprList) {
        if (!t) return;  // a strip with a hole is an authoring fault the loader reported
    }
    const float step = runtime().clock().deltaTime * speed;
    const float sign = direction == Direction::LEFT ? -1.0f : 1.0f;

    const float leadX = sprList[static_cast<size_t>(startIndex)]->position().x;
    const bool handOver =
        direction == Direction::LEFT ? endPoint > leadX - step : endPoint < leadX + step;
    // With LEFT, endPoint -10, sprWidth 10 and three sprites, a lead at -9.9 with step 0.2 would
    // reach -10.1; so the sprite at 0.1 takes the lead and moves to -0.1, and the old lead lands
    // at 19.9.
    if (handOver) startIndex = startIndex == n - 1 ? 0 : startIndex + 1;

    engine::Transform& lead = *sprList[static_cast<size_t>(startIndex)];
    const float x = lead.position().x + sign * step;
    SetX(lead, x);
    for (int i = 1; i < n; ++i) {
        SetX(*sprList[static_cast<size_t>((startIndex + i) % n)], x - sign * i * sprWidth);
    }
}

// Writes out only on success, so a missing or rejected value leaves the field's default. A JSON
// 1.0 is rejected too, as it is not an integer.
bool ReadDirectionField(engine::ComponentReader& reader, const char* key, Direction& out) {
    const nlohmann::json* j = reader.Raw(key);
    if (!j) return false;
    std::optional<Direction> d;
    if (j->is_string()) {
        d = EnumFromString<Direction>(j->get<std::string>());
    } else if (j->is_number_integer()) {
        d = EnumFromInt<Direction>(j->get<long long>());
    }
    if (!d) {
        reader.Fail(
            key,
            "should be a Direction name (\"LEFT\", \"RIGHT\", ...) or its number, is " + j->dump());
        return false;
    }
    out = *d;
    return true;
}

void ParallaxSpr::Deserialize(engine::ComponentReader& reader) {
    ReadDirectionField(reader, "direction", direction);
    reader.Read("startIndex", startIndex);
    reader.Read("endPoint", endPoint);
    reader.Read("speed", speed);
    reader.Read("sprWidth", sprWidth);
    reader.ReadRef("sprList", sprList);
}

}  // namespace auraduel
