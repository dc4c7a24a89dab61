#include "engine/sdk/RecordCipher.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t NonceBytes = 12;
constexpr std::size_t TagBytes = 16;
constexpr std::size_t DerivedBytes = 64;  // the sealing key, then the naming key

constexpr std::size_t BlockBytes = 32;    // one SHA-256 output: each key is one PBKDF2 block
constexpr int RoundsBetweenLooks = 4096;  // rounds between looks at whether the game is closing

using Derived = std::array<unsigned char, DerivedBytes>;
using Block = std::array<unsigned char, BlockBytes>;

struct MacFree {
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};

/// Block `index` (from 1) of PBKDF2-HMAC-SHA256: the XOR of the rounds' HMACs, each over the one
/// before, the first over the salt and the block's index. Gives up (nothing) when `closing` is set,
/// so that a game that quits before the keys are needed does not wait for them.
std::optional<Block> DeriveBlock(const RecordCipherSettings& settings, uint32_t index,
                                 const std::atomic<bool>& closing) {
    const std::unique_ptr<EVP_MAC, MacFree> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    if (!mac) return std::nullopt;
    const std::unique_ptr<EVP_MAC_CTX, MacFree> context(EVP_MAC_CTX_new(mac.get()));
    char digest[] = "SHA256";
    const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                     OSSL_PARAM_construct_end()};
    const auto* phrase = reinterpret_cast<const unsigned char*>(settings.passPhrase.data());
    if (!context || EVP_MAC_init(context.get(), phrase, settings.passPhrase.size(), parameters) != 1)
        return std::nullopt;
    const unsigned char counter[4] = {static_cast<unsigned char>(index >> 24), static_cast<unsigned char>(index >> 16),
                                      static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
    Block round{};
    std::size_t length = 0;
    if (EVP_MAC_update(context.get(), reinterpret_cast<const unsigned char*>(settings.salt.data()),
                       settings.salt.size()) != 1 ||
        EVP_MAC_update(context.get(), counter, sizeof counter) != 1 ||
        EVP_MAC_final(context.get(), round.data(), &length, round.size()) != 1 || length != BlockBytes)
        return std::nullopt;
    Block sum = round;
    for (int r = 1; r < settings.iterations; ++r) {
        if (r % RoundsBetweenLooks == 0 && closing.load(std::memory_order_relaxed)) return std::nullopt;
        // Starting again without a key keeps the pass phrase's key.
        if (EVP_MAC_init(context.get(), nullptr, 0, nullptr) != 1 ||
            EVP_MAC_update(context.get(), round.data(), round.size()) != 1 ||
            EVP_MAC_final(context.get(), round.data(), &length, round.size()) != 1)
            return std::nullopt;
        for (std::size_t i = 0; i < BlockBytes; ++i) sum[i] ^= round[i];
    }
    return sum;
}

/// Gives the calling thread way to the frames: the keys are wanted only when the shop first
/// shows, so on a device of two cores the window must not wait for them. (On Linux the nice value
/// belongs to the thread.)
void YieldToTheFrames() {
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

/// Both keys, their two blocks side by side: the second on a thread of its own.
std::optional<Derived> Compute(const RecordCipherSettings& settings, const std::atomic<bool>& closing) {
    std::future<std::optional<Block>> second = std::async(std::launch::async, [&settings, &closing] {
        YieldToTheFrames();
        std::optional<Block> block = DeriveBlock(settings, 2, closing);
        OPENSSL_thread_stop();  // a thread of its own gives back what the library kept for it
        return block;
    });
    const std::optional<Block> first = DeriveBlock(settings, 1, closing);
    const std::optional<Block> last = second.get();
    if (!first || !last) return std::nullopt;
    Derived out{};
    std::memcpy(out.data(), first->data(), BlockBytes);
    std::memcpy(out.data() + BlockBytes, last->data(), BlockBytes);
    return out;
}

/// PBKDF2 is slow on purpose (a good part of a second): each setting is derived once per process,
/// on a thread of its own when RecordCipher::Prepare asked for it early, else by the first cipher
/// that needs it. Every cipher of a setting waits on that one derivation. When the game closes, a
/// derivation still running gives up.
class Derivations {
public:
    static Derivations& Shared() {
        static Derivations shared;
        return shared;
    }
    ~Derivations() { closing = true; }  // before the kept futures wait for their threads

    std::shared_future<std::optional<Derived>> Keys(const RecordCipherSettings& settings, std::launch how) {
        const std::lock_guard lock(guard);
        const auto key = std::make_tuple(settings.passPhrase, settings.salt, settings.iterations);
        if (auto found = cache.find(key); found != cache.end()) return found->second;
        std::shared_future<std::optional<Derived>> keys = std::async(how, [this, settings, how] {
                                                              if (how == std::launch::async) YieldToTheFrames();
                                                              std::optional<Derived> derived =
                                                                  Compute(settings, closing);
                                                              if (how == std::launch::async) OPENSSL_thread_stop();
                                                              return derived;
                                                          }).share();
        cache.emplace(key, keys);
        return keys;
    }

private:
    std::atomic<bool> closing = false;  // first, so that it outlives the threads that read it
    std::mutex guard;
    std::map<std::tuple<std::string, std::string, int>, std::shared_future<std::optional<Derived>>> cache;
};

std::shared_future<std::optional<Derived>> Keys(const RecordCipherSettings& settings, std::launch how) {
    return Derivations::Shared().Keys(settings, how);
}

bool Derivable(const RecordCipherSettings& settings) {
    return !settings.passPhrase.empty() && !settings.salt.empty() && settings.iterations >= 1;
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

std::string Base64(const std::vector<unsigned char>& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::optional<std::vector<unsigned char>> FromBase64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> bytes(text.size() / 4 * 3);
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (decoded < 0) return std::nullopt;
    std::size_t size = static_cast<std::size_t>(decoded);
    // EVP_DecodeBlock counts the padding as zero bytes.
    if (text.back() == '=') --size;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
    bytes.resize(size);
    return bytes;
}

}  // namespace

void RecordCipher::Prepare(const RecordCipherSettings& settings) {
    if (!Derivable(settings)) return;
    // The library starts up on this thread, as it would without Prepare, so that what it keeps
    // for its whole run belongs to the thread that stays.
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
    Keys(settings, std::launch::async);
}

RecordCipher::RecordCipher(const RecordCipherSettings& settings) {
    if (!Derivable(settings)) return;
    const std::optional<Derived> derived = Keys(settings, std::launch::deferred).get();
    if (!derived) return;
    std::memcpy(sealKey, derived->data(), KeyBytes);
    std::memcpy(nameKey, derived->data() + KeyBytes, KeyBytes);
    ready = true;
}

std::string RecordCipher::Seal(std::string_view plain) const {
    if (!ready) return {};
    std::vector<unsigned char> out(NonceBytes + plain.size() + TagBytes);
    if (RAND_bytes(out.data(), static_cast<int>(NonceBytes)) != 1) return {};
    const CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, sealKey, out.data()) != 1 ||
        EVP_EncryptUpdate(context.get(), out.data() + NonceBytes, &length,
                          reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out.data() + NonceBytes + length, &finalLength) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(TagBytes),
                            out.data() + NonceBytes + plain.size()) != 1)
        return {};
    return Base64(out);
}

std::optional<std::string> RecordCipher::Open(std::string_view sealed) const {
    if (!ready) return std::nullopt;
    const std::optional<std::vector<unsigned char>> bytes = FromBase64(sealed);
    if (!bytes || bytes->size() < NonceBytes + TagBytes) return std::nullopt;
    const std::size_t bodySize = bytes->size() - NonceBytes - TagBytes;
    std::vector<unsigned char> tag(bytes->end() - static_cast<std::ptrdiff_t>(TagBytes), bytes->end());
    std::string plain(bodySize, '\0');
    const CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, sealKey, bytes->data()) != 1 ||
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                          bytes->data() + NonceBytes, static_cast<int>(bodySize)) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(TagBytes), tag.data()) != 1)
        return std::nullopt;
    // The tag is checked here; a changed byte anywhere fails it.
    if (EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + length, &finalLength) != 1)
        return std::nullopt;
    return plain;
}

std::string RecordCipher::SealedName(std::string_view name) const {
    if (!ready) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (HMAC(EVP_sha256(), nameKey, static_cast<int>(KeyBytes), reinterpret_cast<const unsigned char*>(name.data()),
             name.size(), digest, &digestLength) == nullptr)
        return {};
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * digestLength);
    for (unsigned int i = 0; i < digestLength; ++i) {
        text.push_back(Hex[digest[i] >> 4]);
        text.push_back(Hex[digest[i] & 0x0F]);
    }
    return text;
}

}  // namespace engine
