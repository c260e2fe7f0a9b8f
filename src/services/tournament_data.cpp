/*
 * Turns a tournament into its stored text and back, and judges whether a bracket could have been
 * played. Reading goes from the outside in: the document, its members, each of the slots, and last
 * the bracket as a whole. The first problem found ends the reading and is returned as the reason,
 * with no data beside it.
 */
#include "services/tournament_data.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "services/json_record.h"

namespace auraduel {
namespace {

using Json = RecordJson;

bool ReadInt(const Json& value, int min, int max, int& out) {
    return ReadRecordInt(value, min, max, out);
}

}  // namespace

std::string TournamentData::ToJson() const {
    Json doc = Json::object();
    // The ordered JSON type keeps members as they are inserted, so the order of these assignments
    // is the order in the text.
    doc["currentRound"] = currentRound;
    Json list = Json::array();
    for (const TournamentWarriorData& w : warriorList) {
        Json slot = Json::object();
        slot["warriorID"] = w.warriorID;
        slot["currentRound"] = w.currentRound;
        list.push_back(std::move(slot));
    }
    doc["warriorList"] = std::move(list);
    doc["startedAMatch"] = startedAMatch;
    return doc.dump();
}

std::string TournamentData::CheckBracket() const {
    if (currentRound < 0 || currentRound > kRounds) return "the tournament round is out of range";
    for (int s = 0; s < kSlots; ++s) {
        const int c = warriorList[s].currentRound;
        // A fighter cannot have won more matches than there were rounds played: with currentRound
        // 1, only 0 and 1 pass.
        if (c < 0 || c > currentRound) return "a fighter's round is out of range";
        // Comparing with earlier slots only is enough to test each pair once.
        for (int t = 0; t < s; ++t) {
            if (warriorList[t].warriorID == warriorList[s].warriorID) {
                return "a fighter is in the bracket twice";
            }
        }
    }
    // After round r has been played, each group of 2^(r+1) slots has sent exactly one fighter on.
    for (int r = 1; r <= currentRound; ++r) {
        // Here r counts the rounds already played, so the groups hold 2, 4 and then 8 slots.
        // Fighter rounds 2,0,0,1,1,0,0,2 with currentRound 2 pass: each pair has one fighter at 1
        // or more, and each half has one at 2. With 1,1 in a pair, two would have gone through and
        // the bracket is refused.
        const int group = 1 << r;
        for (int first = 0; first < kSlots; first += group) {
            int through = 0;
            for (int s = first; s < first + group; ++s) through += warriorList[s].currentRound >= r;
            if (through != 1) return "the bracket's winners do not add up";
        }
    }
    // While it runs the player is still in it: a lost match plays the rest at once.
    if (currentRound < kRounds && warriorList[0].currentRound != currentRound) {
        return "the player is out of a tournament that has not ended";
    }
    if (currentRound == kRounds && startedAMatch) return "a match is started after the final";
    return {};
}

TournamentParseResult TournamentData::FromJson(const std::string& text,
                                               const std::function<bool(int)>& knownFighter) {
    TournamentParseResult result;
    // On failure the parser has already put its reason into result.problem.
    const std::optional<Json> parsed = ParseRecordObject(text, result.problem);
    if (!parsed) return result;
    const Json& doc = *parsed;
    // Filled apart from the result and copied there only at the end, so a refused text never hands
    // out half-read data.
    TournamentData data;
    if (auto it = doc.find("currentRound"); it != doc.end() && !it->is_null()) {
        if (!ReadInt(*it, 0, kRounds, data.currentRound)) {
            result.problem = "member \"currentRound\" is not a round from 0 to 3";
            return result;
        }
    }
    auto list = doc.find("warriorList");
    if (list == doc.end() || !list->is_array() || list->size() != kSlots) {
        result.problem = "member \"warriorList\" does not hold the 8 fighters of the bracket";
        return result;
    }
    for (int s = 0; s < kSlots; ++s) {
        const Json& slot = (*list)[s];
        TournamentWarriorData& w = data.warriorList[s];
        // The condition below tests for an object and for both members before it reads through
        // these iterators; keep that order.
        const auto id = slot.is_object() ? slot.find("warriorID") : slot.end();
        const auto round = slot.is_object() ? slot.find("currentRound") : slot.end();
        if (!slot.is_object() || id == slot.end() || round == slot.end() ||
            !ReadInt(*id, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                     w.warriorID) ||
            !ReadInt(*round, 0, kRounds, w.currentRound)) {
            result.problem = "member \"warriorList\" slot " + std::to_string(s) +
                             " is not a fighter with a round from 0 to 3";
            return result;
        }
        if (knownFighter && !knownFighter(w.warriorID)) {
            result.problem = "member \"warriorList\" slot " + std::to_string(s) +
                             " names a fighter the fighter table does not have";
            return result;
        }
    }
    if (auto it = doc.find("startedAMatch"); it != doc.end() && !it->is_null()) {
        if (!it->is_boolean()) {
            result.problem = "member \"startedAMatch\" is not true or false";
            return result;
        }
        data.startedAMatch = it->get<bool>();
    }
    // Every member is valid by itself at this point; this catches those that contradict one
    // another.
    if (std::string why = data.CheckBracket(); !why.empty()) {
        result.problem = why;
        return result;
    }
    result.data = data;
    return result;
}

}  // namespace auraduel
