/*
 * Keeps the player's progress in memory and moves it to and from storage. Loading reads the stored
 * text, parses it and upgrades its version; a text that fails on the way is set aside before a
 * save may replace it. The progress setters change saveData and raise _dirty, and the per-frame
 * Update turns a raised flag into one write through SaveNow and SaveGameData. Sound, music and
 * difficulty settings bypass that flag and go straight to the plain preferences. The fighter table
 * has to be loaded before the record, because new and upgraded records take their free warriors
 * from it.
 */
#include "services/data_manager.h"

#include <algorithm>

#include "common/game_config.h"
#include "engine/core/log.h"
#include "engine/io/file_util.h"
#include "engine/io/prefs.h"
#include "services/config_data_manager.h"
#include "services/crypto_prefs.h"
#include "services/game_manager.h"

namespace auraduel {
namespace {
engine::Prefs& Prefs() {
    return engine::Prefs::Instance();
}
}  // namespace

// GameSaveData's table-bound overloads live here, with the one class that links the record to
// the loaded tables; the record itself stays usable without them (tests, the fuzz target).
void GameSaveData::InitData() {
    InitData(DataManager::FreeWarriorIds());
}
void GameSaveData::UpdateVersion() {
    // An empty list still moves a version-1 record to version 2, after which a further call adds
    // nothing, so the fighter table must be in place by now.
    UpdateVersion(DataManager::FreeWarriorIds());
}

std::vector<int> DataManager::FreeWarriorIds() {
    std::vector<int> ids;
    // Without the table the result is empty, just as for a table with no free warrior; callers
    // cannot tell the two apart.
    if (!ConfigDataManager::configWarrior) return ids;
    for (const ConfigWarriorRecord& record : ConfigDataManager::configWarrior->records) {
        if (record.unlock_price == 0) ids.push_back(record.id);
    }
    return ids;
}

bool DataManager::IsSoundOn() const {
    return Prefs().GetInt(kSoundOnKey, 1) == 1;
}

void DataManager::SetIsSoundOn(bool on) {
    Prefs().SetInt(kSoundOnKey, on ? 1 : 0);
    // The value is stored before the callback runs, so a listener that reads IsSoundOn sees the
    // new state.
    if (soundSettingsChanged) soundSettingsChanged();
}

bool DataManager::IsMusicOn() const {
    return Prefs().GetInt(kMusicOnKey, 1) == 1;
}

void DataManager::SetIsMusicOn(bool on) {
    Prefs().SetInt(kMusicOnKey, on ? 1 : 0);
    if (musicSwitch) musicSwitch(on);
    if (soundSettingsChanged) soundSettingsChanged();
}

namespace {
int ClampVolume(int volume) {
    return std::clamp(volume, 0, DataManager::kMaxVolume);
}
}  // namespace

int DataManager::SoundVolume() const {
    return ClampVolume(Prefs().GetInt(kSoundVolumeKey, kMaxVolume));
}

void DataManager::SetSoundVolume(int volume) {
    Prefs().SetInt(kSoundVolumeKey, ClampVolume(volume));
    if (soundSettingsChanged) soundSettingsChanged();
}

int DataManager::MusicVolume() const {
    return ClampVolume(Prefs().GetInt(kMusicVolumeKey, kMaxVolume));
}

void DataManager::SetMusicVolume(int volume) {
    Prefs().SetInt(kMusicVolumeKey, ClampVolume(volume));
    if (soundSettingsChanged) soundSettingsChanged();
}

void DataManager::SetMoney(int value) {
    saveData.money = value;
    _dirty = true;
}

engine::Routine DataManager::DoInitalize() {
    // Loading comes before the wait, so the record is in place by the time the routine ends.
    LoadSaveGameData();
    co_await engine::NextFrame();
}

void DataManager::LoadSaveGameData() {
    // A copy still pending from an earlier load can be dropped: SaveGameData leaves the stored
    // entry alone while one is pending, so the read below meets that entry again.
    damagedStored_.reset();
    CryptoPrefs::ReadResult read = CryptoPrefs::TryGetString(kSaveKey, "");
    if (!read.ok()) {
        StartNewAfterDamage(read.stored, ToString(read.status));
        return;
    }
    // SaveGameData applies the same limit before writing, so it never stores a text that would be
    // taken for a new player here. The shortest text parsed has 11 characters.
    if (read.value.size() > kMinRecordLength) {
        SaveParseResult parsed = GameSaveData::FromJson(read.value);
        if (!parsed.data) {
            StartNewAfterDamage(read.stored, parsed.problem);
            return;
        }
        saveData = std::move(*parsed.data);
        // The upgrade does not raise _dirty: it stays in memory, and is repeated on each load,
        // until some other change causes a write.
        saveData.UpdateVersion();
        if (!parsed.problem.empty()) KeepPartlyDamaged(read.stored, parsed.problem);
        return;
    }
    // A new player: the record is first written when something changes.
    saveData = GameSaveData();
    saveData.InitData();
}

std::optional<std::filesystem::path> DataManager::CopyAside(const std::string& stored) {
    // Without open preferences there is no folder to copy into; the empty result makes SetAside
    // keep the text pending.
    if (!Prefs().IsOpen()) return std::nullopt;
    return engine::WriteAside(Prefs().Folder(), kSaveKey, ".txt", stored);
}

void DataManager::StartNewAfterDamage(const std::string& stored, const std::string& why) {
    // The whole record is replaced first because InitData does not reset every member.
    saveData = GameSaveData();
    saveData.InitData();
    SetAside(stored, "the stored save record cannot be read (" + why + ")", "copy kept as ",
             "starting a new record");
}

void DataManager::KeepPartlyDamaged(const std::string& stored, const std::string& why) {
    SetAside(stored,
             "the stored save record is partly damaged (" + why +
                 ": they start from their new-player values)",
             "copy of the whole record kept as ", "the other members are kept");
}

void DataManager::SetAside(const std::string& stored, const std::string& what,
                           const std::string& copied, const std::string& next) {
    // Marked as pending before the copy is tried and cleared only when it succeeds, so a failed
    // copy leaves the text for KeepDamagedCopy to try again.
    damagedStored_ = stored;
    const std::string line = "[DataManager] " + what + "; ";
    if (std::optional<std::filesystem::path> copy = CopyAside(stored)) {
        damagedStored_.reset();
        engine::Log::Error(line + copied + copy->filename().string() + "; " + next);
    } else {
        engine::Log::Error(line +
                           "it could not be copied aside and is kept as it is until it can " +
                           "be; " + next);
    }
}

// True means the stored entry may be overwritten: either nothing was pending or the copy has now
// been made. A failure keeps the text pending and makes SaveGameData return without writing.
bool DataManager::KeepDamagedCopy() {
    if (!damagedStored_) return true;
    auto copy = CopyAside(*damagedStored_);
    if (!copy) return false;
    damagedStored_.reset();
    engine::Log::Info("[DataManager] damaged save record copied aside as " +
                      copy->filename().string());
    return true;
}

void DataManager::SaveGameData() {
    if (!KeepDamagedCopy()) return;
    const std::string text = saveData.ToJson();
    if (text.size() <= kMinRecordLength) return;
    CryptoPrefs::SetString(kSaveKey, text);
    CryptoPrefs::Save();
}

void DataManager::SaveNow() {
    if (!_dirty) return;
    _dirty = false;
    SaveGameData();
}

// Several changes made in one frame cost a single write here, because each of them only raises the
// flag.
void DataManager::Update() {
    SaveNow();
}

void DataManager::AddMarl(int amount) {
    saveData.money += amount;
    _dirty = true;
}

// Neither the balance nor the list is checked: the caller makes sure the price can be paid and
// that the warrior is not owned yet, or the id is listed twice.
void DataManager::UnlockNewCharacter(int price, int warrior_id) {
    saveData.money -= price;
    saveData.unlockCharacter.push_back(warrior_id);
    _dirty = true;
}

bool DataManager::IsUnlockCharacter(int warrior_id) const {
    const auto& list = saveData.unlockCharacter;
    return std::find(list.begin(), list.end(), warrior_id) != list.end();
}

void DataManager::UpdateBossDamged(int currentBossHp) {
    const ConfigBossRecord* boss =
        ConfigDataManager::configBoss
            ? ConfigDataManager::configBoss->GetRecord(saveData.bossData.bossID)
            : nullptr;
    // LoadNewBoss counts on without looking at the table, so after the last boss bossID can name
    // no record.
    if (boss == nullptr) {
        engine::Log::Error("[DataManager] no boss record " +
                           std::to_string(saveData.bossData.bossID) + "; boss damage not kept");
        return;
    }
    // Held inside 0..hp: what is stored is damage the boss can carry into the next attempt.
    const int hp = std::max(boss->hp, 0);
    // Turns the health left into damage done: with hp 500, 120 left stores 380, -30 left stores
    // 500 and 650 left stores 0. Raising a negative hp to 0 keeps the bounds of std::clamp in
    // order.
    saveData.bossData.bossDamaged = hp - std::clamp(currentBossHp, 0, hp);
    _dirty = true;
}

void DataManager::LoadNewBoss() {
    // The damage belongs to the boss just left behind; kept, it would be carried over to the next
    // one.
    saveData.bossData.bossDamaged = 0;
    saveData.bossData.bossID += 1;
    _dirty = true;
}

void DataManager::UpdateChallenges() {
    saveData.challengesID += 1;
    _dirty = true;
}

// A win also counts as a match played, which keeps wins from outgrowing matches; RandomEnemyAI
// compares the two.
void DataManager::UpdatePlayLog(bool isWin) {
    saveData.totalPlayMatch += 1;
    if (isWin) saveData.totalWinMatch += 1;
    _dirty = true;
}

void DataManager::UpdateViewVideoCount() {
    saveData.rewardVideoView += 1;
    _dirty = true;
}

bool DataManager::CanViewVideo() const {
    return saveData.rewardVideoView < GameConfig::MAX_VIEW_ADS_REWARD;
}

void DataManager::UpdateDailyLogin(int day) {
    saveData.lastLoginDate = day;
    saveData.totalLoginDay += 1;
    _dirty = true;
}

bool DataManager::CanCollectDailyLogin(const engine::CalendarDate& today) const {
    // A new record holds 0 here, which is no day of a month, so the first collection is not
    // blocked.
    if (today.day == saveData.lastLoginDate) return false;
    const std::optional<engine::CalendarDate> last =
        engine::CalendarDate::Parse(saveData.lastLogin);
    return !last || today > *last;
}

void DataManager::UpdateDailyLogin(const engine::CalendarDate& today) {
    UpdateDailyLogin(today.day);
    // The overload has already raised _dirty, but the write waits for SaveNow, so this date is
    // stored with it. The time is fixed at midnight because only the date is compared, and the
    // text keeps the form of kMinDate.
    saveData.lastLogin = today.ToString() + "T00:00:00";
}

void DataManager::SaveGameDiff() {
    // Takes the difficulty from GameManager, so gameDiff must be set before the call. It is
    // flushed at once because it is not part of the record that _dirty covers.
    Prefs().SetInt(kGameDiffKey, static_cast<int>(GameManager::I()->gameDiff));
    Prefs().Save();
}

// The range test holds as long as EASY is the lowest and HARD the highest value of the enum.
GAME_DIFFICULT DataManager::GetGameDiff() const {
    const int stored = Prefs().GetInt(kGameDiffKey, 0);
    // A value no difficulty has (a hand-edited file) reads as the default rather than flowing
    // into tables indexed by difficulty.
    if (stored < static_cast<int>(GAME_DIFFICULT::EASY) ||
        stored > static_cast<int>(GAME_DIFFICULT::HARD))
        return GAME_DIFFICULT::EASY;
    return static_cast<GAME_DIFFICULT>(stored);
}

}  // namespace auraduel
