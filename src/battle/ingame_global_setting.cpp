#include "battle/ingame_global_setting.h"

#include <string>

#include "engine/core/log.h"
#include "fighter/data_reader.h"

namespace auraduel {

const PushData& IngameGlobalSetting::GetMoveData(PushType type) const {
    for (const PushData& data : pushData) {
        if (data.pushType == type) return data;
    }
    if (!pushData.empty()) return pushData.front();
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
    const size_t nearest = index < 0 ? 0 : botSettingData.size() - 1;
    engine::Log::Error("[IngameGlobalSetting] no AI level " + std::to_string(index) +
                       "; using level " + std::to_string(nearest));
    return botSettingData[nearest];
}

bool IngameGlobalSetting::ReadJson(const nlohmann::json& json, std::string_view path) {
    std::vector<PushData> pushes;
    std::vector<BOTSetting> bots;
    DataReader r;
    if (!json.is_object()) {
        r.Fail(std::string("should be an object, is ") + json.type_name());
    }
    r.Field(json, "pushData", pushes);
    if (r.ok() && pushes.empty()) r.Fail("pushData needs at least one entry");
    r.Field(json, "botSettingData", bots);
    if (r.ok() && bots.size() != static_cast<size_t>(kBotLevelCount)) {
        r.Fail("botSettingData needs " + std::to_string(kBotLevelCount) + " AI levels, has " +
               std::to_string(bots.size()));
    }
    if (!r.ok()) {
        engine::Log::Error("[IngameGlobalSetting] " + std::string(path) +
                           " is not an IngameGlobalSetting: " + r.error());
        return false;
    }
    pushData = std::move(pushes);
    botSettingData = std::move(bots);
    return true;
}

}  // namespace auraduel
