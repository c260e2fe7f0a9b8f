/*
 * Checks when a component's hooks run, by recording them and comparing the recording with an exact
 * expected list. Probe writes "id.hook" strings through gTrace into the fixture's trace, and
 * Take() hands over what has gathered since the last call. Nothing happens to a frame until
 * rt.Step() is called, so a check placed before a step sees the immediate effects and one placed
 * after it sees the deferred ones. The later tests leave the trace aside and look at handles,
 * searches and object lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"

using namespace engine;

namespace {

// Points at the running test's trace from SetUp to TearDown and is null otherwise, so a hook
// called outside that span records nothing.
std::vector<std::string>* gTrace = nullptr;

class Probe : public Component {
  public:
    explicit Probe(std::string id) : id_(std::move(id)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* hook) {
        if (gTrace) gTrace->push_back(id_ + "." + hook);
    }
    std::string id_;
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gTrace = &trace;
        rt.SetFixedStep(1.0 / 45.0);
    }
    void TearDown() override { gTrace = nullptr; }
    // Empties the trace as it returns it, so an expectation covers just the hooks since the
    // previous Take() and earlier ones need not be repeated.
    std::vector<std::string> Take() { return std::exchange(trace, {}); }

    // Declared before rt, so it is destroyed after the runtime.
    std::vector<std::string> trace;
    Runtime rt;
};

using Trace = std::vector<std::string>;

}  // namespace

TEST_F(LifecycleTest, HooksRunInDocumentedOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>("a");
    EXPECT_EQ(Take(), (Trace{"a.Awake", "a.OnEnable"}));
    // Start waits for the first step, and then runs ahead of Update in that same frame.
    rt.Step();
    EXPECT_EQ(Take(), (Trace{"a.Start", "a.Update", "a.LateUpdate"}));
    rt.Step();
    EXPECT_EQ(Take(), (Trace{"a.Update", "a.LateUpdate"}));
    Destroy(go);
    EXPECT_TRUE(Take().empty()) << "destruction is deferred to the end of the frame";
    rt.Step();
    // The doomed object still gets a full frame: Update and LateUpdate come first, then the
    // teardown with OnDisable before OnDestroy.
    EXPECT_EQ(Take(), (Trace{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    rt.Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    // Adding to an inactive object holds back even Awake, which otherwise runs inside
    // AddComponent.
    go->AddComponent<Probe>("a");
    rt.Step();
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (Trace{"a.Awake", "a.OnEnable"}));
    go->SetActive(false);
    EXPECT_EQ(Take(), (Trace{"a.OnDisable"}));
    go->SetActive(true);
    EXPECT_EQ(Take(), (Trace{"a.OnEnable"})) << "Awake runs once";
}

TEST_F(LifecycleTest, ParentActivationPropagatesToChildrenAndDisabledComponentsStaySilent) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", &parent->transform());
    parent->AddComponent<Probe>("p");
    auto* c = child->AddComponent<Probe>("c");
    // Throws away the hooks from creation so that the next list holds just the deactivation.
    Take();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched by its parent; only the combined state changes.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Take(), (Trace{"p.OnDisable", "c.OnDisable"}));
    // c is already off through its parent, so this adds no second OnDisable. It does keep c out
    // when the parent comes back, which is why p.OnEnable stands alone below.
    c->SetEnabled(false);
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Trace{"p.OnEnable"}));
    c->SetEnabled(true);
    EXPECT_EQ(Take(), (Trace{"c.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        void Update() override {
            // Without this guard a new "late" object would be made in every frame, and the second
            // expected list would contain its hooks too.
            if (!done) {
                done = true;
                GameObject::Create("late")->AddComponent<Probe>("late");
            }
        }
        bool done = false;
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    rt.Step();
    EXPECT_EQ(Take(), (Trace{"late.Awake", "late.OnEnable"}))
        << "no Start, Update or LateUpdate in the frame it was made";
    rt.Step();
    EXPECT_EQ(Take(), (Trace{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, HandlesReadNoneAfterDestructionAndDestroyingParentTakesChildren) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", &parent->transform());
    auto* probe = child->AddComponent<Probe>("c");
    Ref<GameObject> pRef = parent, cRef = child;
    Ref<Probe> probeRef = probe;
    // A handle to the base type made from a derived one must go null together with it.
    Ref<Component> asBase = probeRef;
    Destroy(parent);
    EXPECT_TRUE(pRef && cRef) << "still there until the end of the frame";
    rt.Step();
    EXPECT_FALSE(pRef);
    EXPECT_FALSE(cRef);
    EXPECT_EQ(probeRef.get(), nullptr);
    EXPECT_EQ(asBase.get(), nullptr);
    EXPECT_TRUE(rt.scenes().activeScene().objects().empty());
    EXPECT_EQ(rt.componentCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOnlyAComponentKeepsTheObject) {
    GameObject* go = GameObject::Create("a");
    auto* probe = go->AddComponent<Probe>("a");
    Take();
    // Passing the component rather than its object limits the teardown to that component. The
    // lookup stops finding it at once, while its hooks wait for the step.
    Destroy(probe);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr) << "a component being destroyed is not found";
    rt.Step();
    EXPECT_EQ(Take(), (Trace{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(go->IsAlive());
    EXPECT_TRUE(go->components().empty());
}

TEST_F(LifecycleTest, DestroyRequestedFromOnDestroyIsProcessedInTheSameFrame) {
    struct Chain : Component {
        Ref<GameObject> next;
        // Runs during the teardown at the end of the frame, so this request arrives while earlier
        // ones are being worked through. A single rt.Step() must be enough to destroy b as well.
        void OnDestroy() override { Destroy(next.get()); }
    };
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->AddComponent<Chain>()->next = b;
    Ref<GameObject> bRef = b;
    Destroy(a);
    rt.Step();
    EXPECT_FALSE(bRef);
}

TEST_F(LifecycleTest, FindByTypeAndTagSkipInactiveAndDestroyed) {
    GameObject* a = GameObject::Create("a");
    a->SetTag("MAP");
    auto* probe = a->AddComponent<Probe>("a");
    EXPECT_EQ(rt.FindObjectOfType<Probe>(), probe);
    EXPECT_EQ(rt.FindWithTag("MAP"), a);
    EXPECT_EQ(rt.Find("a"), a);
    a->SetActive(false);
    EXPECT_EQ(rt.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(rt.FindWithTag("MAP"), nullptr);
    a->SetActive(true);
    Destroy(a);
    // No step has run since Destroy, so the search has to skip an object that is merely marked.
    EXPECT_EQ(rt.FindObjectOfType<Probe>(), nullptr);
}

TEST_F(LifecycleTest, ComponentLookupOnChildrenAndParents) {
    GameObject* root = GameObject::Create("root");
    GameObject* body = GameObject::Create("BODY", &root->transform());
    GameObject* box = GameObject::Create("HitBox", &body->transform());
    auto* deep = box->AddComponent<Probe>("deep");
    auto* top = root->AddComponent<Probe>("top");
    // The search begins with the object itself, so root yields its own probe before the deeper
    // one.
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), top);
    EXPECT_EQ(body->GetComponentInChildren<Probe>(), deep);
    EXPECT_EQ(box->GetComponentInParent<Probe>(), deep);
    // body has no Probe, so the search climbs to root.
    EXPECT_EQ(body->GetComponentInParent<Probe>(), top);
    EXPECT_EQ(root->transform().Find("BODY/HitBox"), &box->transform());
    EXPECT_EQ(root->transform().Find("BODY/Nope"), nullptr);
    box->SetActive(false);
    EXPECT_EQ(body->GetComponentInChildren<Probe>(), nullptr);
    // The true argument takes in inactive objects, here the switched-off box.
    EXPECT_EQ(body->GetComponentInChildren<Probe>(true), deep);
    std::vector<Probe*> all;
    root->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 2u);
}
