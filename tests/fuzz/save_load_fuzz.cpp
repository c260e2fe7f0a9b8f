// Fuzz target for everything that reads stored progress. The first byte picks the path (the seed
// corpus starts its files with the digits '0', '1', '2'):
//   0: the rest is a stored value, read as the save record is at boot;
//   1: the rest is a record's plaintext, encrypted and then read back;
//   2: the rest is the text of prefs.json.
// Beyond "no crash, no sanitizer report" it checks that whatever is accepted survives a round
// trip unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/io/prefs.h"
#include "services/crypto_prefs.h"
#include "services/game_save_data.h"

namespace {

using auraduel::CryptoPrefs;
using auraduel::GameSaveData;

const int kFreeWarriors[] = {1, 2, 3};

void Check(bool condition) {
    if (!condition) std::abort();
}

void LoadRecord(const std::string& plain) {
    if (plain.size() <= 10) return;
    auraduel::SaveParseResult parsed = GameSaveData::FromJson(plain);
    if (!parsed.data) {
        Check(!parsed.problem.empty());
        return;
    }
    GameSaveData data = *parsed.data;
    data.UpdateVersion(kFreeWarriors);
    const std::string text = data.ToJson();
    auraduel::SaveParseResult again = GameSaveData::FromJson(text);
    Check(again.data.has_value());
    Check(*again.data == data);
    Check(again.data->ToJson() == text);
}

void LoadStored(const std::string& stored) {
    engine::Prefs& prefs = engine::Prefs::Instance();
    prefs.SetString(CryptoPrefs::StoredKey("SAVE_GAME_DATA"), stored);
    CryptoPrefs::ReadResult read = CryptoPrefs::TryGetString("SAVE_GAME_DATA", "");
    Check(read.stored == stored);
    if (read.ok()) LoadRecord(read.value);
}

void EncryptAndLoad(const std::string& plain) {
    const std::string stored = CryptoPrefs::Encode(plain);
    Check(!stored.empty() || plain.empty());
    CryptoPrefs::ReadResult read = CryptoPrefs::Decode(stored);
    if (read.status != CryptoPrefs::ReadStatus::Ok) return;  // not UTF-8 text
    // The reader removes the zero padding and any NULs the text itself ended with.
    std::string expected = plain;
    while (!expected.empty() && expected.back() == '\0') expected.pop_back();
    Check(read.value == expected);
    LoadRecord(read.value);
}

void LoadPrefsText(const std::string& text) {
    engine::Prefs::Parsed parsed = engine::Prefs::Parse(text);
    const std::string written = engine::Prefs::Serialize(parsed.values);
    engine::Prefs::Parsed again = engine::Prefs::Parse(written);
    Check(again.problem.empty());
    Check(again.values == parsed.values);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Refusals are the expected outcome for most inputs; their log lines are noise here.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            LoadStored(rest);
            break;
        case 1:
            EncryptAndLoad(rest);
            break;
        default:
            LoadPrefsText(rest);
            break;
    }
    return 0;
}
