/*
 * Turns a clip's JSON into an AnimationClip and evaluates its curves. FromJson checks the asset
 * type, hands the object to Parse and logs the reason when that fails; Parse walks the tracks and
 * events through helpers that throw ClipError, and turns any exception into a null result plus
 * text. Data is read in a fixed order: frameRate first, because keys and events may be given in
 * frames, and the length last, because it can default to the latest key or event. Keys and events
 * leave here sorted by time, which Evaluate and the Animator's event cursor depend on.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/anim/anim_hash.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine {

namespace {

using json = nlohmann::json;

// A malformed clip: the message says what and where; the caller adds the asset path.
struct ClipError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Integers and floating-point numbers both pass; booleans and numeric strings do not. `what` is
// the location text that opens the error message.
float ReadNumber(const json& j, const std::string& what) {
    if (!j.is_number()) throw ClipError(what + " is not a number");
    const double v = j.get<double>();
    if (!std::isfinite(v)) throw ClipError(what + " is not finite");
    return static_cast<float>(v);
}

// Result is in seconds. "time" wins when both forms are present; otherwise a frame is divided by
// the rate, so frame 12 at 24 frames per second gives 0.5. The caller must already have checked
// that `j` is an object.
float ReadTime(const json& j, float frameRate, const std::string& what) {
    float t = 0.0f;
    if (j.contains("time")) {
        t = ReadNumber(j["time"], what + " time");
    } else if (j.contains("frame")) {
        if (frameRate <= 0.0f)
            throw ClipError(what + " is keyed by frame but the clip has no frameRate");
        t = ReadNumber(j["frame"], what + " frame") / frameRate;
    } else {
        throw ClipError(what + " has neither time nor frame");
    }
    if (t < 0.0f) throw ClipError(what + " has a negative time");
    return t;
}

// Booleans become 1 or 0, so an "active" track can be written with true and false and still fit
// the 0.5 threshold used when it is applied.
float ReadValue(const json& j, const std::string& what) {
    if (j.is_boolean()) return j.get<bool>() ? 1.0f : 0.0f;
    return ReadNumber(j, what + " value");
}

// An unknown name is not an error here: it becomes Custom, and whether some component answers to
// it is only found out when the Animator binds the track. A misspelt "postion.x" therefore loads
// and is reported at binding.
AnimatedProperty ParseProperty(std::string_view name) {
    if (name == "position.x") return AnimatedProperty::PositionX;
    if (name == "position.y") return AnimatedProperty::PositionY;
    if (name == "rotation") return AnimatedProperty::Rotation;
    if (name == "scale.x") return AnimatedProperty::ScaleX;
    if (name == "scale.y") return AnimatedProperty::ScaleY;
    if (name == "active") return AnimatedProperty::Active;
    return AnimatedProperty::Custom;
}

// A key is either a pair or an object. The pair's first number is in seconds even in a clip with a
// frameRate; only the object form can use "frame". For example, [0.5, true] yields time 0.5 and
// value 1.
Keyframe ParseKey(const json& k, float frameRate, const std::string& what) {
    if (k.is_array()) {
        if (k.size() != 2) throw ClipError(what + " is not a [time, value] pair");
        const float t = ReadNumber(k[0], what + " time");
        if (t < 0.0f) throw ClipError(what + " has a negative time");
        return {t, ReadValue(k[1], what)};
    }
    if (!k.is_object()) throw ClipError(what + " is neither a pair nor an object");
    if (!k.contains("value")) throw ClipError(what + " has no value");
    return {ReadTime(k, frameRate, what), ReadValue(k["value"], what)};
}

AnimationCurve ParseTrack(const json& t, float frameRate, const std::string& what) {
    if (!t.is_object()) throw ClipError(what + " is not an object");
    AnimationCurve c;
    if (t.contains("path")) {
        if (!t["path"].is_string()) throw ClipError(what + " path is not a string");
        c.path = t["path"].get<std::string>();
    }
    // The type test has to precede get_ref, which throws its own, less helpful error on anything
    // but a string.
    if (!t.contains("property") || !t["property"].is_string() ||
        t["property"].get_ref<const std::string&>().empty())
        throw ClipError(what + " has no property name");
    c.propertyName = t["property"].get<std::string>();
    c.property = ParseProperty(c.propertyName);
    c.propertyHash = HashAnimationName(c.propertyName);
    // A value that is present but not a string makes the JSON library throw; Parse catches that as
    // well, so the clip is still refused.
    const std::string interp = t.value("interpolation", std::string("linear"));
    if (interp != "linear" && interp != "step")
        throw ClipError(what + " interpolation \"" + interp + "\" is neither linear nor step");
    // An active flag has no in-between.
    c.step = interp == "step" || c.property == AnimatedProperty::Active;
    // Parse reads keys.back() of each finished track without checking, so an empty list must be
    // refused here.
    if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
        throw ClipError(what + " has no keys");
    const json& keys = t["keys"];
    for (size_t i = 0; i < keys.size(); ++i) {
        c.keys.push_back(ParseKey(keys[i], frameRate, what + " key " + std::to_string(i)));
    }
    // Stability lets two keys at one time form a jump. With (0, 0), (1, 10), (1, 20), (2, 30) the
    // curve climbs towards 10 before time 1 and gives 20 at time 1; swapping the equal keys would
    // change the motion.
    std::stable_sort(c.keys.begin(), c.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return c;
}

// Arguments left out keep the defaults of AnimationEventKey. "int" takes only a JSON integer, so 3
// is accepted and 3.0 is refused.
AnimationEventKey ParseEvent(const json& e, float frameRate, const std::string& what) {
    if (!e.is_object()) throw ClipError(what + " is not an object");
    AnimationEventKey ev;
    ev.time = ReadTime(e, frameRate, what);
    if (!e.contains("function") || !e["function"].is_string() ||
        e["function"].get_ref<const std::string&>().empty())
        throw ClipError(what + " has no function name");
    ev.function = e["function"].get<std::string>();
    if (e.contains("string")) {
        if (!e["string"].is_string()) throw ClipError(what + " string argument is not a string");
        ev.stringArg = e["string"].get<std::string>();
    }
    if (e.contains("int")) {
        if (!e["int"].is_number_integer())
            throw ClipError(what + " int argument is not an integer");
        ev.intArg = e["int"].get<int>();
    }
    if (e.contains("float")) ev.floatArg = ReadNumber(e["float"], what + " float argument");
    return ev;
}

}  // namespace

// The early returns leave only times strictly between the first and last key, so the search below
// finds a key that has another before it.
float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key strictly after `time`; the one before it is at or before `time`.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    // The time comparison keeps the division below from ever seeing a zero span.
    if (step || b.time <= a.time) return a.value;
    // With keys (1, 10) and (3, 20), time 1.5 gives u = 0.25 and a result of 12.5.
    const float u = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * u;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j,
                                                       std::string_view path) {
    // A clip asset says what it is, so that loading another kind of asset by mistake is caught.
    if (!Resources::CheckAssetType(j, "AnimationClip", path)) return nullptr;
    std::string error;
    auto clip = Parse(j, path, error);
    if (!clip) Log::Error("[AnimationClip] " + std::string(path) + ": " + error);
    return clip;
}

// The clip is local until it is returned, so a failure part way through discards everything read
// so far. `error` is written only on failure.
std::shared_ptr<AnimationClip> AnimationClip::Parse(const nlohmann::json& j, std::string_view path,
                                                    std::string& error) {
    try {
        if (!j.is_object()) throw ClipError("the clip is not a JSON object");
        // The type marker is optional here, unlike a wrong one, which is refused.
        if (j.contains("$type") && j["$type"] != "AnimationClip")
            throw ClipError("not an animation clip (\"$type\" is " + j["$type"].dump() + ")");
        auto clip = std::make_shared<AnimationClip>();
        clip->name_ = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                                                                  : std::string(path);
        if (j.contains("loop")) {
            if (!j["loop"].is_boolean()) throw ClipError("loop is not true or false");
            clip->loop_ = j["loop"].get<bool>();
        }
        // When absent, the rate stays 0, which ReadTime and the "frames" branch take as "no rate
        // given". An explicit 0 is refused.
        if (j.contains("frameRate")) {
            clip->frameRate_ = ReadNumber(j["frameRate"], "frameRate");
            if (clip->frameRate_ <= 0.0f) throw ClipError("frameRate is not positive");
        }
        float last = 0.0f;
        if (j.contains("tracks")) {
            if (!j["tracks"].is_array()) throw ClipError("tracks is not a list");
            const json& tracks = j["tracks"];
            for (size_t i = 0; i < tracks.size(); ++i) {
                clip->curves_.push_back(
                    ParseTrack(tracks[i], clip->frameRate_, "track " + std::to_string(i)));
                // The track's keys are already sorted, so the last one is its latest.
                last = std::max(last, clip->curves_.back().keys.back().time);
            }
        }
        if (j.contains("events")) {
            if (!j["events"].is_array()) throw ClipError("events is not a list");
            const json& events = j["events"];
            for (size_t i = 0; i < events.size(); ++i) {
                clip->events_.push_back(
                    ParseEvent(events[i], clip->frameRate_, "event " + std::to_string(i)));
                last = std::max(last, clip->events_.back().time);
            }
            // The Animator walks events with a cursor that only moves forward within a cycle, so
            // an unsorted list would delay or lose events.
            std::stable_sort(clip->events_.begin(), clip->events_.end(),
                             [](const AnimationEventKey& a, const AnimationEventKey& b) {
                                 return a.time < b.time;
                             });
        }
        // An explicit "length" beats "frames", which beats the latest key or event time. 30 frames
        // at 24 per second give 1.25 s. With none of these, and no tracks or events, the length is
        // 0.
        if (j.contains("length")) {
            clip->length_ = ReadNumber(j["length"], "length");
            if (clip->length_ < 0.0f) throw ClipError("length is negative");
        } else if (j.contains("frames")) {
            if (clip->frameRate_ <= 0.0f)
                throw ClipError("frames is given but the clip has no frameRate");
            clip->length_ = ReadNumber(j["frames"], "frames") / clip->frameRate_;
            if (clip->length_ < 0.0f) throw ClipError("frames is negative");
        } else {
            clip->length_ = last;
        }
        // An event past the end could never fire: an authoring slip worth refusing loudly.
        for (const auto& ev : clip->events_) {
            if (ev.time > clip->length_ + 1e-6f)
                throw ClipError("event \"" + ev.function + "\" at " + std::to_string(ev.time) +
                                " s is past the clip's length " + std::to_string(clip->length_) +
                                " s");
        }
        return clip;
    } catch (const std::exception& e) {
        // Catches the JSON library's exceptions along with ClipError, so malformed input reaches
        // the caller as a null clip.
        error = e.what();
        return nullptr;
    }
}

}  // namespace engine
