/*
 * Checks and converts the JSON fields of a component, and maps component names to their types.
 * Looking up a field through Raw marks its key as read; the typed helpers then deliver a value or
 * log an error and return false. ReportUnread belongs after the last read, since it warns of the
 * keys not marked by then. Node references are not resolved here but queued in the build state
 * with a callback that takes the object.
 */
#include "engine/resources/component_registry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/resources/resource_text.h"
#include "engine/resources/template_build.h"

namespace engine {

ComponentReader::ComponentReader(const nlohmann::json& object, std::string context)
    : object_(object), context_(std::move(context)) {}

ComponentReader::ComponentReader(const nlohmann::json& object, std::string context,
                                 detail::BuildState* build, std::string prefix)
    : object_(object), context_(std::move(context)), build_(build), prefix_(std::move(prefix)) {}

// Asking does not mark the key as read, so a field that is only tested here still turns up in
// ReportUnread.
bool ComponentReader::Has(std::string_view key) const {
    return object_.is_object() && object_.find(key) != object_.end();
}

const nlohmann::json* ComponentReader::Raw(std::string_view key) {
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(key);
    if (it == object_.end()) return nullptr;
    // Marked before the value is checked, so a field with a wrong value is not reported as unknown
    // on top of its own error.
    if (std::find(read_.begin(), read_.end(), key) == read_.end()) read_.emplace_back(key);
    return &*it;
}

std::string ComponentReader::Label(std::string_view key) const {
    return prefix_ + std::string(key);
}

void ComponentReader::Fail(std::string_view label, std::string_view message) const {
    Log::Error("[Resources] " + context_ + ": field '" + PrintableText(label) + "' " +
               std::string(message));
}

void ComponentReader::ReportUnread() const {
    if (!object_.is_object()) return;
    std::string unread;
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        const std::string& key = it.key();
        if (!key.empty() && key[0] == '$') continue;
        // Skipped at the top level only: under a prefix, a key called "type" is reported unless it
        // was read.
        if (prefix_.empty() && (key == "type" || key == "enabled")) continue;
        if (std::find(read_.begin(), read_.end(), key) != read_.end()) continue;
        if (!unread.empty()) unread += ", ";
        unread += '\'';
        unread += PrintableText(prefix_ + key);
        unread += '\'';
        if (unread.size() > 300) {
            unread += ", ...";
            break;
        }
    }
    if (!unread.empty())
        Log::Warning("[Resources] " + context_ + ": unknown field(s) " + unread + " (ignored)");
}

bool ComponentReader::ReadNumber(const nlohmann::json& j, double& out, const std::string& label) {
    if (!j.is_number()) {
        Fail(label, "must be a number");
        return false;
    }
    // A value such as 1e39 is finite as a double but beyond a float's maximum of about 3.4e38, so
    // it is refused. The output is written only on success.
    const double d = j.get<double>();
    // Every numeric field ends up in a float or narrower; keep the conversion defined.
    if (!std::isfinite(d) ||
        std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail(label, "is out of range");
        return false;
    }
    out = d;
    return true;
}

// On success the result is in uout when isUnsigned is true and in out otherwise, so the caller
// must look at the flag first.
bool ComponentReader::ReadInteger(const nlohmann::json& j, long double lo, long double hi,
                                  int64_t& out, uint64_t& uout, bool& isUnsigned,
                                  const std::string& label) {
    isUnsigned = false;
    // Tested before the signed case because nlohmann counts unsigned numbers as integers too, and
    // the upper half of uint64_t does not fit an int64_t.
    if (j.is_number_unsigned()) {
        uout = j.get<uint64_t>();
        if (static_cast<long double>(uout) > hi) {
            Fail(label, "is out of range");
            return false;
        }
        isUnsigned = true;
        return true;
    }
    if (j.is_number_integer()) {
        out = j.get<int64_t>();
        const auto v = static_cast<long double>(out);
        if (v < lo || v > hi) {
            Fail(label, "is out of range");
            return false;
        }
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // 3.0 passes and becomes 3, while 2.5 fails. NaN differs from itself and fails here too;
        // infinity passes and is caught by the range test below.
        if (std::floor(d) != d) {
            Fail(label, "must be a whole number");
            return false;
        }
        const auto v = static_cast<long double>(d);
        // The fixed limits lie just inside int64_t, whose maximum is about 9.22e18, because
        // casting a double from outside that range is undefined, whatever lo and hi allow.
        if (v < lo || v > hi || v < -9.2e18L || v > 9.2e18L) {
            Fail(label, "is out of range");
            return false;
        }
        out = static_cast<int64_t>(d);
        return true;
    }
    Fail(label, "must be a whole number");
    return false;
}

// Accepts null, a plain string, or an object whose single key is "$node". Null succeeds before the
// build check and leaves the path untouched, so it needs no template.
bool ComponentReader::ReadNodePath(const nlohmann::json& j, const std::string& label,
                                   std::string& path, bool& isNull) {
    isNull = false;
    if (j.is_null()) {
        isNull = true;
        return true;
    }
    if (j.is_string()) {
        path = j.get<std::string>();
    } else if (j.is_object() && j.size() == 1 && j.contains("$node") && j["$node"].is_string()) {
        path = j["$node"].get<std::string>();
    } else {
        Fail(label, "must be a node reference {\"$node\": \"path/to/node\"}");
        return false;
    }
    if (!build_) {
        Fail(label, "is a node reference, which only a template can resolve");
        return false;
    }
    return true;
}

// Uses build_ unchecked: call it only after ReadNodePath has returned true with isNull false,
// which proves there is a build.
void ComponentReader::AddPendingRef(std::string nodePath, std::string label,
                                    std::function<bool(GameObject*)> assign) {
    build_->pending.push_back(
        detail::PendingRef{std::move(nodePath), std::move(label), context_, std::move(assign)});
}

bool ComponentReader::ReadAssetPath(const nlohmann::json& j, const std::string& label,
                                    std::string& path) {
    if (j.is_string()) {
        path = j.get<std::string>();
        return true;
    }
    if (j.is_object() && j.size() == 1 && j.contains("$asset") && j["$asset"].is_string()) {
        path = j["$asset"].get<std::string>();
        return true;
    }
    Fail(label, "must be an asset reference {\"$asset\": \"Folder/Name\"}");
    return false;
}

void ComponentReader::WarnAsset(const std::string& label, const std::string& path) const {
    Log::Warning("[Resources] " + context_ + ": field '" + PrintableText(label) + "': asset '" +
                 PrintableText(path) + "' could not be loaded (left empty)");
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

// Adding the same type under the same name keeps the entry already there; another type replaces it
// with a warning. The result is true in every case.
bool ComponentRegistry::Add(Entry entry) {
    auto it = entries_.find(entry.name);
    if (it != entries_.end()) {
        if (it->second.type == entry.type) return true;
        Log::Warning("[ComponentRegistry] '" + entry.name + "' now names another component type");
        it->second = std::move(entry);
        return true;
    }
    std::string name = entry.name;
    entries_.emplace(std::move(name), std::move(entry));
    return true;
}

bool ComponentRegistry::Remove(std::string_view name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

// The pointer leads into the table, so it must not be used once the name has been removed.
const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

// Walks the table entry by entry; a type registered under several names gives the first one met.
// The view refers to the table's own key and ends with that entry.
std::string_view ComponentRegistry::NameOf(std::type_index type) const {
    for (const auto& [name, entry] : entries_) {
        if (entry.type == type) return name;
    }
    return {};
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& [name, entry] : entries_) names.push_back(name);
    return names;
}

}  // namespace engine
