/*
 * Builds a table from command word to handler. A handler checks its arguments at once, but the
 * action itself is handed to script.Call, and its outcome is logged from the service's callbacks.
 */
#include "game/services/ServiceCommands.h"

#include "engine/core/Log.h"
#include "game/services/PurchaseManager.h"
#include "game/services/RewardedVideo.h"

#include <fmt/format.h>

namespace game {

engine::ScriptCommands ServiceCommands::Commands() {
    engine::ScriptCommands commands;
    commands["watch-video"] = [](const engine::ScriptLine& line, engine::ScriptedInput& script) -> std::string {
        // A malformed line is answered with the expected form, and nothing is passed to the
        // script.
        if (line.args.size() != 1) return "expected watch-video PLACEMENT";
        // The argument is copied into the action, because `line` is only a reference.
        script.Call([placement = line.args[0]](engine::ScriptedInput&) {
            RewardedVideo::Watch(
                placement, [placement] { engine::Log::Info(fmt::format(RewardLine, placement)); },
                [placement](bool earned) {
                    // The reward callback already logs the earned case, so this adds a line only
                    // for the other and one video gives one outcome line.
                    if (!earned) engine::Log::Info(fmt::format(NoRewardLine, placement));
                });
        });
        return {};
    };
    commands["buy"] = [](const engine::ScriptLine& line, engine::ScriptedInput& script) -> std::string {
        if (line.args.size() != 1) return "expected buy PRODUCT";
        script.Call([id = line.args[0]](engine::ScriptedInput&) {
            PurchaseManager::Instance().Purchase(
                id, [](const engine::StoreProduct& product) { engine::Log::Info(fmt::format(BoughtLine, product.id)); },
                [id](const engine::StoreProduct*, PurchaseError error) {
                    engine::Log::Info(fmt::format(NotBoughtLine, id, ToString(error)));
                });
        });
        return {};
    };
    return commands;
}

}  // namespace game
