/*
 * Fills the gaps in the per-language phrase files with machine translations. For each key it
 * creates a node carrying a phrase and a translator, runs frames until the requests have settled,
 * then copies the texts that arrived into the JSON objects and writes back the files that changed.
 * It needs a current engine and a runFrame that advances it. Problems with single keys, languages
 * or files are collected while the rest goes on.
 */
#include "game/localization/AutoTranslatePhrases.h"

#include "engine/loop/Engine.h"
#include "engine/loop/MainThread.h"
#include "engine/net/Http.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/localization/AutoTranslate.h"
#include "game/localization/PhraseTables.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <utility>

namespace game {

namespace {

using OrderedJson = nlohmann::ordered_json;

constexpr std::string_view ToolScene = "PhraseTool";
constexpr double AnswerSeconds = 30.0;  // past the web client's own time limit
// Bounds the wait, so requests that keep the client busy cannot hold the tool in the loop for
// ever.
constexpr int MaxFrames = 1000;

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> Codes{{
    {"English", "en"},
    {"Russian", "ru"},
    {"Thai", "th"},
    {"Spanish", "es"},
    {"Portuguese", "pt"},
    {"Vietnamese", "vi"},
}};

struct LanguageFile {
    std::string language;
    std::filesystem::path path;
    // The ordered JSON type keeps the keys in file order, so a rewrite leaves existing phrases in
    // place and adds new keys at the end.
    OrderedJson phrases;
    bool changed = false;
};

// A missing file, broken JSON and a top level that is not an object all give nothing; parsing does
// not throw.
std::optional<OrderedJson> ReadObject(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    OrderedJson json = OrderedJson::parse(in, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    return json;
}

// A key that is absent, holds something other than a string or holds "" counts as missing. Text
// that is already there is therefore not overwritten.
bool Lacks(const OrderedJson& phrases, const std::string& key) {
    const auto found = phrases.find(key);
    return found == phrases.end() || !found->is_string() || found->get<std::string>().empty();
}

/// Frames until every request has answered and its answer has run.
void RunUntilAnswered(const std::function<void()>& runFrame) {
    engine::Engine& engine = engine::Engine::Current();
    runFrame();  // the translators' update sends their requests
    for (int frame = 0; frame < MaxFrames; ++frame) {
        // Both tests are needed: a request may have left the client while its answer still waits
        // in the main thread's queue for the next frame.
        if (engine.http().inFlight() == 0 && engine.mainThread().empty()) return;
        // Gives up when the wait runs out; entries still without an answer keep their empty text
        // and are reported by the caller.
        if (!engine.http().WaitUntilIdle(AnswerSeconds)) return;
        runFrame();
    }
}

}  // namespace

// The match is exact, case included: "Russian" gives "ru", "russian" gives nothing. The returned
// view points at constant data and stays valid.
std::optional<std::string_view> TranslationLanguageCode(std::string_view language) {
    for (const auto& [name, code] : Codes)
        if (name == language) return code;
    return std::nullopt;
}

std::string TranslationEndpoint(const std::filesystem::path& settingsFile) {
    const std::optional<OrderedJson> settings = ReadObject(settingsFile);
    if (!settings) return {};
    const auto section = settings->find("translation");
    if (section == settings->end() || !section->is_object()) return {};
    // Trailing slashes are removed below because the request path begins with one.
    std::string address = section->value("endpoint", std::string());
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

PhraseFill FillMissingPhrases(const std::filesystem::path& folder, const std::vector<std::string>& keys,
                              const std::string& endpoint, const std::function<void()>& runFrame) {
    PhraseFill result;
    PhraseTablesLoad load = LoadPhraseTables(folder);
    for (std::string& error : load.errors) result.problems.push_back(std::move(error));
    if (!load.tables) return result;
    const PhraseTables& tables = *load.tables;

    std::vector<LanguageFile> files;
    for (const std::string& language : tables.languages()) {
        const std::filesystem::path path = folder / (language + ".json");
        std::optional<OrderedJson> phrases = ReadObject(path);
        if (!phrases) continue;  // already reported by the load
        files.push_back({language, path, std::move(*phrases), false});
    }

    engine::SceneManager::Register(std::string(ToolScene), [](engine::Scene&) {});
    engine::SceneManager::LoadScene(std::string(ToolScene));
    runFrame();
    struct Request {
        std::string key;
        std::vector<std::size_t> files;  // parallel to the phrase's entries
        engine::Handle<LocalizationPhrase> phrase;
    };
    std::vector<Request> requests;
    for (const std::string& key : keys) {
        const std::optional<std::string_view> source = tables.Phrase(tables.startLanguage(), key);
        // With no source text nothing can be translated, so the key is reported and the others go
        // on.
        if (!source || source->empty()) {
            result.problems.push_back(
                fmt::format("{}: the start language {} has no text to translate", key, tables.startLanguage()));
            continue;
        }
        engine::Node& node = engine::Node::Create("Phrase " + key);
        auto& phrase = node.AddComponent<LocalizationPhrase>();
        phrase.key = key;
        auto& translator = node.AddComponent<AutoTranslate>();
        translator.source = std::string(*source);
        translator.endpoint = endpoint;
        Request request{key, {}, engine::Handle<LocalizationPhrase>(&phrase)};
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (!Lacks(files[i].phrases, key)) continue;
            const std::optional<std::string_view> code = TranslationLanguageCode(files[i].language);
            if (!code) {
                result.problems.push_back(fmt::format("{} ({}): no translation language code for {}", key,
                                                      files[i].language, files[i].language));
                continue;
            }
            // The entries, the language codes and the file indices must grow together, since
            // position e means the same language in all three. If the files are English, Russian
            // and Thai and just Thai lacks the key, entry 0 gets code "th" and file index 2. A
            // language without a code is skipped before any of them grows.
            phrase.entries.push_back({files[i].language, {}});
            translator.targetLang.emplace_back(*code);
            request.files.push_back(i);
        }
        // A key that no file lacks has no entries and sends no request.
        translator.change = !phrase.entries.empty();
        requests.push_back(std::move(request));
    }
    RunUntilAnswered(runFrame);

    for (const Request& request : requests) {
        const LocalizationPhrase* phrase = request.phrase.Get();
        if (phrase == nullptr) continue;
        for (std::size_t e = 0; e < phrase->entries.size(); ++e) {
            LanguageFile& file = files[request.files[e]];
            const std::string& text = phrase->entries[e].text;
            // A text still empty means that its request failed, timed out or gave an empty
            // translation; the file keeps its gap.
            if (text.empty()) {
                result.problems.push_back(
                    fmt::format("{} ({}): no translation came; left missing", request.key, file.language));
                continue;
            }
            file.phrases[request.key] = text;
            file.changed = true;
            result.filled.push_back(fmt::format("{} ({})", request.key, file.language));
        }
    }
    for (const LanguageFile& file : files) {
        if (!file.changed) continue;
        // The new content goes to a neighbour such as "Thai.json.new" first, so an interrupted
        // write does not damage the existing file.
        const std::filesystem::path written = file.path.string() + ".new";
        {
            // The enclosing block destroys the stream before the rename, which flushes and closes
            // the file.
            std::ofstream out(written, std::ios::binary | std::ios::trunc);
            // Characters outside ASCII are written as they are, not as escapes, which keeps the
            // Thai and Russian files readable.
            out << file.phrases.dump(4, ' ', false, OrderedJson::error_handler_t::strict) << '\n';
            if (!out) {
                result.problems.push_back(fmt::format("{}: cannot write the file", file.path.string()));
                continue;
            }
        }
        // The overload with an error code does not throw on a failed rename, so the problem is
        // recorded and the remaining files are still written.
        std::error_code error;
        std::filesystem::rename(written, file.path, error);
        if (error)
            result.problems.push_back(
                fmt::format("{}: cannot replace the file: {}", file.path.string(), error.message()));
    }
    return result;
}

}  // namespace game
