#pragma once
// The battle's global settings: the table of push kinds read by the fighter states and the table
// of AI levels read by the computer fighter. One instance per battle scene, made from the
// template "InGame/IngameGlobalSetting" before either fighter is built; reached as
// IngameGlobalSetting::I().
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ai/bot_setting.h"
#include "common/singleton_mono.h"
#include "fighter/battle_feel.h"
#include "fighter/push_data.h"

namespace engine {
class ComponentReader;
}

namespace auraduel {

class IngameGlobalSetting : public SingletonMono<IngameGlobalSetting>, public BotSettingTable {
  public:
    std::vector<PushData> pushData;          // one entry per push kind
    std::vector<BOTSetting> botSettingData;  // indexed by AI level 0..4
    // How blows feel (hit stop, flash, bodies kept apart); optional, defaults otherwise.
    BattleFeel battleFeel;

    // The first entry whose pushType matches, searched from the start; entry 0 when none does.
    // With an empty table: a record that does not move (and one log line).
    const PushData& GetMoveData(PushType type) const;
    // botSettingData[index]. A level outside the table is a setup fault: it logs and uses the
    // nearest level (an empty table gives an all-zero record, which never acts).
    const BOTSetting& GetBotSettingData(int index) const override;

    // Fills both tables from {"pushData": [...], "botSettingData": [...]} and the feel from an
    // optional "battleFeel" record. pushData needs at least one entry and botSettingData
    // exactly kBotLevelCount. On a fault everything is left as it was, one error line names
    // `path`, and false is returned.
    bool ReadJson(const nlohmann::json& json, std::string_view path);
    // The same from the component's entry in a template (fields "pushData", "botSettingData",
    // "battleFeel").
    void Deserialize(engine::ComponentReader& reader);

  private:
    // Replaces both tables, or returns the fault as {place, message} and changes nothing.
    std::optional<std::pair<std::string, std::string>> Apply(const nlohmann::json& json);
};

}  // namespace auraduel
