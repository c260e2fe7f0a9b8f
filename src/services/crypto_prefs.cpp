/*
 * Stores text encrypted in the engine's preferences and reads it back with a status for each way
 * it can fail. Writing goes through Encode (pad, encrypt, Base64) and then into the store under
 * the hashed key; reading takes the same path backwards through Decode, which ends with a UTF-8
 * check. Key and IV come from the build settings, and their shape is checked at compile time.
 * SetString changes only the store's entry; Save is the separate step that flushes it.
 */
#include "services/crypto_prefs.h"

#include <optional>
#include <string_view>

#include "common/build_settings.h"
#include "engine/core/log.h"
#include "engine/io/crypto.h"
#include "engine/io/prefs.h"

namespace auraduel {
namespace {

// A constexpr length, so that the static_asserts below can measure the build's strings.
constexpr size_t Length(const char* text) {
    size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

constexpr bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// 24 Base64 characters decode to 16 bytes only with exactly two '=' at the end.
constexpr bool IsSixteenByteBase64(const char* text) {
    // The length test must come first: it stops the evaluation before text[22] and text[23] are
    // read from a shorter string.
    if (Length(text) != 24 || text[22] != '=' || text[23] != '=') return false;
    for (size_t i = 0; i < 22; ++i) {
        if (!IsBase64Char(text[i])) return false;
    }
    return true;
}

// A key or IV of the wrong shape stops the build, before any save could be written with it.
static_assert(Length(build::kSaveKey) == engine::kAes256KeySize,
              "AURADUEL_SAVE_KEY must be 32 characters");
static_assert(IsSixteenByteBase64(build::kSaveIv),
              "AURADUEL_SAVE_IV must be Base64 of exactly 16 bytes");

const std::string& Key() {
    static const std::string key(build::kSaveKey);
    return key;
}

// Decoded once, on first use. The result stays optional, so Encode and Decode both test it before
// dereferencing.
const std::optional<std::string>& Iv() {
    static const std::optional<std::string> iv = engine::Base64Decode(build::kSaveIv);
    return iv;
}

// Walks the text one code point at a time. The lead byte sets the number of following bytes and
// the smallest point that needs that length. For C3 A9: one extra byte, point 3, then (3 << 6) |
// 0x29 = 0xE9, which is at least 0x80 and passes. C0 80 gives point 0, below 0x80, and is refused
// as overlong.
bool IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        unsigned int min = 0;
        unsigned int point = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            extra = 1, min = 0x80, point = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2, min = 0x800, point = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3, min = 0x10000, point = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the sequence's last byte; a text cut off inside a sequence
        // fails here, before the loop could read past the end.
        if (i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            point = (point << 6) | (next & 0x3f);
        }
        // Overlong forms, UTF-16 surrogates and points past U+10FFFF are not UTF-8.
        if (point < min || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

const char* ToString(CryptoPrefs::ReadStatus status) {
    switch (status) {
        case CryptoPrefs::ReadStatus::Ok:
            return "ok";
        case CryptoPrefs::ReadStatus::Default:
            return "default";
        case CryptoPrefs::ReadStatus::BadBase64:
            return "not Base64";
        case CryptoPrefs::ReadStatus::BadCipher:
            return "not a whole number of cipher blocks";
        case CryptoPrefs::ReadStatus::BadText:
            return "does not decrypt to UTF-8 text";
    }
    return "?";
}

std::string CryptoPrefs::StoredKey(const std::string& key) {
    return engine::Md5Hex(key);
}

std::string CryptoPrefs::Encode(const std::string& value) {
    if (!Iv()) return {};
    // With 16-byte blocks, 17 bytes grow to 32, 16 stay 16 and an empty text stays empty.
    std::string padded = value;
    // Zero padding to the next whole block; nothing when the length is already whole.
    padded.resize(
        (value.size() + engine::kAesBlockSize - 1) / engine::kAesBlockSize * engine::kAesBlockSize,
        '\0');
    auto cipher = engine::Aes256CbcEncrypt(Key(), *Iv(), padded);
    if (!cipher) return {};
    return engine::Base64Encode(*cipher);
}

CryptoPrefs::ReadResult CryptoPrefs::Decode(const std::string& stored) {
    ReadResult result;
    // Kept before any step can fail, so every status carries the text as it was found.
    result.stored = stored;
    auto cipher = engine::Base64Decode(stored);
    if (!cipher) {
        result.status = ReadStatus::BadBase64;
        return result;
    }
    std::optional<std::string> plain;
    // Without a usable IV `plain` stays empty, which reports the same status as a cipher text the
    // decryption refuses.
    if (Iv()) plain = engine::Aes256CbcDecrypt(Key(), *Iv(), *cipher);
    if (!plain) {
        result.status = ReadStatus::BadCipher;
        return result;
    }
    size_t end = plain->find_last_not_of('\0');
    // When nothing but NULs is left, or no bytes at all, the search gives npos and the result is
    // an empty text.
    plain->resize(end == std::string::npos ? 0 : end + 1);
    // Zero padding holds no check value, so a wrong key can still decrypt without an error; this
    // test is what notices bytes that are not text.
    if (!IsUtf8(*plain)) {
        result.status = ReadStatus::BadText;
        return result;
    }
    result.status = ReadStatus::Ok;
    result.value = std::move(*plain);
    return result;
}

bool CryptoPrefs::SetString(const std::string& key, const std::string& value) {
    std::string stored = Encode(value);
    // Empty output means failure only for a non-empty value, since an empty value has no blocks to
    // encrypt.
    if (stored.empty() && !value.empty()) {
        engine::Log::Error("[CryptoPrefs] the save cipher settings of this build are unusable");
        return false;
    }
    engine::Prefs::Instance().SetString(StoredKey(key), std::move(stored));
    return true;
}

CryptoPrefs::ReadResult CryptoPrefs::TryGetString(const std::string& key,
                                                  const std::string& defaultValue) {
    std::string stored = engine::Prefs::Instance().GetString(StoredKey(key), defaultValue);
    // An absent entry comes back as the default, which is plain text and must not go through
    // Decode: it would be reported as damaged.
    if (stored == defaultValue) {
        ReadResult result;
        result.status = ReadStatus::Default;
        result.value = defaultValue;
        result.stored = std::move(stored);
        return result;
    }
    return Decode(stored);
}

std::string CryptoPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    ReadResult result = TryGetString(key, defaultValue);
    // Hides the failure status; a caller that has to keep a damaged text needs TryGetString
    // instead.
    return result.ok() ? std::move(result.value) : defaultValue;
}

bool CryptoPrefs::Save() {
    return engine::Prefs::Instance().Save();
}

}  // namespace auraduel
