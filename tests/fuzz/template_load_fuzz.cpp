// Template loading: arbitrary bytes -> JSON -> template -> instantiated object tree, with
// components that read every kind of field, node and asset references, then activation and
// teardown. Nothing may crash, leak or trip the sanitizers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/component_registry.h"
#include "engine/resources/resources.h"

namespace {

enum class Mode { A = 0, B = 1 };

// An element type with its own Deserialize, so that node and asset references are also read from
// inside a list and not just from a component's top level.
struct Entry {
    engine::Vector3 offset;
    engine::Ref<engine::GameObject> node;
    std::shared_ptr<const engine::Template> tmpl;
    void Deserialize(engine::ComponentReader& r) {
        r.Read("offset", offset);
        r.ReadRef("node", node);
        r.ReadAsset("template", tmpl);
    }
};

// Holds one field for each kind of value the reader is asked for. References come both as raw
// pointers and as engine::Ref, because the two are filled through different types.
class FuzzProbe : public engine::Component {
  public:
    int i = 0;
    unsigned char byte = 0;
    int64_t wide = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    std::string s;
    engine::Vector2 v2;
    engine::Vector3 v3;
    Mode mode = Mode::A;
    std::vector<float> floats;
    std::vector<std::string> strings;
    std::vector<Entry> entries;
    engine::Ref<engine::GameObject> target;
    // Raw pointers start as null because Awake tests them before use, and the input may never name
    // them.
    engine::Transform* point = nullptr;
    FuzzProbe* peer = nullptr;
    engine::Ref<FuzzProbe> peerRef;
    std::vector<engine::Ref<engine::GameObject>> nodes;
    std::shared_ptr<const engine::Template> asset;

    void Deserialize(engine::ComponentReader& r) {
        r.Read("i", i);
        r.Read("byte", byte);
        r.Read("wide", wide);
        r.Read("f", f);
        r.Read("d", d);
        r.Read("b", b);
        r.Read("s", s);
        r.Read("v2", v2);
        r.Read("v3", v3);
        r.Read("mode", mode);
        r.Read("floats", floats);
        r.Read("strings", strings);
        r.Read("entries", entries);
        r.ReadRef("target", target);
        r.ReadRef("point", point);
        r.ReadRef("peer", peer);
        r.ReadRef("peerRef", peerRef);
        r.ReadRef("nodes", nodes);
        r.ReadAsset("asset", asset);
    }

  protected:
    // Touch what was read, as game code does in Awake.
    void Awake() override {
        // The results are thrown away; the calls exist so that a reference to a dead or wrong
        // object is really dereferenced and the sanitizers can see it.
        if (target) target->name();
        if (point) point->position();
        if (peer) peer->i++;
        for (const auto& e : entries) {
            if (e.node) e.node->transform().localPosition();
        }
    }
};

// Reads no fields, so a template can also name a component that has nothing to deserialize.
class Quiet : public engine::Component {};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    // Templates refer to components by these strings, so both must be registered before the first
    // input is run.
    engine::ComponentRegistry::Register<FuzzProbe>("FuzzProbe");
    engine::ComponentRegistry::Register<Quiet>("Quiet");
    // No root: asset references are refused, which is one of the paths worth covering.
    engine::Resources::Instance().SetRoot({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)engine::Resources::CheckPathSyntax(text);
    // The arguments mean no callback, no exceptions and comments allowed. Bad text, empty input
    // included, yields a discarded value instead of a throw, so the next line is the whole error
    // path.
    nlohmann::json tree = nlohmann::json::parse(text, nullptr, false, true);
    if (tree.is_discarded()) return 0;
    // Declared before the template, so it is destroyed after it. A new runtime for each input
    // keeps objects of one run out of the next.
    engine::Runtime runtime;
    auto tmpl = engine::Template::FromJson(tree, "Fuzz/Input");
    if (!tmpl) return 0;
    engine::GameObject* root = engine::Resources::Instance().Instantiate(*tmpl, nullptr, false);
    if (root) {
        // Activation comes after the tree is built, so Awake of the probes looks at references
        // that have already been read.
        root->SetActive(true);
        runtime.Step();
        engine::Resources::Instance().Instantiate(root);  // a clone through the origin table
        runtime.Step();
    }
    // The local template is still held at this point, so the unload runs while one template is in
    // use.
    engine::Resources::Instance().UnloadUnusedAssets();
    return 0;
}
