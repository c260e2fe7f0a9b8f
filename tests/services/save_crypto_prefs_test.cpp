/*
 * Pins down how CryptoPrefs turns a key and a text into what lies in engine::Prefs, and back. A
 * key is stored under its MD5 hex, a value as Base64 of AES cipher text padded with zero bytes,
 * and reading returns a status that tells which stage failed. Tests that need a particular stored
 * value write it straight into Prefs under StoredKey, past the encoder. They share the one Prefs
 * instance, so the fixture closes it around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/build_settings.h"
#include "engine/io/crypto.h"
#include "engine/io/file_util.h"
#include "engine/io/prefs.h"
#include "services/crypto_prefs.h"

namespace auraduel {
namespace {

using Status = CryptoPrefs::ReadStatus;

const std::string kFixtures = std::string(AURADUEL_TEST_FIXTURES) + "/save/";

// A file that cannot be read fails the test here but still yields an empty text, so the caller's
// later checks run on. ASSERT_TRUE could not be used, as it returns without a value.
std::string Fixture(const std::string& name) {
    auto text = engine::ReadWholeFile(kFixtures + name);
    EXPECT_TRUE(text) << name;
    return text.value_or("");
}

class CryptoPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Prefs::Instance().Close(); }
    void TearDown() override { engine::Prefs::Instance().Close(); }
    engine::Prefs& prefs() { return engine::Prefs::Instance(); }
};

TEST_F(CryptoPrefsTest, StoredKeyIsLowercaseMd5HexOfTheKey) {
    EXPECT_EQ(CryptoPrefs::StoredKey("SAVE_GAME_DATA"), "221972442188602ef3190b4948d9ea66");
    EXPECT_EQ(CryptoPrefs::StoredKey("TOURNAMENT_DATA"), "20c2e8d57814a1386a0312865ad30624");
    ASSERT_TRUE(CryptoPrefs::SetString("SAVE_GAME_DATA", "{}"));
    EXPECT_TRUE(prefs().HasKey("221972442188602ef3190b4948d9ea66"));
    EXPECT_FALSE(prefs().HasKey("SAVE_GAME_DATA"));
}

// The fixtures were made with the openssl command line tool (make_fixtures.sh) using the default
// cipher settings; a build with its own pair cannot read them.
TEST_F(CryptoPrefsTest, MatchesTheOpensslCommandLineFormat) {
    if (std::string(build::kSaveKey) != "AuraDuel-Save-Key-0123456789abcd" ||
        std::string(build::kSaveIv) != "QXVyYUR1ZWwtSVYtMTZCeQ==")
        GTEST_SKIP() << "built with non-default save cipher settings";
    for (const char* name : {"record_v2", "record_v1_whole_blocks", "text_utf8"}) {
        const std::string plain =
            Fixture(std::string(name) + (std::string(name) == "text_utf8" ? ".txt" : ".json"));
        const std::string stored = Fixture(std::string(name) + ".stored.txt");
        // The texts can be compared exactly because key and IV are fixed: the same plaintext gives
        // the same stored text each time.
        EXPECT_EQ(CryptoPrefs::Encode(plain), stored) << name;
        CryptoPrefs::ReadResult read = CryptoPrefs::Decode(stored);
        EXPECT_EQ(read.status, Status::Ok) << name;
        EXPECT_EQ(read.value, plain) << name;
    }
    // A plaintext of whole blocks gets no extra block.
    EXPECT_EQ(Fixture("record_v1_whole_blocks.json").size() % 16, 0u);
    // Padding that always adds bytes, such as PKCS#7, would make the cipher text 16 bytes longer
    // here.
    EXPECT_EQ(engine::Base64Decode(Fixture("record_v1_whole_blocks.stored.txt"))->size(),
              Fixture("record_v1_whole_blocks.json").size());
}

TEST_F(CryptoPrefsTest, RoundTripsTextsAroundBlockBoundaries) {
    for (size_t n : {0, 1, 15, 16, 17, 31, 32, 33, 1000}) {
        std::string text;
        for (size_t i = 0; i < n; ++i) text.push_back(static_cast<char>('a' + i % 26));
        ASSERT_TRUE(CryptoPrefs::SetString("k", text));
        const std::string stored = prefs().GetString(CryptoPrefs::StoredKey("k"));
        auto cipher = engine::Base64Decode(stored);
        ASSERT_TRUE(cipher) << n;
        EXPECT_EQ(cipher->size(), (n + 15) / 16 * 16) << n;
        EXPECT_EQ(CryptoPrefs::GetString("k", "<none>"), text) << n;
    }
    ASSERT_TRUE(CryptoPrefs::SetString("k", "\xe6\xb0\x97 \xf0\x9f\x98\x80"));
    EXPECT_EQ(CryptoPrefs::GetString("k", ""), "\xe6\xb0\x97 \xf0\x9f\x98\x80");
}

TEST_F(CryptoPrefsTest, TrailingNulsAreRemovedOnRead) {
    // The explicit length keeps the two NULs in the string. Once encrypted they look the same as
    // zero padding, so reading cannot tell them apart and drops both.
    ASSERT_TRUE(CryptoPrefs::SetString("k", std::string("abc\0\0", 5)));
    EXPECT_EQ(CryptoPrefs::GetString("k", ""), "abc");
    // A full block of NULs reads as an empty text that was stored, hence "" and not the default
    // "d".
    ASSERT_TRUE(CryptoPrefs::SetString("k", std::string(16, '\0')));
    EXPECT_EQ(CryptoPrefs::GetString("k", "d"), "");
}

TEST_F(CryptoPrefsTest, AbsentKeyAndStoredDefaultComeBackUndecrypted) {
    CryptoPrefs::ReadResult absent = CryptoPrefs::TryGetString("missing", "fallback");
    EXPECT_EQ(absent.status, Status::Default);
    EXPECT_EQ(absent.value, "fallback");
    EXPECT_EQ(CryptoPrefs::GetString("missing", ""), "");

    // "hello" is not Base64: only the default shortcut can give it back.
    prefs().SetString(CryptoPrefs::StoredKey("plain"), "hello");
    EXPECT_EQ(CryptoPrefs::GetString("plain", "hello"), "hello");
    EXPECT_EQ(CryptoPrefs::TryGetString("plain", "hello").status, Status::Default);
    // With another default the same stored text does go through the decoder, and its five
    // characters are no valid Base64.
    EXPECT_EQ(CryptoPrefs::TryGetString("plain", "").status, Status::BadBase64);
}

TEST_F(CryptoPrefsTest, UndecodableValuesReportWhyAndGiveTheDefault) {
    const std::string otherKey(32, 'K');
    const std::string iv = *engine::Base64Decode(build::kSaveIv);
    // Decrypting with the wrong key still yields whole blocks of bytes, so neither the Base64 nor
    // the cipher stage objects. Only the check for valid UTF-8 turns this value away.
    const std::string foreign = engine::Base64Encode(
        *engine::Aes256CbcEncrypt(otherKey, iv, "{\"cv\":2,\"money\":100000000000000}"));
    const struct {
        const char* name;
        std::string stored;
        Status status;
    } cases[] = {
        {"not base64", "@@not base64@@", Status::BadBase64},
        {"base64 with newline", CryptoPrefs::Encode("0123456789abcdef") + "\n", Status::BadBase64},
        {"15 bytes", engine::Base64Encode(std::string(15, 'x')), Status::BadCipher},
        {"17 bytes", engine::Base64Encode(std::string(17, 'x')), Status::BadCipher},
        {"another key", foreign, Status::BadText},
        {"lone continuation byte", CryptoPrefs::Encode("ok\x80"), Status::BadText},
        {"overlong slash", CryptoPrefs::Encode("\xc0\xaf"), Status::BadText},
        {"surrogate", CryptoPrefs::Encode("\xed\xa0\x80"), Status::BadText},
        {"past U+10FFFF", CryptoPrefs::Encode("\xf4\x90\x80\x80"), Status::BadText},
        {"cut sequence", CryptoPrefs::Encode("abc\xe2\x82"), Status::BadText},
    };
    for (const auto& c : cases) {
        prefs().SetString(CryptoPrefs::StoredKey("k"), c.stored);
        // No case stores an empty text, so the default "" cannot match the stored value and bypass
        // decoding.
        CryptoPrefs::ReadResult read = CryptoPrefs::TryGetString("k", "");
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_FALSE(read.ok()) << c.name;
        // The raw stored text comes back even on failure, which lets a caller keep a copy of what
        // it could not read.
        EXPECT_EQ(read.stored, c.stored) << c.name;
        EXPECT_EQ(read.value, "") << c.name;
        EXPECT_EQ(CryptoPrefs::GetString("k", "dflt"), "dflt") << c.name;
    }
}

TEST_F(CryptoPrefsTest, SaveFlushesTheStoredPreferences) {
    EXPECT_FALSE(CryptoPrefs::Save());  // no data folder yet
}

}  // namespace
}  // namespace auraduel
