/*
 * Builds a controller's list of states from JSON and looks states up by name hash. Loading goes
 * over the states first, then turns each "next" name into a hash, then finds the default state, so
 * a state may lead to one listed after it. A bad field throws, and the catch at the end of
 * FromJson turns that into a log line and a null result, so a caller never gets a half-built
 * controller. Lookups compare hashes alone, which is why two states with equal hashes are refused
 * at load time.
 */
#include "engine/anim/animator_controller.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/anim/anim_hash.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Derives from std::runtime_error so that one handler for std::exception takes these messages
// together with whatever the JSON library throws.
struct ControllerError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::shared_ptr<const AnimationClip> LoadClipByPath(const std::string& clipPath) {
    return Resources::Instance().Load<AnimationClip>(clipPath);
}

}  // namespace

// Linear scan that returns a pointer into states_, so the result goes stale if the vector grows.
// FromJson uses such pointers before its next push_back or after the list is complete.
const AnimatorState* AnimatorController::FindState(int nameHash) const {
    for (const auto& s : states_) {
        if (s.nameHash == nameHash) return &s;
    }
    return nullptr;
}

// Matches on the hash alone: an unknown name can still hit a state whose name happens to hash the
// same. FromJson therefore compares the names too after calling this.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    return FindState(HashAnimationName(name));
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j,
                                                                 std::string_view path) {
    const std::string where(path);
    // A controller asset says what it is, so that another kind of asset is refused.
    if (!Resources::CheckAssetType(j, "AnimatorController", path)) return nullptr;
    try {
        if (!j.is_object()) throw ControllerError("the controller is not a JSON object");
        if (!j.contains("states") || !j["states"].is_array())
            throw ControllerError("states is missing or not a list");
        auto ctrl = std::make_shared<AnimatorController>();
        // A missing or non-string name is no error; the path takes its place.
        ctrl->name_ =
            j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : where;
        std::vector<std::string> nextNames;
        const json& states = j["states"];
        for (size_t i = 0; i < states.size(); ++i) {
            const json& s = states[i];
            const std::string what = "state " + std::to_string(i);
            if (!s.is_object()) throw ControllerError(what + " is not an object");
            if (!s.contains("name") || !s["name"].is_string() ||
                s["name"].get_ref<const std::string&>().empty())
                throw ControllerError(what + " has no name");
            AnimatorState st;
            st.name = s["name"].get<std::string>();
            st.nameHash = HashAnimationName(st.name);
            // One lookup by hash catches both a repeated name and two different names that
            // collide. It runs before st is appended, so a state cannot find itself.
            if (const AnimatorState* other = ctrl->FindState(st.nameHash)) {
                throw ControllerError("state \"" + st.name + "\" " +
                                      (other->name == st.name
                                           ? "is declared twice"
                                           : "has the same hash as \"" + other->name + "\""));
            }
            if (!s.contains("clip")) throw ControllerError("state \"" + st.name + "\" has no clip");
            const json& c = s["clip"];
            if (c.is_string()) {
                const std::string clipPath = c.get<std::string>();
                st.clip = LoadClipByPath(clipPath);
                if (!st.clip)
                    throw ControllerError("state \"" + st.name + "\": clip \"" + clipPath +
                                          "\" could not be loaded");
            } else if (c.is_object()) {
                std::string error;
                // An inline clip has no path of its own, so it is labelled with the controller's
                // path and the state, such as "hero#Idle".
                st.clip = AnimationClip::Parse(c, where + "#" + st.name, error);
                if (!st.clip) throw ControllerError("state \"" + st.name + "\", clip: " + error);
            } else {
                throw ControllerError("state \"" + st.name +
                                      "\": clip is neither a resource path nor an inline clip");
            }
            // The clip must be loaded by now, as its flag is the default. An explicit "loop"
            // replaces it either way, so false also stops a clip that loops by itself.
            st.loop = st.clip->loop();
            if (s.contains("loop")) {
                if (!s["loop"].is_boolean())
                    throw ControllerError("state \"" + st.name + "\": loop is not true or false");
                st.loop = s["loop"].get<bool>();
            }
            if (s.contains("speed")) {
                if (!s["speed"].is_number())
                    throw ControllerError("state \"" + st.name + "\": speed is not a number");
                st.speed = s["speed"].get<float>();
                // The negated comparison also refuses NaN, which "speed < 0" would let through.
                // Zero is accepted.
                if (!(st.speed >= 0.0f))
                    throw ControllerError("state \"" + st.name + "\": speed is negative");
            }
            std::string next;
            if (s.contains("next")) {
                if (!s["next"].is_string())
                    throw ControllerError("state \"" + st.name + "\": next is not a state name");
                next = s["next"].get<std::string>();
            }
            // Pushed for every state, empty when there is no "next", so that nextNames[i] belongs
            // to states_[i].
            nextNames.push_back(std::move(next));
            ctrl->states_.push_back(std::move(st));
        }
        // Runs once all states are in the list, since a link may point forward or back to the
        // state itself. An empty string counts as no link and leaves the hash at 0.
        for (size_t i = 0; i < ctrl->states_.size(); ++i) {
            if (nextNames[i].empty()) continue;
            const AnimatorState* n = ctrl->FindState(nextNames[i]);
            // The name is compared as well because a misspelt name could share its hash with a
            // real state.
            if (!n || n->name != nextNames[i])
                throw ControllerError("state \"" + ctrl->states_[i].name + "\": next state \"" +
                                      nextNames[i] + "\" does not exist");
            ctrl->states_[i].nextStateHash = n->nameHash;
        }
        if (j.contains("defaultState")) {
            if (!j["defaultState"].is_string())
                throw ControllerError("defaultState is not a state name");
            const std::string def = j["defaultState"].get<std::string>();
            const AnimatorState* d = ctrl->FindState(def);
            if (!d || d->name != def)
                throw ControllerError("defaultState \"" + def + "\" does not exist");
            // Kept as an index, the distance from the start of the array: the third state gives 2.
            // Without "defaultState" it stays -1 and the controller has no default.
            ctrl->defaultState_ = static_cast<int>(d - ctrl->states_.data());
        }
        return ctrl;
    } catch (const std::exception& e) {
        Log::Error("[AnimatorController] " + where + ": " + e.what());
        return nullptr;
    }
}

}  // namespace engine
