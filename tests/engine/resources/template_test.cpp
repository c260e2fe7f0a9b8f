// Template instantiation: hierarchy, poses, fields, references, errors, awake order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/resources/component_registry.h"
#include "engine/resources/resources.h"
#include "test_assets.h"

using engine::GameObject;
using engine::LogCapture;
using engine::Resources;
using engine::Transform;
using engine::Vector3;
using restest::AwakeLog;
using restest::Kind;
using restest::TestInfo;
using restest::TestProbe;

namespace {

// Turns templates, from fixture files or from JSON built in the test, into live objects and checks
// the result. Resources reads the tree, builds nodes and components, fills fields, connects
// references and then wakes what is active; TestProbe records its Awake calls in the shared
// AwakeLog, which makes that order visible. Faults are read back through LogCapture. The last
// tests use ComponentReader directly or run without a runtime. ExpectNear allows 1e-4 of absolute
// error on each axis, since composed poses are float arithmetic.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Order matters in SetUp: the test component types must be registered before a template naming
// them is instantiated. The runtime is a member, so it exists before SetUp and is destroyed after
// TearDown, giving each test a fresh scene.
class TemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        restest::RegisterTestComponents();
        Resources::Instance().SetRoot(std::filesystem::path(AURADUEL_TEST_FIXTURES) / "resources");
        // The log is shared between tests, and the checks below rely on exact sizes and indexes,
        // so it has to start empty.
        AwakeLog().clear();
    }
    void TearDown() override { Resources::Instance().SetRoot({}); }
    engine::Runtime runtime_;
};

TEST_F(TemplateTest, BuildsHierarchyAndLocalPoses) {
    GameObject* root = Resources::Instance().Instantiate("Templates/Fighter");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "FIGHTER");
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(root->layer(), 8);
    // With no parent given, the new root goes into the runtime's active scene.
    EXPECT_EQ(root->scene(), &runtime_.scenes().activeScene());
    ASSERT_EQ(root->transform().childCount(), 3);
    EXPECT_EQ(root->transform().GetChild(0)->gameObject().name(), "BODY");
    EXPECT_EQ(root->transform().GetChild(1)->gameObject().name(), "AttackBox");

    Transform& t = root->transform();
    ExpectNear(t.localPosition(), {1, 2, 0});
    ExpectNear(t.localScale(), {-1, 1, 1});  // a 2D scale keeps z = 1
    Transform* body = t.Find("BODY");
    ASSERT_NE(body, nullptr);
    ExpectNear(body->localScale(), {2, 2, 2});  // a single number scales uniformly
    Transform* hit = t.Find("BODY/HitBox");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->gameObject().layer(), 9);
    EXPECT_FLOAT_EQ(hit->localRotation(), 90.0f);
    // root (1,2) mirrored; body (0,1) scale 2; hit box (1,0): (1,0) -> (2,1) -> (-1,3).
    ExpectNear(hit->position(), {-1, 3, 0});
    ExpectNear(t.Find("BODY/SpamPoint")->localPosition(), {0.5f, 0.25f, -1});
}

TEST_F(TemplateTest, InstantiatesUnderAParentInItsScene) {
    GameObject* holder = GameObject::Create("Holder");
    // The offset separates local from world: the spark reaches world x = 10 only if its own pose
    // is applied relative to the holder.
    holder->transform().SetLocalPosition({10, 0, 0});
    GameObject* root = Resources::Instance().Instantiate("Templates/Spark", &holder->transform());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->transform().parent(), &holder->transform());
    ExpectNear(root->transform().position(), {10, 0, 0});  // the template pose is local
    ExpectNear(root->transform().localScale(), {0.5f, 0.5f, 1});
}

TEST_F(TemplateTest, FieldsOfEveryKindAreRead) {
    GameObject* root = Resources::Instance().Instantiate("Templates/Fighter");
    ASSERT_NE(root, nullptr);
    auto* p = root->GetComponent<TestProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->hp, 120);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hero");
    EXPECT_EQ(p->size, engine::Vector2(0.5f, 1.5f));
    EXPECT_EQ(p->offset, Vector3(1, 2, 3));
    EXPECT_EQ(p->kind, Kind::Beam);
    // The extra parentheses are for the preprocessor, which would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(p->list, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p->items.size(), 2u);
    EXPECT_EQ(p->items[0].offset, Vector3(0, 1, 0));
    EXPECT_EQ(p->items[1].offset, Vector3(4, 5, 0));
    EXPECT_EQ(p->items[1].point, nullptr);
    EXPECT_EQ(p->items[1].info, nullptr);
}

TEST_F(TemplateTest, NodeReferencesResolveInsideTheInstance) {
    GameObject* a = Resources::Instance().Instantiate("Templates/Fighter");
    // A second instance is what gives this test its force: had references been resolved once per
    // template, or by a search across the scene, b's fields could point into a.
    GameObject* b = Resources::Instance().Instantiate("Templates/Fighter");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (GameObject* root : {a, b}) {
        auto* p = root->GetComponent<TestProbe>();
        Transform& t = root->transform();
        EXPECT_EQ(p->target.get(), &t.Find("BODY/HitBox")->gameObject());
        EXPECT_EQ(p->spawnPoint, t.Find("BODY"));  // a bare path string works too
        // The reference follows the field's type: target yields the node, spawnPoint its
        // Transform, and other the TestProbe on the node named.
        EXPECT_EQ(p->other, t.Find("BODY/HitBox")->gameObject().GetComponent<TestProbe>());
        ASSERT_EQ(p->nodes.size(), 3u);
        EXPECT_EQ(p->nodes[0].get(), &t.Find("BODY")->gameObject());
        EXPECT_EQ(p->nodes[1].get(), root);  // "." is the root
        // An empty entry keeps its slot in the list, so the positions of its neighbours do not
        // shift.
        EXPECT_EQ(p->nodes[2].get(), nullptr);
        // A reference inside a nested record, pointing at a node built after the component.
        EXPECT_EQ(p->items[0].point.get(), &t.Find("BODY/SpamPoint")->gameObject());
    }
}

TEST_F(TemplateTest, AssetReferencesShareTheCache) {
    GameObject* root = Resources::Instance().Instantiate("Templates/Fighter");
    ASSERT_NE(root, nullptr);
    auto* p = root->GetComponent<TestProbe>();
    auto info = Resources::Instance().Load<TestInfo>("TestInfo/hero");
    ASSERT_NE(info, nullptr);
    // Pointer equality: the field and a later Load share one cached object, not two equal copies.
    EXPECT_EQ(p->info, info);
    EXPECT_EQ(p->items[0].info, info);
}

TEST_F(TemplateTest, AwakeSeesFieldsAndReferencesOfTheWholeTree) {
    GameObject* root = Resources::Instance().Instantiate("Templates/Fighter");
    ASSERT_NE(root, nullptr);
    // The inactive AttackBox does not wake; the disabled component wakes but is not enabled.
    ASSERT_EQ(AwakeLog().size(), 3u);
    // Parents wake before their descendants, and the HitBox under BODY before the later sibling
    // Quiet.
    EXPECT_EQ(AwakeLog()[0].node, "FIGHTER");
    EXPECT_EQ(AwakeLog()[0].hp, 120);
    EXPECT_TRUE(AwakeLog()[0].targetSet);
    // The root wakes first, yet already sees HitBox's hp of 5. This holds only if fields and
    // references are filled across the whole tree before the first Awake; waking node by node
    // during the build would break it.
    EXPECT_EQ(AwakeLog()[0].otherHp, 5);  // the other node's fields were already read
    EXPECT_EQ(AwakeLog()[1].node, "HitBox");
    EXPECT_EQ(AwakeLog()[2].node, "Quiet");

    auto* quiet = root->transform().Find("Quiet")->gameObject().GetComponent<TestProbe>();
    EXPECT_FALSE(quiet->enabled());
    EXPECT_EQ(quiet->enables, 0);

    GameObject& attack = root->transform().Find("AttackBox")->gameObject();
    EXPECT_FALSE(attack.activeSelf());
    // Activation triggers the Awake that was held back, and the fourth entry shows hp 9, so the
    // fields survived the wait.
    attack.SetActive(true);
    ASSERT_EQ(AwakeLog().size(), 4u);
    EXPECT_EQ(AwakeLog()[3].node, "AttackBox");
    EXPECT_EQ(AwakeLog()[3].hp, 9);
}

TEST_F(TemplateTest, InactiveRootWakesNothingUntilActivated) {
    // In these initializer lists, a list made up of pairs that start with a string becomes an
    // object. The additional brace level around a component or child is what makes the one-element
    // array.
    nlohmann::json tree = {
        {"name", "Sleeper"},
        {"active", false},
        {"components", {{{"type", "TestProbe"}, {"hp", 4}, {"target", {{"$node", "Kid"}}}}}},
        {"children", {{{"name", "Kid"}, {"components", {{{"type", "TestProbe"}, {"hp", 2}}}}}}}};
    GameObject* root = Resources::Instance().Instantiate(tree);
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_TRUE(AwakeLog().empty());
    root->SetActive(true);
    // Activating the root wakes both probes, Sleeper and then Kid. The target is already set by
    // then, so references are connected even for a tree that is built asleep.
    ASSERT_EQ(AwakeLog().size(), 2u);
    EXPECT_EQ(AwakeLog()[0].hp, 4);
    EXPECT_TRUE(AwakeLog()[0].targetSet);

    // activate = false keeps even an active template asleep.
    auto spark = Resources::Instance().Load<engine::Template>("Templates/Spark");
    // The null argument is the parent, and the false that follows is activate.
    GameObject* parked = Resources::Instance().Instantiate(*spark, nullptr, false);
    ASSERT_NE(parked, nullptr);
    EXPECT_FALSE(parked->activeSelf());
    // Still the two entries from Sleeper and Kid: the parked spark has added none.
    EXPECT_EQ(AwakeLog().size(), 2u);
}

TEST_F(TemplateTest, DamagedTemplateBuildsWhatItCanAndNamesEveryFault) {
    LogCapture log;
    GameObject* root = Resources::Instance().Instantiate("Templates/Broken");
    ASSERT_NE(root, nullptr);
    // Fragments to be found anywhere in the log; neither their order nor the total number of lines
    // is checked.
    const char* expected[] = {
        "Template 'Templates/Broken', node 'BROKEN': unknown component type 'NoSuchComponent'",
        "TestProbe: field 'hp' must be a whole number",
        "TestProbe: field 'size' must be [x, y]",
        "TestProbe: field 'kind' must be a whole number",
        "TestProbe: field 'list[1]' must be a whole number",
        "TestProbe: unknown field(s) 'sped'",
        "field 'target' refers to node 'Missing/Node', which the template does not have",
        "field 'other': node 'Plain' has no component of the field's type",
        "field 'info': asset 'TestInfo/none' could not be loaded",
        "No resource 'TestInfo/none'",
        "components[2] must be an object",
        "components[3] has no \"type\"",
        "field 'children[0]' must be a node object",
        "field 'layer' must be 0..31",
        "unknown field(s) 'positon'",
    };
    for (const char* e : expected) EXPECT_TRUE(log.Contains(e)) << e << "\n" << log.text();

    // Entries with an unknown type, no type, or no object at all are skipped, which leaves the one
    // probe. Its own bad fields do not cost it its place.
    ASSERT_EQ(root->components().size(), 1u);
    auto* p = root->GetComponent<TestProbe>();
    EXPECT_EQ(p->hp, 0);  // the bad value left the default alone
    EXPECT_FLOAT_EQ(p->speed, 3.0f);
    EXPECT_EQ(p->size, engine::Vector2(1, 1));
    // The unreadable list[1] becomes 0 instead of being dropped, so the 3 stays at index 2.
    EXPECT_EQ(p->list, (std::vector<int>{1, 0, 3}));  // readable elements kept
    EXPECT_EQ(p->target, nullptr);
    EXPECT_EQ(root->layer(), 0);
    // The first children entry is not an object and leaves no placeholder node behind.
    ASSERT_EQ(root->transform().childCount(), 2);
    EXPECT_EQ(root->transform().Find("Ok")->gameObject().GetComponent<TestProbe>()->hp, 1);
}

TEST_F(TemplateTest, UnusableRootGivesNone) {
    LogCapture log;
    EXPECT_EQ(Resources::Instance().Instantiate("Templates/Array"), nullptr);
    EXPECT_TRUE(log.Contains("must be a JSON object")) << log.text();
    EXPECT_EQ(Resources::Instance().Instantiate("Templates/Missing"), nullptr);
    // An explicit json value, so this goes to the overload that takes a tree and not to the one
    // that takes a path.
    EXPECT_EQ(Resources::Instance().Instantiate(nlohmann::json(42)), nullptr);
    EXPECT_EQ(Resources::Instance().Instantiate("../resources/Templates/Spark"), nullptr);
    std::vector<GameObject*> roots;
    // A null result is not enough: a root created before the failure was noticed would still be
    // sitting in the scene.
    runtime_.scenes().activeScene().GetRootGameObjects(roots);
    EXPECT_TRUE(roots.empty());
}

TEST_F(TemplateTest, NestingPastTheLimitIsCutNotCrashed) {
    nlohmann::json tree = {{"name", "n"}};
    // Each pass wraps the tree so far in a new parent, so 200 passes around the starting node give
    // 201 levels.
    for (int i = 0; i < 200; ++i) tree = {{"name", "n"}, {"children", {tree}}};
    LogCapture log;
    GameObject* root = Resources::Instance().Instantiate(tree);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.Contains("nests deeper than 64 levels")) << log.text();
    // The root counts as level 1 and each step down adds one. The walk ends at the first node
    // without children, so 64 means that the 64th level was still built and the 65th was not.
    int depth = 1;
    for (Transform* t = &root->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
    EXPECT_EQ(depth, 64);
}

TEST_F(TemplateTest, CloneMakesAFreshInstanceOfTheSameTemplate) {
    GameObject* original = Resources::Instance().Instantiate("Templates/Fighter");
    ASSERT_NE(original, nullptr);
    // Both changes make the original differ from its template. The clone's hp of 120 and position
    // (1, 2, 0) therefore show that it was built from the template and not from the live object.
    original->GetComponent<TestProbe>()->hp = 1;  // runtime state is not copied
    original->transform().SetLocalPosition({50, 50, 0});
    GameObject* clone = Resources::Instance().Instantiate(original);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, original);
    EXPECT_EQ(clone->GetComponent<TestProbe>()->hp, 120);
    ExpectNear(clone->transform().localPosition(), {1, 2, 0});
    EXPECT_EQ(Resources::Instance().TemplateOf(clone), Resources::Instance().TemplateOf(original));
    // The clone's references point into the clone.
    EXPECT_EQ(clone->GetComponent<TestProbe>()->target->transform().root(), &clone->transform());

    LogCapture log;
    // An object made directly by Create has no template on record, so there is nothing to build a
    // second one from.
    EXPECT_EQ(Resources::Instance().Instantiate(GameObject::Create("Plain")), nullptr);
    EXPECT_TRUE(log.Contains("not made from a template")) << log.text();
}

TEST_F(TemplateTest, StandaloneReaderReadsRecordsButRefusesNodeReferences) {
    nlohmann::json j = {{"offset", {1, 2}}, {"point", {{"$node", "X"}}}, {"extra", 1}};
    restest::Item item;
    LogCapture log;
    engine::ComponentReader r(j, "Record 'test'");
    item.Deserialize(r);
    // Has to follow Deserialize: a field counts as unknown if nothing has asked for it by now, so
    // an earlier call would report offset and point as well.
    r.ReportUnread();
    // Two numbers are enough for a Vector3; the missing z is 0.
    EXPECT_EQ(item.offset, Vector3(1, 2, 0));
    EXPECT_EQ(item.point, nullptr);
    EXPECT_TRUE(log.Contains("Record 'test': field 'point' is a node reference")) << log.text();
    EXPECT_TRUE(log.Contains("unknown field(s) 'extra'")) << log.text();
}

TEST_F(TemplateTest, NumbersOutOfRangeAreRefused) {
    // The integer cases sit on the edges of a 32-bit int: 2147483647 is the largest value, and the
    // next two lie one past either end. The suffixes give those literals a 64-bit type. 3.0 passes
    // because it is whole, while true is refused because a boolean does not count as a number.
    struct Case {
        nlohmann::json value;
        bool accepted;
    } cases[] = {
        {2147483647, true}, {2147483648ull, false}, {-2147483649ll, false},
        {3.0, true},        {1e300, false},         {true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        nlohmann::json j = {{"v", c.value}};
        engine::ComponentReader r(j, "range");
        // A starting value that no case contains, so a refused read that still wrote to v would be
        // noticed.
        int v = -7;
        LogCapture log;
        EXPECT_EQ(r.Read("v", v), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(v, -7);
            EXPECT_TRUE(log.Contains("field 'v'")) << log.text();
        }
    }
    // 1e300 is a valid double but far above the largest float, about 3.4e38, so it must be refused
    // and not turned into infinity. 1.5 is exact in binary, which allows a plain equality check.
    nlohmann::json j = {{"f", 1e300}, {"d", 1.5}};
    engine::ComponentReader r(j, "range");
    float f = 0;
    double d = 0;
    EXPECT_FALSE(r.Read("f", f));
    EXPECT_TRUE(r.Read("d", d));
    EXPECT_EQ(d, 1.5);
}

TEST(TemplateNoRuntime, InstantiateWithoutARuntimeIsNone) {
    // The test means nothing if a runtime is still current, so it stops here in that case. It uses
    // plain TEST because the fixture would create one.
    ASSERT_FALSE(engine::Runtime::HasCurrent());
    LogCapture log;
    EXPECT_EQ(Resources::Instance().Instantiate(nlohmann::json{{"name", "x"}}), nullptr);
    EXPECT_TRUE(log.Contains("no runtime")) << log.text();
}

}  // namespace
