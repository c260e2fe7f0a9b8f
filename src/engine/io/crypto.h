#pragma once
// Digest, cipher and text encoding for stored records. Bytes travel in std::string; no call throws
// and every failure comes back as an empty result.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr size_t kAes256KeySize = 32;
inline constexpr size_t kAesBlockSize = 16;

// MD5 (RFC 1321) of `bytes` as 32 lowercase hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

// AES-256-CBC without cipher padding: the caller pads `data` to a multiple of 16 bytes. None when
// the key is not 32 bytes, the IV not 16, or the data length not a multiple of 16.
std::optional<std::string> Aes256CbcEncrypt(std::string_view key, std::string_view iv,
                                            std::string_view data);
std::optional<std::string> Aes256CbcDecrypt(std::string_view key, std::string_view iv,
                                            std::string_view data);

// Base64, RFC 4648 standard alphabet with '=' padding.
std::string Base64Encode(std::string_view bytes);
// None unless `text` is canonical Base64: length a multiple of 4, alphabet characters only, and
// '=' only as the last one or two characters. No whitespace is skipped.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine
