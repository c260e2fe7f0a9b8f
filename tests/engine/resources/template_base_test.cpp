// Templates laid over a "$base" template: how the trees merge, chains, and refused chains.
#include "engine/resources/template_base.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "engine/resources/template.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::MergeTemplateTrees;
using engine::Resources;
using engine::Template;
using nlohmann::json;

namespace {

// Checks template inheritance at two levels. The merge tests call MergeTemplateTrees on in-memory
// JSON and inspect the resulting tree; the file tests write small templates to a temporary root
// and load them through Resources, so that "$base" is followed from file to file. In both, the
// base supplies what the overriding template leaves out. A chain that cannot be resolved yields
// null and a log message, not a partly merged template.
TEST(TemplateBaseMerge, ComponentsPairByTypeChildrenByNameAndTheRestReplaces) {
    const json base = json::parse(R"({
        "name": "shot", "layer": 14, "tag": "KI_MOVE", "scale": [1, 1],
        "components": [
            {"type": "KiBlast", "moveSpeed": 500, "acc": 10, "look": {"a": 1, "b": 2}},
            {"type": "BoxCollider2D", "size": [20, 20]},
            {"type": "Marker", "n": 1}
        ],
        "children": [
            {"name": "Ball", "components": [{"type": "SpriteRenderer", "sprite": "fx/ball", "color": "#FFFFFF"}]},
            {"name": "Glow", "scale": 2}
        ]})");
    const json over = json::parse(R"({
        "$base": "Skills/base",
        "scale": [2, 2],
        "components": [
            {"type": "KiBlast", "moveSpeed": 900, "look": {"b": 3}},
            {"type": "Marker", "$remove": true},
            {"type": "Extra", "x": 1}
        ],
        "children": [
            {"name": "Ball", "components": [{"type": "SpriteRenderer", "color": "#FF8040"}]},
            {"name": "Trail", "scale": 0.5}
        ]})");
    const json m = MergeTemplateTrees(base, over);

    EXPECT_FALSE(m.contains("$base"));
    EXPECT_EQ(m["layer"], 14);
    EXPECT_EQ(m["scale"], json::parse("[2, 2]"));  // arrays replace whole
    // Base order comes first: KiBlast and BoxCollider2D keep their places, Marker drops out, and
    // Extra, which has no partner, goes to the end. Three base entries minus one plus one gives 3.
    ASSERT_EQ(m["components"].size(), 3u);
    EXPECT_EQ(m["components"][0]["moveSpeed"], 900);
    EXPECT_EQ(m["components"][0]["acc"], 10);
    // Nested objects merge key by key: {"a": 1, "b": 2} under {"b": 3} keeps a and changes b.
    EXPECT_EQ(m["components"][0]["look"], json::parse(R"({"a": 1, "b": 3})"));
    EXPECT_EQ(m["components"][1]["type"], "BoxCollider2D");
    EXPECT_EQ(m["components"][2]["type"], "Extra");  // Marker removed, Extra appended
    ASSERT_EQ(m["children"].size(), 3u);
    // The pairing continues inside a paired child: its SpriteRenderer takes the new color and
    // keeps the base's sprite.
    const json& ball = m["children"][0]["components"][0];
    EXPECT_EQ(ball["sprite"], "fx/ball");
    EXPECT_EQ(ball["color"], "#FF8040");
    EXPECT_EQ(m["children"][1]["name"], "Glow");
    EXPECT_EQ(m["children"][2]["name"], "Trail");
}

// When a type repeats, the first S overrides the first and the second the second, so 1 becomes 10
// and 2 becomes 20. The third finds no partner left and is appended with 30.
TEST(TemplateBaseMerge, TwoComponentsOfOneTypePairInOrder) {
    const json base =
        json::parse(R"({"components": [{"type": "S", "v": 1}, {"type": "S", "v": 2}]})");
    const json over = json::parse(
        R"({"components": [{"type": "S", "v": 10}, {"type": "S", "v": 20}, {"type": "S", "v": 30}]})");
    const json m = MergeTemplateTrees(base, over);
    ASSERT_EQ(m["components"].size(), 3u);
    EXPECT_EQ(m["components"][0]["v"], 10);
    EXPECT_EQ(m["components"][1]["v"], 20);
    EXPECT_EQ(m["components"][2]["v"], 30);
}

class TemplateBaseFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "auraduel-base-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        root_ = templ;
        Write("Base/shot", R"({"name": "base_shot", "layer": 14,
            "components": [{"type": "Probe", "speed": 1, "hp": 5}]})");
        // First link of the chain: speed becomes 2 while hp 5 and layer 14 come through from
        // Base/shot. Forms/ember_shot then changes hp to 9, so the end result is speed 2, hp 9,
        // layer 14.
        Write("Base/fast_shot", R"({"$base": "Base/shot",
            "components": [{"type": "Probe", "speed": 2}]})");
        Write("Forms/ember_shot", R"({"$base": "Base/fast_shot",
            "components": [{"type": "Probe", "hp": 9}]})");
        // These two name each other as base, so following "$base" would never end without loop
        // detection.
        Write("Loop/a", R"({"$base": "Loop/b"})");
        Write("Loop/b", R"({"$base": "Loop/a"})");
        Write("Broken/missing", R"({"$base": "Nowhere/at_all"})");
        Write("Broken/not_a_path", R"({"$base": 3})");
        Resources::Instance().SetRoot(root_);
    }
    void TearDown() override {
        Resources::Instance().SetRoot({});
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Takes a resource path as Load does, without the extension, and adds ".json" itself.
    void Write(const std::string& path, const std::string& text) {
        const fs::path file = root_ / (path + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    fs::path root_;
    // Instantiate needs a current runtime. With one in place, a null result in the refusal test
    // comes from the template and not from a missing runtime.
    engine::Runtime runtime_;
};

TEST_F(TemplateBaseFiles, AChainResolvesInnermostFirstAndTheVariantKeepsItsOwnName) {
    auto t = Resources::Instance().Load<Template>("Forms/ember_shot");
    ASSERT_NE(t, nullptr);
    const json& probe = t->tree()["components"][0];
    EXPECT_EQ(probe["speed"], 2);
    EXPECT_EQ(probe["hp"], 9);
    EXPECT_EQ(t->tree()["layer"], 14);
    // Neither variant sets a name, yet the inherited one is not used; the name equals the last
    // segment of the resource path.
    EXPECT_EQ(t->name(), "ember_shot");  // not the base's "base_shot"
    EXPECT_EQ(t->key(), "Forms/ember_shot");
}

TEST_F(TemplateBaseFiles, RefusedChainsGiveNoneAndOneLineNamingTheFault) {
    struct Case {
        const char* path;
        const char* says;
    };
    for (const Case& c : {Case{"Loop/a", "loops back to 'Loop/a'"},
                          Case{"Broken/missing", "'Nowhere/at_all' is not a template that loads"},
                          Case{"Broken/not_a_path", "must be a template's resource path"}}) {
        LogCapture log;
        EXPECT_EQ(Resources::Instance().Load<Template>(c.path), nullptr) << c.path;
        EXPECT_NE(log.text().find(c.says), std::string::npos) << c.path << ": " << log.text();
        // Instantiating by path has to fail along with the load, so a broken chain leaves no
        // object built from the half that did resolve.
        EXPECT_EQ(Resources::Instance().Instantiate(c.path), nullptr) << c.path;
    }
}

}  // namespace
