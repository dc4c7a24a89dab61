// Record sealing in the page: the same AES-256-GCM records with PBKDF2-HMAC-SHA256 keys and
// HMAC-SHA256 names as on the desktop, computed by node-forge (loaded by the page before the game,
// see tools/web/). Bytes cross between the game and the page as hex text.

#include "engine/sdk/RecordCipher.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

namespace {

// clang-format off
EM_JS(char*, velmora_forge_call, (const char* operation, const char* first, int firstLength,
                                  const char* second, int secondLength, int number), {
    function bytes(pointer, length) {
        var text = "";
        for (var i = 0; i < length; ++i) text += String.fromCharCode(HEAPU8[pointer + i]);
        return text;
    }
    function out(text) {
        var size = lengthBytesUTF8(text) + 1;
        var pointer = _malloc(size);
        stringToUTF8(text, pointer, size);
        return pointer;
    }
    if (typeof forge === "undefined") return 0;
    var hex = forge.util.bytesToHex, unhex = forge.util.hexToBytes;
    var a = bytes(first, firstLength), b = bytes(second, secondLength);
    try {
        switch (UTF8ToString(operation)) {
        case "derive":  // a: pass phrase, b: salt, number: rounds
            return out(hex(forge.pkcs5.pbkdf2(a, b, number, 64, forge.md.sha256.create())));
        case "seal": {  // a: key (hex), b: plain text
            var iv = forge.random.getBytesSync(12);
            var cipher = forge.cipher.createCipher("AES-GCM", unhex(a));
            cipher.start({iv: iv, tagLength: 128});
            cipher.update(forge.util.createBuffer(b));
            if (!cipher.finish()) return 0;
            return out(forge.util.encode64(iv + cipher.output.getBytes() + cipher.mode.tag.getBytes()));
        }
        case "open": {  // a: key (hex), b: base64(nonce | ciphertext | tag); the plain text as hex
            var sealed = forge.util.decode64(b);
            if (sealed.length < 28) return 0;
            var decipher = forge.cipher.createDecipher("AES-GCM", unhex(a));
            decipher.start({iv: sealed.substring(0, 12), tagLength: 128,
                            tag: forge.util.createBuffer(sealed.substring(sealed.length - 16))});
            decipher.update(forge.util.createBuffer(sealed.substring(12, sealed.length - 16)));
            if (!decipher.finish()) return 0;
            return out(hex(decipher.output.getBytes()));
        }
        case "name": {  // a: key (hex), b: name
            var mac = forge.hmac.create();
            mac.start("sha256", unhex(a));
            mac.update(b);
            return out(mac.digest().toHex());
        }
        }
    } catch (error) {
        return 0;
    }
    return 0;
});
// clang-format on

/// What the page answered, or nothing when it failed (or has no crypto library).
std::optional<std::string> Call(const char* operation, std::string_view first, std::string_view second,
                                int number = 0) {
    char* answer = velmora_forge_call(operation, first.data(), static_cast<int>(first.size()), second.data(),
                                      static_cast<int>(second.size()), number);
    if (answer == nullptr) return std::nullopt;
    std::string text(answer);
    std::free(answer);
    return text;
}

std::string Hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text.push_back(Digits[bytes[i] >> 4]);
        text.push_back(Digits[bytes[i] & 0x0F]);
    }
    return text;
}

std::optional<std::string> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
        bytes.push_back(static_cast<char>(digit(text[i]) * 16 + digit(text[i + 1])));
    }
    return bytes;
}

}  // namespace

namespace engine {

// The page has one thread: the first cipher derives its keys.
void RecordCipher::Prepare(const RecordCipherSettings&) {}

RecordCipher::RecordCipher(const RecordCipherSettings& settings) {
    if (settings.passPhrase.empty() || settings.salt.empty() || settings.iterations < 1) return;
    // PBKDF2 is slow on purpose; each setting is derived once per page.
    static std::map<std::tuple<std::string, std::string, int>, std::string> cache;
    const auto key = std::make_tuple(settings.passPhrase, settings.salt, settings.iterations);
    auto found = cache.find(key);
    if (found == cache.end()) {
        const std::optional<std::string> derived =
            Call("derive", settings.passPhrase, settings.salt, settings.iterations);
        const std::optional<std::string> bytes = derived ? FromHex(*derived) : std::nullopt;
        if (!bytes || bytes->size() != 2 * KeyBytes) return;
        found = cache.emplace(key, *bytes).first;
    }
    std::memcpy(sealKey, found->second.data(), KeyBytes);
    std::memcpy(nameKey, found->second.data() + KeyBytes, KeyBytes);
    ready = true;
}

std::string RecordCipher::Seal(std::string_view plain) const {
    if (!ready) return {};
    return Call("seal", Hex(sealKey, KeyBytes), plain).value_or(std::string());
}

std::optional<std::string> RecordCipher::Open(std::string_view sealed) const {
    if (!ready || sealed.empty() || sealed.size() % 4 != 0) return std::nullopt;
    const std::optional<std::string> plain = Call("open", Hex(sealKey, KeyBytes), sealed);
    return plain ? FromHex(*plain) : std::nullopt;
}

std::string RecordCipher::SealedName(std::string_view name) const {
    if (!ready) return {};
    return Call("name", Hex(nameKey, KeyBytes), name).value_or(std::string());
}

}  // namespace engine
