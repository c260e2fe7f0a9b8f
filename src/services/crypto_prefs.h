#pragma once
// The encrypted part of the stored preferences. An entry for a logical key k and text v is
// stored under MD5-hex(k) as Base64(AES-256-CBC(v zero-padded to whole blocks)), with the build's
// key and its one fixed IV. The game's progress records ("SAVE_GAME_DATA", "TOURNAMENT_DATA")
// go through here; the plain settings do not.
#include <string>

namespace auraduel {

class CryptoPrefs {
  public:
    enum class ReadStatus {
        Ok,         // decrypted text in `value`
        Default,    // absent, or the stored text equals the default: `value` is the default
        BadBase64,  // the stored text is not Base64
        BadCipher,  // not a whole number of cipher blocks, or the cipher settings are unusable
        BadText,    // decrypted bytes are not UTF-8 (a wrong key or a damaged value)
    };

    struct ReadResult {
        ReadStatus status = ReadStatus::Default;
        std::string value;   // the text (Ok), the default (Default), empty otherwise
        std::string stored;  // the stored text as found, kept for a damaged-value copy
        bool ok() const { return status == ReadStatus::Ok || status == ReadStatus::Default; }
    };

    // Encrypts `value` and stores it under the hashed key (no flush). Returns false only when
    // the cipher settings of this build are unusable; nothing is stored then.
    static bool SetString(const std::string& key, const std::string& value);

    // The stored text under the hashed key, or `defaultValue` when absent. A stored text equal to
    // `defaultValue` is returned as it is, undecrypted. Trailing NUL characters (the padding) are
    // removed. A value that cannot be decoded also gives `defaultValue`; TryGetString tells the
    // two apart.
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static ReadResult TryGetString(const std::string& key, const std::string& defaultValue);

    // Flushes the stored preferences to disk.
    static bool Save();

    // The stored (hashed) key of a logical key.
    static std::string StoredKey(const std::string& key);
    // Decodes one stored text as TryGetString does, without the default shortcut.
    static ReadResult Decode(const std::string& stored);
    // The stored text for `value`; empty when the cipher settings are unusable.
    static std::string Encode(const std::string& value);
};

const char* ToString(CryptoPrefs::ReadStatus status);

}  // namespace auraduel
