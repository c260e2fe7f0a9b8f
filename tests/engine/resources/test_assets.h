/*
 * Gives loader tests something to load and a trace of what happened. Deserialize fills the fields
 * from the reader, and Awake then copies a few of them into a log shared by all probes, so a test
 * can check what was already set at that moment. That log and the asset build counter are static
 * and nothing here resets them, so a test should clear them or compare differences.
 */
#pragma once
// A typed data asset and a component that record what the loader gave them.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/resources/component_registry.h"
#include "engine/resources/resources.h"

namespace restest {

struct TestInfo {
    int power = 0;
    static inline int builds = 0;  // FromJson calls that produced an asset

    // A wrong asset type gives nullptr, and a missing or mistyped "power" throws from the json
    // library. Both leave before the counter moves, so builds counts successes only.
    static std::shared_ptr<TestInfo> FromJson(const nlohmann::json& j, std::string_view path) {
        if (!engine::Resources::CheckAssetType(j, "TestInfo", path)) return nullptr;
        auto info = std::make_shared<TestInfo>();
        info->power = j.at("power").get<int>();  // throws on a string: the loader must cope
        ++builds;
        return info;
    }
};

enum class Kind { None = 0, Blast = 1, Beam = 2 };

struct Item {
    engine::Vector3 offset;
    engine::Ref<engine::GameObject> point;
    std::shared_ptr<const TestInfo> info;
    void Deserialize(engine::ComponentReader& r) {
        r.Read("offset", offset);
        r.ReadRef("point", point);
        r.ReadAsset("info", info);
    }
};

// What every TestProbe saw in its Awake, in order, across the test.
struct AwakeRecord {
    std::string node;
    int hp;
    bool targetSet;
    int otherHp;  // hp of the probe `other` points at, -1 when none
};
// The function-local static is created on first use, and because the function is inline every
// including source file shares one log.
inline std::vector<AwakeRecord>& AwakeLog() {
    static std::vector<AwakeRecord> log;
    return log;
}

class TestProbe : public engine::Component {
  public:
    int hp = 0;
    float speed = 0.0f;
    bool flag = false;
    std::string label = "default";
    engine::Vector2 size{1, 1};
    engine::Vector3 offset;
    Kind kind = Kind::None;
    std::vector<int> list;
    std::vector<Item> items;
    engine::Ref<engine::GameObject> target;
    engine::Transform* spawnPoint = nullptr;
    TestProbe* other = nullptr;
    std::vector<engine::Ref<engine::GameObject>> nodes;
    std::shared_ptr<const TestInfo> info;
    int enables = 0;

    void Deserialize(engine::ComponentReader& r) {
        r.Read("hp", hp);
        r.Read("speed", speed);
        r.Read("flag", flag);
        r.Read("label", label);
        r.Read("size", size);
        r.Read("offset", offset);
        r.Read("kind", kind);
        r.Read("list", list);
        r.Read("items", items);
        r.ReadRef("target", target);
        r.ReadRef("spawnPoint", spawnPoint);
        r.ReadRef("other", other);
        r.ReadRef("nodes", nodes);
        r.ReadAsset("info", info);
    }

  protected:
    // Reading other->hp here shows whether the other probe already had its data: its default 0 in
    // the log means the value had not been read yet, unless the data itself says 0.
    void Awake() override {
        AwakeLog().push_back(
            {gameObject().name(), hp, static_cast<bool>(target), other ? other->hp : -1});
    }
    void OnEnable() override { ++enables; }
};

inline void RegisterTestComponents() {
    engine::ComponentRegistry::Register<TestProbe>("TestProbe");
}

}  // namespace restest
