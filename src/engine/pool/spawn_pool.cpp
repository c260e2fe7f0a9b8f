/*
 * Hands out instances of templates and takes them back, keeping idle ones on a stack per template.
 * A spawn pops a parked instance or makes one, places and activates it, then calls its hooks; a
 * return calls the hooks first, then deactivates and parks it. Hooks may spawn and return objects
 * themselves, so each spawn raises a generation and a pool-wide serial by which loops and delayed
 * returns notice that an instance has moved on. A process-wide table maps names to pools.
 */
#include "engine/pool/spawn_pool.h"

#include <algorithm>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/pool/pool_manager.h"
#include "engine/resources/resources.h"

namespace engine {
namespace {

// `raw` serves identity checks, so a pool can be matched from its own destructor; lookups hand out
// what `ref` yields.
struct Registered {
    SpawnPool* raw;
    Ref<SpawnPool> ref;
};

// Never destroyed: pools may outlive static destruction order in tools that keep a runtime in a
// static.
std::map<std::string, Registered, std::less<>>& Table() {
    static auto* table = new std::map<std::string, Registered, std::less<>>();
    return *table;
}

}  // namespace

SpawnPool::SpawnPool(std::string poolName) : poolName_(std::move(poolName)) {}

SpawnPool::~SpawnPool() {
    PoolManager::Remove(this);
}

std::string SpawnPool::Prefix() const {
    return "[Pool " + (poolName_.empty() ? std::string("(unnamed)") : poolName_) + "] ";
}

void SpawnPool::Awake() {
    if (!poolName_.empty()) PoolManager::Add(this);
}

void SpawnPool::OnDestroy() {
    // Set before anything is destroyed: from here on Spawn returns null, and a return no longer
    // reparents or parks its instance.
    destroying_ = true;
    PoolManager::Remove(this);
    // Instances spawned under other objects belong to the pool too: they go with it. Those under
    // the root are already going.
    for (const auto& inst : instances_) {
        if (GameObject* go = inst->object.get()) Destroy(go);
    }
    pending_.clear();
}

bool SpawnPool::AddNewTemplate(const std::shared_ptr<const Template>& tmpl, int preloadAmount) {
    if (!tmpl) {
        Log::Error(Prefix() + "AddNewTemplate: no template");
        return false;
    }
    if (templateIndex_.count(tmpl->key())) return false;
    TemplatePool* tp = Register(tmpl);
    const size_t index = templates_.size() - 1;
    // Preloaded instances are parked without hooks, at generation 0. A failed instantiation ends
    // the preload, but the template stays registered and the result is still true.
    for (int i = 0; i < preloadAmount; ++i) {
        Instance* inst = MakeInstance(index);
        if (!inst) break;
        tp->parked.push_back(inst);
    }
    return true;
}

bool SpawnPool::AddNewTemplate(std::string_view templatePath, int preloadAmount) {
    std::shared_ptr<const Template> tmpl = Resources::Instance().Load<Template>(templatePath);
    if (!tmpl) return false;
    return AddNewTemplate(tmpl, preloadAmount);
}

bool SpawnPool::HasTemplate(std::string_view key) const {
    return templateIndex_.count(std::string(key)) != 0;
}

SpawnPool::TemplatePool* SpawnPool::Register(const std::shared_ptr<const Template>& tmpl) {
    // Templates are added but not removed, so an index stays valid for the pool's life, and the
    // unique_ptr keeps the returned address fixed while the vector grows.
    templates_.push_back(std::make_unique<TemplatePool>());
    templates_.back()->tmpl = tmpl;
    templateIndex_.emplace(tmpl->key(), templates_.size() - 1);
    return templates_.back().get();
}

SpawnPool::TemplatePool* SpawnPool::FindOrRegister(const std::shared_ptr<const Template>& tmpl) {
    auto it = templateIndex_.find(tmpl->key());
    if (it != templateIndex_.end()) return templates_[it->second].get();
    Log::Info(Prefix() + "Template '" + tmpl->key() + "' was not registered; registered now");
    return Register(tmpl);
}

SpawnPool::Instance* SpawnPool::MakeInstance(size_t templateIndex) {
    // Pruning frees Instance records, so it waits until no spawn or return further up the call
    // stack still holds a pointer to one. busy_ is a counter because those calls nest.
    if (busy_ == 0 && instances_.size() >= pruneAt_) PruneDeadInstances();
    TemplatePool& tp = *templates_[templateIndex];
    GameObject* go = Resources::Instance().Instantiate(*tp.tmpl, &transform(), false);
    if (!go) {
        Log::Error(Prefix() + "Could not make an instance of '" + tp.tmpl->key() + "'");
        return nullptr;
    }
    // The first instance supplies the template's own pose, read before a spawn can move it. Spawn
    // reapplies it to reused instances, whose transforms may have changed since.
    if (!tp.poseKnown) {
        const Transform& t = go->transform();
        tp.localPosition = t.localPosition();
        tp.localRotation = t.localRotation();
        tp.localScale = t.localScale();
        tp.poseKnown = true;
    }
    auto inst = std::make_unique<Instance>();
    inst->object = go;
    inst->templateIndex = templateIndex;
    Instance* raw = inst.get();
    instances_.push_back(std::move(inst));
    byObject_[go] = raw;
    // Sized now, so that the first spawn and delayed return of a preloaded instance allocate
    // nothing either.
    CollectPoolables(*raw);
    if (pending_.capacity() < instances_.size())
        pending_.reserve(std::max<size_t>(16, instances_.size() * 2));
    return raw;
}

void SpawnPool::PruneDeadInstances() {
    // Order matters: the parked stacks and byObject_ point at the records in instances_ and are
    // filtered by reading them, so the records themselves go last.
    for (auto& tp : templates_) {
        auto& p = tp->parked;
        p.erase(std::remove_if(p.begin(), p.end(), [](Instance* i) { return !i->object; }),
                p.end());
    }
    for (auto it = byObject_.begin(); it != byObject_.end();) {
        it = it->second->object ? std::next(it) : byObject_.erase(it);
    }
    instances_.erase(std::remove_if(instances_.begin(), instances_.end(),
                                    [](const auto& i) { return !i->object; }),
                     instances_.end());
    // Doubling keeps the full scans rare: 100 survivors put the next one at 200 instances, while
    // 10 leave it at the minimum of 64.
    pruneAt_ = std::max<size_t>(64, instances_.size() * 2);
}

SpawnPool::Instance* SpawnPool::TakeParked(TemplatePool& tp) {
    // Entries whose object was destroyed while parked are dropped on the way, so null means that
    // the stack is now empty.
    while (!tp.parked.empty()) {
        Instance* inst = tp.parked.back();
        tp.parked.pop_back();
        GameObject* go = inst->object.get();
        if (go && !go->isDestroying() && !inst->spawned) return inst;
    }
    return nullptr;
}

SpawnPool::Instance* SpawnPool::FindInstance(const GameObject* object) const {
    auto it = byObject_.find(object);
    // Keys are bare addresses, which a new object can reuse, and entries of destroyed objects stay
    // until a prune. The record's Ref therefore has to confirm that it still refers to this
    // object.
    if (it == byObject_.end() || it->second->object.get() != object) return nullptr;
    return it->second;
}

void SpawnPool::CollectPoolables(Instance& inst, GameObject& node) {
    for (const auto& c : node.components()) {
        if (c->isDestroying()) continue;
        // IPoolable is unrelated to Component, hence the cross-cast. The Ref is kept beside it
        // because the bare interface pointer cannot show that an earlier hook destroyed the
        // component.
        if (auto* hooks = dynamic_cast<IPoolable*>(c.get()))
            inst.poolables.push_back(Poolable{Ref<Component>(c.get()), hooks});
    }
    for (Transform* child : node.transform().children())
        CollectPoolables(inst, child->gameObject());
}

void SpawnPool::CollectPoolables(Instance& inst) {
    inst.poolables.clear();
    if (GameObject* go = inst.object.get()) CollectPoolables(inst, *go);
}

Transform* SpawnPool::SpawnTemplate(const std::shared_ptr<const Template>& tmpl) {
    return Spawn(tmpl, nullptr, 0.0f, nullptr);
}

Transform* SpawnPool::SpawnTemplate(const std::shared_ptr<const Template>& tmpl, Vector3 position,
                                    float rotation, Transform* parent) {
    return Spawn(tmpl, &position, rotation, parent);
}

Transform* SpawnPool::Spawn(const std::shared_ptr<const Template>& tmpl, const Vector3* position,
                            float rotation, Transform* parent) {
    if (!tmpl) {
        Log::Error(Prefix() + "SpawnTemplate: no template");
        return nullptr;
    }
    if (destroying_) return nullptr;
    TemplatePool* tp = FindOrRegister(tmpl);
    const size_t index = templateIndex_.find(tmpl->key())->second;
    Instance* inst = TakeParked(*tp);
    if (!inst) inst = MakeInstance(index);
    if (!inst) return nullptr;

    GameObject* go = inst->object.get();
    Transform& t = go->transform();
    t.SetParent(parent ? parent : &transform(), false);
    t.SetLocalScale(tp->localScale);
    if (position) {
        t.SetPosition(*position);
        t.SetRotation(rotation);
    } else {
        t.SetLocalPosition(tp->localPosition);
        t.SetLocalRotation(tp->localRotation);
    }
    // The state is committed before activation, since Awake or OnEnable may already return the
    // instance; the check after SetActive then skips the hooks.
    inst->spawned = true;
    ++inst->generation;
    inst->spawnSerial = ++spawnSerial_;
    ++busy_;
    go->SetActive(true);
    if (inst->spawned) {
        CollectPoolables(*inst);
        // Tells this spawn from a later one. If a hook returns the instance and it is spawned
        // again, `spawned` is true once more, but the generation has gone from, say, 3 to 4 and
        // the nested spawn has run its own hooks.
        const uint32_t generation = inst->generation;
        for (size_t i = 0; i < inst->poolables.size(); ++i) {
            // A hook may have returned the instance already; the rest then hear nothing.
            if (!inst->spawned || inst->generation != generation) break;
            if (inst->poolables[i].component) inst->poolables[i].hooks->OnSpawned(*this);
        }
    }
    --busy_;
    return &t;
}

bool SpawnPool::DespawnObject(Transform* instance) {
    return DespawnObject(instance ? &instance->gameObject() : nullptr);
}

bool SpawnPool::DespawnObject(GameObject* go) {
    if (!go) return false;
    Instance* inst = FindInstance(go);
    if (!inst) {
        Log::Warning(Prefix() + "'" + go->name() + "' is not an instance of this pool");
        return false;
    }
    if (!inst->spawned) {
        Log::Debug(Prefix() + "'" + go->name() + "' is in the pool already");
        return false;
    }
    // Cleared before the hooks, so a hook that returns the same instance again gets false instead
    // of recursing. The instance reaches the parked stack only after they have run.
    inst->spawned = false;
    ++busy_;
    CollectPoolables(*inst);
    const uint32_t generation = inst->generation;
    for (size_t i = 0; i < inst->poolables.size(); ++i) {
        if (inst->spawned || inst->generation != generation) break;  // spawned again by a hook
        if (inst->poolables[i].component) inst->poolables[i].hooks->OnDespawned(*this);
    }
    --busy_;
    if (inst->spawned || !inst->object) return true;
    go->SetActive(false);
    // While the pool is being destroyed its root is going too, so the instance is just
    // deactivated.
    if (!destroying_) {
        go->transform().SetParent(&transform(), false);
        templates_[inst->templateIndex]->parked.push_back(inst);
    }
    return true;
}

bool SpawnPool::DespawnObject(Transform* instance, float delaySeconds) {
    if (delaySeconds <= 0.0f) return DespawnObject(instance);
    if (!instance) return false;
    GameObject* go = &instance->gameObject();
    Instance* inst = FindInstance(go);
    if (!inst) {
        Log::Warning(Prefix() + "'" + go->name() + "' is not an instance of this pool");
        return false;
    }
    if (!inst->spawned) {
        Log::Debug(Prefix() + "'" + go->name() + "' is in the pool already");
        return false;
    }
    // The generation ties the request to this spawn. If two requests are queued for it, the first
    // to fall due returns the instance, and the other finds it parked or at a higher generation
    // and does nothing.
    pending_.push_back(PendingDespawn{Ref<GameObject>(go), inst->generation,
                                      runtime().clock().time + delaySeconds});
    return true;
}

void SpawnPool::Update() {
    if (pending_.empty()) return;
    // Due returns run in the order they were asked for. A hook may ask for more; those wait
    // for a later frame.
    const double now = runtime().clock().time;
    const size_t count = pending_.size();
    for (size_t i = 0; i < count; ++i) {
        // The small tolerance keeps rounding in the stored sum from delaying a return by a frame.
        if (pending_[i].due > now + 1e-9) continue;
        // Copied, because hooks run below may append to pending_ and move its storage. Resetting
        // the stored object marks the slot as handled for the sweep after the loop.
        const PendingDespawn p = pending_[i];
        pending_[i].object.reset();
        GameObject* go = p.object.get();
        Instance* inst = go ? FindInstance(go) : nullptr;
        if (inst && inst->spawned && inst->generation == p.generation) DespawnObject(go);
    }
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [](const PendingDespawn& p) { return !p.object; }),
                   pending_.end());
}

void SpawnPool::DespawnObjects() {
    // Spawns made by hooks get higher serials: with `before` at 7, the next one gets 8 and is
    // skipped, even if it reuses a record further along the list.
    const uint64_t before = spawnSerial_;
    ++busy_;
    // Indexed, with the size read again each time, because hooks may append to instances_; busy_
    // keeps it from shrinking.
    for (size_t i = 0; i < instances_.size(); ++i) {
        Instance* inst = instances_[i].get();
        if (inst->spawned && inst->object && inst->spawnSerial <= before)
            DespawnObject(inst->object.get());
    }
    --busy_;
}

bool SpawnPool::IsSpawned(const Transform* instance) const {
    if (!instance) return false;
    const Instance* inst = FindInstance(&instance->gameObject());
    return inst && inst->spawned;
}

uint64_t SpawnPool::SpawnSerial(const Transform* instance) const {
    if (!instance) return 0;
    const Instance* inst = FindInstance(&instance->gameObject());
    // 0 is free to mean none because Spawn increments before it assigns, so the first serial is 1.
    return inst && inst->spawned ? inst->spawnSerial : 0;
}

const std::string& SpawnPool::TemplateKeyOf(const Transform* instance) const {
    static const std::string kNone;
    const Instance* inst = instance ? FindInstance(&instance->gameObject()) : nullptr;
    return inst && inst->spawned ? templates_[inst->templateIndex]->tmpl->key() : kNone;
}

int SpawnPool::spawnedCount() const {
    int n = 0;
    // A destroyed instance keeps its record and its `spawned` flag until a prune, so the object is
    // checked too.
    for (const auto& inst : instances_) n += (inst->spawned && inst->object) ? 1 : 0;
    return n;
}

int SpawnPool::instanceCount(std::string_view key) const {
    auto it = templateIndex_.find(std::string(key));
    if (it == templateIndex_.end()) return 0;
    int n = 0;
    for (const auto& inst : instances_) n += (inst->templateIndex == it->second && inst->object);
    return n;
}

int SpawnPool::parkedCount(std::string_view key) const {
    auto it = templateIndex_.find(std::string(key));
    if (it == templateIndex_.end()) return 0;
    int n = 0;
    for (const Instance* inst : templates_[it->second]->parked) {
        n += (inst->object && !inst->spawned) ? 1 : 0;
    }
    return n;
}

// PoolManager

SpawnPool* PoolManager::Find(std::string_view poolName) {
    auto& table = Table();
    auto it = table.find(poolName);
    return it == table.end() ? nullptr : it->second.ref.get();
}

SpawnPool* PoolManager::Get(std::string_view poolName) {
    SpawnPool* pool = Find(poolName);
    if (!pool) Log::Warning("[PoolManager] No pool named '" + std::string(poolName) + "'");
    return pool;
}

SpawnPool* PoolManager::Create(std::string poolName, Transform* parent) {
    GameObject* go = GameObject::Create(poolName + "Pool", parent);
    go->transform().SetLocalPosition({0, 0, 0});
    go->transform().SetLocalScale({1, 1, 1});
    // The name is moved only now, after the object's name was built from it. Registration happens
    // in Awake.
    return go->AddComponent<SpawnPool>(std::move(poolName));
}

void PoolManager::Add(SpawnPool* pool) {
    auto& table = Table();
    auto it = table.find(pool->poolName());
    if (it != table.end()) {
        if (it->second.raw == pool) return;
        // The newest pool takes over the name, with a warning only if the older one is still
        // alive. When that one is removed later, its pointer no longer matches `raw`, so this
        // entry stays.
        if (it->second.ref)
            Log::Warning("[PoolManager] Pool '" + pool->poolName() +
                         "' is replaced by a newer pool of that name");
        it->second = Registered{pool, Ref<SpawnPool>(pool)};
        return;
    }
    table.emplace(pool->poolName(), Registered{pool, Ref<SpawnPool>(pool)});
}

void PoolManager::Remove(SpawnPool* pool) {
    auto& table = Table();
    auto it = table.find(pool->poolName());
    if (it != table.end() && it->second.raw == pool) table.erase(it);
}

}  // namespace engine
