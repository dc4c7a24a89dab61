#pragma once
// AutoTranslate: an authoring aid that fills the per-language entries of one phrase with machine
// translations of a source text. It sits on the phrase's node and runs when its `change` flag is
// switched on (by the phrase tool, never by the game at run time); each entry's request goes to the
// translation service at `endpoint` and, when it answers, stores the translated text there.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// One phrase as the phrase tables hold it: its key and one entry a language.
class LocalizationPhrase : public engine::Component {
public:
    struct Entry {
        std::string language;  // the phrase tables' language name ("Russian")
        std::string text;
    };

    std::string key;
    std::vector<Entry> entries;
};

class AutoTranslate : public engine::Component {
public:
    static constexpr std::string_view RequestPath = "/translate_a/single";
    static constexpr std::string_view DetectLanguage = "auto";
    static constexpr std::string_view ReceivedLine = "AutoTranslate: {0} -> {1}: {2}";
    static constexpr std::string_view FailedLine = "AutoTranslate: \"{0}\" into '{1}' gave no translation: {2}";
    static constexpr std::string_view NoEndpointLine = "AutoTranslate: no translation address is set";
    static constexpr std::string_view TooFewLanguagesLine =
        "AutoTranslate: the phrase has {0} entries but only {1} target languages; the rest stay as they are";

    /// Runs Translate() once whenever `change` is switched on.
    void OnUpdate() override;

    /// Translates `source` into every entry's language (`targetLang[i]` for entry i); the
    /// requests run side by side and each answer fills its own entry.
    void Translate();
    /// One request with the source language detected; `onComplete` gets the translation. A
    /// request that fails, or an answer that holds no translation, logs one line and calls nothing.
    void Process(std::string_view targetLanguage, std::string_view sourceText,
                 std::function<void(const std::string&)> onComplete);
    /// One request from a given source language; the result goes to `translatedText` only.
    void Process(std::string_view sourceLanguage, std::string_view targetLanguage, std::string_view sourceText);

    /// endpoint + "/translate_a/single?client=gtx&sl=..&tl=..&dt=t&q=.." with every value escaped.
    static std::string RequestUrl(std::string_view base, std::string_view sourceLanguage,
                                  std::string_view targetLanguage, std::string_view text);
    /// The translated text of an answer: the text at index path 0, 0, 0 of its JSON array (the
    /// first segment; later ones are dropped). Nothing for an answer of another shape.
    static std::optional<std::string> FirstSegment(std::string_view body);

    // Scene configuration
    bool isDebug = false;                       // also log each translation received
    std::string translatedText;                 // the last translation received
    std::vector<std::string> targetLang;        // the service's language codes, one per entry, in order
    std::string source;                         // the text to translate
    bool change = false;                        // request flag
    std::string endpoint;                       // base address of the translation service, no trailing '/'
    engine::Handle<LocalizationPhrase> phrase;  // the phrase on this node when left empty

private:
    void Send(std::string_view sourceLanguage, std::string_view targetLanguage, std::string_view sourceText,
              std::function<void(const std::string&)> onComplete);
};

}  // namespace game
