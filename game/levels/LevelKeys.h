#pragma once
// Save-file and preference keys owned by the level flow and the menu: opened and downloaded worlds,
// lights, tutorials, the world list's memory and the menu background.

#include <string>
#include <string_view>

namespace game {

/// LevelManager: iD + "First_Time" is present once the world was opened (free from then on),
/// "Streaming" + scene once a downloadable scene is on the device; "play_count" counts level starts.
struct LevelManagerPrefKey {
    static constexpr std::string_view FirstTimeSuffix = "First_Time";
    static constexpr std::string_view StreamingPrefix = "Streaming";
    static constexpr std::string_view PlayCount = "play_count";
    static std::string FirstTime(std::string_view worldId) { return std::string(worldId).append(FirstTimeSuffix); }
    static std::string Streaming(std::string_view scene) { return std::string(StreamingPrefix).append(scene); }
};

/// House (the building record): "light_it_up" + iD is present once the building was lit up;
/// "turn_light" + iD is 1 while its lights are on (1 when absent).
struct HousePrefKey {
    static constexpr std::string_view LightItUpPrefix = "light_it_up";
    static constexpr std::string_view TurnLightPrefix = "turn_light";
    static constexpr int TurnLightWhenAbsent = 1;
    static std::string LitUp(std::string_view worldId) { return std::string(LightItUpPrefix).append(worldId); }
    static std::string TurnLight(std::string_view worldId) { return std::string(TurnLightPrefix).append(worldId); }
};

/// LightItUp: 1 after the first, free light-up.
struct LightItUpPrefKey {
    static constexpr std::string_view FirstTimeLight = "first_time_light";
};

/// WorldButton: position in the remote start-of-level interstitial pattern.
struct WorldButtonPrefKey {
    static constexpr std::string_view RatioInterstitialStartLevel = "Ratio_Interstitial_Start_Level";
};

/// WorldTreeList: which age groups are expanded (a save file), and the row and age of the world
/// last tapped (also written by WorldButton).
struct WorldTreeListKey {
    static constexpr std::string_view ListExpandSave = "list_expand";
    static constexpr std::string_view ItemIndex = "item_index";
    static constexpr std::string_view TabIndex = "tab_index";
};

/// AgeHeaderItem: "new" + age name + application version is present once the age's "new" label
/// was seen in that version.
struct AgeHeaderItemPrefKey {
    static constexpr std::string_view NewPrefix = "new";
    static std::string NewSeen(std::string_view ageName, std::string_view version) {
        return std::string(NewPrefix).append(ageName).append(version);
    }
};

/// ScrollEvent: item and child position of the event list.
struct ScrollEventPrefKey {
    static constexpr std::string_view EventScrollItem = "event_scroll_item";
    static constexpr std::string_view EventScrollChild = "event_scroll_child";
};

/// SetPersonalization: the building behind the menu, as {"link":scene,"isLocal":flag}.
struct SetPersonalizationPrefKey {
    static constexpr std::string_view Personalization = "personalization";
};

/// LoadingScene: set once tracking consent has been asked for.
struct LoadingScenePrefKey {
    static constexpr std::string_view PolicyTermsNew = "policy_terms_new";
};

/// Tutorials: the first and second tutorial finished, and "tutorial" + a configured key per click hint.
struct TutorialPrefKey {
    static constexpr std::string_view FirstTutorial = "Tutorial";
    static constexpr std::string_view SecondTutorial = "Tutorial_2";
    static constexpr std::string_view ClickHintPrefix = "tutorial";
    static std::string ClickHint(std::string_view key) { return std::string(ClickHintPrefix).append(key); }
};

}  // namespace game
