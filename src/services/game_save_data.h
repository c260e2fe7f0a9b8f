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
    // ignored. Text that is not a JSON object, or a member of the wrong type, refuses the whole
    // record: half of a damaged record is not the player's progress.
    static SaveParseResult FromJson(const std::string& text);
};

struct SaveParseResult {
    std::optional<GameSaveData> data;
    std::string problem;  // why the text was refused; names a member, never its value
};

}  // namespace auraduel
