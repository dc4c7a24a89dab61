#pragma once
// PhraseTables: every language's phrases as the content folder ships them. The index file names
// the languages in the order the picker lists them and the language a first start uses; each
// language has one file of phrases, a flat JSON object from key to text. Read and checked once,
// where the files enter; the lookup after that trusts them.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class PhraseTables {
public:
    static constexpr std::string_view IndexFile = "languages.json";

    /// Appends a language with its phrases. The first language added is the start language until
    /// SetStartLanguage names another.
    void Add(std::string language, std::map<std::string, std::string, std::less<>> phrases);
    void SetStartLanguage(std::string language) { start = std::move(language); }

    const std::vector<std::string>& languages() const { return names; }
    const std::string& startLanguage() const { return start; }
    bool HasLanguage(std::string_view language) const { return Find(language) != nullptr; }
    /// The phrase of key in the language; nothing when either is unknown.
    std::optional<std::string_view> Phrase(std::string_view language, std::string_view key) const;

private:
    using Phrases = std::map<std::string, std::string, std::less<>>;
    const Phrases* Find(std::string_view language) const;

    std::vector<std::string> names;
    std::vector<Phrases> tables;  // parallel to names
    std::string start;
};

struct PhraseTablesLoad {
    std::optional<PhraseTables> tables;  // empty when the index itself is unusable
    std::vector<std::string> errors;     // one line per file that could not be used
    std::vector<std::string> warnings;   // one line per language that lacks phrases the others have
};

/// Reads the index and every language file in folder. A broken language file is one error and
/// leaves that language out; the rest still load.
[[nodiscard]] PhraseTablesLoad LoadPhraseTables(const std::filesystem::path& folder);

}  // namespace game
