/*
 * Wraps OpenSSL's EVP calls for MD5, AES-256-CBC and Base64 behind string views and owned strings.
 * Both cipher directions share AesCbc, which differs just by a flag. Lengths are checked before
 * the calls because OpenSSL takes raw pointers and int sizes. MD5 failure gives an empty string,
 * while the cipher and the Base64 decoder return nullopt, so an empty result from those two can be
 * a success.
 */
#include "engine/io/crypto.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace engine {
namespace {

// Lets unique_ptr free the context on every return path, early failures included.
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

std::optional<std::string> AesCbc(bool encrypt, std::string_view key, std::string_view iv,
                                  std::string_view data) {
    // OpenSSL receives the key and IV as bare pointers and reads 32 and 16 bytes, so a shorter
    // string would be read past its end.
    if (key.size() != kAes256KeySize || iv.size() != kAesBlockSize) return std::nullopt;
    if (data.size() % kAesBlockSize != 0 || data.size() > static_cast<size_t>(INT_MAX))
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), Bytes(iv),
                          encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Zero padding is the record format's own; the cipher must not add or strip anything.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // Leaves one spare block for the cipher. For 32 bytes of data the buffer is 48, written is 32
    // and tail is 0, and the resize below cuts it back to 32.
    std::string out(data.size() + kAesBlockSize, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), dst, &written, Bytes(data), static_cast<int>(data.size())) != 1)
        return std::nullopt;
    int tail = 0;
    // With padding off there is no padding to check, so decrypting with the wrong key still
    // returns bytes rather than nullopt.
    if (EVP_CipherFinal_ex(ctx.get(), dst + written, &tail) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    // Empty input still yields a full digest, so an empty return means that a call failed.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
        return {};
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first: byte 0x4f becomes '4' then 'f'.
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0f]);
    }
    return hex;
}

std::optional<std::string> Aes256CbcEncrypt(std::string_view key, std::string_view iv,
                                            std::string_view data) {
    return AesCbc(true, key, iv, data);
}

std::optional<std::string> Aes256CbcDecrypt(std::string_view key, std::string_view iv,
                                            std::string_view data) {
    return AesCbc(false, key, iv, data);
}

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // EVP_EncodeBlock takes an int length; encode in slices of whole 3-byte groups.
    constexpr size_t kSlice = 3 * 1024 * 1024;
    out.reserve((bytes.size() + 2) / 3 * 4 + 1);
    // Since each slice but the last is a multiple of 3 bytes, '=' can appear just at the very end
    // and the chunks join into one valid text.
    for (size_t start = 0; start < bytes.size(); start += kSlice) {
        std::string_view slice = bytes.substr(start, kSlice);
        // Each started group of 3 bytes takes 4 characters, so 4 bytes need (4 + 2) / 3 * 4 = 8.
        // The extra byte is for the terminating NUL that EVP_EncodeBlock writes, which n does not
        // count.
        std::string chunk((slice.size() + 2) / 3 * 4 + 1, '\0');
        int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(chunk.data()), Bytes(slice),
                                static_cast<int>(slice.size()));
        out.append(chunk.data(), static_cast<size_t>(n));
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0 || text.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    // Counted apart from the last character, so "ab=c" gives padding 1; the loop then checks the
    // first three characters and rejects the '='.
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
    for (size_t i = 0; i + padding < text.size(); ++i) {
        if (!IsBase64Char(text[i])) return std::nullopt;
    }
    if (text.empty()) return std::string();
    // EVP_DecodeBlock would also skip whitespace and accept '=' inside; the checks above make the
    // input strict before it gets there.
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(text),
                            static_cast<int>(text.size()));
    // EVP_DecodeBlock returns a negative value on failure. For "TQ==" it returns 3, and taking off
    // padding 2 leaves the single byte 'M'.
    if (n < 0 || static_cast<size_t>(n) < padding) return std::nullopt;
    // The decoded length counts the bytes the '=' characters stand in for.
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

}  // namespace engine
