/*
 * Checks the MD5, AES-256-CBC and Base64 helpers against published vectors and pins which
 * malformed inputs they refuse. FromHex turns written vectors into the raw bytes the cipher takes,
 * and ToHex turns its output back into text that can be read in a failure message. The AES tests
 * share one key and IV. A refused input shows up as a result that tests false, so the tests assert
 * a result before dereferencing it.
 */
#include "engine/io/crypto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads two digits per byte, so "6bc1" becomes the bytes 0x6b and 0xc1. A last unpaired digit is
// dropped, and a pair such as "zz" makes std::stoi throw.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    // Written as i + 1 < size() because size() - 1 would wrap around for an empty string.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

std::string ToHex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // The loop variable must be unsigned: with a signed char, 0xf5 would be negative and c >> 4
    // would index before the table. As it is, 0xf5 gives digits 15 and 5, "f5".
    for (unsigned char c : bytes) {
        hex.push_back(kHex[c >> 4]);
        hex.push_back(kHex[c & 15]);
    }
    return hex;
}

TEST(Md5Hex, MatchesRfc1321TestSuite) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, digest] : cases) EXPECT_EQ(engine::Md5Hex(input), digest) << input;
}

// NIST SP 800-38A, F.2.5 / F.2.6 (CBC-AES256).
const std::string kNistKey =
    FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const std::string kNistIv = FromHex("000102030405060708090a0b0c0d0e0f");
// Two 16-byte blocks, so the second one also checks that the first ciphertext block is chained
// into it.
const std::string kNistPlain =
    FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
const std::string kNistCipher = "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d";

TEST(Aes256Cbc, MatchesNistVectorsBothWays) {
    auto cipher = engine::Aes256CbcEncrypt(kNistKey, kNistIv, kNistPlain);
    ASSERT_TRUE(cipher);
    // Same length as the input: the cipher must not have added a padding block.
    EXPECT_EQ(ToHex(*cipher), kNistCipher);
    auto plain = engine::Aes256CbcDecrypt(kNistKey, kNistIv, FromHex(kNistCipher));
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, kNistPlain);
}

TEST(Aes256Cbc, DecryptKeepsWhatLooksLikePadding) {
    // A final block ending in 0x10 bytes would be eaten by PKCS#7 unpadding.
    const std::string plain(16, '\x10');
    auto cipher = engine::Aes256CbcEncrypt(kNistKey, kNistIv, plain);
    ASSERT_TRUE(cipher);
    // Unpadding would strip all 16 bytes and give an empty string.
    EXPECT_EQ(engine::Aes256CbcDecrypt(kNistKey, kNistIv, *cipher), plain);
}

TEST(Aes256Cbc, RejectsBadSizesWithoutThrowing) {
    const std::string block(16, 'a');
    // The sizes miss a whole block on both sides: 11 bytes here, then 17 and 15.
    EXPECT_FALSE(engine::Aes256CbcEncrypt(kNistKey, kNistIv, "not a block"));
    EXPECT_FALSE(engine::Aes256CbcDecrypt(kNistKey, kNistIv, std::string(17, 'x')));
    EXPECT_FALSE(engine::Aes256CbcDecrypt(kNistKey, kNistIv, std::string(15, 'x')));
    // From here the data is one whole block, so only the key or IV can be the reason to refuse: a
    // 31-byte key, a 15-byte IV, then a 33-byte key.
    EXPECT_FALSE(engine::Aes256CbcEncrypt(kNistKey.substr(0, 31), kNistIv, block));
    EXPECT_FALSE(engine::Aes256CbcEncrypt(kNistKey, kNistIv.substr(0, 15), block));
    EXPECT_FALSE(engine::Aes256CbcDecrypt(kNistKey + "x", kNistIv, block));
    // Empty input is a whole number of blocks.
    EXPECT_EQ(engine::Aes256CbcDecrypt(kNistKey, kNistIv, ""), std::string());
}

TEST(Base64, MatchesRfc4648VectorsAndExactLengths) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(engine::Base64Encode(plain), encoded);
        auto decoded = engine::Base64Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(*decoded, plain) << encoded;  // '=' must not leave zero bytes behind
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    // Covers each remainder modulo 3, which decides the padding: 1 and 256 leave one byte over, 2
    // leaves two, 3 and 255 none. The first byte is zero, so a result cut at a zero byte would
    // fail for every length.
    for (size_t n : {size_t{1}, size_t{2}, size_t{3}, size_t{255}, size_t{256}}) {
        const std::string part = bytes.substr(0, n);
        EXPECT_EQ(engine::Base64Decode(engine::Base64Encode(part)), part) << n;
    }
    // The bits of ff fe split into 63, 63 and 56, which are '/', '/' and '4', so this also covers
    // a character that the URL-safe alphabet replaces.
    EXPECT_EQ(engine::Base64Encode("\xff\xfe"), "//4=");
}

TEST(Base64, RejectsInvalidText) {
    const char* cases[] = {
        "Zg=",                        // length not a multiple of 4
        "Z===",                       // three padding characters
        "Zm=v",                       // padding inside
        "Zg==Zg==",                   // padding before more data
        "Zm9v\n",                     // whitespace
        "Zm9v YmFy", "Zm9-", "Zm9_",  // URL-safe alphabet is not ours
        "****",      "====",
    };
    for (const char* text : cases) EXPECT_FALSE(engine::Base64Decode(text)) << text;
}

}  // namespace
