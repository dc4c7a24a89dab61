#pragma once
// RecordCipher: seals small records kept in the preference store so that they can be neither read
// nor changed outside the game. AES-256-GCM with a fresh random 96-bit nonce per seal; the keys come
// from PBKDF2-HMAC-SHA256 over a pass phrase and a salt that the game's settings supply. A record
// whose tag does not match is refused, never half-trusted.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct RecordCipherSettings {
    std::string passPhrase;
    std::string salt;
    int iterations = 600'000;  // PBKDF2 rounds; derived once per process for each setting (Prepare)
};

class RecordCipher {
public:
    /// Starts deriving the keys of these settings on a thread of its own, so that a cipher made
    /// later (the store's, when the shop first shows) finds them ready or waits only for the rest.
    /// The game calls it at launch, before the window opens.
    static void Prepare(const RecordCipherSettings& settings);
    /// Derives the keys (or waits for a derivation Prepare started); an empty pass phrase or salt
    /// gives a cipher that is not usable.
    explicit RecordCipher(const RecordCipherSettings& settings);

    [[nodiscard]] bool usable() const { return ready; }
    /// base64(nonce | ciphertext | tag); empty when the cipher is not usable or the library fails.
    [[nodiscard]] std::string Seal(std::string_view plain) const;
    /// The plain text of a sealed record; nothing when it is malformed or does not authenticate.
    [[nodiscard]] std::optional<std::string> Open(std::string_view sealed) const;
    /// A stable name to store a record under: hex HMAC-SHA256 of `name` under the naming key, so
    /// the record can be found again without its name showing.
    [[nodiscard]] std::string SealedName(std::string_view name) const;

private:
    static constexpr std::size_t KeyBytes = 32;
    unsigned char sealKey[KeyBytes]{};
    unsigned char nameKey[KeyBytes]{};
    bool ready = false;
};

}  // namespace engine
