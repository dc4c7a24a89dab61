#pragma once
// WorldButton: the card of one world in the menu's world list. It shows the building's picture
// and name and how the world is paid for, and on a tap pays (coins, diamonds or a watched video)
// and asks the level manager to open the world. Paying happens only when the world opens; once
// opened, the card treats it as free. WorldExpand is one list row: two cards side by side.

#include "engine/core/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "game/levels/World.h"

#include <string>
#include <string_view>

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

struct WorldButtonText {
    static constexpr std::string_view Free = "FREE";
    static constexpr std::string_view NotEnoughCoinsKey = "not_enough_coins";
    static constexpr std::string_view NotEnoughCoins = "Not enough coins";
    static constexpr std::string_view NotEnoughGemsKey = "not_enough_gems";
    static constexpr std::string_view NotEnoughGems = "Not enough diamonds";
    static constexpr std::string_view AdNotReadyKey = "ad_not_ready_yet";
    static constexpr std::string_view AdNotReady = "The video is not ready yet";
    static constexpr std::string_view CheckConnection = "Please check your internet connection.";
    static constexpr std::string_view RewardedAdType = "rewarded";
    static constexpr std::string_view UnlockPlacement = "unlock_level";
    static constexpr std::string_view MenuScene = "Menu";
    /// The tab the menu switches to when the player lacks coins or diamonds.
    static constexpr int ShopTabPosition = 2;
    static constexpr float VideoDelaySeconds = 1.0f;
};

class WorldButton : public engine::Component {
public:
    /// Name label insets from its parent's edges (left, right, bottom, top).
    static constexpr float FullNameTop = 466.0f;
    static constexpr float ReducedNameLeft = 205.0f;
    static constexpr float ReducedNameTop = 447.265f;

    /// Sets the card up for a world; `index` and `tab` are stored on a tap when not empty.
    void Init(const World& world, const std::string& index, const std::string& tab);
    /// Removes every tap handler.
    void Clear();
    /// The tap: remembers the card's place, then pays for and opens the world.
    void OnTap();
    /// Pays for and opens the world.
    void LoadScene(const World& world);
    /// Opens the world for a watched rewarded video.
    void WatchVideo(const World& world);
    /// The name label follows the player's language while the card is enabled.
    void OnEnable() override;
    void OnDisable() override;

    const World& world() const { return _world; }
    /// The picture key the card shows (unfinished, finished or the default picture).
    const std::string& picture() const { return shownPicture; }

    // Scene configuration
    engine::Handle<engine::Image> image;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Node> mask;
    engine::Handle<engine::Text> price;
    engine::Handle<engine::Text> nameOfWorld;
    engine::Handle<engine::Node> coin;
    engine::Handle<engine::Node> diamond;
    engine::Handle<engine::Node> video;
    engine::Handle<engine::Node> lockMark;        // shown while opening the world costs something
    engine::Handle<engine::Node> comingSoonMark;  // shown on a world that cannot be played yet
    engine::Handle<engine::Node> doneMark;        // shown on a completed world

private:
    void ShowName();
    void TranslateName();
    void SetNameInsets(bool full);
    static bool FirstSceneIsMenu();
    static void Open(const World& world);
    engine::Routine ShowVideoLater(World world);

    World _world;
    std::string index;
    std::string tab;
    std::string shownPicture;
};

class WorldExpand : public engine::Component {
public:
    /// Sets up the row; without a second world the second card is hidden.
    void Init(const World& world1, const World* world2, const std::string& index, const std::string& tab);

    engine::Handle<WorldButton> button1;
    engine::Handle<WorldButton> button2;
};

}  // namespace game
