#pragma once
// "Menu": the five tabs ('Gift', 'Journey', 'MyWorld', 'House', 'Shop') as full-width pages that
// slide sideways, the world list by age on 'MyWorld', the big map and every age open on 'Journey',
// the daily rewards, gift packs, prize wheel
// and timed reward on 'Gift', the offers on 'Shop', the balances at the top and the notice line.
// Pages whose features come later show their frame and say so.

#include "game/levels/DisplayWorld.h"
#include "game/levels/World.h"
#include "game/rewards/MenuRewardsBalance.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

struct MenuScene {
    static constexpr std::string_view Name = "Menu";
    static constexpr std::string_view TabNodePrefix = "Tab ";  // + the tab's name
    static constexpr std::string_view WorldList = "WorldList";
    static constexpr std::string_view EventList = "EventList";  // the world list of 'Journey'
    static constexpr std::string_view BigMapNode = "BigMap";
    static constexpr std::string_view BigMapButton = "OpenBigMap";
    static constexpr std::string_view JourneyHintKey = "journey_tab";  // the one-time hint on its tab
    static constexpr float TopBarHeight = 170.0f;
    static constexpr float TabBarHeight = 200.0f;
    static constexpr float HeaderHeight = 150.0f;
    static constexpr float RowHeight = 560.0f;
    static constexpr float CardWidth = 480.0f;
    static constexpr float CardHeight = 540.0f;

    /// Registers the scene with the catalogue it lists, the rewards' balance (none leaves the
    /// 'Gift' and 'Shop' pages empty) and the pieces of the catalogue's big map.
    static void Register(const Catalogue& catalogue, std::optional<MenuRewardsBalance> rewards,
                         std::vector<BigMapPiece> bigMapPieces = {});
    static void Build(engine::Scene& scene, const Catalogue& catalogue, const MenuRewardsBalance* rewards,
                      const std::vector<BigMapPiece>& bigMapPieces = {});
};

}  // namespace game
