/*
 * Keeps a chain of badges in step by running the same small change on this badge and on those
 * reached through passValue. UpdateNoti then redraws dot and number, from the target list for an
 * All badge and from requestNoti for an Only badge. PullNoti without arguments differs: it hides
 * the dots but keeps the counts, so a later UpdateNoti can bring a dot back.
 */
#include "game/rewards/NotiReward.h"

#include <algorithm>
#include <string>

namespace game {

void NotiReward::OnCreate() {
    // Targets configured in the scene are dropped, but requestNoti is kept, so an Only badge
    // starts with its configured number.
    targets.clear();
    UpdateNoti();
}

// A chain configured into a loop visits each badge once instead of running forever.
void NotiReward::ForChain(const std::function<void(NotiReward&)>& step) {
    std::vector<const NotiReward*> seen;
    for (NotiReward* badge = this; badge != nullptr; badge = badge->passValue.Get()) {
        if (std::find(seen.begin(), seen.end(), badge) != seen.end()) return;
        seen.push_back(badge);
        step(*badge);
    }
}

void NotiReward::PushNoti(engine::Node& target) {
    const engine::Handle<engine::Node> pushed(&target);
    ForChain([&pushed](NotiReward& badge) {
        // A node pushed twice is held once, so a single pull removes it.
        if (std::find(badge.targets.begin(), badge.targets.end(), pushed) == badge.targets.end())
            badge.targets.push_back(pushed);
        badge.UpdateNoti();
    });
}

void NotiReward::PushNoti(int count) {
    ForChain([count](NotiReward& badge) {
        // The count replaces the old one: pushing 2 and then 3 leaves 3, not 5.
        badge.requestNoti = count;
        badge.UpdateNoti();
    });
}

void NotiReward::PullNoti(engine::Node& target) {
    const engine::Handle<engine::Node> pulled(&target);
    ForChain([&pulled](NotiReward& badge) {
        const auto found = std::find(badge.targets.begin(), badge.targets.end(), pulled);
        if (found != badge.targets.end()) badge.targets.erase(found);
        badge.UpdateNoti();
    });
}

void NotiReward::PullNoti() {
    ForChain([](NotiReward& badge) {
        if (engine::Node* dot = badge.icon.Get()) dot->SetActive(false);
    });
}

void NotiReward::UpdateNoti() {
    const int number = type == TypeNotification::Only ? requestNoti : static_cast<int>(targets.size());
    const bool shown = type == TypeNotification::Only ? requestNoti > 0 : !targets.empty();
    if (engine::Node* dot = icon.Get()) dot->SetActive(shown);
    if (engine::Text* label = text.Get()) label->text = std::to_string(number);
}

}  // namespace game
