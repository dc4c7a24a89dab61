/*
 * Finds the content folder and the service address, has FillMissingPhrases work on the requested
 * keys, and turns its result into printed lines and an exit code. Both early checks return 2
 * before an engine is created.
 */
#include "app/TranslatePhrases.h"

#include "engine/loop/Engine.h"
#include "game/localization/AutoTranslatePhrases.h"
#include "game/scenes/CatalogueScenes.h"

#include <cstdio>

namespace app {

int RunTranslatePhrases(const CommandLine& options) {
    const std::filesystem::path content = game::FindContentFolder();
    if (content.empty()) {
        std::fprintf(stderr, "velmora: cannot find the content folder (set VELMORA_CONTENT_DIR)\n");
        return 2;
    }
    // The command-line address wins; settings.json is consulted only when that option is empty.
    const std::string endpoint = options.translateEndpoint.empty()
                                     ? game::TranslationEndpoint(content / "settings.json")
                                     : options.translateEndpoint;
    if (endpoint.empty()) {
        std::fprintf(stderr,
                     "velmora: no translation service: give --translate-endpoint URL or set "
                     "\"translation\": {\"endpoint\": URL} in %s\n",
                     (content / "settings.json").c_str());
        return 2;
    }
    // The callback holds a reference to this engine, so it has to outlive the call that runs
    // frames through it.
    engine::Engine engine(engine::EngineOptions{});
    const game::PhraseFill fill = game::FillMissingPhrases(content / "localization", options.translatePhrases, endpoint,
                                                           [&engine] { engine.RunFrame(1.0 / 60.0); });
    for (const std::string& entry : fill.filled) std::printf("filled %s\n", entry.c_str());
    for (const std::string& problem : fill.problems) std::fprintf(stderr, "velmora: %s\n", problem.c_str());
    // One problem is enough for 1, even when other entries were filled.
    return fill.problems.empty() ? 0 : 1;
}

}  // namespace app
