/*
 * Turns a JSON object into the push table, the AI level table and the feel of blows, and answers
 * lookups in them during the battle. ReadJson and Deserialize both go through Apply and differ
 * only in how they report its fault. The lookups return references and have a fallback for an
 * empty table, so a caller gets a usable record even before a successful load.
 */
#include "battle/ingame_global_setting.h"

#include <string>

#include "engine/core/log.h"
#include "engine/resources/component_registry.h"
#include "fighter/data_reader.h"

namespace auraduel {

const PushData& IngameGlobalSetting::GetMoveData(PushType type) const {
    for (const PushData& data : pushData) {
        if (data.pushType == type) return data;
    }
    // Unlike an unknown AI level, an unmatched push kind falls back without a log line.
    if (!pushData.empty()) return pushData.front();
    // Static because the function returns a reference, which must outlive the call.
    static const PushData still{};
    engine::Log::Error("[IngameGlobalSetting] pushData is empty; push kind " +
                       std::string(EnumToString(type)) + " does not move");
    return still;
}

const BOTSetting& IngameGlobalSetting::GetBotSettingData(int index) const {
    if (index >= 0 && static_cast<size_t>(index) < botSettingData.size()) {
        return botSettingData[static_cast<size_t>(index)];
    }
    if (botSettingData.empty()) {
        static const BOTSetting idle{};
        engine::Log::Error("[IngameGlobalSetting] botSettingData is empty; the AI stays passive");
        return idle;
    }
    // The empty table has returned above, so size() - 1 cannot wrap. With five levels, index -1
    // gives 0 and index 7 gives 4.
    const size_t nearest = index < 0 ? 0 : botSettingData.size() - 1;
    engine::Log::Error("[IngameGlobalSetting] no AI level " + std::to_string(index) +
                       "; using level " + std::to_string(nearest));
    return botSettingData[nearest];
}

// Parses into locals and assigns the members only once everything has passed. A successful call
// replaces the vectors' contents, so references handed out earlier by the lookups must not be kept
// across it.
std::optional<std::pair<std::string, std::string>> IngameGlobalSetting::Apply(
    const nlohmann::json& json) {
    std::vector<PushData> pushes;
    std::vector<BOTSetting> bots;
    BattleFeel feel;
    DataReader r;
    if (!json.is_object()) {
        r.Fail(std::string("should be an object, is ") + json.type_name());
    }
    r.Field(json, "pushData", pushes);
    if (r.ok() && pushes.empty()) r.Fail("pushData needs at least one entry");
    r.Field(json, "botSettingData", bots);
    // Counted only while nothing has failed, so a table that did not read is not reported as one
    // of the wrong size.
    if (r.ok() && bots.size() != static_cast<size_t>(kBotLevelCount)) {
        r.Fail("botSettingData needs " + std::to_string(kBotLevelCount) + " AI levels, has " +
               std::to_string(bots.size()));
    }
    // `feel` starts from the defaults, so loading JSON without this record resets an earlier
    // battleFeel instead of keeping it.
    r.OptionalField(json, "battleFeel", feel);
    if (!r.ok()) return std::make_pair(r.errorPlace(), r.errorMessage());
    pushData = std::move(pushes);
    botSettingData = std::move(bots);
    battleFeel = feel;
    return std::nullopt;
}

bool IngameGlobalSetting::ReadJson(const nlohmann::json& json, std::string_view path) {
    const auto fault = Apply(json);
    if (!fault) return true;
    const std::string where = fault->first.empty() ? "" : fault->first + ": ";
    engine::Log::Error("[IngameGlobalSetting] " + std::string(path) +
                       " is not an IngameGlobalSetting: " + where + fault->second);
    return false;
}

void IngameGlobalSetting::Deserialize(engine::ComponentReader& reader) {
    // Both tables are read as one: a damaged entry leaves the component's tables untouched.
    reader.Raw("pushData");
    reader.Raw("botSettingData");
    reader.Raw("battleFeel");
    if (const auto fault = Apply(reader.object())) {
        // A fault with no place of its own is reported under pushData, so the reader still gets a
        // field name.
        reader.Fail(fault->first.empty() ? "pushData" : fault->first, fault->second);
    }
}

}  // namespace auraduel
