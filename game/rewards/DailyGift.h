#pragma once
// DailyGift: the gift packs of the menu, each claimable once per local calendar day. The first
// start of the panel on a new local day makes every pack claimable again; what a pack grants is
// set on its own button (a priced button with its pack).

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/storage/DateTime.h"
#include "engine/ui/InterfaceEvent.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class NotiReward;

class DailyGift : public engine::Component {
public:
    static constexpr std::string_view TimeLeftKey = "time_left";
    static constexpr std::string_view TimeLeftText = "Time left";

    struct Pack {
        std::string key;  // its preference key: 1 or absent claimable, 0 claimed today
        engine::Handle<engine::Button> button;
        engine::Handle<engine::Image> greying;  // drawn grey while the pack is claimed
        engine::InterfaceEvent<> onCantReward;  // run when the pack shows as claimed
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    /// The countdown to the next local midnight.
    void OnUpdate() override;

    /// Marks the pack claimed for today; the key is written even when no pack has it.
    void SetDay(const std::string& key);
    void Refresh(const std::string& key);
    static bool CanReward(std::string_view key);

    // State
    engine::DateTime yesturday;

    // Scene configuration
    std::string path = "daily_gift";
    engine::Handle<NotiReward> noti;
    engine::Handle<NotiReward> myNoti;
    engine::Handle<engine::Text> text;  // the countdown
    std::vector<Pack> packs;
    std::string timeLeftText;

private:
    void RefreshPack(Pack& pack);
};

}  // namespace game
