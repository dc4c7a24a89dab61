#pragma once
// NotiReward: a badge (a dot with a number) counting what waits for the player. Badges chain: a
// change on a panel's badge is applied to the badge of the menu button that opens it, and so on up.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace game {

class NotiReward : public engine::Component {
public:
    enum class TypeNotification : int32_t {
        All = 0,   // counts its targets
        Only = 1,  // shows the number set from outside
    };

    /// Starts with no targets, shown as such.
    void OnCreate() override;

    /// Each operation applies to this badge, then along passValue up the chain.
    void PushNoti(engine::Node& target);
    void PushNoti(int count);
    void PullNoti(engine::Node& target);
    /// Hides the dot.
    void PullNoti();
    /// Shows the dot and number of this badge only.
    void UpdateNoti();

    // Scene configuration
    engine::Handle<engine::Node> icon;
    engine::Handle<engine::Text> text;
    int32_t requestNoti = 0;  // the number shown by an Only badge
    std::vector<engine::Handle<engine::Node>> targets;
    TypeNotification type = TypeNotification::All;
    engine::Handle<NotiReward> passValue;  // the next badge up; may be empty

private:
    void ForChain(const std::function<void(NotiReward&)>& step);
};

}  // namespace game
