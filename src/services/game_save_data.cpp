/*
 * Converts the progress record to and from JSON text and gives it its new-player and upgraded
 * values. FromJson starts from a freshly constructed record and overwrites it member by member
 * through Member and the typed readers, collecting the names of damaged members instead of
 * stopping at the first. ToJson writes the same names back. Parsing does not change the version:
 * the caller runs UpdateVersion on the result.
 */
#include "services/game_save_data.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "services/json_record.h"

namespace auraduel {
namespace {

using Json = RecordJson;

bool ReadInt(const Json& value, int& out) {
    return ReadRecordInt(value, out);
}

// Reads member `name` into `out` when it is present and not null. False when present with the
// wrong type (`out` is then left as it was).
template <typename Reader>
bool Member(const Json& object, const char* name, Reader&& read) {
    auto it = object.find(name);
    // A missing member is not damage, so a text written before a member existed still counts as
    // sound.
    if (it == object.end() || it->is_null()) return true;
    return read(*it);
}

// The integers of a list; items of another type are dropped (false then), the others kept.
bool ReadIntList(const Json& value, std::vector<int>& out) {
    if (!value.is_array()) return false;
    // Filled apart from out, so a value that is no list leaves out untouched. From [1, "x", 3] the
    // result is 1 and 3, and the return value is false.
    std::vector<int> list;
    list.reserve(value.size());
    bool whole = true;
    for (const Json& item : value) {
        int n = 0;
        if (ReadInt(item, n)) {
            list.push_back(n);
        } else {
            whole = false;
        }
    }
    out = std::move(list);
    return whole;
}

// The boss record member by member; a member of the wrong type keeps its construction value
// (false then).
bool ReadBoss(const Json& value, BossData& out) {
    if (!value.is_object()) return false;
    BossData boss;
    // The returned reader holds a reference to the field, so it must be used while the record it
    // belongs to is alive.
    auto intMember = [](int& field) {
        return [&field](const Json& v) { return ReadInt(v, field); };
    };
    // Both members are read before the results are combined; joined in one && expression, a
    // damaged bossID would keep bossDamaged from being read. With a text as bossID and 40 as
    // bossDamaged, the boss becomes id 0 with damage 40 and the result is false.
    const bool idOk = Member(value, "bossID", intMember(boss.bossID));
    const bool damageOk = Member(value, "bossDamaged", intMember(boss.bossDamaged));
    out = boss;
    return idOk && damageOk;
}

}  // namespace

// The match totals, lastLoginDate and lastLogin are not touched, so a full reset needs a newly
// constructed record first.
void GameSaveData::InitData(std::span<const int> freeWarriorIds) {
    codeVersion = kCurrentVersion;
    unlockCharacter.assign(freeWarriorIds.begin(), freeWarriorIds.end());
    money = 0;
    rewardVideoView = 0;
    challengesID = 0;
    bossData = BossData{};
    totalLoginDay = 0;
}

void GameSaveData::UpdateVersion(std::span<const int> freeWarriorIds) {
    if (codeVersion != 1) return;
    for (int id : freeWarriorIds) {
        // Only missing ids are added, at the end: with 1 and 4 free, a list of 4, 7 becomes 4, 7,
        // 1. The player's own unlocks keep their order.
        if (std::find(unlockCharacter.begin(), unlockCharacter.end(), id) == unlockCharacter.end())
            unlockCharacter.push_back(id);
    }
    codeVersion = 2;
}

std::string GameSaveData::ToJson() const {
    Json doc = Json::object();
    // These names must match the ones FromJson looks up; a name changed on one side only would
    // read as missing and quietly give the construction value.
    doc["cv"] = codeVersion;
    doc["unlockCharacter"] = unlockCharacter;
    doc["money"] = money;
    doc["rewardVideoView"] = rewardVideoView;
    doc["challengesID"] = challengesID;
    doc["totalPlayMatch"] = totalPlayMatch;
    doc["totalWinMatch"] = totalWinMatch;
    Json boss = Json::object();
    boss["bossID"] = bossData.bossID;
    boss["bossDamaged"] = bossData.bossDamaged;
    doc["bossData"] = std::move(boss);
    doc["totalLoginDay"] = totalLoginDay;
    doc["lastLoginDate"] = lastLoginDate;
    doc["lastLogin"] = lastLogin;
    // lastLogin is the only text; a parsed one that is not UTF-8 cannot get here (the parser
    // refuses it), so replacing is only a guard.
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

SaveParseResult GameSaveData::FromJson(const std::string& text) {
    SaveParseResult result;
    std::optional<Json> parsed = ParseRecordObject(text, result.problem);
    // The parser has put its reason into result.problem; data stays empty, which tells the caller
    // to start a new record.
    if (!parsed) return result;
    Json& doc = *parsed;
    // Whatever is not read below keeps its construction value. Without "cv" the version stays 0,
    // which UpdateVersion leaves alone.
    GameSaveData data;
    std::vector<std::string> damaged;
    // Notes the name and carries on, so one damaged member does not stop the reading of the
    // others.
    auto check = [&](bool ok, const char* name) {
        if (!ok) damaged.push_back(std::string("\"") + name + "\"");
    };
    auto intMember = [](int& field) {
        return [&field](const Json& v) { return ReadInt(v, field); };
    };
    struct IntField {
        const char* name;
        int* field;
    };
    // The table points into data, so data may be moved into the result only after the loop has
    // run.
    const IntField ints[] = {
        {"cv", &data.codeVersion},
        {"money", &data.money},
        {"rewardVideoView", &data.rewardVideoView},
        {"challengesID", &data.challengesID},
        {"totalPlayMatch", &data.totalPlayMatch},
        {"totalWinMatch", &data.totalWinMatch},
        {"totalLoginDay", &data.totalLoginDay},
        {"lastLoginDate", &data.lastLoginDate},
    };
    for (const IntField& f : ints) check(Member(doc, f.name, intMember(*f.field)), f.name);
    check(Member(doc, "unlockCharacter",
                 [&](const Json& v) { return ReadIntList(v, data.unlockCharacter); }),
          "unlockCharacter");
    check(Member(doc, "bossData", [&](const Json& v) { return ReadBoss(v, data.bossData); }),
          "bossData");
    check(Member(doc, "lastLogin",
                 [&](const Json& v) {
                     if (!v.is_string()) return false;
                     data.lastLogin = v.get<std::string>();
                     return true;
                 }),
          "lastLogin");
    if (!damaged.empty()) {
        // The wording follows the count: one name gives: member "money" has the wrong type; two
        // give: members "money", "bossData" have the wrong type. A list that lost a single item is
        // named as well.
        result.problem = damaged.size() == 1 ? "member " : "members ";
        for (size_t i = 0; i < damaged.size(); ++i) {
            if (i > 0) result.problem += ", ";
            result.problem += damaged[i];
        }
        result.problem += damaged.size() == 1 ? " has the wrong type" : " have the wrong type";
    }
    // Handed over even when members were damaged; a non-empty problem beside it tells the caller
    // that the record is not whole.
    result.data = std::move(data);
    return result;
}

}  // namespace auraduel
