/*
 * Checks the cipher that seals records and names under keys derived from a pass phrase, a salt and
 * a number of rounds. Seal turns a record into base64 of nonce, enciphered text and tag, and Open
 * gives the record back or no value when a byte or the key differs. SealedName gives a fixed hex
 * text for a name, the same each time under the same settings. Decode and Encode let the tests
 * reach into the sealed bytes and put them back.
 */
#include "engine/sdk/RecordCipher.h"

#include <openssl/evp.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Few rounds keep the tests quick; the rounds do not change what is checked here.
const engine::RecordCipherSettings Settings{.passPhrase = "tray of parts", .salt = "cottage", .iterations = 1000};

// Takes well-formed base64. Sealing the 39 byte record below gives 12 + 39 + 16 = 67 bytes, which
// is 92 characters ending in two '='; 92 / 4 * 3 is 69, and dropping the two padding bytes leaves
// 67.
std::vector<unsigned char> Decode(const std::string& text) {
    std::vector<unsigned char> bytes(text.size() / 4 * 3);
    const int size = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                     static_cast<int>(text.size()));
    std::size_t kept = static_cast<std::size_t>(size);
    for (auto c = text.rbegin(); c != text.rend() && *c == '='; ++c) --kept;  // padding decodes as zeros
    bytes.resize(kept);
    return bytes;
}

std::string Encode(const std::vector<unsigned char>& bytes) {
    // Four characters for each started group of three bytes. EVP_EncodeBlock also writes a closing
    // NUL, which lands on the string's own terminator and needs no extra room.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int size =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(size));
    return text;
}

TEST(RecordCipherTest, SealedRecordsOpenAgainAndNeverRepeatOrShowTheirText) {
    const engine::RecordCipher cipher(Settings);
    ASSERT_TRUE(cipher.usable());
    const std::string record = R"({"PurchasedProducts":["velmora.noads"]})";
    const std::string first = cipher.Seal(record);
    const std::string second = cipher.Seal(record);
    EXPECT_NE(first, second) << "each seal takes a fresh nonce";
    EXPECT_EQ(first.find("velmora"), std::string::npos);
    EXPECT_EQ(cipher.Open(first), record);
    EXPECT_EQ(cipher.Open(second), record);
    EXPECT_EQ(cipher.Open(cipher.Seal("")), "") << "an empty record seals too";
    EXPECT_EQ(Decode(first).size(), 12 + record.size() + 16) << "nonce, text, tag";
}

TEST(RecordCipherTest, AnyChangedByteOrForeignKeyIsRefused) {
    const engine::RecordCipher cipher(Settings);
    const std::string sealed = cipher.Seal("PurchasedProducts");
    const std::vector<unsigned char> bytes = Decode(sealed);
    ASSERT_EQ(cipher.Open(Encode(bytes)), "PurchasedProducts") << "the test's own coding round-trips";
    // One byte of the nonce, of the enciphered text and of the tag.
    for (const std::size_t at :
         {std::size_t{0}, std::size_t{11}, std::size_t{12}, bytes.size() - 17, bytes.size() - 1}) {
        // The 17 character record seals to 45 bytes, so the positions are 0 and 11 at the ends of
        // the nonce, 12 and 28 at the ends of the enciphered text, and 44, the last byte of the
        // tag.
        std::vector<unsigned char> changed = bytes;
        changed[at] ^= 0x01;
        EXPECT_FALSE(cipher.Open(Encode(changed))) << "byte " << at;
    }
    const std::vector<unsigned char> cut(bytes.begin(), bytes.end() - 1);
    // The cut copy lacks the last byte of the tag. "AAAA" is good base64 but gives three bytes,
    // fewer than a nonce and a tag need. Dropping four characters removes a whole base64 group, so
    // that text still decodes and has to be refused for its content.
    for (const std::string& bad : {Encode(cut), std::string(), std::string("not base64 at all!"), std::string("AAAA"),
                                   sealed.substr(0, sealed.size() - 4)})
        EXPECT_FALSE(cipher.Open(bad)) << bad;

    engine::RecordCipherSettings other = Settings;
    other.passPhrase = "another phrase";
    EXPECT_FALSE(engine::RecordCipher(other).Open(sealed));
    // Back to the shared settings first, so that the salt is the one thing that differs.
    other = Settings;
    other.salt = "townhouse";
    EXPECT_FALSE(engine::RecordCipher(other).Open(sealed));
}

TEST(RecordCipherTest, SealedNamesAreStableAndHideTheName) {
    const engine::RecordCipher cipher(Settings);
    // Unlike Seal, this must give the same answer every time. The 64 characters are the hex digits
    // of a 32 byte HMAC-SHA256.
    const std::string name = cipher.SealedName("PurchaseDataKey");
    EXPECT_EQ(name, cipher.SealedName("PurchaseDataKey"));
    EXPECT_EQ(name.size(), 64u);
    EXPECT_EQ(name.find("Purchase"), std::string::npos);
    EXPECT_NE(name, cipher.SealedName("PurchaseDataKey2"));
    engine::RecordCipherSettings other = Settings;
    other.salt = "townhouse";
    EXPECT_NE(name, engine::RecordCipher(other).SealedName("PurchaseDataKey"));
}

TEST(RecordCipherTest, WithoutPassPhraseOrSaltNothingIsSealed) {
    for (const engine::RecordCipherSettings& settings :
         {engine::RecordCipherSettings{.passPhrase = "", .salt = "s", .iterations = 1000},
          engine::RecordCipherSettings{.passPhrase = "p", .salt = "", .iterations = 1000},
          engine::RecordCipherSettings{.passPhrase = "p", .salt = "s", .iterations = 0}}) {
        // Each setting lacks one thing: the pass phrase, the salt or the rounds. Such a cipher can
        // still be built and asked; it answers with empty texts or no value.
        const engine::RecordCipher cipher(settings);
        EXPECT_FALSE(cipher.usable());
        EXPECT_EQ(cipher.Seal("x"), "");
        // The record comes from a usable cipher, so the refusal is due to the unusable one.
        EXPECT_FALSE(cipher.Open(engine::RecordCipher(Settings).Seal("x")));
        EXPECT_EQ(cipher.SealedName("PurchaseDataKey"), "");
    }
}

TEST(RecordCipherTest, KeysPreparedInTheBackgroundAreTheKeysOfTheSetting) {
    const engine::RecordCipherSettings prepared{
        .passPhrase = "lamp post", .salt = "prepared early", .iterations = 2000};
    engine::RecordCipher::Prepare(prepared);
    engine::RecordCipher::Prepare(prepared);  // asked twice, derived once
    // Built right after Prepare, perhaps before the background work is done; the cipher must have
    // its keys either way.
    const engine::RecordCipher cipher(prepared);
    ASSERT_TRUE(cipher.usable());
    // HMAC-SHA256 of the name under the second half of PBKDF2-HMAC-SHA256(pass phrase, salt, 2000, 64 bytes).
    EXPECT_EQ(cipher.SealedName("PurchaseData"), "58decd88c7c8363117346ae8ba450cffbb0e205271f3d0c18aa28b41848184fa");
    // "noads" sealed elsewhere (nonce 00 01 .. 0b) under the first half of the same derivation.
    EXPECT_EQ(cipher.Open("AAECAwQFBgcICQoLryMflVEIGtVyXyLT7ZSsxjask7kg"), "noads");
    const engine::RecordCipher later(prepared);
    EXPECT_EQ(later.Open(cipher.Seal("noads")), "noads");
}

}  // namespace
