/*
 * Turns one switched-on flag into a web request per phrase entry and puts each answer back into
 * its entry. Translate() and both Process() overloads end in Send(), which builds the address and
 * hands the HTTP client a callback that checks the answer, keeps its text and passes it on.
 * Answers arrive later and in no fixed order, so the callbacks hold handles and own copies of
 * their texts.
 */
#include "game/localization/AutoTranslate.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/net/Http.h"
#include "engine/net/UrlEscape.h"
#include "engine/scene/Node.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <utility>

namespace game {

void AutoTranslate::OnUpdate() {
    // The flag is cleared before the work starts, so one switch gives one run and a flag set again
    // in the meantime is seen by the next update.
    if (!std::exchange(change, false)) return;
    Translate();
}

void AutoTranslate::Translate() {
    if (!phrase) phrase = node().GetComponent<LocalizationPhrase>();
    LocalizationPhrase* target = phrase.Get();
    if (target == nullptr) return;
    const std::size_t count = target->entries.size();
    if (targetLang.size() < count) engine::Log::Error(fmt::format(TooFewLanguagesLine, count, targetLang.size()));
    // Stops at the shorter of the two lists, so an entry without a language code keeps its text.
    for (std::size_t i = 0; i < count && i < targetLang.size(); ++i) {
        // The answer finds its entry again through the phrase, which may have gone meanwhile.
        Process(targetLang[i], source, [held = engine::Handle<LocalizationPhrase>(target), i](const std::string& text) {
            // The entries may have shrunk since the request was sent, so the index is tested
            // again.
            if (LocalizationPhrase* alive = held.Get(); alive != nullptr && i < alive->entries.size())
                alive->entries[i].text = text;
        });
    }
}

void AutoTranslate::Process(std::string_view targetLanguage, std::string_view sourceText,
                            std::function<void(const std::string&)> onComplete) {
    Send(DetectLanguage, targetLanguage, sourceText, std::move(onComplete));
}

void AutoTranslate::Process(std::string_view sourceLanguage, std::string_view targetLanguage,
                            std::string_view sourceText) {
    Send(sourceLanguage, targetLanguage, sourceText, nullptr);
}

void AutoTranslate::Send(std::string_view sourceLanguage, std::string_view targetLanguage, std::string_view sourceText,
                         std::function<void(const std::string&)> onComplete) {
    if (endpoint.empty()) {
        engine::Log::Error(NoEndpointLine);
        return;
    }
    const std::string url = RequestUrl(endpoint, sourceLanguage, targetLanguage, sourceText);
    // The views passed in may be gone when the answer comes, so text and language are copied into
    // strings.
    auto answered = [self = engine::Handle<AutoTranslate>(this), text = std::string(sourceText),
                     language = std::string(targetLanguage),
                     done = std::move(onComplete)](const engine::HttpResponse& answer) mutable {
        const auto fail = [&](const std::string& why) {
            engine::Log::Warning(fmt::format(FailedLine, text, language, why));
        };
        if (!answer.answered()) return fail(fmt::format("the request failed ({})", answer.errorText));
        if (answer.status != 200) return fail(fmt::format("the service answered status {}", answer.status));
        const std::optional<std::string> translated = FirstSegment(answer.body);
        if (!translated) return fail("the answer is not a JSON array of translated segments");
        AutoTranslate* translator = self.Get();
        // If the translator is gone, its completion callback is skipped as well.
        if (translator == nullptr) return;
        translator->translatedText = *translated;
        if (translator->isDebug) engine::Log::Info(fmt::format(ReceivedLine, text, language, *translated));
        // Emptying the callback before the call keeps it from running twice; the null one from the
        // three-text Process() is simply passed over.
        if (auto complete = std::exchange(done, nullptr)) complete(*translated);
    };
    engine::Engine::Current().http().Send(engine::HttpRequest{.url = url}, std::move(answered));
}

std::string AutoTranslate::RequestUrl(std::string_view base, std::string_view sourceLanguage,
                                      std::string_view targetLanguage, std::string_view text) {
    // Without escaping, a text such as "salt & pepper" would end the q value at the ampersand.
    return fmt::format("{}{}?client=gtx&sl={}&tl={}&dt=t&q={}", base, RequestPath, engine::UrlEscape(sourceLanguage),
                       engine::UrlEscape(targetLanguage), engine::UrlEscape(text));
}

std::optional<std::string> AutoTranslate::FirstSegment(std::string_view body) {
    // With exceptions switched off, broken JSON yields a discarded value, which fails the
    // is_array() test. A body of [[["hola","hello"]]] gives "hola".
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (!answer.is_array() || answer.empty() || !answer[0].is_array() || answer[0].empty()) return std::nullopt;
    const nlohmann::json& segment = answer[0][0];
    if (!segment.is_array() || segment.empty() || !segment[0].is_string()) return std::nullopt;
    return segment[0].get<std::string>();
}

}  // namespace game
