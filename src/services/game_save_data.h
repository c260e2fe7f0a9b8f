#pragma once
// The player's progress record and its JSON text. The text is one object without indentation,
// members in a fixed order with "cv" first; its layout is described in docs/save_data.md.
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace auraduel {

struct BossData {
    int bossID = 0;       // key of the current boss in the boss table
    int bossDamaged = 0;  // damage the current boss took in earlier attempts

    bool operator==(const BossData&) const = default;
};

struct SaveParseResult;

class GameSaveData {
  public:
    static constexpr int kCurrentVersion = 2;
    // The minimum date in the round-trip form; nothing sets the member, so it is always written so.
    static constexpr const char* kMinDate = "0001-01-01T00:00:00";

    int codeVersion = 0;  // JSON "cv"
    std::vector<int> unlockCharacter;
    int money = 0;
    int rewardVideoView = 0;
    int challengesID = 0;
    int totalPlayMatch = 0;
    int totalWinMatch = 0;
    // A plain value rather than "none until InitData": a record whose text lacks the member reads
    // as the first boss undamaged instead of breaking every screen that looks at it.
    BossData bossData;
    int totalLoginDay = 0;
    int lastLoginDate = 0;
    std::string lastLogin = kMinDate;

    bool operator==(const GameSaveData&) const = default;

    // New-player values: the current version and the free warriors (unlock_price 0, table order).
    void InitData(std::span<const int> freeWarriorIds);
    // A version-1 record gains the free warriors it lacks and becomes version 2; any other
    // version is left alone.
    void UpdateVersion(std::span<const int> freeWarriorIds);
    // The same two against the loaded fighter table (defined with DataManager, which owns the
    // link to the tables).
    void InitData();
    void UpdateVersion();

    std::string ToJson() const;

    // Members missing from the text, or null, keep the construction values; unknown members are
    // ignored. Text that is not a JSON object is refused whole. A member of the wrong type keeps
    // its construction value and the other members are read (a list keeps its integers, the
    // boss record its sound member): one damaged value must not cost the player everything else.
    static SaveParseResult FromJson(const std::string& text);
};

struct SaveParseResult {
    // None when the text is not a JSON object; otherwise the record, perhaps partly damaged.
    std::optional<GameSaveData> data;
    // Why the text was refused, or which members were damaged (`data` is then the rest of the
    // record); empty for a sound record. Names members, never their values.
    std::string problem;
    bool Whole() const { return data.has_value() && problem.empty(); }
};

}  // namespace auraduel
